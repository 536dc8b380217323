// The parts of the atomic file replace that are the same on every platform; the platform
// forms are in atomicfile_posix.cpp and atomicfile_win.cpp.

#include "core/atomicfile.h"

#include "core/notice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
std::mutex theFailureLock;
std::string theFailures;

// How many copies of one name are kept before the game gives up looking for a free one.
constexpr int ATOMICFILE_MAXCOPIES = 999;

// Moves `from` to the first free name of "<base>", "<base>.2", ... (in `chosen`); false,
// with errno set, when none could be had.
bool
lcl_moveToFreeName(const char *from, const std::string &base, std::string &chosen)
{
    for (int n = 1; n <= ATOMICFILE_MAXCOPIES; n++) {
        chosen = n == 1 ? base : base + "." + std::to_string(n);
        int err = atomicfile_moveNew(from, chosen.c_str());
        if (err != EEXIST) {
            errno = err;
            return err == 0;
        }
    }
    errno = EEXIST;
    return false;
}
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
    return lcl_moveToFreeName(path, std::string(path) + ".bad", bad);
}

bool
atomicfile_keepCopy(const char *path, const std::string &contents, std::string &kept)
{
    std::string tmp;
    if (!atomicfile_writeTemporary(path, contents, tmp))
        return false;
    if (lcl_moveToFreeName(tmp.c_str(), path, kept))
        return true;
    int err = errno;
    std::remove(tmp.c_str());
    return atomicfile_fail(std::string("cannot keep a copy as \"") + path + "\": " + strerror(err));
}
