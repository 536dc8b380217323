/*
 * Builds two parallel lists of entry names and bodies from an indented text file and answers
 * lookups by scanning them from the front. Loading runs from text_init through text_readfile,
 * which takes the whole file into memory, to text_readstream, which gathers one entry at a time
 * and stores it when the next unindented line or the end arrives. A lookup expands variables in
 * its own copy of the body, so a changed variable shows at the next lookup. Variables live in a
 * second pair of lists under glbTextLock; the entry lists take no lock, so loading and
 * text_shutdown must not overlap with lookups.
 */
#include "core/text.h"

#include "core/grammar.h"
#include "core/notice.h"
#include "core/readfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <sstream>
#include <string>

PTRLIST<char *> glbTextKey;
PTRLIST<char *> glbTextEntry;
PTRLIST<char *> glbVariableKeys;
PTRLIST<char *> glbVariableValues;
LOCK glbTextLock;

namespace {

void
text_freeall(PTRLIST<char *> &list)
{
    for (int i = 0; i < list.entries(); i++)
        free(list(i));
    list.clear();
}

// Frees the strings at exit, before the lists above release their arrays (objects of one
// file are destroyed in the reverse order of their definitions).
struct TEXT_EXITFREE
{
    TEXT_EXITFREE() = default;
    TEXT_EXITFREE(const TEXT_EXITFREE &) = delete;
    TEXT_EXITFREE &operator=(const TEXT_EXITFREE &) = delete;
    ~TEXT_EXITFREE()
    {
        // text_shutdown empties the entry lists only, so the variables are freed separately below,
        // under their lock.
        text_shutdown();
        AUTOLOCK hold(glbTextLock);
        text_freeall(glbVariableKeys);
        text_freeall(glbVariableValues);
    }
} theExitFree;

const char *const TEXT_FILE = "../text.txt";
// Ours is some 8 KB.
constexpr size_t TEXT_MAXFILESIZE = 1 << 20;

bool
text_isblank(char c)
{
    return buf_isspace((unsigned char)c);
}

// Exact, case-sensitive match. The first one wins, so a name that is added twice keeps answering
// with its earlier body.
int
text_findentry(const char *name)
{
    for (int i = 0; i < glbTextKey.entries(); i++) {
        if (!strcmp(glbTextKey(i), name))
            return i;
    }
    return -1;
}

// Caller holds glbTextLock.
int
text_findvariable(const char *name)
{
    for (int i = 0; i < glbVariableKeys.entries(); i++) {
        if (!strcmp(glbVariableKeys(i), name))
            return i;
    }
    return -1;
}

void
text_addentry(const std::string &name, const std::string &body)
{
    glbTextKey.append(strdup(name.c_str()));
    glbTextEntry.append(strdup(body.c_str()));
}

// One indented line of an entry's body.
void
text_appendbodyline(std::string &body, const char *line)
{
    // With six leading blanks the body gains a newline and the text after the fourth blank, so two
    // blanks stay. With four or fewer, all of them are dropped and the line is joined to the text
    // before it.
    int indent = text_firstnonws(line);
    if (indent > 4) {
        // A preformatted line: a line of its own, keeping its blanks beyond the fourth.
        body += '\n';
        indent = 4;
    }
    // The first line of a body, and one after a paragraph break or the newline added above, needs
    // no separator.
    if (!body.empty() && body.back() != '\n')
        body += gram_isendsentence(body.back()) ? "  " : " ";
    body += line + indent;
}

} // namespace

void
text_init()
{
    text_readfile(TEXT_FILE);
}

bool
text_readfile(const char *path)
{
    READFILE file = readfile_read(path, TEXT_MAXFILESIZE);
    if (!file.ok()) {
        notice_say("Warning: the text file \"%s\" %s; texts will be missing.", path,
                   file.reason().buffer());
        return false;
    }
    // The lists may already hold entries of an earlier file, so only growth shows that this one
    // gave any.
    int before = glbTextKey.entries();
    std::istringstream is(file.myBytes);
    text_readstream(is, path);
    if (glbTextKey.entries() == before)
        notice_say("Warning: the text file \"%s\" holds no entries; texts will be missing.", path);
    return true;
}

// The warning for a damaged line; `entry` names the entry left out with it, if any.
static void
text_warnDamaged(const char *source, int number, const std::string &line, size_t at,
                 const std::string *entry)
{
    BUF reason = readfile_damageReason(line, at);
    if (entry)
        notice_say("Warning: %s: line %d %s; the entry \"%s\" is left out.", source, number,
                   reason.buffer(), entry->c_str());
    else
        notice_say("Warning: %s: line %d %s; it is left out.", source, number, reason.buffer());
}

void
text_readstream(std::istream &is, const char *source)
{
    std::string line, name, body;
    bool inEntry = false;
    // The first damaged line of the entry being read: its number, text and damaged byte.
    struct DAMAGE
    {
        // Lines are counted from 1, so 0 means that the entry is undamaged.
        int number = 0;
        std::string line;
        size_t at = 0;
    } damage;
    // Stores the entry or drops it with its warning, then resets the damage so that it cannot
    // spill over to the next entry. It reads `name`, so it must run before the next name is taken.
    auto finish = [&]() {
        if (damage.number)
            text_warnDamaged(source, damage.number, damage.line, damage.at, &name);
        else
            text_addentry(name, body);
        inEntry = false;
        damage = DAMAGE();
    };
    int number = 0;
    for (bool first = true; std::getline(is, line); first = false) {
        number++;
        // Cuts a CR LF ending; without a CR, find gives npos and min keeps the full length.
        line.resize(std::min(line.find('\r'), line.size()));
        size_t from = first ? readfile_bomLength(line.c_str()) : 0;
        size_t bad = readfile_findDamage(line, from);
        const char *text = line.c_str() + from;
        // A damaged line that does not start with a character of its own belongs to the
        // entry being read.
        bool named = line.size() > from && !readfile_isDamage((unsigned char)text[0]);
        if (bad != std::string::npos && inEntry && (!named || text_isblank(text[0]))) {
            if (!damage.number)
                damage = {number, line, bad};
            // The entry stays open, so its remaining lines are still consumed as its own and one
            // warning covers them all.
            continue;
        }
        if (inEntry) {
            // Tested before the indentation: an empty line has no leading blank and would
            // otherwise end the entry.
            if (!text_hasnonws(text)) {
                body += "\n\n";
                continue;
            }
            if (text_isblank(text[0])) {
                text_appendbodyline(body, text);
                continue;
            }
            // A "#" line gets here too, so it ends the entry, and indented lines directly after it
            // are passed over.
            finish();
        }
        if (text[0] == '#' || text_isblank(text[0]) || (bad != std::string::npos && !named)) {
            if (bad != std::string::npos)
                text_warnDamaged(source, number, line, bad, nullptr);
            continue;
        }
        // A damaged name is cut before the bad byte: with `from` 3 and `bad` 11 it keeps 8
        // characters. It serves only for the warning, since finish drops the entry.
        name = line.substr(from, bad == std::string::npos ? std::string::npos : bad - from);
        body.clear();
        inEntry = true;
        if (bad != std::string::npos)
            damage = {number, line, bad};
    }
    // No further name follows the last entry to close it.
    if (inEntry)
        finish();
}

BUF
text_lookup(const char *name)
{
    BUF result;
    int idx = text_findentry(name);
    if (idx < 0) {
        // Returned before the expansion, so the name appears exactly as it was asked for.
        result.sprintf("Missing text entry: \"%s\".\n", name);
        return result;
    }
    result.strcpy(glbTextEntry(idx));
    result.evaluateVariables(text_lookupvariableCB, nullptr);
    return result;
}

BUF
text_lookup(const char *group, const char *key)
{
    BUF name;
    name.sprintf("%s::%s", group, key);
    return text_lookup(name.buffer());
}

BUF
text_lookup(const char *a, const char *b, const char *c)
{
    BUF name;
    name.sprintf("%s::%s::%s", a, b, c);
    return text_lookup(name.buffer());
}

bool
text_hasentry(const char *name)
{
    return text_findentry(name) >= 0;
}

bool
text_hasentry(const char *group, const char *key)
{
    BUF name;
    name.sprintf("%s::%s", group, key);
    return text_hasentry(name.buffer());
}

void
text_registervariable(const char *name, const char *value)
{
    AUTOLOCK hold(glbTextLock);
    int idx = text_findvariable(name);
    if (idx < 0) {
        glbVariableKeys.append(strdup(name));
        // A placeholder keeps both lists equally long, and lets new and known variables share the
        // replacement below.
        glbVariableValues.append(strdup(""));
        idx = glbVariableKeys.entries() - 1;
    }
    free(glbVariableValues(idx));
    glbVariableValues(idx) = strdup(value ? value : "");
}

const char *
text_lookupvariable(const char *name)
{
    AUTOLOCK hold(glbTextLock);
    int idx = text_findvariable(name);
    return idx < 0 ? "" : glbVariableValues(idx);
}

BUF
text_lookupvariableCB(const char *name, void *)
{
    // Held across the lookup and the copy, so that no other thread can free the value in between.
    // text_lookupvariable takes the same lock again, which works because it is recursive.
    AUTOLOCK hold(glbTextLock);
    BUF value;
    value.strcpy(text_lookupvariable(name));
    return value;
}

// The lists are left empty but usable, so a second call, such as the one at exit, frees nothing
// twice.
void
text_shutdown()
{
    text_freeall(glbTextKey);
    text_freeall(glbTextEntry);
}

void
text_striplf(char *line)
{
    line[strcspn(line, "\r\n")] = '\0';
}

// For an empty or all-blank line this is the index of the terminating zero, which text_hasnonws
// relies on.
int
text_firstnonws(const char *line)
{
    int i = 0;
    while (line[i] && text_isblank(line[i]))
        i++;
    return i;
}

int
text_lastnonws(const char *line)
{
    // An empty line starts at -1 and ends as 0; "ab  " starts at 3 and stops at 1.
    int i = int(strlen(line)) - 1;
    while (i > 0 && text_isblank(line[i]))
        i--;
    return i > 0 ? i : 0;
}

bool
text_hasnonws(const char *line)
{
    return line[text_firstnonws(line)] != '\0';
}

char *
text_append(char *a, const char *b)
{
    size_t alen = a ? strlen(a) : 0, blen = b ? strlen(b) : 0;
    char *result = static_cast<char *>(malloc(alen + blen + 1));
    memcpy(result, a ? a : "", alen);
    memcpy(result + alen, b ? b : "", blen);
    result[alen + blen] = '\0';
    // Freed only after both copies, so b may point into a. The caller must go on with the result,
    // as the old pointer is gone.
    free(a);
    return result;
}
