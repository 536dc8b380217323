// Following links, POSIX form.

#include "core/linkpath.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// As many as the system follows in one open.
constexpr int LINKPATH_MAXLINKS = 40;

// The link's text, taken from the folder of the link when relative.
std::string
lcl_follow(const std::string &link, const char *text)
{
    if (text[0] == '/')
        return text;
    size_t slash = link.rfind('/');
    return slash == std::string::npos ? text : link.substr(0, slash + 1) + text;
}
} // namespace

int
linkpath_resolve(const char *path, std::string &target)
{
    target = path;
    for (int links = 0; links <= LINKPATH_MAXLINKS; links++) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0)
            return errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        char text[PATH_MAX];
        ssize_t n = readlink(target.c_str(), text, sizeof text - 1);
        if (n < 0)
            return errno;
        text[n] = '\0';
        target = lcl_follow(target, text);
    }
    return ELOOP;
}
