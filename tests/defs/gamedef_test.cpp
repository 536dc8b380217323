/*
 * Pins down what GAMEDEF's definition tables hold and how they behave, against the built-in glb_
 * tables and the enum constants. The tables are shared by the whole process, so each test that
 * uses them starts with GAMEDEF::reset, where true loads the built-in records and false leaves the
 * tables empty. Records are then reached by index through one accessor per kind, and new ones are
 * appended behind those present. The last tests cover refused indexes and reading while another
 * thread appends or the definitions lock is held.
 */
#include "defs/gamedef.h"

#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <utility>

TEST(GamedefTest, ResetGivesTheBuiltInCountsInKindOrder)
{
    // Emptying first shows that the counts checked further down come from reset(true) and were not
    // left over from another test in the same process.
    GAMEDEF::reset(false);
    int empty[] = {
        GAMEDEF::getNumMob(),       GAMEDEF::getNumAttr(),      GAMEDEF::getNumTile(),
        GAMEDEF::getNumItem(),      GAMEDEF::getNumItemclass(), GAMEDEF::getNumArmourslot(),
        GAMEDEF::getNumAttack(),    GAMEDEF::getNumPotion(),    GAMEDEF::getNumElement(),
        GAMEDEF::getNumGameRules(), GAMEDEF::getNumLevel(),     GAMEDEF::getNumEffect(),
        GAMEDEF::getNumSpell()};
    for (int n : empty)
        EXPECT_EQ(n, 0);

    GAMEDEF::reset(true);
    int counts[] = {
        GAMEDEF::getNumMob(),       GAMEDEF::getNumAttr(),      GAMEDEF::getNumTile(),
        GAMEDEF::getNumItem(),      GAMEDEF::getNumItemclass(), GAMEDEF::getNumArmourslot(),
        GAMEDEF::getNumAttack(),    GAMEDEF::getNumPotion(),    GAMEDEF::getNumElement(),
        GAMEDEF::getNumGameRules(), GAMEDEF::getNumLevel(),     GAMEDEF::getNumEffect(),
        GAMEDEF::getNumSpell()};
    // The order is that of the getters above: 8 mobs, 57 attributes, 45 tiles, 13 items and so on.
    // A failure printed as "kind 3" therefore means items. Adding a built-in record means changing
    // its number here.
    int expected[] = {8, 57, 45, 13, 8, 1, 8, 1, 5, 1, 2, 2, 2};
    for (int k = 0; k < 13; k++)
        EXPECT_EQ(counts[k], expected[k]) << "kind " << k;
}

TEST(GamedefTest, CreationReturnsTheNextIndex)
{
    GAMEDEF::reset(false);
    EXPECT_EQ(GAMEDEF::createNewMobDef(), 0);
    EXPECT_EQ(GAMEDEF::createNewMobDef(), 1);
    // Each kind numbers its own records: the first level gets 0 although two mobs exist already.
    EXPECT_EQ(GAMEDEF::createNewLevelDef(), 0);
    GAMEDEF::reset(true);
    // With the built-ins loaded, a new record lands right behind them, so the NUM_BUILTIN_
    // constant of its kind is also the first free index.
    EXPECT_EQ(GAMEDEF::createNewAttrDef(), NUM_BUILTIN_ATTRS);
    EXPECT_EQ(GAMEDEF::createNewSpellDef(), NUM_BUILTIN_SPELLS);
    EXPECT_EQ(GAMEDEF::createNewItemDef(), NUM_BUILTIN_ITEMS);
    EXPECT_STREQ(GAMEDEF::itemdef(NUM_BUILTIN_ITEMS)->name, "unnamed");
    // A fresh item starts with rarity 100, whereas the built-in items are all checked for 0 in the
    // next test.
    EXPECT_EQ(GAMEDEF::itemdef(NUM_BUILTIN_ITEMS)->rarity, 100);
}

// The records that other parts of the program address by number.
TEST(GamedefTest, FixedRecordsAreInPlace)
{
    GAMEDEF::reset(true);
    const MOB_DEF *avatar = GAMEDEF::mobdef(MOB_AVATAR);
    EXPECT_STREQ(avatar->name, "You");
    EXPECT_EQ(avatar->symbol, '@');
    EXPECT_EQ(avatar->max_hp, 1000);
    EXPECT_EQ(avatar->max_mp, 1000);
    EXPECT_TRUE(avatar->set_range && avatar->set_hp && avatar->set_damagereduction &&
                avatar->set_rarity && avatar->set_ai && avatar->set_special);
    EXPECT_FALSE(avatar->set_corpsechance);
    EXPECT_EQ(avatar->melee_attack, ATTACK_FISTS);
    // This relies on six mobs from MOB_ONE and six attacks from ATTACK_ZAP1 standing in unbroken
    // runs of the same order. For face 2, the mob at MOB_ONE + 2 has depth 3 and 3 hit points, and
    // its attack, ATTACK_ZAP1 + 2, does 3 damage.
    for (int face = 0; face < 6; face++) {
        const MOB_DEF *m = GAMEDEF::mobdef(MOB_ONE + face);
        EXPECT_EQ(m->depth, face + 1);
        EXPECT_EQ(m->max_hp, face + 1);
        EXPECT_EQ(m->melee_attack, ATTACK_ZAP1 + face);
        EXPECT_EQ(GAMEDEF::attackdef(m->melee_attack)->damage, face + 1);
        EXPECT_EQ(m->corpsechance, 0);
        EXPECT_EQ(m->loot, 0);
    }
    // MOB_NONE is a real record that can be looked up, unlike an index outside the table, which
    // the accessor refuses.
    EXPECT_STREQ(GAMEDEF::mobdef(MOB_NONE)->name, "program error");
    EXPECT_EQ(GAMEDEF::mobdef(MOB_NONE)->rarity, 0);

    // One name per built-in item, in index order: the loop below runs to NUM_BUILTIN_ITEMS, not to
    // the length of this list, so the two must grow together.
    const char *items[] = {
        "Programming Error", "MacGuffin", "corpse", "gold coin",  "Running", "Blinded",
        "Enraged",           "Poisoned",  "Resist", "Vulnerable", "Sick",    "Slow",
        "Invulnerability"};
    for (int i = 0; i < NUM_BUILTIN_ITEMS; i++) {
        EXPECT_STREQ(GAMEDEF::itemdef(i)->name, items[i]);
        EXPECT_EQ(GAMEDEF::itemdef(i)->rarity, 0);
        // The flag items must stay together at the end of the table, since a single comparison
        // with ITEM_RUNNING separates them from the ordinary ones.
        EXPECT_EQ(GAMEDEF::itemdef(i)->isflag, i >= ITEM_RUNNING);
    }
    EXPECT_EQ(GAMEDEF::itemdef(ITEM_GOLD)->attr, ATTR_YELLOW);
    EXPECT_EQ(GAMEDEF::itemdef(ITEM_CORPSE)->itemclass, ITEMCLASS_FOOD);
    EXPECT_EQ(GAMEDEF::itemdef(ITEM_SLOW)->timer, 4);
    EXPECT_STREQ(GAMEDEF::itemdef(ITEM_SLOW)->gaintxt, "%r muscles slow.");
    // A text that an item does not have is a null pointer, not an empty string, so code that
    // prints it must test for that.
    EXPECT_EQ(GAMEDEF::itemdef(ITEM_GOLD)->gaintxt, nullptr);

    EXPECT_STREQ(GAMEDEF::tiledef(TILE_OUTSIDE)->legend, "wall");
    EXPECT_FALSE(GAMEDEF::tiledef(TILE_OUTSIDE)->ispassable);
    EXPECT_FALSE(GAMEDEF::tiledef(TILE_OUTSIDE)->istransparent);
    EXPECT_STREQ(GAMEDEF::tiledef(TILE_FLOOR)->legend, "floor");
    EXPECT_TRUE(GAMEDEF::tiledef(TILE_FLOOR)->roomcolor);
    EXPECT_EQ(GAMEDEF::tiledef(TILE_PROTOPORTAL)->symbol, '#');
    EXPECT_TRUE(GAMEDEF::tiledef(TILE_PROTOPORTAL)->roomcolor);
    EXPECT_EQ(GAMEDEF::tiledef(TILE_FIELD)->symbol, '"');
    EXPECT_EQ(GAMEDEF::tiledef(TILE_TUNNELWALL)->symbol, ' ');
    EXPECT_STREQ(GAMEDEF::tiledef(TILE_DOWNSTAIRS)->legend, "downstairs");
    EXPECT_STREQ(GAMEDEF::tiledef(TILE_BLUEPORTAL)->legend, "blue portal");
    EXPECT_STREQ(GAMEDEF::tiledef(TILE_ORANGEPORTAL)->legend, "orange portal");
    EXPECT_STREQ(GAMEDEF::tiledef(TILE_DEADTREES)->legend, "leafless trees");
    EXPECT_TRUE(GAMEDEF::tiledef(TILE_ICE)->forbidrandomwander);
    EXPECT_TRUE(GAMEDEF::tiledef(TILE_FOREST)->semitransparent);

    const ATTR_DEF *normal = GAMEDEF::attrdef(ATTR_NORMAL);
    EXPECT_EQ(normal->fg_r + normal->fg_g + normal->fg_b, 3 * 192);
    const ATTR_DEF *hilite = GAMEDEF::attrdef(ATTR_HILITE);
    EXPECT_EQ(hilite->bg_r, 255);
    EXPECT_EQ(hilite->fg_r, 0);
    EXPECT_TRUE(GAMEDEF::attrdef(ATTR_PULSE_BLUE)->pulse);
    EXPECT_FALSE(GAMEDEF::attrdef(ATTR_BLACK_ON_MUSTARD)->pulse);
    const ATTR_DEF *last = GAMEDEF::attrdef(ATTR_BLACK_ON_WHITE3);
    EXPECT_EQ(last->bg_g, 255);
    // Each face pair: the colour on black, then black on the same colour.
    int faces[6][2] = {{ATTR_FACE0, ATTR_FACE0_INVERSE}, {ATTR_FACE1, ATTR_FACE1_INVERSE},
                       {ATTR_FACE2, ATTR_FACE2_INVERSE}, {ATTR_FACE3, ATTR_FACE3_INVERSE},
                       {ATTR_FACE4, ATTR_FACE4_INVERSE}, {ATTR_FACE5, ATTR_FACE5_INVERSE}};
    // The face colours are not in a run: face 0 is 34 but face 1 is 21. Only the inverse can be
    // reached by adding one, as 47 and 48 for face 2.
    int faceindex[6] = {34, 21, 47, 43, 40, 36};
    for (int f = 0; f < 6; f++) {
        const ATTR_DEF *on = GAMEDEF::attrdef(faces[f][0]);
        const ATTR_DEF *inv = GAMEDEF::attrdef(faces[f][1]);
        EXPECT_EQ(faces[f][0], faceindex[f]);
        EXPECT_EQ(faces[f][1], faceindex[f] + 1);
        EXPECT_EQ(on->fg_r, inv->bg_r);
        EXPECT_EQ(on->fg_g, inv->bg_g);
        EXPECT_EQ(on->fg_b, inv->bg_b);
        // The mob for a face must wear that face's colour, so MOB_ONE + 1 has attribute 21.
        EXPECT_EQ(GAMEDEF::mobdef(MOB_ONE + f)->attr, faces[f][0]);
    }

    EXPECT_STREQ(GAMEDEF::spelldef(SPELL_DISARMLEVEL)->name, "Disarm Level");
    EXPECT_FALSE(GAMEDEF::spelldef(SPELL_DISARMLEVEL)->needsdir);
    // A spell names its effect by index, and the effect record in turn names its class, so both
    // links are followed here.
    EXPECT_EQ(GAMEDEF::spelldef(SPELL_DISARMLEVEL)->effect, EFFECT_DISARMLEVEL);
    EXPECT_EQ(GAMEDEF::effectdef(EFFECT_DISARMLEVEL)->type, EFFECTCLASS_DISARMLEVEL);
    EXPECT_EQ(EFFECTCLASS_DISARMLEVEL, 11);
    EXPECT_STREQ(GAMEDEF::elementdef(ELEMENT_PHYSICAL)->name, "physical");
    EXPECT_STREQ(GAMEDEF::elementdef(ELEMENT_LIGHT)->name, "light");
    EXPECT_STREQ(GAMEDEF::itemclassdef(ITEMCLASS_WEAPON)->name, "melee weapon");
    EXPECT_EQ(GAMEDEF::itemclassdef(ITEMCLASS_SPELLBOOK)->neededdeaths, 20);
    EXPECT_EQ(GAMEDEF::itemclassdef(ITEMCLASS_ARMOUR)->symbol, '[');
    EXPECT_STREQ(GAMEDEF::armourslotdef(0)->name, "body");
    EXPECT_STREQ(GAMEDEF::potiondef(0)->name, "water");
    EXPECT_EQ(GAMEDEF::leveldef(1)->roomtype, ROOMTYPE_DUNGEON);
    EXPECT_STREQ(GAMEDEF::attackdef(ATTACK_FISTS)->noun, "fists");
}

TEST(GamedefTest, VocabularyTables)
{
    // These checks read the glb_ arrays and the enums directly, not GAMEDEF's tables, so no reset
    // is needed.
    EXPECT_STREQ(glb_roomtypedefs[ROOMTYPE_VILLAGE].name, "village");
    EXPECT_EQ(glb_roomtypedefs[ROOMTYPE_CUBE].rocktile, TILE_OUTSIDE);
    EXPECT_EQ(glb_roomtypedefs[ROOMTYPE_MAZE].doortile, TILE_MAZEDOOR);
    EXPECT_EQ(glb_roomtypedefs[ROOMTYPE_DARKCAVE].floortile, 8);
    EXPECT_TRUE(glb_roomtypedefs[ROOMTYPE_X].randomorient &&
                glb_roomtypedefs[ROOMTYPE_X].portalwalls);
    EXPECT_STREQ(glb_trapdefs[0].name, "no-trap");
    EXPECT_STREQ(glb_ringdefs[0].name, "plain ring");
    EXPECT_STREQ(glb_distributiondefs[DISTRIBUTION_BIMODAL], "Either BIG or small");
    EXPECT_STREQ(glb_optiondefs[OPTION_EASYMODE], "Toggle Easy Mode");
    EXPECT_STREQ(glb_aidefs[AI_ORC], "Peacefully Inhabits Dungeons");
    // Numbers that other parts of the program quote.
    static_assert(TILE_PORTALWALL == 26 && TILE_PROTOPORTAL == 31 && TILE_VILLAGEMOUNTAIN == 32);
    // Being static, these stop the test from compiling when an entry inserted into an enum shifts
    // the numbers after it.
    static_assert(TILE_DOOR == 34 && TILE_SECRETDOOR == 36 && TILE_FOREST == 43);
    static_assert(ATTR_HILITE == 11 && ATTR_NORMAL == 31 && ATTR_DARKGREY2 == 33);
    static_assert(ITEM_INVULNERABLE == 12 && MAPFLAG_LETTERREAD == 16 && EVENTTYPE_LONG == 128);
    EXPECT_EQ(ACTION_CLIMB, 23);
    EXPECT_EQ(ACTION_QUAFF, 9);
    EXPECT_EQ(NUM_ACTIONS, 24);
    EXPECT_EQ(NUM_YELLS, 10);
    EXPECT_EQ(NUM_EFFECTCLASSES, 12);
}

TEST(GamedefTest, EditingACopyLeavesTheTableAlone)
{
    GAMEDEF::reset(true);
    // The accessor gives a writable pointer to GAMEDEF's own record, so this edit shows in later
    // lookups but must not reach glb_mobdefs.
    GAMEDEF::mobdef(MOB_TWO)->name = "renamed";
    GAMEDEF::mobdef(MOB_TWO)->depth = 9;
    EXPECT_STREQ(glb_mobdefs[MOB_TWO].name, "two");
    // A second reset throws the edits away and copies the built-ins again: the depth goes from 9
    // back to 2.
    GAMEDEF::reset(true);
    EXPECT_STREQ(GAMEDEF::mobdef(MOB_TWO)->name, "two");
    EXPECT_EQ(GAMEDEF::mobdef(MOB_TWO)->depth, 2);
}

TEST(GamedefDeathTest, IndexAtTheCountIsRefused)
{
    GAMEDEF::reset(true);
    // Valid indexes run from 0 to the count less one, so with 8 mobs index 8 is already refused.
    // The text must match the failed assertion's message, so rewording that condition breaks these
    // tests.
    EXPECT_DEATH(GAMEDEF::mobdef(GAMEDEF::getNumMob()), "idx >= 0 && idx < myEntries");
    EXPECT_DEATH(GAMEDEF::tiledef(-1), "idx >= 0 && idx < myEntries");
    EXPECT_DEATH(GAMEDEF::leveldef(GAMEDEF::getNumLevel()), "idx >= 0 && idx < myEntries");
}

// One thread appends colours (the storage of the list moves) while another reads the
// built-in ones through the accessor and through pointers taken before.
TEST(GamedefTest, PointersStayValidWhileAnotherThreadAppends)
{
    GAMEDEF::reset(true);
    ATTR_DEF *before[NUM_BUILTIN_ATTRS];
    for (int i = 0; i < NUM_BUILTIN_ATTRS; i++)
        before[i] = GAMEDEF::attrdef(i);

    std::atomic<bool> done{false};
    // The explicit async policy forces a real second thread; otherwise the call could be deferred
    // until someone waits for it, and nothing would overlap.
    auto writer = std::async(std::launch::async, [&] {
        for (int i = 0; i < 2000; i++)
            GAMEDEF::createNewAttrDef();
        done = true;
    });
    int mismatches = 0;
    for (int round = 0; round < 2000 && !done; round++) {
        for (int i = 0; i < NUM_BUILTIN_ATTRS; i++) {
            // Checks the address and the contents separately: a record that moved fails the first
            // comparison, one that was overwritten fails the second.
            if (GAMEDEF::attrdef(i) != before[i] || before[i]->fg_b != glb_attrdefs[i].fg_b)
                mismatches++;
        }
        // The count may be out of date at once, but it only grows here, so n - 1 remains a valid
        // index.
        int n = GAMEDEF::getNumAttr();
        // The newest record is either the last built-in colour, with fg_r 0, or an appended one,
        // with the default 255. At n = 58, index 57 must already read 255, so a count that became
        // visible before its record was filled in would be noticed.
        if (GAMEDEF::attrdef(n - 1)->fg_r != (n > NUM_BUILTIN_ATTRS ? 255 : 0))
            mismatches++;
    }
    // The writer must have finished before the exact total is checked, since the reading loop can
    // run out of rounds first.
    ASSERT_EQ(writer.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(GAMEDEF::getNumAttr(), NUM_BUILTIN_ATTRS + 2000);
    for (int i = 0; i < NUM_BUILTIN_ATTRS; i++)
        EXPECT_EQ(GAMEDEF::attrdef(i), before[i]);
}

// A save holds the lock while it writes the file; the engine thread reads definitions in its
// turn meanwhile, and must not wait for the file to be written.
TEST(GamedefTest, ReadsDoNotWaitForTheHolderOfTheLock)
{
    GAMEDEF::reset(true);
    const TILE_DEF *floor = GAMEDEF::tiledef(TILE_FLOOR);
    // Held until the test ends, so both reads below happen while the lock is taken.
    AUTOLOCK hold(glbGamedefLock);
    // The reads go through another thread because this one owns the lock. An accessor that took
    // glbGamedefLock would wait for this thread, which is itself waiting for the result.
    auto read = orb_onOwnThread([] {
        return std::make_pair(GAMEDEF::getNumTile(), GAMEDEF::tiledef(TILE_FLOOR));
    });
    EXPECT_EQ(read.first, NUM_BUILTIN_TILES);
    EXPECT_EQ(read.second, floor);
}
