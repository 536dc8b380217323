// Actions on items: pick up, drop, wear, eat, quaff and break.

#include "action_level.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

namespace {

// The avatar stands at (1, 1) of a one-row room with free floor from x = 2 to 4, so items can lie
// underfoot or out of reach.
class ActionItemTest : public ACTIONTEST
{
protected:
    void SetUp() override
    {
        // The base class makes the level that the room is drawn on, so it has to run first.
        ACTIONTEST::SetUp();
        r = room({"######", "#@...#", "######"});
    }

    // A new item in the avatar's pack.
    ITEM *carried(ITEMCLASS_NAMES itemclass, const char *name)
    {
        // Each call makes a new kind, so two carried items of the same name have separate
        // definitions and changing one kind does not touch the other.
        ITEM *item = newItem(itemclass, name);
        avatar->addItem(item);
        return item;
    }

    // Searches everything since the last clearLog, so a message from an earlier step of the same
    // test matches too.
    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }

    ROOM *r = nullptr;
};

TEST_F(ActionItemTest, PickingUpTakesOnlyWhatLiesUnderfoot)
{
    EXPECT_FALSE(avatar->actionPickup(nullptr));
    EXPECT_TRUE(logHas("You grope the ground foolishly."));

    ITEM_NAMES kind = newItemKind(ITEMCLASS_MISC, "pebble");
    // Two squares from the avatar: the pick-up must fail and leave the item lying where it was.
    ITEM *far = fix_item(r, 3, 1, kind);
    EXPECT_FALSE(avatar->actionPickup(far));
    EXPECT_TRUE(logHas("too far away to pick up"));
    EXPECT_EQ(r->getItem(3, 1), far);

    ITEM *near = fix_item(r, 1, 1, kind);
    EXPECT_TRUE(avatar->actionPickup(near));
    EXPECT_EQ(r->getItem(1, 1), nullptr);
    // The pack holds the very object that lay on the floor, so the pointer stays good after the
    // pick-up.
    EXPECT_EQ(avatar->lookupItem(kind), near);
    // A carried item must have no place on the map and no reservation, which -1 stands for.
    EXPECT_FALSE(near->getPos().valid());
    EXPECT_EQ(near->myReserved, -1);
}

TEST_F(ActionItemTest, ASecondDiscardExtraItemIsDiscardedAndRepairsTheKeptOne)
{
    ITEM_NAMES kind = newItemKind(ITEMCLASS_RANGEWEAPON, "bow");
    GAMEDEF::itemdef(kind)->discardextra = true;
    ITEM *kept = ITEM::create(kind, 0);
    // The kept bow is broken first, so that the repair made by the discarded one can be seen.
    kept->setBroken(true);
    avatar->addItem(kept);

    fix_item(r, 1, 1, kind);
    // The bow from the floor is discarded, so the test keeps no pointer to it and checks the pack
    // count and the empty square instead.
    EXPECT_TRUE(avatar->actionPickup(r->getItem(1, 1)));
    EXPECT_FALSE(kept->isBroken());
    EXPECT_TRUE(logHas("You replace a broken bow.")) << log();
    EXPECT_TRUE(logHas("You already have one of these, so you discard it."));
    EXPECT_EQ(avatar->myInventory.entries(), 1);
    EXPECT_EQ(r->getItem(1, 1), nullptr);

    // An unbroken kept one stays as it is.
    clearLog();
    fix_item(r, 1, 1, kind);
    EXPECT_TRUE(avatar->actionPickup(r->getItem(1, 1)));
    EXPECT_FALSE(logHas("replace"));
    EXPECT_EQ(avatar->myInventory.entries(), 1);
}

TEST_F(ActionItemTest, DroppingPutsThePackItemOnTheFloorButNeverAStatus)
{
    EXPECT_FALSE(avatar->actionDrop(nullptr));

    ITEM *status = avatar->giftItem(ITEM_POISONED);
    // Dropping a status returns true although nothing leaves the pack, so the result alone does
    // not tell whether an item was dropped.
    EXPECT_TRUE(avatar->actionDrop(status));
    EXPECT_TRUE(logHas("You drop nothing."));
    EXPECT_TRUE(avatar->hasItem(ITEM_POISONED));
    EXPECT_EQ(r->getItem(1, 1), nullptr);

    ITEM *sword = carried(ITEMCLASS_WEAPON, "sword");
    // Wielded first, so that the drop also has to clear the equipped state.
    ASSERT_TRUE(avatar->actionWear(sword));
    EXPECT_TRUE(avatar->actionDrop(sword));
    EXPECT_TRUE(logHas("You drop a sword."));
    EXPECT_EQ(r->getItem(1, 1), sword);
    EXPECT_EQ(avatar->lookupWeapon(), nullptr);
    // Nothing lying on the floor is worn.
    EXPECT_FALSE(sword->isEquipped());
}

TEST_F(ActionItemTest, WearingWieldsSwapsAndTakesOff)
{
    ITEM *sword = carried(ITEMCLASS_WEAPON, "sword");
    ITEM *axe = carried(ITEMCLASS_WEAPON, "axe");
    EXPECT_TRUE(avatar->actionWear(sword));
    EXPECT_EQ(avatar->lookupWeapon(), sword);
    // Wearing a second weapon swaps it in and takes the first off, while wearing the same one
    // again, as below, takes it off and leaves none.
    EXPECT_TRUE(avatar->actionWear(axe));
    EXPECT_TRUE(logHas("You unwield a sword."));
    EXPECT_EQ(avatar->lookupWeapon(), axe);
    EXPECT_TRUE(avatar->actionWear(axe));
    EXPECT_EQ(avatar->lookupWeapon(), nullptr);

    ITEM *mail = carried(ITEMCLASS_ARMOUR, "mail");
    ITEM *ring = carried(ITEMCLASS_RING, "band");
    EXPECT_TRUE(avatar->actionWear(mail));
    EXPECT_TRUE(avatar->actionWear(ring));
    EXPECT_EQ(avatar->lookupArmour(), mail);
    EXPECT_EQ(avatar->lookupRing(), ring);
    EXPECT_TRUE(logHas("You put on a mail."));
    EXPECT_TRUE(avatar->actionWear(mail));
    EXPECT_TRUE(logHas("You take off a mail."));
    EXPECT_EQ(avatar->lookupArmour(), nullptr);

    // Range weapons are refused with a message of their own, unlike food, because they are not
    // equipped by hand.
    EXPECT_FALSE(avatar->actionWear(carried(ITEMCLASS_RANGEWEAPON, "bow")));
    EXPECT_TRUE(logHas("You already know the best bow to use."));
    EXPECT_FALSE(avatar->actionWear(carried(ITEMCLASS_FOOD, "bun")));
    EXPECT_TRUE(logHas("You cannot wear a bun."));
    EXPECT_FALSE(avatar->actionWear(nullptr));
}

TEST_F(ActionItemTest, EatingTakesOneFromTheStackAndFillsWithoutACap)
{
    ITEM *buns = carried(ITEMCLASS_FOOD, "bun");
    buns->setStackCount(2);
    // A bun gives 100, so 950 becomes 1050 and is not cut off at 1000. The next bun is refused at
    // 1050, which shows that fullness is judged before the meal and not by what it would add.
    avatar->myFood = 950;
    EXPECT_TRUE(avatar->actionEat(buns));
    EXPECT_EQ(avatar->getFood(), 1050);
    EXPECT_EQ(buns->getStackCount(), 1);
    EXPECT_TRUE(logHas("You eat a bun."));

    EXPECT_FALSE(avatar->actionEat(buns));
    EXPECT_TRUE(logHas("You are too full to eat any more."));
    EXPECT_FALSE(avatar->actionEat(carried(ITEMCLASS_MISC, "rock")));
    EXPECT_TRUE(logHas("You cannot eat a rock."));

    avatar->myFood = 10;
    // Read before the meal: eating the last one removes the item, and the kind is what can still
    // be looked up afterwards.
    ITEM_NAMES kind = buns->getDefinition();
    EXPECT_TRUE(avatar->actionEat(buns)); // the last one
    EXPECT_FALSE(avatar->hasItem(kind));
    EXPECT_EQ(avatar->getFood(), 110);
}

TEST_F(ActionItemTest, EatingACorpseAppliesItsKindsEffect)
{
    MOB_NAMES kind = newMobKind(3);
    // The effect belongs to the creature's kind and reaches the corpse through setCorpseMob. It
    // adds to the ordinary meal: 500 + 100 + 40 = 640.
    mobdef(kind)->corpse_effect = newEffect(EFFECTCLASS_GAINFOOD, 40);
    ITEM *corpse = ITEM::create(ITEM_CORPSE, 0);
    corpse->setCorpseMob(kind);
    avatar->addItem(corpse);
    avatar->myFood = 500;
    EXPECT_TRUE(avatar->actionEat(corpse));
    EXPECT_EQ(avatar->getFood(), 640);
}

TEST_F(ActionItemTest, QuaffingDrinksOnePotionAndAppliesItsEffect)
{
    ITEM *potions = carried(ITEMCLASS_POTION, "tonic");
    potions->setStackCount(3);
    // The effect is set on the definition, so it holds for the whole stack, yet one quaff applies
    // it once: 7 mana lost and two potions left of three.
    potions->defn()->potion_effect = newEffect(EFFECTCLASS_LOSEMANA, 7);
    int mana = avatar->getMP();
    EXPECT_TRUE(avatar->actionQuaff(potions));
    EXPECT_EQ(avatar->getMP(), mana - 7);
    EXPECT_EQ(potions->getStackCount(), 2);
    EXPECT_TRUE(logHas("You quaff a tonic."));
    EXPECT_TRUE(logHas("You are drained of 7 mana."));

    EXPECT_FALSE(avatar->actionQuaff(carried(ITEMCLASS_FOOD, "bun")));
    EXPECT_TRUE(logHas("You cannot drink a bun."));
    EXPECT_FALSE(avatar->actionQuaff(nullptr));
}

TEST_F(ActionItemTest, ABrokenRangeWeaponStaysInThePackButIsNoLongerUsed)
{
    MOB *mob = monster(r, 3, 1, MOB_ONE);
    ITEM *bow = newItem(ITEMCLASS_RANGEWEAPON, "bow");
    mob->addItem(bow);
    // The bow is in use without having been worn; adding it to the pack is enough.
    ASSERT_EQ(mob->lookupWand(), bow);
    EXPECT_TRUE(mob->actionBreak(bow));
    EXPECT_TRUE(bow->isBroken());
    EXPECT_EQ(mob->lookupItem(bow->getDefinition()), bow);
    EXPECT_EQ(mob->lookupWand(), nullptr);
    // Choosing the equipment anew must pass over the broken bow, even though it is the sole range
    // weapon in the pack.
    mob->updateEquippedItems();
    EXPECT_EQ(mob->lookupWand(), nullptr);

    EXPECT_FALSE(avatar->actionBreak(carried(ITEMCLASS_WEAPON, "sword")));
    EXPECT_TRUE(logHas("You cannot break a sword."));
}

} // namespace

// An action on the Running status itself: the stop that begins the action deletes it, so
// the action must not touch it afterwards (the sanitizer builds catch a use after free).
TEST_F(ActionItemTest, AnActionOnTheRunningStatusSurvivesTheStopThatDeletesIt)
{
    // Each row pairs an action with the result it must give for the Running status. The lambdas
    // capture nothing, so they convert to plain function pointers.
    struct ROW
    {
        const char *action;
        bool (*act)(MOB *avatar, ITEM *item);
        bool result;
    };
    const ROW rows[] = {
        {"drop", [](MOB *a, ITEM *i) { return a->actionDrop(i); }, true},
        {"drop but one", [](MOB *a, ITEM *i) { return a->actionDropButOne(i); }, false},
        {"wear", [](MOB *a, ITEM *i) { return a->actionWear(i); }, false},
        {"eat", [](MOB *a, ITEM *i) { return a->actionEat(i); }, false},
        {"quaff", [](MOB *a, ITEM *i) { return a->actionQuaff(i); }, false},
        {"break", [](MOB *a, ITEM *i) { return a->actionBreak(i); }, false},
        {"throw", [](MOB *a, ITEM *i) { return a->actionThrow(i, 1, 0); }, false},
    };
    for (const ROW &row : rows) {
        SCOPED_TRACE(row.action);
        // Given anew for each row, because the action before it has deleted the last one.
        ITEM *running = avatar->giftItem(ITEM_RUNNING);
        // Makes sure that the pack's own object is handed to the action, so the stop deletes
        // exactly the item that the action was given.
        ASSERT_EQ(avatar->lookupItem(ITEM_RUNNING), running);
        // After this call the pointer dangles, so the check below asks by kind.
        EXPECT_EQ(row.act(avatar, running), row.result);
        EXPECT_FALSE(avatar->hasItem(ITEM_RUNNING));
    }
    // The log is not cleared between rows, so the report of the first drop can still be found
    // here.
    EXPECT_TRUE(logHas("You drop nothing."));
}
