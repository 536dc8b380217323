// Atomic file replace, Win32 form: a new temporary file beside the target, written, flushed
// to disk and closed, then moved over the target with MoveFileExA.

#include "core/atomicfile.h"

#include "platform/winerror.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <windows.h>

static bool
lcl_fail(const char *what, const char *path, DWORD err)
{
    return atomicfile_fail(std::string("cannot ") + what + " \"" + path + "\": " +
                           winerror_text(err));
}

// Creates a file that did not exist, named after the target; its name goes to `tmp`.
static HANDLE
lcl_createTemporary(const char *path, std::string &tmp)
{
    static LONG counter = 0;
    for (int attempt = 0; attempt < 100; attempt++) {
        char suffix[40];
        snprintf(suffix, sizeof(suffix), ".%lu.%ld.tmp", GetCurrentProcessId(),
                 InterlockedIncrement(&counter));
        tmp = std::string(path) + suffix;
        HANDLE file = CreateFileA(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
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
        DWORD chunk = (DWORD)std::min<size_t>(contents.size() - done, 1u << 30);
        DWORD written = 0;
        if (!WriteFile(file, contents.data() + done, chunk, &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

bool
atomicfile_write(const char *path, const std::string &contents)
{
    std::string tmp;
    HANDLE file = lcl_createTemporary(path, tmp);
    if (file == INVALID_HANDLE_VALUE)
        return lcl_fail("create a temporary file for", path, GetLastError());
    bool ok = lcl_writeAll(file, contents) && FlushFileBuffers(file);
    DWORD err = GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        err = GetLastError();
    }
    if (ok && !MoveFileExA(tmp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        err = GetLastError();
    }
    if (!ok) {
        DeleteFileA(tmp.c_str());
        return lcl_fail("write", path, err);
    }
    return true;
}

std::string
atomicfile_makeFolder(const char *path)
{
    if (CreateDirectoryA(path, nullptr))
        return "";
    DWORD err = GetLastError();
    DWORD attributes = GetFileAttributesA(path);
    if (err == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "";
    return std::string("cannot create the folder \"") + path +
           "\": " + winerror_text(err == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : err);
}
