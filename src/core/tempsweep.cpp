// The listing and removal of the sweep, the same on every platform; the name patterns are
// in tempsweep_posix.cpp and tempsweep_win.cpp.

#include "core/tempsweep.h"

#include "core/notice.h"
#include "platform/dircontrol.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {
bool
isRegularFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

int
tempsweep_remove(const char *path)
{
    std::string whole(path);
    size_t slash = whole.rfind('/');
    std::string folder = slash == std::string::npos ? "." : whole.substr(0, slash ? slash : 1);
    std::string file = slash == std::string::npos ? whole : whole.substr(slash + 1);
    DIRECTORY dir;
    if (dir.opendir(folder.c_str()) != 0)
        return 0;
    int removed = 0;
    while (const char *name = dir.readdir()) {
        std::string entry = folder + "/" + name;
        if (!tempsweep_isTemporaryOf(name, file.c_str()) || !isRegularFile(entry))
            continue;
        if (remove(entry.c_str()) == 0)
            removed++;
        else
            notice_say("orbelline: cannot remove the stale temporary \"%s\": %s", entry.c_str(),
                       strerror(errno));
    }
    return removed;
}
