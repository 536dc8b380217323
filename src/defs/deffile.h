#pragma once
// The token layer of the world definition file. Tokens are those of BUF::readtoken and
// BUF::protectWithQuotes (one white-space test for both). On top of that, a bare "}" or a
// bare kind keyword ("MOB", "ATTR", ...) is structure: it closes a block even where a value
// was due, so a damaged block cannot swallow the blocks after it. The writer therefore puts
// any text that equals "{", "}" or a keyword in double quotes; quoted, it is plain data.

#include "core/buf.h"
#include "defs/defrecords.h"

#include <iosfwd>

struct DEFTOKEN
{
    BUF text;            // null at the end of the input and for an empty quoted token
    bool quoted = false; // written in double quotes
    bool atEnd = false;  // no token: the input is exhausted or damaged

    bool is(const char *word) const { return !quoted && !atEnd && !text.strcmp(word); }
    bool closesBlock() const { return is("}"); }
    // The index of the kind keyword in the file's kind order, or -1.
    int keyword() const;
};

class DEFREADER
{
public:
    explicit DEFREADER(std::istream &is) : myStream(is) {}

    DEFTOKEN next();
    // The next call of next() returns `tok` again.
    void pushBack(const DEFTOKEN &tok);

    std::istream &myStream;
    DEFTOKEN myPushed;
    bool myHasPushed = false;
};

// The kind keywords in file order: MOB, ATTR, TILE, ITEM, ITEMCLASS, ARMOURSLOT, ATTACK,
// POTION, ELEMENT, GAMERULES, LEVEL, EFFECT, SPELL.
constexpr int DEF_NUMKINDS = 13;
extern const char *const glb_defkeywords[DEF_NUMKINDS];

// The largest world definition file that is read; a real one is a few hundred kilobytes.
constexpr int DEF_MAXFILESIZE = 8 << 20;
// The most records of one kind that a file may hold. Play adds tens of item kinds, spells
// and levels; a bare keyword of four bytes makes a whole record, which the bound keeps from
// turning a small file into gigabytes of records. A world at the bound in every kind still
// writes a file below DEF_MAXFILESIZE (a record of each kind takes some 2.4 KB).
constexpr int DEF_MAXRECORDS = 3000;

// A permanent copy of a text read from the file. The copies stay reachable for the life of
// the program, like every text a record holds.
const char *def_harden(const char *text);

// A text as one value token (null and empty give "").
BUF def_quote(const char *text);

// Value conversions. Numbers: an optional sign and the leading digits (none give 0),
// clamped to the int range. A glyph may also be written as a single quote and the
// character. Bools: "true" or "false" in any case, else a number that is not 0.
int def_parseInt(const char *text);
u8 def_parseU8(const char *text);
bool def_parseBool(const char *text);
