/*
 * Writes the definition tables out as a text world file, reads such files back, and compares
 * records, file bytes and the notices on stderr. The tables sit behind GAMEDEF and outlive a
 * single test, so tests that use them first set a known state with a reset or a load. A TMPTREE
 * holds the files: GAMEDEF reaches as "../world.txt" what the tree itself calls "world.txt", so
 * both spellings must name one place. Repairs and refusals show up on stderr, captured around the
 * calls, while the BUF that load returns holds text when the path exists but cannot be read as a
 * file.
 */
#include "defs/deffields.h"
#include "defs/deffile.h"
#include "defs/gamedef.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives the fields of a record as the writer prints them, without keyword or braces. The tests use
// this text to compare whole records. It cannot tell a null text from an empty one, since both
// print as "", so where that matters the pointer is checked separately.
template <typename T>
std::string
blockText(const T &rec)
{
    std::ostringstream os;
    rec.saveData(os);
    return os.str();
}

// "key value" pairs as the writer lays them out.
std::string
lines(std::initializer_list<const char *> pairs)
{
    // The pairs must stand in the order the writer prints them, because the result is compared as
    // one string. The four blanks and the newline are part of the format under test.
    std::string out;
    for (const char *p : pairs)
        out += std::string("    ") + p + "\n";
    return out;
}

// Leaves the saved file in place, so a test can follow this with a plain load of "../world.txt" to
// read back what was just written. A failed save is recorded here as a test failure, but the read
// still goes ahead.
std::string
saveToString(TMPTREE &tree)
{
    EXPECT_TRUE(GAMEDEF::save("../world.txt"));
    return tree.read("world.txt");
}

// Replaces world.txt and loads it at once. The returned BUF is the error text; it is not a string
// when the load went through, and that includes a file that was refused and set aside.
BUF
loadFromString(TMPTREE &tree, const std::string &text)
{
    tree.write("world.txt", text);
    return GAMEDEF::load("../world.txt");
}

// Every reference in range: a second check finds nothing to repair.
std::string
repairReport()
{
    // This runs the real repair on the tables, so a bad reference would be reset as well as
    // reported. An empty result means that the load before it left nothing out of range.
    testing::internal::CaptureStderr();
    GAMEDEF::repairReferences("check");
    return testing::internal::GetCapturedStderr();
}

} // namespace

// Pins the default of each field and the order of the keys. Both matter to old files: a key that a
// block leaves out takes the default, so changing one here changes what such a file means. Glyphs
// are written as decimal character codes, so 42 is '*'.
TEST(DeffileTest, DefaultRecordsOfEveryKind)
{
    EXPECT_EQ(blockText(MOB_DEF()), lines({"symbol 63",
                                           "attr 31",
                                           "name unnamed",
                                           "isfriendly false",
                                           "melee_attack 0",
                                           "set_range false",
                                           "range_valid false",
                                           "range_attack 0",
                                           "range_range 0",
                                           "range_recharge 4",
                                           "range_symbol 42",
                                           "range_attr 31",
                                           "set_hp false",
                                           "max_hp 1",
                                           "max_mp 0",
                                           "set_damagereduction false",
                                           "damagereduction 0",
                                           "dodgebonus 0",
                                           "depth 0",
                                           "set_rarity false",
                                           "rarity 100",
                                           "set_ai false",
                                           "ai 3",
                                           "set_corpsechance false",
                                           "corpsechance 100",
                                           "corpse_effect 0",
                                           "loot -1",
                                           "set_special false",
                                           "vulnerability 0",
                                           "resistance 0",
                                           "isslow false",
                                           "isfast false",
                                           "isvampire false",
                                           "hidefromlos false",
                                           "isregenerate false",
                                           "passwall false",
                                           "candig false",
                                           "swallows false",
                                           "breeder false",
                                           "isthief false",
                                           "canleap false",
                                           "sightrange 100",
                                           "totalkillsever 0"}));
    EXPECT_EQ(blockText(ITEM_DEF()), lines({"name unnamed",
                                            "timer -1",
                                            "set_rarity false",
                                            "rarity 100",
                                            "depth 0",
                                            "isflag false",
                                            "symbol 38",
                                            "attr 51",
                                            "exclusive false",
                                            "itemclass 0",
                                            "potion_effect 0",
                                            "spell 0",
                                            "gaintxt \"\"",
                                            "losetxt \"\"",
                                            "needtarget false",
                                            "unstackable false",
                                            "startstack 1",
                                            "melee_attack 0",
                                            "set_damagereduction false",
                                            "damagereduction 0",
                                            "armourslot 0",
                                            "range_range 0",
                                            "range_power 0",
                                            "range_consistency 0",
                                            "range_area 1",
                                            "range_verb shoot",
                                            "range_symbol 42",
                                            "range_attr 31",
                                            "ammo 0",
                                            "startsbroken false",
                                            "discardextra false"}));
    // The expected text above shows "" for these two, which an empty string would print too. The
    // default is really a null pointer, and just this check shows it.
    EXPECT_EQ(ITEM_DEF().gaintxt, nullptr);
    EXPECT_EQ(ITEM_DEF().losetxt, nullptr);
    EXPECT_EQ(
        blockText(TILE_DEF()),
        lines({"symbol 38", "attr 31", "legend none", "ispassable true", "istransparent true",
               "isphaseable true", "isdiggable false", "describe false", "semitransparent false",
               "forbidrandomwander false", "roomcolor false", "roomsymbol false"}));
    EXPECT_EQ(blockText(ATTR_DEF()), lines({"bg_r 0", "bg_g 0", "bg_b 0", "fg_r 255", "fg_g 255",
                                            "fg_b 255", "pulse false"}));
    EXPECT_EQ(blockText(SPELL_DEF()),
              lines({"name unnamed", "verb zap", "symbol 42", "attr 18", "mana 0", "needsdir true",
                     "radius 1", "effect 0", "item 0"}));
    EXPECT_EQ(blockText(ATTACK_DEF()),
              lines({"verb attack", "noun attack", "effect 0", "element 1", "damage 1",
                     "chancebonus 0", "distribution 2", "set_special false"}));
    EXPECT_EQ(blockText(EFFECT_DEF()),
              lines({"type 0", "element 0", "duration 0", "amount 0", "distribution 0"}));
    EXPECT_EQ(blockText(LEVEL_DEF()), lines({"numcreated 0", "set_roomtype false", "roomtype 3"}));
    // "no class" holds a blank, so the writer quotes it; the one-word names around it stay bare.
    EXPECT_EQ(blockText(ITEMCLASS_DEF()),
              lines({"name \"no class\"", "neededdeaths 0", "symbol 126"}));
    EXPECT_EQ(blockText(ARMOURSLOT_DEF()), lines({"name body", "coverage 50"}));
    EXPECT_EQ(blockText(POTION_DEF()), lines({"name none"}));
    EXPECT_EQ(blockText(ELEMENT_DEF()), lines({"name ether"}));
    // A kind without fields writes an empty body, which the layout test below shows as a brace
    // pair with nothing between.
    EXPECT_EQ(blockText(GAMERULES_DEF()), "");
}

// Runs the record reader by itself, from just after an opening brace. It must take its own closing
// brace and nothing more, or the next block in a file would lose its start.
TEST(DeffileTest, RecordReaderOnAStream)
{
    // "bogus" is no known key, so it is dropped together with its value 1. Were the key dropped
    // alone, the 1 would be taken for the next key.
    std::istringstream is("symbol 35 name \"a b\" bogus 1 }  rest");
    MOB_DEF m;
    // A value other than the default, so that the check further down can tell a reset record from
    // one that merely kept what it had.
    m.max_hp = 9;
    m.loadData(is);
    EXPECT_EQ(m.symbol, '#');
    EXPECT_STREQ(m.name, "a b");
    EXPECT_EQ(m.max_hp, 1); // reset to the default first
    // The brace is used up and the stream stands before "rest", extra blanks and all.
    EXPECT_EQ(BUF::readtoken(is).strcmp("rest"), 0);
}

TEST(DeffileTest, WriterLayoutIsByteExact)
{
    TMPTREE tree;
    // Passing false leaves the lists empty, so the file holds just the three records made here.
    GAMEDEF::reset(false);
    // Made first but written last: blocks come out in the file order of the kinds, not in the
    // order of creation.
    GAMEDEF::createNewGameRulesDef();
    int ic = GAMEDEF::createNewItemclassDef();
    *GAMEDEF::itemclassdef(ic) = glb_itemclassdefs[ITEMCLASS_WEAPON];
    int el = GAMEDEF::createNewElementDef();
    GAMEDEF::elementdef(el)->name = "say \"hi\"\\\t";
    EXPECT_EQ(saveToString(tree), "ITEMCLASS\n{\n"
                                  "    name \"melee weapon\"\n"
                                  "    neededdeaths 5\n"
                                  "    symbol 40\n"
                                  "}\n\n"
                                  "ELEMENT\n{\n"
                                  "    name \"say \\\"hi\\\"\\\\\\t\"\n"
                                  "}\n\n"
                                  "GAMERULES\n{\n}\n\n");
}

// Goes from memory to file and back twice over. Equal bytes show that the writer is stable, and
// the comparison with the glb_ tables shows that the values themselves are right, not just wrong
// in the same way both times.
TEST(DeffileTest, BuiltInTablesSurviveSaveAndLoad)
{
    TMPTREE tree;
    GAMEDEF::reset(true);
    std::string first = saveToString(tree);
    testing::internal::CaptureStderr();
    GAMEDEF::load("../world.txt");
    // Silence here means that the built-in tables need no repair: each list is complete and each
    // checked reference is in range.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(saveToString(tree), first);
    for (int i = 0; i < NUM_BUILTIN_MOBS; i++)
        EXPECT_EQ(blockText(*GAMEDEF::mobdef(i)), blockText(glb_mobdefs[i]));
    for (int i = 0; i < NUM_BUILTIN_ITEMS; i++) {
        EXPECT_EQ(blockText(*GAMEDEF::itemdef(i)), blockText(glb_itemdefs[i]));
        // An absent status text stays absent.
        EXPECT_EQ(GAMEDEF::itemdef(i)->gaintxt == nullptr, glb_itemdefs[i].gaintxt == nullptr);
    }
    for (int i = 0; i < NUM_BUILTIN_TILES; i++)
        EXPECT_EQ(blockText(*GAMEDEF::tiledef(i)), blockText(glb_tiledefs[i]));
    for (int i = 0; i < NUM_BUILTIN_ATTRS; i++)
        EXPECT_EQ(blockText(*GAMEDEF::attrdef(i)), blockText(glb_attrdefs[i]));
    // The quoted form with its blank must come back as one name, not as a name followed by a stray
    // key.
    EXPECT_STREQ(GAMEDEF::mobdef(MOB_NONE)->name, "program error");
    EXPECT_NE(first.find("    name \"program error\"\n"), std::string::npos);
    // A glyph goes out as a number, so the double quote needs no quoting of its own and cannot
    // open a text by mistake.
    EXPECT_NE(first.find("    symbol 34\n"), std::string::npos); // the field's glyph '"'
}

TEST(DeffileTest, MissingFileGivesTheBuiltInsAndSaveMakesTheFolder)
{
    TMPTREE tree;
    // Empties the lists first, so the counts below can come just from the load.
    GAMEDEF::reset(false);
    GAMEDEF::load("../save/Default.txt");
    EXPECT_EQ(GAMEDEF::getNumTile(), NUM_BUILTIN_TILES);
    EXPECT_EQ(GAMEDEF::getNumLevel(), NUM_BUILTIN_LEVELS);
    // Loading must not touch the disk; the folder is first made by the save that follows.
    EXPECT_FALSE(tree.exists("save"));
    EXPECT_TRUE(GAMEDEF::save("../save/Default.txt"));
    EXPECT_TRUE(tree.exists("save/Default.txt"));
    testing::internal::CaptureStderr();
    // Here several levels of the path are missing, not just the last folder, and save gives up
    // with false.
    EXPECT_FALSE(GAMEDEF::save("../no/such/folder/w.txt"));
    testing::internal::GetCapturedStderr();
}

TEST(DeffileTest, OversizedFileOrAFolderGivesTheBuiltIns)
{
    TMPTREE tree;
    // Each pass adds eight bytes and the loop runs while the size is at or below the limit, so the
    // text ends one block over it. It also holds far more MOB blocks than the record limit, and
    // the notice expected below shows that size is reported first.
    std::string huge;
    while ((int)huge.size() <= DEF_MAXFILESIZE)
        huge += "MOB { } ";
    testing::internal::CaptureStderr();
    loadFromString(tree, huge);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than"), std::string::npos);
    EXPECT_EQ(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
    tree.mkdir("folder");
    testing::internal::CaptureStderr();
    GAMEDEF::load("../folder");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
    EXPECT_EQ(repairReport(), "");
}

// One input for the reader: name labels a failure, file is the whole world file, and check looks
// at the tables once it is loaded.
struct READERCASE
{
    const char *name;
    const char *file;
    std::function<void()> check;
};

// Spells out how the reader treats input that a person may have typed by hand. The inputs are
// tiny, so the load fills the rest of each list from the built-in tables: record 0 comes from the
// text, while an index the text does not reach holds the built-in record.
TEST(DeffileTest, ReaderTolerance)
{
    const READERCASE cases[] = {
        {"unknown key skipped with its value", "TILE { colour 5 symbol 35 }",
         [] {
             // Key and value are skipped as a pair, so the reader is in step again at "symbol".
             // The attr that was never given has the default 31, not the value of built-in tile 0.
             EXPECT_EQ(GAMEDEF::tiledef(0)->symbol, 35);
             EXPECT_EQ(GAMEDEF::tiledef(0)->attr, 31);
         }},
        {"later duplicate wins", "MOB { max_hp 5 max_hp 7 }",
         [] { EXPECT_EQ(GAMEDEF::mobdef(0)->max_hp, 7); }},
        {"glyph as quote and character", "MOB { symbol '# range_symbol ' }",
         [] {
             // A quote mark followed by a character gives that character's code, so '# is 35. A
             // lone quote mark has no character after it and gives 0.
             EXPECT_EQ(GAMEDEF::mobdef(0)->symbol, 35);
             EXPECT_EQ(GAMEDEF::mobdef(0)->range_symbol, 0);
         }},
        {"u8 keeps the low eight bits", "MOB { rarity 300 sightrange -1 }",
         [] {
             // 300 is 256 + 44, so 44 remains; -1 has all low bits set and becomes 255. These
             // fields wrap where the int fields below clamp.
             EXPECT_EQ(GAMEDEF::mobdef(0)->rarity, 44);
             EXPECT_EQ(GAMEDEF::mobdef(0)->sightrange, 255);
         }},
        {"bools", "MOB { isfriendly TRUE isslow 2 isfast 0 breeder yes canleap FaLsE }",
         [] {
             const MOB_DEF *m = GAMEDEF::mobdef(0);
             // "true" counts in upper or lower case, and so does a number other than 0. Another
             // word, such as "yes", is false and not an error.
             EXPECT_TRUE(m->isfriendly);
             EXPECT_TRUE(m->isslow);
             EXPECT_FALSE(m->isfast);
             EXPECT_FALSE(m->breeder);
             EXPECT_FALSE(m->canleap);
         }},
        {"numbers clamp and stop at the first non-digit",
         "MOB { max_hp 99999999999 max_mp -99999999999 loot 12abc depth +4 dodgebonus x }",
         [] {
             const MOB_DEF *m = GAMEDEF::mobdef(0);
             // Too large or too small a number stops at the limit of int instead of overflowing.
             // "12abc" gives 12, a leading plus is accepted, and "x" has no digits and gives 0.
             EXPECT_EQ(m->max_hp, INT_MAX);
             EXPECT_EQ(m->max_mp, INT_MIN);
             EXPECT_EQ(m->loot, 12);
             EXPECT_EQ(m->depth, 4);
             EXPECT_EQ(m->dodgebonus, 0);
         }},
        {"empty body gives the defaults", "MOB { }",
         [] { EXPECT_EQ(blockText(*GAMEDEF::mobdef(0)), blockText(MOB_DEF())); }},
        {"blocks of one kind keep their order", "MOB { max_hp 10 } ATTR { } MOB { max_hp 11 }",
         [] {
             // An index counts blocks of its own kind, so the ATTR block in between does not shift
             // the second MOB. The empty ATTR block gives record 0 the defaults, while record 1 is
             // filled in from the built-in table.
             EXPECT_EQ(GAMEDEF::mobdef(0)->max_hp, 10);
             EXPECT_EQ(GAMEDEF::mobdef(1)->max_hp, 11);
             EXPECT_EQ(GAMEDEF::attrdef(0)->fg_r, 255);
             EXPECT_EQ(GAMEDEF::attrdef(1)->fg_r, glb_attrdefs[1].fg_r);
         }},
        {"keyword without a body", "MOB ATTR { fg_r 7 }",
         [] {
             // The bare keyword still makes a record, with default values, and the next keyword is
             // not swallowed as its body.
             EXPECT_EQ(blockText(*GAMEDEF::mobdef(0)), blockText(MOB_DEF()));
             EXPECT_EQ(GAMEDEF::attrdef(0)->fg_r, 7);
         }},
        {"block without its closing brace", "MOB { name a max_hp ITEM { name b } MOB { }",
         [] {
             // The bare word ITEM is not taken as the value of max_hp: it ends the MOB record and
             // opens its own. So max_hp keeps its default 1, and the MOB block after it is still
             // found as record 1.
             EXPECT_STREQ(GAMEDEF::mobdef(0)->name, "a");
             EXPECT_EQ(GAMEDEF::mobdef(0)->max_hp, 1);
             EXPECT_STREQ(GAMEDEF::itemdef(0)->name, "b");
             EXPECT_EQ(blockText(*GAMEDEF::mobdef(1)), blockText(MOB_DEF()));
         }},
        {"key without a value", "MOB { max_hp 3 name } MOB { max_hp 4 }",
         [] {
             // The closing brace is not a value either, so name keeps its default and the next
             // block stays whole. This differs from the last case, where the file ends after
             // max_hp: there the missing value is read as 0, not left at 1.
             EXPECT_STREQ(GAMEDEF::mobdef(0)->name, "unnamed");
             EXPECT_EQ(GAMEDEF::mobdef(0)->max_hp, 3);
             EXPECT_EQ(GAMEDEF::mobdef(1)->max_hp, 4);
         }},
        {"quoted structure words are data", "MOB { name \"}\" } MOB { name \"MOB\" }",
         [] {
             // Quotes turn a brace or a keyword into plain text. This is what lets the writer
             // store such names at all.
             EXPECT_STREQ(GAMEDEF::mobdef(0)->name, "}");
             EXPECT_STREQ(GAMEDEF::mobdef(1)->name, "MOB");
         }},
        {"empty quoted key and stray tokens", "junk \"MOB\" MOB { \"\" 5 max_hp 3 }",
         [] {
             // Outside a block, "junk" and the quoted "MOB" are passed over without opening a
             // record, so the real block is record 0. The empty key is unknown and goes together
             // with its 5.
             EXPECT_EQ(GAMEDEF::mobdef(0)->max_hp, 3);
             EXPECT_EQ(GAMEDEF::mobdef(1)->max_hp, glb_mobdefs[1].max_hp);
         }},
        {"empty status text means none", "ITEM { gaintxt \"\" losetxt x name \"\" }",
         [] {
             // The same "" means two things: null for the status texts and an empty string for a
             // name. It matches the writer, which prints a null status text as "".
             EXPECT_EQ(GAMEDEF::itemdef(0)->gaintxt, nullptr);
             EXPECT_STREQ(GAMEDEF::itemdef(0)->losetxt, "x");
             EXPECT_STREQ(GAMEDEF::itemdef(0)->name, "");
         }},
        {"value cut off by the end", "MOB { max_hp",
         [] { EXPECT_EQ(GAMEDEF::mobdef(0)->max_hp, 0); }},
    };
    TMPTREE tree;
    for (const READERCASE &c : cases) {
        SCOPED_TRACE(c.name);
        // The short inputs bring notes about the lists that had to be completed; they are captured
        // to keep the output quiet and are not checked here.
        testing::internal::CaptureStderr();
        loadFromString(tree, c.file);
        testing::internal::GetCapturedStderr();
        c.check();
        EXPECT_EQ(repairReport(), "");
    }
}

TEST(DeffileTest, AwkwardTextsRoundTrip)
{
    // Texts that could be mistaken for structure or changed on the way: control characters, bytes
    // above ASCII, outer blanks, braces, keywords and the escape characters themselves. A
    // backslash followed by the letter n must not come back as a line break, so the backslash
    // needs its own escape.
    const std::string texts[] = {"tab\there",   "cr\rhere", "vt\vhere",    "ff\fhere", "say \"x\"",
                                 "back\\slash", "\x80\xff", "caf\xc3\xa9", "}",        "{",
                                 "MOB",         "SPELL",    " lead",       "trail ",   "two\nlines",
                                 "'#",          "\"",       "\\",          "a\\nb",    "\\\""};
    TMPTREE tree;
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        GAMEDEF::reset(true);
        // The same text goes into three fields of three kinds, since a name, a status text and a
        // legend are separate fields to write and read.
        GAMEDEF::mobdef(MOB_TWO)->name = text.c_str();
        GAMEDEF::itemdef(ITEM_SICK)->gaintxt = text.c_str();
        GAMEDEF::tiledef(TILE_FLOOR)->legend = text.c_str();
        std::string file = saveToString(tree);
        GAMEDEF::load("../world.txt");
        EXPECT_EQ(GAMEDEF::mobdef(MOB_TWO)->name.get(), text);
        EXPECT_EQ(GAMEDEF::itemdef(ITEM_SICK)->gaintxt.get(), text);
        EXPECT_EQ(GAMEDEF::tiledef(TILE_FLOOR)->legend, text);
        // A text closed too early or too late would upset what follows it, so a value of the next
        // MOB record is checked as well.
        EXPECT_EQ(GAMEDEF::mobdef(MOB_THREE)->max_hp, 3); // the next record is intact
        EXPECT_EQ(saveToString(tree), file);
    }
}

// Cuts the file at every 61st byte, so that the end falls in many different spots: inside
// keywords, keys, values and between blocks. The first cut is 0, the empty file.
TEST(DeffileTest, EmptyAndTruncatedFilesStartCleanly)
{
    TMPTREE tree;
    GAMEDEF::reset(true);
    std::string full = saveToString(tree);
    for (size_t cut = 0; cut < full.size(); cut += 61) {
        SCOPED_TRACE(cut);
        testing::internal::CaptureStderr();
        loadFromString(tree, full.substr(0, cut));
        testing::internal::GetCapturedStderr();
        // Whatever the cut left out is filled in from the built-in tables, so the lists are never
        // short and code that indexes them by a built-in constant still finds a record.
        EXPECT_GE(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
        EXPECT_GE(GAMEDEF::getNumItem(), NUM_BUILTIN_ITEMS);
        EXPECT_EQ(GAMEDEF::getNumTile(), NUM_BUILTIN_TILES);
        EXPECT_EQ(GAMEDEF::getNumAttr(), NUM_BUILTIN_ATTRS);
        EXPECT_EQ(GAMEDEF::getNumLevel(), NUM_BUILTIN_LEVELS);
        EXPECT_EQ(GAMEDEF::getNumSpell(), NUM_BUILTIN_SPELLS);
        EXPECT_EQ(repairReport(), "");
    }
    // An empty file is the built-in world, with a note for each list it lacked.
    testing::internal::CaptureStderr();
    loadFromString(tree, "");
    std::string notes = testing::internal::GetCapturedStderr();
    EXPECT_NE(notes.find("0 SPELL records"), std::string::npos);
    // Completing an empty file gives the same bytes as saving the built-in tables, so the records
    // filled in are full copies and not mere defaults.
    EXPECT_EQ(saveToString(tree), full);
}

// Does not say what a damaged file becomes, just that after the load no reference is out of range.
// A round may end in repaired records or in a file set aside.
TEST(DeffileTest, DamagedFilesStartCleanly)
{
    TMPTREE tree;
    GAMEDEF::reset(true);
    std::string full = saveToString(tree);
    // A fixed seed gives the same damage on each run, so the round number in a failure message is
    // enough to repeat it.
    std::mt19937 gen(4);
    for (int round = 0; round < 40; round++) {
        std::string damaged = full;
        for (int i = 0; i < 30; i++)
            damaged[gen() % damaged.size()] = (char)(gen() % 256);
        testing::internal::CaptureStderr();
        loadFromString(tree, damaged);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(repairReport(), "") << "round " << round;
    }
    // Pure noise instead of a damaged real file: it must add no records, which leaves the MOB list
    // at its built-in length.
    std::string garbage;
    for (int i = 0; i < 5000; i++)
        garbage += (char)(gen() % 256);
    testing::internal::CaptureStderr();
    loadFromString(tree, garbage);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
}

// Mixes values just past the end of a list with values on its last entry, to catch a bound that is
// off by one. Resistance 4 stays while vulnerability 5 is reset, and item 12 stays while ammo 13
// is reset.
TEST(DeffileTest, ReferencesOutsideTheirListsAreReset)
{
    TMPTREE tree;
    testing::internal::CaptureStderr();
    loadFromString(tree, "MOB { melee_attack 99 attr -3 ai 15 vulnerability 5 resistance 4 }\n"
                         "ITEM { ammo 13 itemclass 8 spell 2 potion_effect 1 armourslot 1 }\n"
                         "LEVEL { roomtype 8 } ATTACK { distribution 4 element 5 effect 2 }\n"
                         "EFFECT { type 12 distribution -1 } SPELL { attr 57 item 12 }\n"
                         "TILE { attr 56 }");
    std::string report = testing::internal::GetCapturedStderr();
    const MOB_DEF *m = GAMEDEF::mobdef(0);
    EXPECT_EQ(m->melee_attack, 0);
    // A reset gives the default of the field, which need not be 0: attr goes to 31, ai to 3, and
    // below, a roomtype to 3 and an attack's element to 1.
    EXPECT_EQ(m->attr, 31);
    EXPECT_EQ(m->ai, 3);
    EXPECT_EQ(m->vulnerability, 0);
    EXPECT_EQ(m->resistance, ELEMENT_LIGHT);
    const ITEM_DEF *it = GAMEDEF::itemdef(0);
    EXPECT_EQ(it->ammo, 0);
    EXPECT_EQ(it->itemclass, 0);
    EXPECT_EQ(it->spell, 0);
    EXPECT_EQ(it->potion_effect, EFFECT_DISARMLEVEL);
    EXPECT_EQ(it->armourslot, 0);
    EXPECT_EQ(GAMEDEF::leveldef(0)->roomtype, 3);
    EXPECT_EQ(GAMEDEF::attackdef(0)->distribution, 2);
    EXPECT_EQ(GAMEDEF::attackdef(0)->element, 1);
    EXPECT_EQ(GAMEDEF::attackdef(0)->effect, 0);
    EXPECT_EQ(GAMEDEF::effectdef(0)->type, 0);
    EXPECT_EQ(GAMEDEF::effectdef(0)->distribution, 0);
    EXPECT_EQ(GAMEDEF::spelldef(0)->attr, 18);
    EXPECT_EQ(GAMEDEF::spelldef(0)->item, ITEM_INVULNERABLE);
    // The text holds no ATTR block, yet 56 stands and the spell's 57 does not. The range is that
    // of the completed list, so the lists must be filled in before references are checked.
    EXPECT_EQ(GAMEDEF::tiledef(0)->attr, 56);
    EXPECT_NE(report.find("MOB 0: melee_attack 99 is out of range 0 to 7; reset to 0"),
              std::string::npos);
    // One line per reset field: 4 MOB, 4 ITEM, 1 LEVEL, 3 ATTACK, 2 EFFECT, 1 SPELL.
    int resets = 0;
    // Starting one past the last hit moves the search on; starting at the hit itself would find it
    // again forever.
    for (size_t at = report.find("reset to"); at != std::string::npos;
         at = report.find("reset to", at + 1))
        resets++;
    EXPECT_EQ(resets, 15);
}

// A path that cannot be read as a file is the one case here where load returns text. The caller
// gets the message instead of stderr, and the path is not renamed.
TEST(DeffileTest, AFileThatExistsButCannotBeReadIsReportedAndLeftAlone)
{
    TMPTREE tree;
    tree.mkdir("save/folder.txt");
    GAMEDEF::reset(false);
    testing::internal::CaptureStderr();
    BUF error = GAMEDEF::load("../save/folder.txt");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(error.buffer(), "the world file \"../save/folder.txt\" is a folder");
    // The lists were emptied before the load, so even a load that returns an error leaves usable
    // tables behind.
    EXPECT_EQ(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("save/folder.txt")));
    EXPECT_FALSE(tree.exists("save/folder.txt.bad"));
    // Only a missing file is no world file.
    EXPECT_FALSE(GAMEDEF::load("../save/none.txt").isstring());
}

TEST(DeffileTest, AFileRefusedWholeIsSetAsideAndTheBuiltInsServe)
{
    TMPTREE tree;
    std::string huge;
    while ((int)huge.size() <= DEF_MAXFILESIZE)
        huge += "MOB { } ";
    std::string keywords;
    // Runs one past the limit, so 3001 keywords. A keyword without a body already makes a record,
    // which keeps this file small enough to pass the size check.
    for (int i = 0; i <= DEF_MAXRECORDS; i++)
        keywords += "ITEM ";
    // make puts the file at the path given to it, and reason is the middle part of the notice
    // expected for it.
    struct SETASIDE
    {
        const char *what;
        std::function<void(const std::string &)> make;
        const char *reason;
    };
    // The lambdas hold huge and keywords by reference and write them when called, so keywords must
    // keep its full length until the loop is over.
    const SETASIDE cases[] = {
        {"over the size limit", [&](const std::string &p) { tree.write(p, huge); },
         "is larger than 8388608 bytes"},
        {"too many records of a kind", [&](const std::string &p) { tree.write(p, keywords); },
         "holds more than 3000 ITEM records"},
    };
    tree.mkdir("save");
    for (const SETASIDE &c : cases) {
        SCOPED_TRACE(c.what);
        c.make("save/w.txt");
        GAMEDEF::reset(false);
        testing::internal::CaptureStderr();
        BUF error = GAMEDEF::load("../save/w.txt");
        std::string err = testing::internal::GetCapturedStderr();
        // Setting a file aside is not an error to the caller: the notice on stderr tells of it and
        // the game can start with the built-in tables.
        EXPECT_FALSE(error.isstring()) << error.buffer();
        EXPECT_EQ(err, std::string("orbelline: the world file \"../save/w.txt\" ") + c.reason +
                           "; kept as \"../save/w.txt.bad\", using the built-in definitions\n");
        EXPECT_EQ(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
        EXPECT_EQ(GAMEDEF::getNumItem(), NUM_BUILTIN_ITEMS);
        // The file is moved, not copied, so nothing is left under the old name to be refused again
        // on the next start.
        EXPECT_FALSE(tree.exists("save/w.txt"));
        EXPECT_GT(tree.read("save/w.txt.bad").size(), 0u);
        // With this copy still there, the next case would be kept under another name,
        // "w.txt.bad.2", and its expected notice would not match.
        std::filesystem::remove(tree.path("save/w.txt.bad"));
    }
    // A file of exactly the bound of records is read.
    keywords.resize(keywords.size() - 5);
    // Taking off five characters removes one "ITEM ", which leaves exactly 3000 records. The limit
    // itself is allowed; just going over it is refused.
    loadFromString(tree, keywords);
    EXPECT_EQ(GAMEDEF::getNumItem(), DEF_MAXRECORDS);
}

// The two limits have to fit together: a world with as many records as a file may hold must not
// save to a file that is refused for its size. Adding fields or raising the record limit makes
// that file grow.
TEST(DeffileTest, AWorldAtTheBoundOfRecordsWritesAFileThatReadsBack)
{
    TMPTREE tree;
    std::string blocks;
    for (const char *keyword : glb_defkeywords)
        for (int i = 0; i < DEF_MAXRECORDS; i++)
            blocks += std::string(keyword) + " { } ";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadFromString(tree, blocks).isstring());
    testing::internal::GetCapturedStderr();
    // Stops the test here if the load did not take all the records, since the size measured below
    // would then say nothing about a full world.
    ASSERT_EQ(GAMEDEF::getNumMob(), DEF_MAXRECORDS);
    std::string full = saveToString(tree);
    // The saved form spells out each key, so it is far longer than the "{ }" blocks that were
    // loaded. It is this size that has to stay within the limit.
    EXPECT_LE(full.size(), size_t(DEF_MAXFILESIZE));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(GAMEDEF::load("../world.txt").isstring());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(GAMEDEF::getNumMob(), DEF_MAXRECORDS);
    EXPECT_EQ(GAMEDEF::getNumSpell(), DEF_MAXRECORDS);
    EXPECT_EQ(saveToString(tree), full);
}

TEST(DeffileTest, ARepairedFileIsKeptAsReadBesideTheFileWritten)
{
    TMPTREE tree;
    GAMEDEF::reset(true);
    std::string full = saveToString(tree);
    // Three kinds of repair: a record added in front whose attr 999 is out of range, a file cut
    // off before its first ATTR block, and a file with nothing in it.
    const std::pair<const char *, std::string> repaired[] = {
        {"a reference reset", "MOB { attr 999 }\n" + full},
        {"records completed", full.substr(0, full.find("ATTR\n{"))},
        {"empty", ""},
    };
    for (const auto &[what, text] : repaired) {
        SCOPED_TRACE(what);
        // A copy left by the case before would push this one to the next free name, and the check
        // for "world.txt.old" would fail.
        std::filesystem::remove(tree.path("world.txt.old"));
        testing::internal::CaptureStderr();
        loadFromString(tree, text);
        // The copy belongs to the save, not to the load: it keeps the text as it was read at the
        // moment when the repaired version takes its place.
        EXPECT_TRUE(GAMEDEF::save("../world.txt"));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("orbelline: the world file \"../world.txt\" was repaired when read; "
                           "kept as read in \"../world.txt.old\"\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(tree.read("world.txt.old"), text);
        EXPECT_NE(tree.read("world.txt"), text);
        // Once written, the file is no longer the repaired one.
        tree.write("world.txt.old", "kept");
        // The marker text written into the copy must survive this second save. The first save put
        // a whole file on disk, so there is no longer an original to keep.
        EXPECT_TRUE(GAMEDEF::save("../world.txt"));
        EXPECT_EQ(tree.read("world.txt.old"), "kept");
    }
    // A whole file, or one saved elsewhere, leaves no copy.
    std::filesystem::remove(tree.path("world.txt.old"));
    loadFromString(tree, full);
    EXPECT_TRUE(GAMEDEF::save("../world.txt"));
    testing::internal::CaptureStderr();
    // An empty file is repaired on load, but saving under another name does not replace it, so no
    // copy is needed beside either file.
    loadFromString(tree, "");
    EXPECT_TRUE(GAMEDEF::save("../other.txt"));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(tree.exists("world.txt.old"));
    EXPECT_FALSE(tree.exists("other.txt.old"));
}

TEST(DeffileTest, ALeadingByteOrderMarkIsPassedOver)
{
    TMPTREE tree;
    GAMEDEF::load("../none.txt");
    // Differs from the built-in name, so finding it after the load proves that record 0 came from
    // the file and was not filled in.
    GAMEDEF::mobdef(0)->name = "first kind";
    std::string full = saveToString(tree);
    testing::internal::CaptureStderr();
    // These three bytes are the UTF-8 byte order mark that some editors put first. Left in the
    // text, they would run into the first keyword and spoil the first block.
    loadFromString(tree, "\xEF\xBB\xBF" + full);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(GAMEDEF::mobdef(0)->name, "first kind");
    EXPECT_EQ(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
    // The mark is not written back, and passing over it does not count as a repair, so no ".old"
    // copy appears.
    EXPECT_EQ(saveToString(tree), full);
    EXPECT_FALSE(tree.exists("world.txt.old"));
}

// A second damaged or repaired world file keeps the copy of the first: each copy takes the
// next free name, and the notice names it.
TEST(DeffileTest, ACopyKeptNeverReplacesAnOlderOne)
{
    TMPTREE tree;
    std::string keywords;
    for (int i = 0; i <= DEF_MAXRECORDS; i++)
        keywords += "ITEM ";
    // The first copy has the plain name and the next ones count from 2. The order matters, as each
    // pass relies on the copies made before it.
    for (const char *bad : {"w.txt.bad", "w.txt.bad.2", "w.txt.bad.3"}) {
        SCOPED_TRACE(bad);
        // The name of the expected copy is added to the end of the file, so the three files differ
        // and each copy can be told by its content.
        tree.write("save/w.txt", keywords + bad);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(GAMEDEF::load("../save/w.txt").isstring());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("orbelline: the world file \"../save/w.txt\" holds more than 3000 "
                              "ITEM records; kept as \"../save/") +
                      bad + "\", using the built-in definitions\n");
    }
    // Read after all three loads, so a later copy written over an earlier one would show.
    for (const char *bad : {"w.txt.bad", "w.txt.bad.2", "w.txt.bad.3"})
        EXPECT_EQ(tree.read(std::string("save/") + bad), keywords + bad);

    GAMEDEF::reset(true);
    std::string full = saveToString(tree);
    const char *const olds[] = {"world.txt.old", "world.txt.old.2"};
    for (const char *old : olds) {
        SCOPED_TRACE(old);
        // The attr 999 forces a repair, and the bare file name after the block is a stray word
        // that the reader passes over. It makes the two files differ, as above.
        std::string damaged = std::string("MOB { attr 999 } ") + old + "\n" + full;
        testing::internal::CaptureStderr();
        loadFromString(tree, damaged);
        // The copy is made here, so both the load and the save have to run in each pass before the
        // next free name is taken.
        EXPECT_TRUE(GAMEDEF::save("../world.txt"));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(
            err.find(std::string("was repaired when read; kept as read in \"../") + old + "\"\n"),
            std::string::npos)
            << err;
    }
    for (const char *old : olds)
        EXPECT_EQ(tree.read(old), std::string("MOB { attr 999 } ") + old + "\n" + full);
}
