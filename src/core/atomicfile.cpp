// The parts of the atomic file replace that are the same on every platform; the platform
// forms are in atomicfile_posix.cpp and atomicfile_win.cpp.

#include "core/atomicfile.h"

#include "core/notice.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex theFailureLock;
std::string theFailures;
} // namespace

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
atomicfile_ensureFolder(const char *path)
{
    std::string why = atomicfile_makeFolder(path);
    return why.empty() || atomicfile_fail(why);
}

bool
atomicfile_ensureSaveFolder()
{
    std::string why = atomicfile_makeFolder("../save");
    if (!why.empty())
        notice_say("orbelline: %s", why.c_str());
    return why.empty();
}

bool
atomicfile_fail(const std::string &line)
{
    fprintf(stderr, "orbelline: %s\n", line.c_str());
    std::lock_guard<std::mutex> hold(theFailureLock);
    theFailures += line + "\n";
    return false;
}

std::string
atomicfile_takeFailures()
{
    std::lock_guard<std::mutex> hold(theFailureLock);
    std::string failures;
    failures.swap(theFailures);
    return failures;
}

bool
atomicfile_setAside(const char *path, std::string &bad)
{
    bad = std::string(path) + ".bad";
    return std::rename(path, bad.c_str()) == 0;
}
