// Following links, Win32 form: links are rare there and need rights to make, so a path is
// taken as it is.

#include "core/linkpath.h"

#include <cerrno>
#include <windows.h>

int
linkpath_resolve(const char *path, std::string &target)
{
    target = path;
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return 0;
    DWORD err = GetLastError();
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? ENOENT : 0;
}
