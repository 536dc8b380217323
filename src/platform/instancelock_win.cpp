// INSTANCELOCK over LockFileEx on the folder's lock file: the lock belongs to the file handle,
// and the system closes that when the process ends.

#include "platform/instancelock.h"

#include "core/assert.h"
#include "core/notice.h"
#include "platform/winerror.h"

#include <windows.h>

static void
lcl_fail(const char *what, const char *path, DWORD err)
{
    notice_say("orbelline: cannot %s \"%s\": %s", what, path, winerror_text(err).c_str());
}

INSTANCELOCK::~INSTANCELOCK()
{
    if (isTaken())
        CloseHandle(reinterpret_cast<HANDLE>(myHandle));
}

INSTANCELOCK_NAMES
INSTANCELOCK::take(const char *folder)
{
    ORB_ASSERT(!isTaken());
    myPath = std::string(folder) + "/orbelline.lock";
    const char *path = myPath.c_str();
    // Shared reading and writing, so that the lock, not the sharing mode, decides who runs;
    // deletion is not shared: while the handle is open the file can be neither deleted nor
    // replaced.
    HANDLE file =
        CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        lcl_fail("open the lock file", path, GetLastError());
        return INSTANCELOCK_FAILED;
    }
    OVERLAPPED at = {};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        DWORD err = GetLastError();
        CloseHandle(file);
        if (err == ERROR_LOCK_VIOLATION)
            return INSTANCELOCK_HELD;
        lcl_fail("lock", path, err);
        return INSTANCELOCK_FAILED;
    }
    myHandle = reinterpret_cast<intptr_t>(file);
    return INSTANCELOCK_TAKEN;
}
