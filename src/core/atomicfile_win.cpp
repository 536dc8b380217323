// Atomic file replace, Win32 form: a new temporary file beside the target, written, flushed
// to disk and closed, then moved over the target with MoveFileExA. Temporaries are named
// "<file>.orbtmp-<process>-<number>".

#include "core/atomicfile.h"

#include "platform/winerror.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <windows.h>

// Builds each replacement beside its target, so that the final move stays within one folder and
// the old file is kept until the new one is complete. The steps run in a fixed order: create,
// write, flush, close, move. A step that fails after the create deletes the temporary, and its
// error code is saved before any clean-up call can overwrite it.
static bool
lcl_fail(const char *what, const char *path, DWORD err)
{
    return atomicfile_fail(std::string("cannot ") + what + " \"" + path +
                           "\": " + winerror_text(err));
}

// Creates a file that did not exist, named after the target; its name goes to `tmp`.
static HANDLE
lcl_createTemporary(const char *path, std::string &tmp)
{
    // Shared by all threads of the process; the interlocked increment gives each attempt its own
    // number, and the process id separates running copies of the game.
    static LONG counter = 0;
    for (int attempt = 0; attempt < 100; attempt++) {
        char suffix[40];
        snprintf(suffix, sizeof(suffix), "%lu-%ld", GetCurrentProcessId(),
                 InterlockedIncrement(&counter));
        tmp = std::string(path) + ATOMICFILE_MARK + suffix;
        HANDLE file = CreateFileA(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a taken name is worth another number. Other errors return at once, with the last
        // error still set for the caller.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

static bool
lcl_writeAll(HANDLE file, const std::string &contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        // WriteFile takes a 32-bit count, so large contents go in pieces: 2.5 GiB is written as 1,
        // 1 and 0.5 GiB.
        DWORD chunk = (DWORD)std::min<size_t>(contents.size() - done, 1u << 30);
        DWORD written = 0;
        if (!WriteFile(file, contents.data() + done, chunk, &written, nullptr))
            return false;
        // A successful write of no bytes would repeat forever; it becomes an error with a code the
        // caller can report.
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

bool
atomicfile_writeTemporary(const char *path, const std::string &contents, std::string &tmp)
{
    HANDLE file = lcl_createTemporary(path, tmp);
    if (file == INVALID_HANDLE_VALUE)
        return lcl_fail("create a temporary file for", path, GetLastError());
    bool ok = lcl_writeAll(file, contents) && FlushFileBuffers(file);
    DWORD err = GetLastError();
    // The file was opened without sharing, so it must be closed before it can be deleted or moved.
    // A failed close counts only when no earlier step failed, which keeps the first error.
    if (!CloseHandle(file) && ok) {
        ok = false;
        err = GetLastError();
    }
    if (!ok) {
        DeleteFileA(tmp.c_str());
        return lcl_fail("write", path, err);
    }
    return true;
}

bool
atomicfile_write(const char *path, const std::string &contents)
{
    std::string tmp;
    if (!atomicfile_writeTemporary(path, contents, tmp))
        return false;
    if (!MoveFileExA(tmp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD err = GetLastError();
        DeleteFileA(tmp.c_str());
        return lcl_fail("write", path, err);
    }
    return true;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
int
atomicfile_moveNew(const char *from, const char *to)
{
    if (MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH))
        return 0;
    // EEXIST matters most: it makes lcl_moveToFreeName try the next name, while other values end
    // its search.
    switch (GetLastError()) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

std::string
atomicfile_makeFolder(const char *path)
{
    if (CreateDirectoryA(path, nullptr))
        return "";
    DWORD err = GetLastError();
    // Asked after the error is saved, since this call may change it. A plain file holding the name
    // also gives ERROR_ALREADY_EXISTS, and is then reported as ERROR_DIRECTORY.
    DWORD attributes = GetFileAttributesA(path);
    if (err == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "";
    return std::string("cannot create the folder \"") + path +
           "\": " + winerror_text(err == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : err);
}
