// DIRECTORY over the Win32 file search. FindFirstFileA already delivers the first entry, so
// the listing works one entry ahead and closes the search as soon as it has run out.

#include "platform/dircontrol.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

namespace {

// What myDirHandle points at while a search is open.
struct SEARCH
{
    HANDLE myHandle;
    // The entry found last, not yet returned.
    WIN32_FIND_DATAA myFindData;
};

// Room for the path, "/*" and the terminator.
constexpr int DIRECTORY_PATTERNSIZE = 264;

} // namespace

DIRECTORY::DIRECTORY() : myDirHandle(nullptr), myEntryName() {}

DIRECTORY::~DIRECTORY()
{
    closedir();
}

int
DIRECTORY::opendir(const char *path)
{
    closedir();
    char pattern[DIRECTORY_PATTERNSIZE];
    int length = snprintf(pattern, sizeof(pattern), "%s/*", path);
    if (length < 0 || length >= (int)sizeof(pattern))
        return -1;
    SEARCH *search = new SEARCH;
    search->myHandle = FindFirstFileA(pattern, &search->myFindData);
    if (search->myHandle == INVALID_HANDLE_VALUE) {
        delete search;
        return -1;
    }
    myDirHandle = search;
    return 0;
}

const char *
DIRECTORY::readdir()
{
    while (myDirHandle) {
        SEARCH *search = static_cast<SEARCH *>(myDirHandle);
        const char *found = search->myFindData.cFileName;
        size_t length = strnlen(found, sizeof(search->myFindData.cFileName));
        if (length >= sizeof(myEntryName))
            length = sizeof(myEntryName) - 1;
        memcpy(myEntryName, found, length);
        myEntryName[length] = 0;
        if (!FindNextFileA(search->myHandle, &search->myFindData))
            closedir();
        if (strcmp(myEntryName, ".") && strcmp(myEntryName, ".."))
            return myEntryName;
    }
    return nullptr;
}

void
DIRECTORY::closedir()
{
    SEARCH *search = static_cast<SEARCH *>(myDirHandle);
    if (search) {
        FindClose(search->myHandle);
        delete search;
    }
    myDirHandle = nullptr;
}
