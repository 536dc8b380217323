// Tokens and value conversions of the world definition file.

#include "core/ptrlist.h"
#include "core/readfile.h"
#include "defs/deffile.h"
#include "defs/gamedef.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <istream>
#include <strings.h>

const char *const glb_defkeywords[DEF_NUMKINDS] = {
    "MOB",    "ATTR",    "TILE",      "ITEM",  "ITEMCLASS", "ARMOURSLOT", "ATTACK",
    "POTION", "ELEMENT", "GAMERULES", "LEVEL", "EFFECT",    "SPELL"};

static int
lcl_keywordIndex(const char *text)
{
    for (int i = 0; i < DEF_NUMKINDS; i++) {
        if (!strcmp(text, glb_defkeywords[i]))
            return i;
    }
    return -1;
}

int
DEFTOKEN::keyword() const
{
    if (quoted || !text.buffer())
        return -1;
    return lcl_keywordIndex(text.buffer());
}

// Where the stream stands in the bytes; their end once the stream has failed.
size_t
DEFREADER::offset() const
{
    std::streamoff at = myStream.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    return at < 0 ? myBytes->size() : std::min(size_t(at), myBytes->size());
}

static bool
lcl_isOdd(unsigned char c)
{
    return readfile_isDamage(c) || c >= 0x80;
}

static void
lcl_first(size_t &at, size_t i)
{
    at = std::min(at, i);
}

// The token read from `start` to where the stream stands, after the blanks from `blanks`.
void
DEFREADER::check(DEFTOKEN &tok, size_t blanks, size_t start) const
{
    const std::string &b = *myBytes;
    size_t end = offset();
    for (size_t i = blanks; i < start; i++) {
        if (b[i] != ' ' && b[i] != '\t' && b[i] != '\n' && b[i] != '\r')
            lcl_first(tok.damageAt, i);
    }
    bool special = false; // a quote or backslash in a bare token
    bool escaped = false;
    for (size_t i = start; i < end; i++) {
        unsigned char c = b[i];
        if (!c)
            lcl_first(tok.damageAt, i);
        if (i + 1 == end && !tok.quoted && buf_isspace(c)) {
            // The blank that ended a bare token.
            if (c == '\v' || c == '\f')
                lcl_first(tok.damageAt, i);
            continue;
        }
        if (lcl_isOdd(c)) {
            lcl_first(tok.oddAt, i);
            if (escaped)
                lcl_first(tok.damageAt, i);
        }
        escaped = tok.quoted && !escaped && c == '\\';
        special |= !tok.quoted && (c == '"' || c == '\\');
    }
    if (tok.odd() && special)
        lcl_first(tok.damageAt, tok.oddAt);
}

DEFTOKEN
DEFREADER::next()
{
    if (myHasPushed) {
        myHasPushed = false;
        return myPushed;
    }
    size_t blanks = myBytes ? offset() : 0;
    DEFTOKEN tok;
    int c = myStream.peek();
    while (c != EOF && buf_isspace((unsigned char)c)) {
        myStream.get();
        c = myStream.peek();
    }
    size_t start = myBytes ? offset() : 0;
    tok.atEnd = c == EOF;
    tok.quoted = c == '"';
    if (!tok.atEnd)
        tok.text = BUF::readtoken(myStream);
    if (myBytes)
        check(tok, blanks, start);
    if (tok.damaged())
        noteDamage(tok.damageAt);
    return tok;
}

void
DEFREADER::noteDamage(size_t at)
{
    lcl_first(myDamageAt, at);
}

void
DEFREADER::pushBack(const DEFTOKEN &tok)
{
    myPushed = tok;
    myHasPushed = true;
}

// Texts the reader would take for structure are written quoted.
static bool
lcl_isStructureWord(const char *text)
{
    return !strcmp(text, "{") || !strcmp(text, "}") || lcl_keywordIndex(text) >= 0;
}

BUF
def_quote(const char *text)
{
    BUF buf;
    if (text && lcl_isStructureWord(text)) {
        buf.sprintf("\"%s\"", text);
        return buf;
    }
    buf.reference(text);
    return buf.protectWithQuotes();
}

// The leading number of a text: an optional sign and digits; clamped to the int range.
int
def_parseInt(const char *text)
{
    const char *s = text ? text : "";
    bool negative = *s == '-';
    if (*s == '-' || *s == '+')
        s++;
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; s++) {
        value = value * 10 + (*s - '0');
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return (int)value;
}

// A glyph written as a quote and the character, or a number whose low eight bits count.
u8
def_parseU8(const char *text)
{
    if (text && text[0] == '\'')
        return (u8)text[1];
    return (u8)(unsigned)def_parseInt(text);
}

bool
def_parseBool(const char *text)
{
    if (text && !strcasecmp(text, "true"))
        return true;
    if (text && !strcasecmp(text, "false"))
        return false;
    return def_parseInt(text) != 0;
}

// Every text a record holds must outlive the records; keeping the copies listed keeps them
// reachable, so leak checkers do not report them after a reset. The list itself is never
// destroyed, so they stay reachable through the exit.
static PTRLIST<const char *> *const glbDefTexts = new PTRLIST<const char *>;

const char *
def_harden(const char *text)
{
    const char *copy = glb_harden(text);
    AUTOLOCK hold(glbGamedefLock);
    glbDefTexts->append(copy);
    return copy;
}
