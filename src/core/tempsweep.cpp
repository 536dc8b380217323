// The listing and removal of the sweep, the same on every platform; the name patterns are
// in tempsweep_posix.cpp and tempsweep_win.cpp.

#include "core/tempsweep.h"

#include "core/linkpath.h"
#include "core/notice.h"
#include "platform/dircontrol.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The temporaries of the file at `path` in its own folder.
int
removeBeside(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    DIRECTORY dir;
    if (dir.opendir(folder.c_str()) != 0)
        return 0;
    int removed = 0;
    while (const char *name = dir.readdir()) {
        std::string entry = folder + "/" + name;
        if (!tempsweep_isTemporaryOf(name, file.c_str()) || !tempsweep_isPlainFile(entry.c_str()))
            continue;
        if (remove(entry.c_str()) == 0)
            removed++;
        else
            notice_say("orbelline: cannot remove the stale temporary \"%s\": %s", entry.c_str(),
                       strerror(errno));
    }
    return removed;
}
} // namespace

// The writer makes its temporaries beside the file at the end of the links; any beside the
// link's own name are from writes made before it was a link.
int
tempsweep_remove(const char *path)
{
    int removed = removeBeside(path);
    std::string target;
    linkpath_resolve(path, target);
    if (target != path)
        removed += removeBeside(target);
    return removed;
}
