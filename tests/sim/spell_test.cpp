// Spells: the mana they cost, the caster's own exertion, an area that holds the caster, a
// bolt into a wall, and the word that disarms a cube face.

#include "action_level.h"
#include "question_script.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <cstring>

namespace {

class SpellTest : public ACTIONTEST
{
protected:
    // Each call adds a definition of its own, so a test picks cost, radius and effect without
    // changing a built-in spell. The name and verb are fixed because the tests look for them in
    // the log.
    SPELL_NAMES newSpell(int mana, int radius, EFFECT_NAMES effect)
    {
        SPELL_NAMES spell = SPELL_NAMES(GAMEDEF::createNewSpellDef());
        SPELL_DEF *def = GAMEDEF::spelldef(spell);
        def->name = "Venom";
        def->verb = "sting";
        def->mana = mana;
        def->radius = radius;
        def->effect = effect;
        return spell;
    }
    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }
};

TEST_F(SpellTest, TooLittleManaRefusesWithoutUsingTheTurn)
{
    room({"#####", "#@..#", "#####"});
    SPELL_NAMES spell = newSpell(5, 1, newEffect(EFFECTCLASS_POISON, 0, 5));
    avatar->myMP = 4;
    EXPECT_FALSE(avatar->actionCast(spell, 1, 0));
    EXPECT_EQ(avatar->getMP(), 4);
    EXPECT_TRUE(logHas("Without more mana, you cannot cast Venom!"));
    EXPECT_FALSE(logHas("You cast"));

    // Exactly the cost is enough: 5 - 5 leaves 0, where 4 was one short and stayed untouched.
    avatar->myMP = 5;
    EXPECT_TRUE(avatar->actionCast(spell, 1, 0));
    EXPECT_EQ(avatar->getMP(), 0);
    EXPECT_TRUE(logHas("You cast Venom."));
}

TEST_F(SpellTest, AnAreaAroundANeighbourHoldsTheCaster)
{
    // The bolt leaves (1, 1) and stops at the first creature, at (2, 1). Radius 2 reaches one
    // square out from there: the caster at distance 1 is poisoned, the creature at (4, 1),
    // distance 2, is not.
    ROOM *r = room({"#######", "#@....#", "#.....#", "#######"});
    MOB *near = monster(r, 2, 1, newMobKind(20));
    MOB *far = monster(r, 4, 1, newMobKind(20));
    SPELL_NAMES spell = newSpell(0, 2, newEffect(EFFECTCLASS_POISON, 0, 5));
    ASSERT_TRUE(avatar->actionCast(spell, 1, 0));
    EXPECT_TRUE(logHas("You sting an orc."));
    EXPECT_TRUE(near->hasItem(ITEM_POISONED));
    EXPECT_TRUE(avatar->hasItem(ITEM_POISONED));
    EXPECT_FALSE(far->hasItem(ITEM_POISONED));
}

TEST_F(SpellTest, ABoltIntoAWallLandsOnTheSquareBeforeIt)
{
    // The wall at (3, 1) parts the caster at (2, 1) from the creature at (4, 1). Radius 1 covers
    // the landing square alone.
    ROOM *r = room({"######", "#.@#.#", "######"});
    MOB *beyond = monster(r, 4, 1, newMobKind(20));
    SPELL_NAMES spell = newSpell(0, 1, newEffect(EFFECTCLASS_POISON, 0, 5));
    ASSERT_TRUE(avatar->actionCast(spell, 1, 0));
    // The square before the wall is the caster's own.
    EXPECT_TRUE(avatar->hasItem(ITEM_POISONED));
    EXPECT_FALSE(beyond->hasItem(ITEM_POISONED));
    EXPECT_FALSE(logHas("You sting"));
}

TEST_F(SpellTest, CastingEndsARest)
{
    room({"#####", "#@..#", "#####"});
    SPELL_NAMES spell = newSpell(0, 1, newEffect(EFFECTCLASS_POISON, 0, 5));
    avatar->myResting = true;
    avatar->myTicksSinceHurt = 50;
    ASSERT_TRUE(avatar->actionCast(spell, 1, 0));
    EXPECT_FALSE(avatar->myResting);
    EXPECT_EQ(avatar->myTicksSinceHurt, 0);
}

// The word goes through the engine's question channel, so the cast runs on its thread.
class DisarmTest : public SpellTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since it makes the level that the room and the word go
        // into. Word 0 is overwritten to make the right letters known.
        SpellTest::SetUp();
        r = room({"#######", "#@....#", "#######"});
        strcpy(map->myWords[0], "education");
        bound = monster(r, 4, 1, MOB_ONE);
    }

    // Speaks one word and returns whether the turn was used. The result is captured by reference
    // and read only after run() returns; a new script for each call keeps asked() at 1 when a test
    // casts twice.
    bool cast(const char *word)
    {
        QUESTION_SCRIPT script;
        script.type(word);
        bool used = false;
        EXPECT_TRUE(
            engine.run([&] { used = avatar->actionCast(SPELL_DISARMLEVEL, 0, 0); }, script));
        EXPECT_EQ(script.asked(), 1);
        EXPECT_EQ(script.prompt(0), "What nine letter word will disable level 1?  ");
        return used;
    }

    QUESTION_ENGINE engine;
    ROOM *r = nullptr;
    MOB *bound = nullptr;
};

TEST_F(DisarmTest, AnAnagramInTheWordListDisarmsTheFace)
{
    EXPECT_TRUE(cast("cautioned"));
    EXPECT_TRUE(map->mySolved[0]);
    // The word kept is the one spoken, not the level's own education.
    EXPECT_STREQ(map->myKnownLetters[0], "cautioned");
    EXPECT_TRUE(logHas("A bright glow spreads from your spoken words and bathes the level."));
    EXPECT_LE(bound->getHP(), 0);
}

TEST_F(DisarmTest, AnAnagramMissingFromTheWordListDoesNothing)
{
    // The same nine letters as the level's word, in an order that spells nothing; the cast still
    // uses the turn.
    EXPECT_TRUE(cast("cautoined"));
    EXPECT_FALSE(map->mySolved[0]);
    EXPECT_TRUE(logHas("Nothing happens."));
    EXPECT_GT(bound->getHP(), 0);
    // No answer at all is no word.
    EXPECT_TRUE(cast(""));
    EXPECT_FALSE(map->mySolved[0]);
}

} // namespace
