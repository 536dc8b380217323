// The bounded whole-file read, the same on every platform; the platform forms of the open
// are in readfile_posix.cpp and readfile_win.cpp.

#include "core/readfile.h"

#include "core/linkpath.h"

#include <cerrno>
#include <cstring>

BUF
READFILE::reason() const
{
    BUF text;
    switch (myStatus) {
    case READFILE_OK:
        break;
    case READFILE_ABSENT:
        text.strcpy("does not exist");
        break;
    case READFILE_UNREADABLE:
        // ENOENT with this status means a dangling link: readfile_notOpened pairs the two, and
        // readfile_read turns an ENOENT met while reading into EIO.
        if (myErrno == EISDIR)
            text.strcpy("is a folder");
        else if (myErrno == ENOENT)
            text.sprintf("is a link to \"%s\", which does not exist", myLinkTarget.c_str());
        else
            text.sprintf("cannot be read (%s)", strerror(myErrno));
        break;
    case READFILE_TOOLARGE:
        text.sprintf("is larger than %lu bytes", (unsigned long)myLimit);
        break;
    }
    return text;
}

static READFILE
readfile_failed(int err)
{
    READFILE file;
    file.myStatus = err == ENOENT ? READFILE_ABSENT : READFILE_UNREADABLE;
    file.myErrno = err;
    return file;
}

// A failed open; a missing file that is named through a link is a dangling link.
static READFILE
readfile_notOpened(const char *path, int err)
{
    READFILE file = readfile_failed(err);
    std::string target;
    // A plain missing file resolves to its own path and stays absent; a link a.txt to a missing
    // b.txt yields b.txt, so it becomes unreadable and keeps that target.
    if (err == ENOENT && linkpath_resolve(path, target) == ENOENT && target != path) {
        file.myStatus = READFILE_UNREADABLE;
        file.myLinkTarget = target;
    }
    return file;
}

READFILE
readfile_read(const char *path, size_t limit)
{
    int err = 0;
    FILE *fp = readfile_open(path, err);
    if (!fp)
        return readfile_notOpened(path, err);
    READFILE file;
    file.myLimit = limit;
    char chunk[1 << 16];
    size_t n;
    // Going on at exactly the limit tells a full file from a larger one: with limit 10, a file of
    // 10 bytes is read again and meets its end, while 11 bytes stop the loop as too large. The
    // overshoot stays within one chunk.
    while (file.myBytes.size() <= limit && (n = fread(chunk, 1, sizeof chunk, fp)) > 0)
        file.myBytes.append(chunk, n);
    bool failed = ferror(fp) != 0;
    // Taken before fclose, which may change errno.
    err = errno;
    fclose(fp);
    if (file.myBytes.size() > limit) {
        file.myStatus = READFILE_TOOLARGE;
        // Swapping with an empty string gives the memory back, which clear need not do.
        std::string().swap(file.myBytes);
    } else if (failed) {
        // ENOENT would turn into an absent file and 0 would give no reason, so both become EIO.
        file = readfile_failed(err == ENOENT || err == 0 ? EIO : err);
    } else {
        file.myStatus = READFILE_OK;
    }
    return file;
}

READFILE
readfile_probe(const char *path)
{
    int err = 0;
    FILE *fp = readfile_open(path, err);
    if (!fp)
        return readfile_notOpened(path, err);
    fclose(fp);
    READFILE file;
    file.myStatus = READFILE_OK;
    return file;
}

int
readfile_bomLength(const char *text)
{
    return text && !strncmp(text, "\xEF\xBB\xBF", 3) ? 3 : 0;
}

bool
readfile_isDamage(unsigned char c)
{
    // Bytes from 0x80 up pass, so UTF-8 text does not count as damage.
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

size_t
readfile_findDamage(const std::string &text, size_t from)
{
    for (size_t i = from; i < text.size(); i++) {
        if (readfile_isDamage((unsigned char)text[i]))
            return i;
    }
    return std::string::npos;
}

// The offset must lie inside the text, so a caller rules out npos from readfile_findDamage first.
BUF
readfile_damageReason(const std::string &text, size_t at)
{
    BUF reason;
    reason.sprintf("holds a damaged byte (0x%02x at offset %lu)", (unsigned char)text[at],
                   (unsigned long)at);
    return reason;
}
