#pragma once
// Removing what killed atomic writes left. atomicfile_write makes its temporary file beside
// the file it replaces and removes it on every path but a kill; the temporaries left then
// carry the writer's own pattern of names, which nothing else uses.

// Whether `name` (a bare file name) is a temporary of the atomic writer for the file named
// `file`: "<file>.XXXXXX" (six letters or digits, as mkstemp makes them) on POSIX,
// "<file>.<process>.<number>.tmp" on Windows.
bool tempsweep_isTemporaryOf(const char *name, const char *file);

// Removes the temporaries of the file at `path` (folder and name, "../save/Default.txt")
// from its folder; other entries, folders among them, are left alone. The number removed; a
// temporary that cannot be removed is reported on stderr.
int tempsweep_remove(const char *path);
