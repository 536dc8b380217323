// Bytes that no written world file holds are damage: a damaged block body gives its record
// back its built-in form, with a note and the file kept as read in ".old"; damage outside a
// body sets the file aside. Only a text may hold bytes beyond plain ASCII, and never a zero.

#include "defs/deffile.h"
#include "defs/gamedef.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

const char *const PATH = "../save/world.txt";

// The world of a player who named a kind twice ("cave rat" is written quoted, "Bob" bare)
// and gave the first hit points.
std::string
playerWorld(TMPTREE &tree)
{
    GAMEDEF::reset(true);
    MOB_DEF *rat = GAMEDEF::mobdef(MOB_TWO);
    rat->name = "cave rat";
    rat->set_hp = true;
    rat->max_hp = 7;
    GAMEDEF::mobdef(MOB_THREE)->name = "Bob";
    EXPECT_TRUE(GAMEDEF::save(PATH));
    return tree.read("save/world.txt");
}

enum OUTCOME
{
    REPAIRED, // the record of MOB_TWO is the built-in one again
    REFUSED,  // the file is set aside and the built-ins serve
    DATA,     // a byte beyond plain ASCII, kept in the text as it is
};

struct PLACE
{
    const char *what;
    const char *after; // the byte goes in after the first occurrence of this text...
    int offset;        // ...plus this, counted from the start of MOB_TWO's block
    bool replace;      // the byte replaces the one there instead
    OUTCOME zero;      // a zero byte
    OUTCOME other;     // a control byte or a byte of 0x80 and above
};

const PLACE places[] = {
    {"in the kind keyword", "MOB\n{\n", 1, false, REFUSED, REFUSED},
    {"after the opening brace", "MOB\n{\n", 5, false, REFUSED, REFUSED},
    {"between blocks", "MOB\n{\n", -1, false, REFUSED, REFUSED},
    {"in the indentation", "    set_hp", 2, false, REPAIRED, REPAIRED},
    {"in a key", "set_hp", 3, false, REPAIRED, REPAIRED},
    {"in a bool value", "set_hp true", 9, false, REPAIRED, REPAIRED},
    {"in a number", "max_hp 7", 8, false, REPAIRED, REPAIRED},
    {"for the blank between key and value", "set_hp true", 6, true, REPAIRED, REPAIRED},
    {"in a quoted name", "\"cave rat\"", 3, false, REPAIRED, DATA},
    {"before a quoted name", "\"cave rat\"", 0, false, REPAIRED, REPAIRED},
    {"after the closing brace", "totalkillsever 0\n}", 18, false, REPAIRED, REPAIRED},
};

// The bytes no written file holds outside a text; 0x0b and 0x0c are white space to the token
// reader, the rest are not.
const unsigned char others[] = {0x01, 0x08, 0x0b, 0x0c, 0x1b, 0x7f, 0x80, 0xc3, 0xff};

// Where the block of MOB record n starts.
size_t
mobBlock(const std::string &file, int n)
{
    size_t block = 0;
    for (int i = 0; i <= n; i++)
        block = file.find("MOB\n{\n", i ? block + 1 : 0);
    return block;
}

std::string
damage(const std::string &file, const PLACE &p, unsigned char byte)
{
    size_t at = file.find(p.after, mobBlock(file, MOB_TWO)) + p.offset;
    std::string out = file;
    if (p.replace)
        out[at] = char(byte);
    else
        out.insert(at, 1, char(byte));
    return out;
}

} // namespace

TEST(DeffileDamageTest, ADamagedByteRepairsTheRecordOrRefusesTheFileButIsNeverAValue)
{
    TMPTREE tree;
    tree.mkdir("save");
    const std::string file = playerWorld(tree);
    const MOB_DEF &builtin = glb_mobdefs[MOB_TWO];
    for (const PLACE &p : places) {
        for (int b = -1; b < int(sizeof others); b++) {
            unsigned char byte = b < 0 ? 0 : others[b];
            OUTCOME expect = b < 0 ? p.zero : p.other;
            SCOPED_TRACE(std::string(p.what) + ", byte " + std::to_string(byte));
            std::string damaged = damage(file, p, byte);
            std::filesystem::remove(tree.path("save/world.txt.old"));
            std::filesystem::remove(tree.path("save/world.txt.bad"));
            tree.write("save/world.txt", damaged);

            testing::internal::CaptureStderr();
            EXPECT_FALSE(GAMEDEF::load(PATH).isstring());
            std::string notes = testing::internal::GetCapturedStderr();
            const MOB_DEF *rat = GAMEDEF::mobdef(MOB_TWO);
            EXPECT_EQ(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
            if (expect == DATA) {
                EXPECT_EQ(notes, "");
                EXPECT_EQ(std::string(rat->name), "ca" + std::string(1, char(byte)) + "ve rat");
                EXPECT_TRUE(rat->set_hp);
                EXPECT_TRUE(GAMEDEF::save(PATH));
                EXPECT_TRUE(tree.read("save/world.txt") == damaged);
                continue;
            }
            EXPECT_NE(notes.find("holds a damaged byte (0x"), std::string::npos) << notes;
            // Never the player's values read otherwise: the built-in record, or all built-in.
            EXPECT_STREQ(rat->name, builtin.name);
            EXPECT_EQ(rat->set_hp, builtin.set_hp);
            EXPECT_EQ(rat->max_hp, builtin.max_hp);
            if (expect == REPAIRED) {
                EXPECT_NE(notes.find("MOB " + std::to_string(MOB_TWO) + " holds a damaged byte"),
                          std::string::npos)
                    << notes;
                EXPECT_STREQ(GAMEDEF::mobdef(MOB_THREE)->name, "Bob");
                testing::internal::CaptureStderr();
                EXPECT_TRUE(GAMEDEF::save(PATH));
                testing::internal::GetCapturedStderr();
                EXPECT_TRUE(tree.read("save/world.txt.old") == damaged);
            } else {
                EXPECT_NE(notes.find("kept as \"../save/world.txt.bad\""), std::string::npos)
                    << notes;
                EXPECT_STREQ(GAMEDEF::mobdef(MOB_THREE)->name, glb_mobdefs[MOB_THREE].name);
                EXPECT_TRUE(tree.read("save/world.txt.bad") == damaged);
            }
        }
    }
}

// Inserted anywhere in a written file, a byte that it never holds outside a text is either
// reported, or it stands in a text and the file is written back exactly as it was read.
TEST(DeffileDamageTest, AnInsertedDamagedByteIsReportedOrWrittenBackAsRead)
{
    TMPTREE tree;
    tree.mkdir("save");
    const std::string file = playerWorld(tree);
    size_t from = mobBlock(file, MOB_TWO) - 1;
    size_t to = mobBlock(file, MOB_THREE) + 6;
    // Each place takes one of a zero byte, a white-space control byte and a byte above ASCII.
    const unsigned char bytes[] = {0x00, 0x0b, 0x80};
    for (size_t at = from; at <= to; at++) {
        unsigned char byte = bytes[at % 3];
        SCOPED_TRACE("byte " + std::to_string(byte) + " at " + std::to_string(at));
        std::string damaged = file;
        damaged.insert(at, 1, char(byte));
        tree.write("save/world.txt", damaged);
        testing::internal::CaptureStderr();
        GAMEDEF::load(PATH);
        if (!testing::internal::GetCapturedStderr().empty()) {
            std::filesystem::remove(tree.path("save/world.txt.bad"));
            continue;
        }
        EXPECT_NE(byte, 0);
        EXPECT_TRUE(GAMEDEF::save(PATH));
        EXPECT_TRUE(tree.read("save/world.txt") == damaged);
    }
}
