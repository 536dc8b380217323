// The AI routines that no behaviour uses yet: the weighted distance, item wishes and the
// flight that keeps out of reach.

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SpareAiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fix_init(11);
        ITEM::initSystem();
        myMap.reset(fix_emptyLevel());
    }

    void TearDown() override { GAMEDEF::reset(true); }

    // An item of a new kind of the item class (1 melee, 2 ranged, 4 potion).
    static ITEM *makeItem(int itemclass)
    {
        int kind = GAMEDEF::createNewItemDef();
        GAMEDEF::itemdef(kind)->itemclass = itemclass;
        return ITEM::create(ITEM_NAMES(kind), 1);
    }

    std::unique_ptr<MAP> myMap;
};

TEST_F(SpareAiTest, WeightedDistancePenalisesOnlyTheNearSquares)
{
    const struct
    {
        double d, a, expected;
    } cases[] = {{5, 12, 5}, {5, 11, 5}, {5, 10, 5}, {5, 0, 15}, {3, 7, 3.9}, {0, 9, 0.1}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(aiWeightedDist(c.d, c.a), c.expected) << c.d << " " << c.a;
}

TEST_F(SpareAiTest, WantsTheWeaponsItLacks)
{
    ROOM *room = fix_room(myMap.get(), {"#####", "#...#", "#####"});
    MOB *mob = fix_mob(room, 2, 1, MOB_NAMES(2));
    ITEM *melee = makeItem(1);
    ITEM *ranged = makeItem(2);
    ITEM *potion = makeItem(4);
    std::unique_ptr<ITEM> keepPotion(potion);
    EXPECT_FALSE(mob->aiWantsItem(nullptr));
    EXPECT_FALSE(mob->aiWantsItem(potion));
    EXPECT_TRUE(mob->aiWantsAnyMoreItems());
    EXPECT_TRUE(mob->aiWantsItem(melee));
    EXPECT_TRUE(mob->aiWantsItem(ranged));
    mob->addItem(melee);
    mob->addItem(ranged);
    mob->updateEquippedItems();
    ASSERT_TRUE(mob->lookupWeapon() && mob->lookupWand());
    EXPECT_FALSE(mob->aiWantsItem(melee));
    EXPECT_FALSE(mob->aiWantsItem(ranged));
    EXPECT_FALSE(mob->aiWantsAnyMoreItems());
    EXPECT_FALSE(mob->aiBattlePrep()); // no potion in the pack
}

TEST_F(SpareAiTest, SafeFlightKeepsOutOfReach)
{
    ROOM *hall = fix_room(myMap.get(), {"#######", "#.....#", "#######"});
    MOB *threat = fix_mob(hall, 1, 1, MOB_NAMES(2));
    MOB *fleer = fix_mob(hall, 2, 1, MOB_NAMES(2));
    EXPECT_TRUE(fleer->aiFleeFromSafe(threat->getPos(), true));
    EXPECT_EQ(fleer->getPos().x(), 3);

    // In a two by two box every square is next to the threat.
    ROOM *box = fix_room(myMap.get(), {"####", "#..#", "#..#", "####"});
    MOB *cornered = fix_mob(box, 2, 2, MOB_NAMES(2));
    MOB *hunter = fix_mob(box, 1, 1, MOB_NAMES(2));
    EXPECT_FALSE(cornered->aiFleeFromSafe(hunter->getPos(), false));
    EXPECT_EQ(cornered->getPos().x(), 2);
    EXPECT_EQ(cornered->getPos().y(), 2);
}

TEST_F(SpareAiTest, TacticalHooksDoNothing)
{
    ROOM *room = fix_room(myMap.get(), {"#####", "#...#", "#####"});
    MOB *mob = fix_mob(room, 2, 1, MOB_NAMES(2));
    EXPECT_FALSE(mob->aiAvoidDirection(1, 0));
    EXPECT_FALSE(mob->aiTwitch(nullptr));
    EXPECT_FALSE(mob->aiTactics(mob));
    EXPECT_FALSE(mob->aiDestroySomethingGood(nullptr)); // no ranged item to break
}

} // namespace
