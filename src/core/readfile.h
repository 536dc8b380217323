#pragma once
// The one way the game reads a file of outside data whole: at most a given number of bytes
// actually read, whatever size the file reports, so that a device or a pipe in its place
// ("/dev/zero", a FIFO) ends the read instead of growing memory without end. Only a file
// that does not exist is absent; any other failure keeps its reason. A link that leads
// nowhere is no missing file: it is unreadable, so that nothing takes its place.

#include "core/buf.h"

#include <cstdio>
#include <string>

enum READFILE_NAMES
{
    READFILE_OK,         // myBytes holds the whole file
    READFILE_ABSENT,     // there is no such file
    READFILE_UNREADABLE, // it exists but cannot be opened or read: myErrno says why (ENOENT
                         // for a link that leads nowhere, to myLinkTarget)
    READFILE_TOOLARGE,   // it holds more than the limit; myBytes is empty
};

class READFILE
{
public:
    READFILE_NAMES myStatus = READFILE_ABSENT;
    int myErrno = 0; // EISDIR for a folder
    size_t myLimit = 0;
    std::string myLinkTarget; // the name a dangling link leads to
    std::string myBytes;

    bool ok() const { return myStatus == READFILE_OK; }
    // What stops the read, to follow the file's name: "does not exist", "is a folder",
    // "cannot be read (Permission denied)", "is larger than 8388608 bytes", "is a link to
    // "../worlds/x.txt", which does not exist"; no string when the file was read.
    BUF reason() const;
};

// Reads the file at `path`, refusing it when it holds more than `limit` bytes.
READFILE readfile_read(const char *path, size_t limit);
// Opens and closes the file without reading it: READFILE_OK, READFILE_ABSENT or
// READFILE_UNREADABLE (a folder included).
READFILE readfile_probe(const char *path);

// The length of a UTF-8 byte-order mark at the start of the text (3 or 0): editors may
// add one, and every text reader passes over it.
int readfile_bomLength(const char *text);

// A byte that no text file of the game holds, whether the game wrote it or it was shipped:
// a control character other than tab, line feed and carriage return (DEL among them). In a
// file such a byte is damage, never data.
bool readfile_isDamage(unsigned char c);
// The offset of the first such byte of `text` at or after `from`; std::string::npos when
// there is none.
size_t readfile_findDamage(const std::string &text, size_t from = 0);
// The reason, to follow a file's name: "holds a damaged byte (0x00 at offset 12)".
BUF readfile_damageReason(const std::string &text, size_t at);

// The platform forms (readfile_posix.cpp, readfile_win.cpp): the file opened for reading,
// or null with the reason in `err`. A folder is refused with EISDIR.
FILE *readfile_open(const char *path, int &err);
