// DIRECTORY over the POSIX directory stream.

#include "platform/dircontrol.h"

#include <cstring>
#include <dirent.h>

DIRECTORY::DIRECTORY() : myDirHandle(nullptr), myEntryName() {}

DIRECTORY::~DIRECTORY()
{
    closedir();
}

int
DIRECTORY::opendir(const char *path)
{
    // Overwriting the handle without this would leak the earlier stream.
    closedir();
    myDirHandle = ::opendir(path);
    return myDirHandle ? 0 : -1;
}

const char *
DIRECTORY::readdir()
{
    while (myDirHandle) {
        struct dirent *entry = ::readdir(static_cast<DIR *>(myDirHandle));
        // End of listing or a read error; the stream stays open until closedir, opendir or the
        // destructor.
        if (!entry)
            return nullptr;
        // Bounded copy: never trust the entry's name to fit.
        strncpy(myEntryName, entry->d_name, sizeof(myEntryName) - 1);
        // strncpy adds no terminator when it cuts a name at 259 characters.
        myEntryName[sizeof(myEntryName) - 1] = 0;
        if (strcmp(myEntryName, ".") && strcmp(myEntryName, ".."))
            return myEntryName;
    }
    return nullptr;
}

void
DIRECTORY::closedir()
{
    if (myDirHandle)
        ::closedir(static_cast<DIR *>(myDirHandle));
    // Makes a repeated close, such as the destructor's, do nothing.
    myDirHandle = nullptr;
}
