// Ranged attacks: when a monster shoots, which squares a shooter can reach (through a portal
// too), what an area hits, and the avatar's ammunition.

#include "action_level.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/rangedop.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

namespace {

// Gives the ranged tests a shooter whose hits do not hang on luck, and a substring search of the
// message log.
class RangedTest : public ACTIONTEST
{
protected:
    // A monster kind with a sure-hitting ranged attack of the given range.
    MOB_NAMES shooterKind(int range)
    {
        // Each call makes a new kind with 20 hit points, so a test can change the range of one
        // shooter without touching another's.
        MOB_NAMES kind = newMobKind(20);
        MOB_DEF *def = mobdef(kind);
        def->ai = AI_NONE;
        def->range_valid = true;
        def->range_range = range;
        def->range_attack = newAttack(2);
        GAMEDEF::attackdef(def->range_attack)->verb = "shoot";
        GAMEDEF::attackdef(def->range_attack)->chancebonus = 30;
        return kind;
    }
    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }
};

// Checks the decision, the message and the damage together, so a shot that is reported but does
// nothing, or the reverse, fails.
TEST_F(RangedTest, MonstersShootOnlyAlongAClearLineFromAfar)
{
    struct CASE
    {
        const char *name;
        int x, y;     // the shooter; the avatar stands on (1, 2)
        int blockerX; // a creature on (blockerX, 2) when above 0
        int range;
        int recharge;
        bool fires;
    };
    // Seen from the avatar on (1, 2), the shooter on (4, 5) is 3 across and 3 down, a true
    // diagonal, while (3, 3) is 2 across and 1 down and lies on no line. A shooter on (5, 2) is 4
    // squares away: inside a range of 6, outside a range of 3.
    const CASE cases[] = {
        {"in line, in range", 5, 2, 0, 6, 0, true},
        {"on the diagonal", 4, 5, 0, 6, 0, true},
        {"next to the avatar", 2, 2, 0, 6, 0, false},
        {"a knight's move away", 3, 3, 0, 6, 0, false},
        {"a creature in between", 5, 2, 3, 6, 0, false},
        {"out of range", 5, 2, 0, 3, 0, false},
        {"still recharging", 5, 2, 0, 6, 2, false},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own level, so creatures of the case before cannot block the line.
        freshLevel();
        ROOM *r = room({"#########", "#.......#", "#@......#", "#.......#", "#.......#",
                        "#.......#", "#########"});
        MOB *mob = monster(r, c.x, c.y, shooterKind(c.range));
        // Column 0 is wall, which leaves 0 free to mean that nobody stands in between.
        if (c.blockerX)
            monster(r, c.blockerX, 2, newMobKind(20));
        mob->myRangeRecharge = c.recharge;
        int hp = avatar->getHP();
        EXPECT_EQ(mob->aiRangeAttack(nullptr), c.fires);
        EXPECT_EQ(logHas("An orc shoots you."), c.fires);
        if (c.fires) {
            EXPECT_EQ(mob->myRangeRecharge, 4);
            EXPECT_LT(avatar->getHP(), hp);
        }
    }
}

// A target must lie straight or diagonally from the shooter on (4, 1), at least two squares off,
// within range and with nothing in the way. The pillar stands on (4, 3).
TEST_F(RangedTest, OnlyTheStraightLinesOfTheFirstStepCanBeTargeted)
{
    ROOM *r = room({"#########", "#@......#", "#.......#", "#...#...#", "#.......#", "#########"});
    MOB *shooter = monster(r, 4, 1, shooterKind(4));
    monster(r, 6, 3, newMobKind(20));
    struct CASE
    {
        int x, y;
        bool reached;
    };
    // With a range of 4, the avatar and the east square are 3 away and the creature is 2 away on
    // the diagonal. The square (7, 4) is 3 away on that same diagonal, so only the creature on (6,
    // 3) keeps it out of reach.
    const CASE cases[] = {
        {1, 1, true},  // the avatar, west along the row
        {7, 1, true},  // east to the wall
        {6, 3, true},  // the creature on the diagonal
        {4, 4, false}, // behind the pillar
        {5, 1, false}, // next to the shooter
        {2, 2, false}, // off every line of the first step
        {7, 4, false}, // past the creature on the diagonal
    };
    for (const CASE &c : cases)
        EXPECT_EQ(shooter->canTargetAtRange(r->buildPos(c.x, c.y)), c.reached) << c.x << "," << c.y;
    // The range is read from the definition at each call, so lowering it takes effect at once: the
    // avatar, 3 squares off, is beyond 2, and at 0 even the creature 2 squares off is out of
    // reach.
    mobdef(shooter->getDefinition())->range_range = 2;
    EXPECT_FALSE(shooter->canTargetAtRange(r->buildPos(1, 1)));
    mobdef(shooter->getDefinition())->range_range = 0;
    EXPECT_FALSE(shooter->canTargetAtRange(r->buildPos(6, 3)));
}

// The line of fire goes on through a portal, a straight one or one that turns the shooter.
TEST_F(RangedTest, MonstersShootThroughAPortal)
{
    struct CASE
    {
        const char *name;
        int bx, by, dirB; // the landing square in the shooter's room, and its way back
        int sx, sy;       // the shooter
    };
    // Both lines are 6 steps long, within the range of 8: two to the landing square, one through
    // the portal to (5, 2), and three west to the avatar on (2, 2). In the turned case the shot
    // starts down column 2 and comes out along the avatar's row.
    const CASE cases[] = {
        {"straight", 1, 2, 3, 3, 2},
        {"turned", 2, 3, 0, 2, 1},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        freshLevel();
        ROOM *a = room({"#######", "#.....#", "#.@...#", "#.....#", "#######"});
        ROOM *b = room({"#####", "#...#", "#...#", "#...#", "#####"});
        // A walker on (5, 2) of the avatar's room stepping east lands in the other room.
        ASSERT_TRUE(fix_portal(a, 5, 2, 1, b, c.bx, c.by, c.dirB));
        MOB *mob = monster(b, c.sx, c.sy, shooterKind(8));
        // The view is rebuilt after the portal is made, so that it can reach the shooter's square
        // in the other room.
        map->rebuildFOV();
        ASSERT_TRUE(mob->getPos().flag() & MAPFLAG_FOV);
        EXPECT_TRUE(mob->canTargetAtRange(avatar->getPos()));
        int hp = avatar->getHP();
        EXPECT_TRUE(mob->aiRangeAttack(nullptr));
        EXPECT_LT(avatar->getHP(), hp);
    }
}

// The shot goes west and meets the avatar on (2, 2). Measured from there, the bystander is one
// square off and is hurt, and the outsider is two columns off and is not. The attacker is also
// only one square off, so it escapes by being the attacker and not by distance.
TEST_F(RangedTest, AnAreaAttackSparesItsAttacker)
{
    ROOM *r = room({"######", "#....#", "#.@..#", "#....#", "######"});
    MOB *attacker = monster(r, 3, 2, shooterKind(5));
    MOB *bystander = monster(r, 1, 1, newMobKind(20));
    MOB *outside = monster(r, 4, 1, newMobKind(20));
    ATTACK_OP op{ATTACK_NAMES(mobdef(attacker->getDefinition())->range_attack), attacker};
    int hp = avatar->getHP();
    EXPECT_TRUE(attacker->doRangedAttack(5, 2, -1, 0, '*', ATTR_NAMES(31), "shoot", op));
    EXPECT_LT(avatar->getHP(), hp);
    EXPECT_LT(bystander->getHP(), 20);
    EXPECT_EQ(attacker->getHP(), 20);
    EXPECT_EQ(outside->getHP(), 20);
}

// The wall is on the very next square, (3, 1). Firing still counts as an action: it returns true
// and starts the recharge, though nobody is hurt and no hit is logged.
TEST_F(RangedTest, ABoltIntoAWallHitsNobody)
{
    ROOM *r = room({"######", "#@.#.#", "######"});
    MOB *shooter = monster(r, 2, 1, shooterKind(5));
    MOB *beyond = monster(r, 4, 1, newMobKind(20));
    int hp = avatar->getHP();
    EXPECT_TRUE(shooter->actionFire(1, 0));
    EXPECT_FALSE(logHas("shoots"));
    EXPECT_EQ(shooter->getHP(), 20);
    EXPECT_EQ(beyond->getHP(), 20);
    EXPECT_EQ(avatar->getHP(), hp);
    EXPECT_EQ(shooter->myRangeRecharge, 4);
}

// Each refusal returns false, and the shooter's recharge stays at 0. The log is cleared between
// attempts so that an earlier message cannot satisfy a later check.
TEST_F(RangedTest, RefusalsUseNoTurn)
{
    ROOM *r = room({"######", "#@...#", "######"});
    EXPECT_FALSE(avatar->actionFire(1, 0));
    EXPECT_TRUE(logHas("You lack a ranged attack!"));

    MOB *mob = monster(r, 3, 1, shooterKind(5));
    clearLog();
    EXPECT_FALSE(mob->actionFire(0, 0));
    EXPECT_TRUE(logHas("An orc decides not to aim at itself."));
    // The next shot has a proper direction, so being swallowed is the only new reason to refuse
    // it.
    mob->mySwallowed = true;
    clearLog();
    EXPECT_FALSE(mob->actionFire(-1, 0));
    EXPECT_TRUE(logHas("An orc does not have enough room inside here."));
    EXPECT_EQ(mob->myRangeRecharge, 0);
}

// Arms the avatar with a bow whose kind names its ammunition, but gives no arrows; a test adds
// them with carry().
class AmmoTest : public RangedTest
{
protected:
    void SetUp() override
    {
        RangedTest::SetUp();
        r = room({"########", "#@.....#", "########"});
        // Four squares east of the avatar, inside the range of 6 set below.
        target = monster(r, 5, 1, newMobKind(50));
        MOB_DEF *def = mobdef(MOB_AVATAR);
        def->range_range = 6;
        def->range_attack = newAttack(1);
        ITEM_NAMES bowKind = newItemKind(ITEMCLASS_RANGEWEAPON, "bow");
        ammo = newItemKind(ITEMCLASS_MISC, "arrow");
        // This link makes a shot use up arrows, and supplies the name for the messages about
        // running out.
        GAMEDEF::itemdef(bowKind)->ammo = ammo;
        ITEM *bow = ITEM::create(bowKind, 0);
        avatar->addItem(bow);
        bow->setEquipped(true);
        clearLog();
    }
    // Adds the arrows as a single stack, then clears the log so that only messages from firing are
    // left.
    void carry(int count)
    {
        ITEM *arrows = ITEM::create(ammo, 0);
        arrows->setStackCount(count);
        avatar->addItem(arrows);
        clearLog();
    }

    ROOM *r = nullptr;
    MOB *target = nullptr;
    ITEM_NAMES ammo = ITEM_NONE;
};

TEST_F(AmmoTest, WithoutAmmunitionTheAvatarIsToldItsPlural)
{
    EXPECT_FALSE(avatar->actionFire(1, 0));
    EXPECT_TRUE(logHas("You are out of arrows!"));
    EXPECT_EQ(target->getHP(), 50);
}

// The stack goes from 2 to 1 to gone. The remark belongs to the shot that empties it, and the
// third attempt is refused as if there had never been arrows.
TEST_F(AmmoTest, EachShotUsesOneAndTheLastIsRemarked)
{
    carry(2);
    EXPECT_TRUE(avatar->actionFire(1, 0));
    EXPECT_EQ(avatar->lookupItem(ammo)->getStackCount(), 1);
    EXPECT_FALSE(logHas("the last"));
    EXPECT_TRUE(avatar->actionFire(1, 0));
    EXPECT_TRUE(logHas("You shoot the last of your arrows."));
    EXPECT_FALSE(avatar->hasItem(ammo));
    EXPECT_FALSE(avatar->actionFire(1, 0));
}

// A name the player typed is shown as it was typed, markup and all.
TEST_F(AmmoTest, AmmunitionNamesAreNeverMarkup)
{
    // The name holds a format code and a tag, which would be replaced or swallowed if it were
    // treated as message text. The plural "s" still goes on its end.
    GAMEDEF::itemdef(ammo)->name = "%S <be> dart";
    EXPECT_FALSE(avatar->actionFire(1, 0));
    EXPECT_TRUE(logHas("You are out of %S <be> darts!")) << log();
    carry(1);
    EXPECT_TRUE(avatar->actionFire(1, 0));
    EXPECT_TRUE(logHas("You shoot the last of your %S <be> darts.")) << log();
}

} // namespace
