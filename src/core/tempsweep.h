#pragma once
// Removing what killed atomic writes left. atomicfile_write makes its temporary file beside
// the file it replaces and removes it on every path but a kill; the temporaries left then
// carry the writer's mark (ATOMICFILE_MARK, ".orbtmp-") and the platform's unique part,
// which no copy a person makes is named like.

// Whether `name` (a bare file name) is a temporary of the atomic writer for the file named
// `file`: "<file>.orbtmp-XXXXXX" (six letters or digits, as mkstemp makes them) on POSIX,
// "<file>.orbtmp-<process>-<number>" on Windows.
bool tempsweep_isTemporaryOf(const char *name, const char *file);

// Removes the temporaries of the file at `path` (folder and name, "../save/Default.txt")
// from its folder, and those of the file its links lead to from that file's folder; other
// entries, folders and links among them, are left alone. The number removed; a temporary
// that cannot be removed is reported on stderr.
int tempsweep_remove(const char *path);

// Platform forms: whether the entry at `path` is a plain file, not followed when a link.
bool tempsweep_isPlainFile(const char *path);
