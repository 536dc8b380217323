// Throwing: only potions fly; one of the stack bursts over a 3 by 3 square, the thrower
// included when it stands there, and the splash identifies nothing.

#include "action_level.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

namespace {

class ThrowTest : public ACTIONTEST
{
protected:
    // The stack goes into the pack and is looked up again by kind, so the tests hold the item that
    // the avatar really carries.
    ITEM *potionStack(int count)
    {
        ITEM_NAMES kind = newItemKind(ITEMCLASS_POTION, "fizz");
        GAMEDEF::itemdef(kind)->potion_effect = newEffect(EFFECTCLASS_POISON, 0, 5);
        ITEM *potion = ITEM::create(kind, 0);
        potion->setStackCount(count);
        avatar->addItem(potion);
        return avatar->lookupItem(kind);
    }
    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }
};

TEST_F(ThrowTest, OnlyPotionsFly)
{
    room({"#####", "#@..#", "#####"});
    EXPECT_FALSE(avatar->actionThrow(nullptr, 1, 0));
    ITEM *sword = newItem(ITEMCLASS_WEAPON, "sword");
    avatar->addItem(sword);
    // Empties the log so that the refusal is looked for among the throw's own messages.
    clearLog();
    EXPECT_FALSE(avatar->actionThrow(sword, 1, 0));
    EXPECT_TRUE(logHas("A sword is not sufficiently aerodynamic.")) << log();
    EXPECT_EQ(avatar->lookupItem(sword->getDefinition()), sword);
}

TEST_F(ThrowTest, OneOfTheStackSplashesEveryoneAround)
{
    // The potion bursts on the first creature in its way, at (3, 1), and covers columns 2 to 4.
    // The creature at (4, 2) is inside; the thrower in column 1 and the creature in column 6 are
    // not.
    ROOM *r = room({"########", "#@.....#", "#......#", "########"});
    MOB *hit = monster(r, 3, 1, newMobKind(20));
    MOB *beside = monster(r, 4, 2, newMobKind(20));
    MOB *outside = monster(r, 6, 1, newMobKind(20));
    ITEM *stack = potionStack(3);
    ITEM_NAMES kind = stack->getDefinition();
    ASSERT_TRUE(avatar->actionThrow(stack, 1, 0));
    EXPECT_EQ(stack->getStackCount(), 2);
    EXPECT_TRUE(logHas("You throw"));
    EXPECT_TRUE(hit->hasItem(ITEM_POISONED));
    EXPECT_TRUE(beside->hasItem(ITEM_POISONED));
    EXPECT_FALSE(outside->hasItem(ITEM_POISONED));
    EXPECT_FALSE(avatar->hasItem(ITEM_POISONED));
    EXPECT_FALSE(ITEM::isKindKnown(kind));
}

TEST_F(ThrowTest, TheThrowerBesideTheSplashGetsItToo)
{
    // Bursting at (2, 1), the splash covers columns 1 to 3, and so the thrower in column 1.
    ROOM *r = room({"######", "#@...#", "######"});
    MOB *next = monster(r, 2, 1, newMobKind(20));
    ITEM *stack = potionStack(1);
    // Read before the throw, because the last potion leaves the pack and its pointer is not used
    // afterwards.
    ITEM_NAMES kind = stack->getDefinition();
    ASSERT_TRUE(avatar->actionThrow(stack, 1, 0));
    // The last one has left the pack.
    EXPECT_FALSE(avatar->hasItem(kind));
    EXPECT_TRUE(next->hasItem(ITEM_POISONED));
    EXPECT_TRUE(avatar->hasItem(ITEM_POISONED));
    EXPECT_FALSE(ITEM::isKindKnown(kind));
}

TEST_F(ThrowTest, ASplashOverNobodyIsUsedUpAllTheSame)
{
    room({"##########", "#@.......#", "##########"});
    ITEM *stack = potionStack(2);
    ITEM_NAMES kind = stack->getDefinition();
    // Left undefined: a splash that reaches nobody must not ask for its effect.
    GAMEDEF::itemdef(kind)->potion_effect = 0;
    ASSERT_TRUE(avatar->actionThrow(stack, 1, 0));
    EXPECT_EQ(stack->getStackCount(), 1);
    EXPECT_FALSE(avatar->hasItem(ITEM_POISONED));
    // Still 0, so the throw has not filled in an effect for the kind.
    EXPECT_EQ(GAMEDEF::itemdef(kind)->potion_effect, 0);
    // One of the two potions is gone from the stack and none lies on the level: it is used up, not
    // dropped.
    PTRLIST<ITEM *> lying;
    EXPECT_EQ(map->getAllItems(lying), 0);
}

} // namespace
