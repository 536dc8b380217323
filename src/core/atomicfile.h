#pragma once
// The one way the game replaces a file: the new contents go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the old file. A failure at any step
// leaves the old file untouched, removes the temporary file, is reported on stderr and
// returned to the caller.

#include <string>

// Replaces the file at `path` with `contents`, keeping the old file's permissions plus the
// owner's read and write. True on success.
bool atomicfile_write(const char *path, const std::string &contents);

// Creates the folder `path` when it is missing (its parent must exist). True when the
// folder exists afterwards; a failure is reported on stderr.
bool atomicfile_ensureFolder(const char *path);

// Creates the folder that holds the file `path` ("../save" for "../save/Default.txt") when
// it is missing. True when it exists afterwards.
bool atomicfile_ensureFolderOf(const char *path);

// The folder of saved games and world files, "../save", created when missing. Start-up
// refuses to run without it: a failure is a notice (core/notice.h), not a write failure.
bool atomicfile_ensureSaveFolder();

// Moves a file refused whole out of the way of the next start, to "<path>.bad" (returned in
// `bad`); false, with errno set, when it cannot be moved.
bool atomicfile_setAside(const char *path, std::string &bad);

// The failures reported since the last call, one line each ("cannot write "<path>": <reason>"),
// which are then forgotten: shut-down shows them in the window. Any thread.
std::string atomicfile_takeFailures();
// Reports a failure of the platform forms on stderr and keeps it for atomicfile_takeFailures.
// Always false.
bool atomicfile_fail(const std::string &line);
// The platform forms: creates the folder when missing; empty when it exists afterwards, else
// the line that says why not ("cannot create the folder "<path>": <reason>").
std::string atomicfile_makeFolder(const char *path);
