#pragma once
// Where a path that names a link leads. A player may keep a file of the game elsewhere and
// leave a link in its place: the game reads and writes the file at the end of the links and
// keeps the links as they are.

#include <string>

// Follows the links that the last part of `path` names, one after another (a relative link
// is relative to its own folder), to the first name that is no link, which goes to `target`
// (`path` itself when it is no link). 0 when that name exists; ENOENT when it does not (a
// dangling link, or a missing file); another errno value (ELOOP for a chain without end)
// when the chain cannot be followed, with `target` where it stopped. Windows follows no
// link: `target` is `path`, and only a missing file gives ENOENT.
int linkpath_resolve(const char *path, std::string &target);
