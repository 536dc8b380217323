/*
 * Scans the text once from left to right and stops at the first whole word that equals a type
 * name. Comments and quoted literals are jumped over, so a name inside them does not count. Each
 * skip helper returns the index at which the scan goes on.
 */
#include "defs/config_guard.h"

#include <cctype>
#include <cstring>

namespace {

const char *const CONFIG_TYPENAMES[] = {"bool",   "char",  "int",  "float",
                                        "string", "color", "dice", "struct"};

// The end of the string or character literal that starts at `at` (its quote).
size_t
lcl_skipQuoted(const std::string &text, size_t at)
{
    char quote = text[at];
    // A backslash takes the next character with it, so an escaped quote does not end the literal.
    // Without a closing quote the result lies past the end of the text, which ends the caller's
    // loop.
    for (at++; at < text.size() && text[at] != quote; at++)
        if (text[at] == '\\')
            at++;
    return at + 1;
}

// The end of the comment that starts at `at`, or `at` when none starts there.
size_t
lcl_skipComment(const std::string &text, size_t at)
{
    if (text.compare(at, 2, "//") == 0) {
        size_t end = text.find('\n', at);
        return end == std::string::npos ? text.size() : end;
    }
    if (text.compare(at, 2, "/*") == 0) {
        size_t end = text.find("*/", at + 2);
        return end == std::string::npos ? text.size() : end + 2;
    }
    return at;
}

bool
lcl_isWordChar(char c)
{
    return isalnum((unsigned char)c) || c == '_';
}

const char *
lcl_typeName(const std::string &word)
{
    for (const char *name : CONFIG_TYPENAMES)
        if (word == name)
            return name;
    return nullptr;
}

} // namespace

const char *
config_declaredType(const std::string &text)
{
    size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        size_t past = lcl_skipComment(text, at);
        if (past != at) {
            at = past;
        } else if (c == '"' || c == '\'') {
            at = lcl_skipQuoted(text, at);
        } else if (lcl_isWordChar(c)) {
            size_t end = at;
            while (end < text.size() && lcl_isWordChar(text[end]))
                end++;
            // The whole word is compared, so "integer" is not taken for "int".
            if (const char *name = lcl_typeName(text.substr(at, end - at)))
                return name;
            at = end;
        } else {
            at++;
        }
    }
    return nullptr;
}
