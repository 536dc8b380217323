#pragma once
// INSTANCELOCK: an exclusive lock on a file, so that one copy of the game runs at a time. The
// lock is held through an open descriptor and released by the system when the process ends,
// however it ends (a kill included); the object releases it earlier when destroyed.

#include <cstdint>

enum INSTANCELOCK_NAMES
{
    INSTANCELOCK_TAKEN,
    // Another holder has it (another process, or another INSTANCELOCK on the same file).
    INSTANCELOCK_HELD,
    // The file cannot be created or locked; reported on stderr.
    INSTANCELOCK_FAILED
};

class INSTANCELOCK
{
public:
    INSTANCELOCK() = default;
    ~INSTANCELOCK();
    INSTANCELOCK(const INSTANCELOCK &) = delete;
    INSTANCELOCK &operator=(const INSTANCELOCK &) = delete;

    // Creates the file at `path` when missing and locks it without waiting. Only an
    // unlocked object may take a lock.
    INSTANCELOCK_NAMES take(const char *path);
    bool isTaken() const { return myHandle != -1; }

    // The platform's open file while the lock is held (a descriptor, or a HANDLE on
    // Windows, where INVALID_HANDLE_VALUE is -1 too); -1 otherwise.
    intptr_t myHandle = -1;
};
