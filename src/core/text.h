#pragma once
// Text entries: the game's longer prose, read once at start-up from "../text.txt" and looked
// up by name ("game::help"), with text variables $(NAME) expanded at each lookup. Also a few
// line utilities for the readers of other text files.
//
// File format: a line that starts with neither a blank nor "#" names an entry; the indented
// lines after it are its body, joined into paragraphs with one blank (two after a sentence
// end); a blank line is a paragraph break; a line indented by five or more starts a new line
// and keeps its blanks beyond the fourth. A "#" line is a comment.

#include "core/buf.h"
#include "core/ptrlist.h"
#include "core/thread.h"

#include <iosfwd>

// Entry names and bodies, parallel; filled at start-up, read-only afterwards.
extern PTRLIST<char *> glbTextKey;
extern PTRLIST<char *> glbTextEntry;
// Text variables, parallel; guarded by glbTextLock (recursive).
extern PTRLIST<char *> glbVariableKeys;
extern PTRLIST<char *> glbVariableValues;
extern LOCK glbTextLock;

// Reads "../text.txt"; a file that is missing, unreadable or empty gives one warning on
// stderr naming the reason.
void text_init();
// Adds the entries of a file of at most 1 MB; false (after the warning) when it cannot be
// read. A file that holds no entry is read, with the warning.
bool text_readfile(const char *path);
// Adds the entries of a stream; lines may have any length; a leading byte-order mark is
// passed over. A line that holds a damaged byte (readfile_isDamage) is left out with the
// entry it belongs to, with a warning naming the source.
void text_readstream(std::istream &is, const char *source = "the text stream");

// The body with its variables expanded, or "Missing text entry: \"name\".\n".
BUF text_lookup(const char *name);
BUF text_lookup(const char *group, const char *key);
BUF text_lookup(const char *a, const char *b, const char *c);
bool text_hasentry(const char *name);
bool text_hasentry(const char *group, const char *key);

// Sets a variable (creating it when new) to a copy of value.
void text_registervariable(const char *name, const char *value);
// The stored value (valid until the variable is set again), "" when never registered.
const char *text_lookupvariable(const char *name);
// A copy of the value taken under the lock: the lookup for BUF::evaluateVariables.
BUF text_lookupvariableCB(const char *name, void *context);
// Frees every entry and empties the entry lists.
void text_shutdown();

// Line utilities. A blank is ASCII white space; a byte of 128 and above is never one.
// Cuts a line at its first CR or LF.
void text_striplf(char *line);
// Index of the first non-blank character.
int text_firstnonws(const char *line);
// Index of the last non-blank character; 0 when there is none after the first character.
int text_lastnonws(const char *line);
bool text_hasnonws(const char *line);
// A new malloc'ed string a + b; a (malloc'ed or null) is freed.
char *text_append(char *a, const char *b);
