#pragma once
// INSTANCELOCK: an exclusive lock on a folder, so that one copy of the game runs at a time on
// the files in it. The lock is held through an open descriptor and released by the system
// when the process ends, however it ends (a kill included); the object releases it earlier
// when destroyed.
//
// A lock on a file of its own would not hold: a file deleted or replaced while the game runs
// leaves the lock on a file that no longer has the name, and a second copy locks the new one.
// So the POSIX form locks the folder itself (flock on its descriptor), and the Windows form
// locks the file "orbelline.lock" in it, held open without sharing deletion, so that the file
// can be neither deleted nor replaced while it is held.

#include <cstdint>
#include <string>

enum INSTANCELOCK_NAMES
{
    INSTANCELOCK_TAKEN,
    // Another holder has it (another process, or another INSTANCELOCK on the same folder).
    INSTANCELOCK_HELD,
    // The folder or its lock file cannot be opened or locked; reported through notice_say.
    INSTANCELOCK_FAILED
};

class INSTANCELOCK
{
public:
    INSTANCELOCK() = default;
    ~INSTANCELOCK();
    INSTANCELOCK(const INSTANCELOCK &) = delete;
    INSTANCELOCK &operator=(const INSTANCELOCK &) = delete;

    // Locks the existing folder `folder` without waiting. Only an unlocked object may take a
    // lock.
    INSTANCELOCK_NAMES take(const char *folder);
    bool isTaken() const { return myHandle != -1; }

    // The platform's open file while the lock is held (a descriptor, or a HANDLE on
    // Windows, where INVALID_HANDLE_VALUE is -1 too); -1 otherwise.
    intptr_t myHandle = -1;
    // What take locks, for messages: the folder, or its lock file on Windows.
    std::string myPath;
};
