#pragma once
// DIRECTORY: lists the names of the entries of one directory, one per call, skipping "." and
// "..". Names come in the order the system delivers them. A plain value, no virtuals.

// Room for the longest entry name of either platform, with its terminator.
constexpr int DIRECTORY_NAMESIZE = 260;

class DIRECTORY
{
public:
    DIRECTORY();
    ~DIRECTORY();
    DIRECTORY(const DIRECTORY &) = delete;
    DIRECTORY &operator=(const DIRECTORY &) = delete;

    // Closes any open directory, then opens `path`: 0 on success, -1 when it cannot be opened.
    int opendir(const char *path);
    // The next name, or null at the end or with no directory open. Valid until the next call.
    const char *readdir();
    void closedir();

    // The platform's open listing; null when no directory is open.
    void *myDirHandle;
    char myEntryName[DIRECTORY_NAMESIZE];
};
