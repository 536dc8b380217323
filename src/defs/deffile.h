#pragma once
// The token layer of the world definition file. Tokens are those of BUF::readtoken and
// BUF::protectWithQuotes (one white-space test for both). On top of that, a bare "}" or a
// bare kind keyword ("MOB", "ATTR", ...) is structure: it closes a block even where a value
// was due, so a damaged block cannot swallow the blocks after it. The writer therefore puts
// any text that equals "{", "}" or a keyword in double quotes; quoted, it is plain data.
//
// Damage. The writer makes plain ASCII: tokens of printable characters between blanks and
// line ends. Only a text can hold other bytes (the player types printable ASCII, but a text
// is written as it is), and never a zero byte. So a token is damaged when it or the blanks
// before it hold a zero byte, when a blank is another white-space byte (vertical tab, form
// feed), or when a byte beyond plain ASCII stands where the writer would not put it: after
// a backslash, or in a bare token with a quote or backslash (the writer quotes those). A
// token with a byte beyond plain ASCII is "odd": damage too, unless it is a text's value.

#include "core/buf.h"
#include "defs/defrecords.h"

#include <iosfwd>
#include <string>

struct DEFTOKEN
{
    BUF text;            // null at the end of the input and for an empty quoted token
    bool quoted = false; // written in double quotes
    bool atEnd = false;  // no token: the input is exhausted or damaged
    // The offsets of the first damaged byte and of the first byte beyond plain ASCII, in
    // the token or in the blanks before it; only a reader over bytes sets them.
    size_t damageAt = std::string::npos;
    size_t oddAt = std::string::npos;

    bool damaged() const { return damageAt != std::string::npos; }
    bool odd() const { return oddAt != std::string::npos; }

    bool is(const char *word) const { return !quoted && !atEnd && !text.strcmp(word); }
    bool closesBlock() const { return is("}"); }
    // The index of the kind keyword in the file's kind order, or -1.
    int keyword() const;
};

class DEFREADER
{
public:
    explicit DEFREADER(std::istream &is) : myStream(is) {}
    // A reader of a stream over `bytes`, which checks every token for damage.
    DEFREADER(std::istream &is, const std::string &bytes) : myStream(is), myBytes(&bytes) {}

    DEFTOKEN next();
    // The next call of next() returns `tok` again.
    void pushBack(const DEFTOKEN &tok);

    std::istream &myStream;
    const std::string *myBytes = nullptr;
    DEFTOKEN myPushed;
    bool myHasPushed = false;
    // The first damage found since the caller last set it to npos: by next(), or by the
    // caller through noteDamage (an odd token where no text was due).
    size_t myDamageAt = std::string::npos;

    void noteDamage(size_t at);

private:
    size_t offset() const;
    void check(DEFTOKEN &tok, size_t blanks, size_t start) const;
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
