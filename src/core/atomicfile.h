#pragma once
// The one way the game replaces a file: the new contents go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the old file. A failure at any step
// leaves the old file untouched, removes the temporary file, is reported on stderr and
// returned to the caller. A path that is a link is written through: the file at the end of
// the links is replaced, in its own folder, and the links stay.
//
// The temporaries carry a mark of the game's own, ".orbtmp-", after the name of the file
// they become (ATOMICFILE_MARK; the rest of the name is the platform's, see tempsweep.h), so
// that start-up can remove what a killed write left without touching a copy a person made.

#include <string>

constexpr const char *ATOMICFILE_MARK = ".orbtmp-";

// Replaces the file at `path` with `contents`, keeping the old file's permissions plus the
// owner's read and write. True on success.
bool atomicfile_write(const char *path, const std::string &contents);

// Keeps `contents` as a new file beside `path` that replaces nothing: the first free name
// of "<path>", "<path>.2", "<path>.3", ... (returned in `kept`). True on success; a failure
// is reported on stderr.
bool atomicfile_keepCopy(const char *path, const std::string &contents, std::string &kept);

// Creates the folder `path` when it is missing (its parent must exist). True when the
// folder exists afterwards; a failure is reported on stderr.
bool atomicfile_ensureFolder(const char *path);

// Creates the folder that holds the file `path` ("../save" for "../save/Default.txt") when
// it is missing. True when it exists afterwards.
bool atomicfile_ensureFolderOf(const char *path);

// The folder of saved games and world files, "../save", created when missing. Start-up
// refuses to run without it: a failure is a notice (core/notice.h), not a write failure.
bool atomicfile_ensureSaveFolder();

// Moves a file refused whole out of the way of the next start, to the first free name of
// "<path>.bad", "<path>.bad.2", "<path>.bad.3", ... (returned in `bad`), so that an older
// copy set aside stays; a link is moved itself, not what it leads to. False, with errno
// set, when it cannot be moved.
bool atomicfile_setAside(const char *path, std::string &bad);

// The failures reported since the last call, one line each ("cannot write "<path>": <reason>"),
// which are then forgotten: shut-down shows them in the window. Any thread.
std::string atomicfile_takeFailures();
// Reports a failure of the platform forms on stderr and keeps it for atomicfile_takeFailures.
// Always false.
bool atomicfile_fail(const std::string &line);

// The platform forms (atomicfile_posix.cpp, atomicfile_win.cpp).
// A new temporary beside `path`, named after it with the mark, holding `contents` flushed
// to disk and closed; its name goes to `tmp`. False, with the failure reported and the
// temporary gone, when any step failed.
bool atomicfile_writeTemporary(const char *path, const std::string &contents, std::string &tmp);
// Moves `from` to `to` unless `to` exists, in one step that no other writer can come
// between; 0, or the errno value of the failure (EEXIST when `to` exists).
int atomicfile_moveNew(const char *from, const char *to);
// The platform forms: creates the folder when missing; empty when it exists afterwards, else
// the line that says why not ("cannot create the folder "<path>": <reason>").
std::string atomicfile_makeFolder(const char *path);
