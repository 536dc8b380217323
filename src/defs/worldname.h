#pragma once
// The world being played ("Default" unless another is chosen) and the paths of its files:
// the definitions "../save/<world>.txt" and the saved game "../save/<world>.sav".

#include "core/buf.h"

extern char *glbWorldName;

// "../save/<world><extension>", the world's name made safe for a file name.
BUF worldname_path(const char *extension);
