#pragma once
// What the settings reader keeps from libtcod's parser. The parser lets a file declare
// properties of its own ("dice roll = 1d4", "int[] list = [1"), and on some of those it
// crashes or never returns. The settings file declares nothing, so a file that names one
// of the parser's types is not ours to hand over.

#include <string>

// The first type name that stands in the text outside strings and comments, or null.
const char *config_declaredType(const std::string &text);
