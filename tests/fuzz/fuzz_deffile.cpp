// The world-definition reader on any bytes. Whatever it reads, every built-in index exists
// afterwards, and the file that the database then writes reads back to the same database:
// its save must give the same bytes again. That check parses the whole completed database,
// many times the cost of a small input, so it runs on a fixed quarter of the inputs (chosen
// by their bytes, so that a failing input fails again).
//
// On another quarter the input puts one byte that no written file holds outside a text into
// a written world: the load must report it, or take it as part of one text, every other
// value as written.

#include "fuzz_support.h"

#include "core/notice.h"
#include "core/readfile.h"
#include "defs/gamedef.h"

#include <cstdio>
#include <cstring>
#include <sstream>

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_initGame();
    return 0;
}

// The world of a player who named two kinds, as the game writes it.
static const std::string &
fuzz_writtenWorld()
{
    static const std::string written = [] {
        std::string path = fuzz_scratchPath("written.def");
        GAMEDEF::reset(true);
        GAMEDEF::mobdef(MOB_TWO)->name = "cave rat";
        GAMEDEF::mobdef(MOB_THREE)->name = "Bob";
        fuzz_require(GAMEDEF::save(path.c_str()), "the written world cannot be saved");
        return fuzz_readFile(path);
    }();
    return written;
}

static std::vector<std::string>
fuzz_lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream is(text);
    for (std::string line; std::getline(is, line);)
        lines.push_back(line);
    return lines;
}

// The text of a key line's value token.
static std::string
fuzz_value(const std::string &line)
{
    std::istringstream is(line);
    BUF::readtoken(is);
    BUF value = BUF::readtoken(is);
    return value.buffer() ? value.buffer() : "";
}

static bool
fuzz_isTextKey(const std::string &line)
{
    static const char *const keys[] = {"name",       "legend", "gaintxt", "losetxt",
                                       "range_verb", "verb",   "noun"};
    for (const char *key : keys)
        if (line.rfind(std::string("    ") + key + " ", 0) == 0)
            return true;
    return false;
}

// Unreported, the byte can only be part of a text: the database written again differs from
// the written world in at most one text, which holds the byte besides what it held.
static void
fuzz_damageWorld(const uint8_t *data, size_t size)
{
    if (size < 4)
        return;
    static const std::string path = fuzz_scratchPath("damaged.def");
    const std::string &written = fuzz_writtenWorld();
    unsigned char byte = data[3] >= 0x80 ? data[3] : fuzz_damagedByte(data[3]);
    std::string damaged = written;
    damaged.insert(fuzz_place(data, written.size()), 1, char(byte));
    fuzz_writeFile(path, damaged);
    notice_take();
    GAMEDEF::load(path.c_str());
    bool reported = !notice_take().empty();
    if (!reported) {
        fuzz_require(byte != 0, "a zero byte is read without a report");
        fuzz_require(GAMEDEF::save(path.c_str()), "the damaged world cannot be saved");
        std::vector<std::string> was = fuzz_lines(written), now = fuzz_lines(fuzz_readFile(path));
        fuzz_require(was.size() == now.size(), "a damaged byte changes the records");
        for (size_t i = 0; i < was.size(); i++) {
            if (was[i] == now[i])
                continue;
            std::string before = fuzz_value(was[i]), after = fuzz_value(now[i]);
            bool oneMore =
                after.size() == before.size() + 1 && after.find(char(byte)) != std::string::npos;
            if (oneMore)
                after.erase(after.find(char(byte)), 1);
            fuzz_require(fuzz_isTextKey(was[i]) && oneMore && after == before,
                         "a damaged byte is read as a different value without a report");
        }
    }
    fuzz_removeScratch("damaged.def");
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string input = fuzz_scratchPath("input.def");
    static const std::string again = fuzz_scratchPath("again.def");
    fuzz_writeFile(input, data, size);
    GAMEDEF::load(input.c_str());
    fuzz_require(GAMEDEF::getNumMob() >= NUM_BUILTIN_MOBS &&
                     GAMEDEF::getNumItem() >= NUM_BUILTIN_ITEMS &&
                     GAMEDEF::getNumTile() >= NUM_BUILTIN_TILES &&
                     GAMEDEF::getNumAttr() >= NUM_BUILTIN_ATTRS,
                 "a built-in record is missing after a load");

    if (fuzz_hash(data, size) % 4 == 1)
        fuzz_damageWorld(data, size);
    if (fuzz_hash(data, size) % 4)
        return 0;
    fuzz_require(GAMEDEF::save(again.c_str()), "the loaded definitions cannot be saved");
    std::string first = fuzz_readFile(again);
    GAMEDEF::load(again.c_str());
    fuzz_require(GAMEDEF::save(again.c_str()), "the reloaded definitions cannot be saved");
    fuzz_require(fuzz_readFile(again) == first, "the reloaded definitions save other bytes");
    std::remove(again.c_str());
    return 0;
}
