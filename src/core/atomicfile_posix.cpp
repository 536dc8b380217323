// Atomic file replace, POSIX form.

#include "core/atomicfile.h"

#include "core/linkpath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static bool
lcl_fail(const char *what, const char *path, int err)
{
    return atomicfile_fail(std::string("cannot ") + what + " \"" + path + "\": " + strerror(err));
}

static bool
lcl_writeAll(int fd, const std::string &contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += (size_t)n;
    }
    return true;
}

// The new file keeps the permissions of the one it replaces, but the owner may always read
// and write it: the game must read back what it writes.
static void
lcl_copyMode(int fd, const char *path)
{
    struct stat old;
    mode_t mode = stat(path, &old) == 0 ? (old.st_mode & 07777) : 0644;
    fchmod(fd, mode | S_IRUSR | S_IWUSR);
}

// Makes the rename itself durable; a folder that cannot be synced is no failure of the write.
static void
lcl_syncFolder(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool
atomicfile_writeTemporary(const char *path, const std::string &contents, std::string &tmp)
{
    tmp = std::string(path) + ATOMICFILE_MARK + "XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0)
        return lcl_fail("create a temporary file for", path, errno);
    lcl_copyMode(fd, path);
    bool ok = lcl_writeAll(fd, contents) && fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        return lcl_fail("write", path, err);
    }
    return true;
}

bool
atomicfile_write(const char *path, const std::string &contents)
{
    std::string target;
    int err = linkpath_resolve(path, target);
    if (err != 0 && err != ENOENT)
        return lcl_fail("write", path, err);
    std::string tmp;
    if (!atomicfile_writeTemporary(target.c_str(), contents, tmp))
        return false;
    if (rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        unlink(tmp.c_str());
        return lcl_fail("write", path, err);
    }
    lcl_syncFolder(target);
    return true;
}

int
atomicfile_moveNew(const char *from, const char *to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a second name, which fails when taken, then the old
    // name goes. A link stays a link (link() does not follow it).
    if (link(from, to) != 0)
        return errno;
    return unlink(from) == 0 ? 0 : errno;
}

std::string
atomicfile_makeFolder(const char *path)
{
    if (mkdir(path, 0777) == 0)
        return "";
    int err = errno;
    struct stat st;
    // Something else may have the name: a file, or a link that leads nowhere or in a loop.
    if (err == EEXIST && stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return "";
        err = ENOTDIR;
    } else if (err == EEXIST) {
        err = errno;
    }
    std::string why = std::string("cannot create the folder \"") + path + "\": ";
    char target[4096];
    ssize_t length = err == ENOENT ? readlink(path, target, sizeof target - 1) : -1;
    if (length >= 0)
        return why + "it is a symbolic link to \"" + std::string(target, size_t(length)) +
               "\", which does not exist";
    return why + strerror(err);
}
