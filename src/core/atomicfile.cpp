// The parts of the atomic file replace that are the same on every platform; the platform
// forms are in atomicfile_posix.cpp and atomicfile_win.cpp.

#include "core/atomicfile.h"

bool
atomicfile_ensureFolderOf(const char *path)
{
    std::string folder(path);
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true; // the working folder or the root
    return atomicfile_ensureFolder(folder.substr(0, slash).c_str());
}

bool
atomicfile_ensureSaveFolder()
{
    return atomicfile_ensureFolder("../save");
}
