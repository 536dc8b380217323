// Actions on the spot: climbing, meditating, searching and turning.

#include "action_level.h"

#include "core/speed.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

namespace {

// Runs actions that the avatar, or a monster, performs without walking, and checks the returned
// bool, the log and the changed state together. Each test draws a small room as text, with the
// avatar standing on the '@', and then sets the tiles or flags the action will find. The bool
// alone can't show success, because a successful climb by the avatar returns false just as a
// refused one does. The log keeps growing through a test until clearLog, so a later check can
// match text from an earlier action.
class ActionPlaceTest : public ACTIONTEST
{
protected:
    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }
};

TEST_F(ActionPlaceTest, ClimbingUpAtDepthOneNeedsTheMacGuffin)
{
    ROOM *r = room({"#####", "#@..#", "#####"});
    map->myDepth = 1;
    r->setTile(1, 1, TILE_UPSTAIRS);

    EXPECT_FALSE(avatar->actionClimb());
    EXPECT_TRUE(logHas("You cannot climb without the MacGuffin!"));
    EXPECT_FALSE(avatar->myEscaped);

    // The same climb is repeated with only the item added, so the item must be what turns the
    // refusal into an escape. Escaping sets myEscaped and leaves the depth at 1.
    avatar->addItem(ITEM::create(ITEM_MACGUFFIN, 0));
    EXPECT_FALSE(avatar->actionClimb());
    EXPECT_TRUE(logHas("You escape!"));
    EXPECT_TRUE(avatar->myEscaped);
    EXPECT_EQ(map->myDepth, 1);
}

TEST_F(ActionPlaceTest, ClimbingDownBelowTheAvatarsLevelGivesNoExperience)
{
    ROOM *r = room({"#####", "#@..#", "#####"});
    map->myDepth = 1;
    // Going from depth 1 to 2 at level 2 reaches a depth no greater than the avatar's level, the
    // case in which no experience is logged.
    avatar->myLevel = 2;
    r->setTile(1, 1, TILE_DOWNSTAIRS);
    EXPECT_FALSE(avatar->actionClimb());
    EXPECT_TRUE(logHas("You climb down..."));
    EXPECT_FALSE(logHas("experience"));
    EXPECT_EQ(avatar->getLevel(), 2);
    EXPECT_EQ(map->myDepth, 2);
    EXPECT_EQ(map->myAvatar, avatar);
}

TEST_F(ActionPlaceTest, MonstersUseTheStairsAsATurnAndTheAvatarNeedsStairs)
{
    ROOM *r = room({"#####", "#@..#", "#####"});
    r->setTile(3, 1, TILE_DOWNSTAIRS);
    MOB *mob = monster(r, 3, 1, MOB_ONE);
    // Both counters start above zero so that their reset by the climb can be seen.
    mob->myFleeCount = 12;
    mob->myTicksSinceHurt = 40;
    int depth = map->myDepth;
    EXPECT_TRUE(mob->actionClimb());
    EXPECT_EQ(mob->myFleeCount, 0);
    EXPECT_EQ(mob->myTicksSinceHurt, 0);
    EXPECT_EQ(map->myDepth, depth);

    // The avatar stands on plain floor at (1, 1), two squares from the stairs.
    EXPECT_FALSE(avatar->actionClimb());
    EXPECT_TRUE(logHas("You see nothing to climb here."));
}

TEST_F(ActionPlaceTest, MeditationNeedsTheSacredIsleAndStoppingInAFastPhaseSkipsATick)
{
    ROOM *r = room({"#####", "#@..#", "#####"});
    EXPECT_FALSE(avatar->actionMeditate());
    EXPECT_TRUE(logHas("This location is not tranquil enough to support meditation."));

    r->setTile(1, 1, TILE_SACREDISLE);
    EXPECT_TRUE(avatar->actionMeditate());
    EXPECT_TRUE(logHas("You close your eyes and meditate."));
    EXPECT_TRUE(avatar->myMeditatePos.valid());

    struct CASE
    {
        int tick;
        bool skips;
    };
    // Ticks 0..4 have phases 1, 0, 2, 3, 0.
    for (CASE c : {CASE{0, true}, CASE{1, false}, CASE{2, false}, CASE{3, true}}) {
        SCOPED_TRACE(c.tick);
        spd_settime(c.tick);
        avatar->mySkipTurn = false;
        // A valid myMeditatePos means meditation is under way, so the next call stops it instead
        // of starting it.
        avatar->myMeditatePos = avatar->getPos();
        EXPECT_TRUE(avatar->actionMeditate());
        EXPECT_FALSE(avatar->myMeditatePos.valid());
        // Phases 1 and 3, at ticks 0 and 3, set mySkipTurn; phases 0 and 2 leave it alone.
        EXPECT_EQ(avatar->mySkipTurn, c.skips);
    }
    EXPECT_TRUE(logHas("You stop meditating."));
}

TEST_F(ActionPlaceTest, SearchingRevealsSecretDoorsAndTrapsAlsoThroughAPortal)
{
    ROOM *a = room({"#####", "#.@.#", "#...#", "#####"});
    ROOM *b = room({"#####", "#...#", "#####"});
    // North of the avatar's square lies b's (2, 1).
    ASSERT_TRUE(fix_portal(a, 2, 1, 2, b, 2, 1, 0));
    b->setTile(2, 1, TILE_SECRETDOOR);
    // The trap and this room's secret door both touch the avatar's square (2, 1) diagonally, so a
    // search radius of 1 reaches them.
    a->setFlag(3, 2, MAPFLAG_TRAP, true);
    a->setTile(1, 2, TILE_SECRETDOOR);

    EXPECT_TRUE(avatar->actionSearch(false));
    EXPECT_EQ(avatar->mySearchRadius, 1);
    EXPECT_EQ(b->getTile(2, 1), TILE_DOOR);
    EXPECT_EQ(a->getTile(1, 2), TILE_DOOR);
    EXPECT_FALSE(a->getFlag(3, 2) & MAPFLAG_TRAP);
    EXPECT_TRUE(logHas("You search."));
    EXPECT_TRUE(logHas("You reveal a secret door."));
    EXPECT_TRUE(logHas("disarm it."));

    clearLog();
    // With true the search still returns true but logs nothing, not even "You search."
    EXPECT_TRUE(avatar->actionSearch(true));
    EXPECT_EQ(log(), "");
}

TEST_F(ActionPlaceTest, RotatingTurnsTheBodyAndTheMindButTakesNoTurn)
{
    room({"#####", "#@..#", "#####"});
    avatar->myMeditatePos = avatar->getPos().delta(1, 0);
    EXPECT_FALSE(avatar->actionRotate(3));
    EXPECT_EQ(avatar->getPos().angle(), 3);
    EXPECT_EQ(avatar->myMeditatePos.angle(), 3);
    // Angles add up and wrap at four: 3 + 2 = 5 becomes 1.
    EXPECT_FALSE(avatar->actionRotate(2));
    EXPECT_EQ(avatar->getPos().angle(), 1);
}

} // namespace
