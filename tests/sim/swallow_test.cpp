// Inside a swallower: no stairs, no way off the level still swallowed, and freedom only
// through the death of the swallower itself. Thieves take what they steal off the victim.

#include "action_level.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/map.h"
#include "world/room.h"

namespace {

class SwallowTest : public ACTIONTEST
{
protected:
    void SetUp() override
    {
        ACTIONTEST::SetUp();
        build();
    }

    // The avatar at (1, 1), a swallower beside it at (2, 1).
    void build()
    {
        r = room({"#######", "#@....#", "#.....#", "#######"});
        MOB_NAMES kind = newMobKind(50);
        mobdef(kind)->swallows = true;
        swallower = monster(r, 2, 1, kind);
    }

    // The avatar inside the swallower, as a swallowing bite leaves it.
    void swallowAvatar()
    {
        avatar->move(swallower->getPos(), true);
        avatar->mySwallowed = true;
        ASSERT_EQ(r->getMob(2, 1), swallower);
    }

    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }

    ROOM *r = nullptr;
    MOB *swallower = nullptr;
};

TEST_F(SwallowTest, ASwallowedCreatureCannotClimbAndUsesNoTurn)
{
    r->setTile(2, 1, TILE_DOWNSTAIRS);
    int depth = map->myDepth;
    swallowAvatar();
    EXPECT_FALSE(avatar->actionClimb());
    EXPECT_EQ(map->myDepth, depth);
    EXPECT_TRUE(avatar->isSwallowed());
    EXPECT_EQ(avatar->getPos().x(), 2);
    EXPECT_FALSE(logHas("climb down"));

    // A monster inside another refuses the same way; on the stairs alone it spends a turn.
    MOB *inside = monster(r, 2, 1, newMobKind(5));
    inside->mySwallowed = true;
    EXPECT_FALSE(inside->actionClimb());
    inside->mySwallowed = false;
    EXPECT_TRUE(inside->actionClimb());
}

TEST_F(SwallowTest, NoCreatureLeavesItsLevelSwallowed)
{
    swallowAvatar();
    map->moveAvatarToDepth(map->myDepth + 1);
    ASSERT_EQ(map->myAvatar, avatar);
    EXPECT_FALSE(avatar->isSwallowed());
    EXPECT_TRUE(avatar->getPos().valid());
    EXPECT_EQ(avatar->getPos().mob(), avatar);
}

TEST_F(SwallowTest, OnlyTheDeathOfItsOwnSwallowerSetsASwallowedKillerFree)
{
    struct CASE
    {
        const char *victim;
        bool freed;
    };
    // "far": a creature across the room, killed by a throw or a spell; "fellow": another
    // prey of the same swallower; "swallower": the one it is inside.
    const CASE cases[] = {{"far", false}, {"fellow", false}, {"swallower", true}};
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.victim);
        freshLevel();
        build();
        swallowAvatar();
        MOB *victim = swallower;
        if (std::string(c.victim) == "far") {
            victim = monster(r, 5, 2, newMobKind(5));
        } else if (std::string(c.victim) == "fellow") {
            victim = monster(r, 2, 1, newMobKind(5));
            victim->mySwallowed = true;
        }
        EXPECT_TRUE(victim->applyDamage(avatar, 1000, ELEMENT_NONE, ATTACKSTYLE_RANGED, false));
        EXPECT_EQ(avatar->isSwallowed(), !c.freed);
        EXPECT_EQ(avatar->getPos().x(), 2);
        // Still inside, the square shows the swallower; once free, the avatar.
        EXPECT_EQ(r->getMob(2, 1), c.freed ? avatar : swallower);
    }
}

TEST_F(SwallowTest, AKillDealtFromInsideTheSwallowerLetsEveryPreyOut)
{
    swallowAvatar();
    MOB *fellow = monster(r, 2, 1, newMobKind(5));
    fellow->mySwallowed = true;
    swallower->myHP = 1;
    GAMEDEF::attackdef(avatar->getMeleeAttack())->chancebonus = 30;
    for (long seed = 1; swallower->getHP() > 0 && seed < 100; seed++) {
        rand_setseed(seed);
        avatar->actionBump(1, 0);
    }
    ASSERT_EQ(swallower->getHP(), 0);
    EXPECT_TRUE(logHas("You kill"));
    EXPECT_FALSE(avatar->isSwallowed());
    EXPECT_FALSE(fellow->isSwallowed());
}

TEST_F(SwallowTest, AStolenItemIsNoLongerWorn)
{
    struct CASE
    {
        const char *thief;
        ITEMCLASS_NAMES itemclass;
    };
    // A monster thief chooses its weapons anew but keeps its rings as they are.
    const CASE cases[] = {{"avatar", ITEMCLASS_WEAPON}, {"monster", ITEMCLASS_RING}};
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.thief);
        freshLevel();
        build();
        MOB *other = monster(r, 1, 2, newMobKind(50));
        bool avatarSteals = std::string(c.thief) == "avatar";
        MOB *thief = avatarSteals ? avatar : other;
        MOB *victim = avatarSteals ? other : avatar;
        thief->defn()->isthief = true;
        avatar->myHP = 1000;
        other->myHP = 1000;
        // The thief already wears one of the class.
        ITEM *own = newItem(c.itemclass, "own");
        thief->addItem(own);
        own->setEquipped(true);
        ITEM *worn = newItem(c.itemclass, "worn");
        victim->addItem(worn);
        worn->setEquipped(true);
        GAMEDEF::attackdef(thief->getMeleeAttack())->chancebonus = 30;

        for (long seed = 1; !thief->getItemFromId(worn->getUID()) && seed < 100; seed++) {
            rand_setseed(seed);
            thief->actionMelee(0, avatarSteals ? 1 : -1);
        }
        ASSERT_EQ(thief->getItemFromId(worn->getUID()), worn);
        EXPECT_FALSE(worn->isEquipped());
        EXPECT_TRUE(own->isEquipped());
    }
}

} // namespace
