// Creatures: creation, attributes, the pack, statuses, equipment, friendship and copies.

#include "sim_fixture.h"

#include "console/panel.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "world/fixture.h"
#include "world/room.h"

#include <memory>
#include <string>

namespace {

// A level of one room: avatar at (1, 1), floor to its east, and a message log.
class MobTest : public SIMTEST
{
protected:
    // The avatar pointer is read only after the room with the '@' has been drawn. The panel is far
    // wider than the expected messages, so that they can be compared as running text.
    void SetUp() override
    {
        SIMTEST::SetUp();
        map = fix_emptyLevel();
        room = fix_room(map, {"#######", "#@....#", "#.....#", "#######"});
        avatar = map->myAvatar;
        panel = std::make_unique<PANEL>(300, 6, false);
        msg_registerpanel(panel.get());
    }

    void TearDown() override
    {
        SIMTEST::TearDown();
        delete map;
    }

    // A monster standing in the room, in the avatar's view.
    MOB *monster(MOB_NAMES kind, int x, int y)
    {
        MOB *mob = fix_mob(room, x, y, kind);
        // Messages about a creature are logged only while its square carries this flag;
        // MessagesOutOfViewAreNotShown clears it to prove that.
        mob->getPos().setFlag(MAPFLAG_FOV, true);
        return mob;
    }

    // Each call registers a new kind, so two items made here never stack and each takes a place of
    // its own in the pack. The tests that fill a pack rely on this. It also makes the latest
    // item's kind the highest kind number.
    ITEM *kindItem(ITEMCLASS_NAMES itemclass, int depth = 1, int reduction = 0)
    {
        int kind = GAMEDEF::createNewItemDef();
        ITEM_DEF *def = GAMEDEF::itemdef(kind);
        def->itemclass = itemclass;
        def->depth = depth;
        def->damagereduction = reduction;
        def->name = "thing";
        return ITEM::create(ITEM_NAMES(kind), 0);
    }

    // Joins the lines up to the cursor without separators. Nothing clears the panel during a test,
    // so later checks search for a piece of the text instead of comparing all of it.
    std::string log() const
    {
        std::string text;
        for (int i = 0; i <= panel->myCursorLine; i++)
            text += panel->myLines[i];
        return text;
    }

    // The fixture owns the map and deletes it in TearDown; room and avatar merely point into it.
    MAP *map = nullptr;
    ROOM *room = nullptr;
    MOB *avatar = nullptr;
    std::unique_ptr<PANEL> panel;
};

// A second creature of the avatar's kind is not the avatar: it has no position, is spoken of as
// "it" and takes its maximum from the kind. Only the creature the level points to is "you".
TEST_F(MobTest, CreateTakesTheKindsValues)
{
    std::unique_ptr<MOB> mob(MOB::create(MOB_AVATAR));
    EXPECT_EQ(mob->getHP(), 1000);
    EXPECT_EQ(mob->getMP(), 1000);
    EXPECT_EQ(mob->getLevel(), 0);
    EXPECT_EQ(mob->getFood(), 1000);
    EXPECT_FALSE(mob->isAvatar());
    EXPECT_FALSE(mob->getPos().valid());
    EXPECT_EQ(mob->getMaxHP(), 1000);
    EXPECT_EQ(mob->getPerson(), VERB_IT);
    EXPECT_EQ(avatar->getPerson(), VERB_YOU);
    EXPECT_STREQ(avatar->getName().buffer(), "you");

    // The dead are drawn in red.
    u8 symbol;
    ATTR_NAMES attr;
    mob->getLook(symbol, attr);
    EXPECT_EQ(symbol, '@');
    EXPECT_EQ(attr, 31);
    // Writing the field directly changes the look without running whatever else a death would
    // bring.
    mob->myHP = 0;
    mob->getLook(symbol, attr);
    EXPECT_EQ(attr, 40);
}

// The avatar's maximum is 20 plus 10 for each level, and gaining a level adds 10 to both hit
// points and mana: 28 at level 1 becomes 38 under a maximum of 40. Other creatures keep the
// maximum of their kind at every level, so 1 hit point rises only to 2. A gain caps just its own
// value, which is why mana of 1000 survives the first row.
TEST_F(MobTest, GainHitPointsAndLevelsAsATable)
{
    struct CASE
    {
        bool isAvatar;
        int level, hp, mp;
        char action; // 'h' gainHP(n), 'm' gainMP(n), 'l' gainLevel
        int n;
        int expectLevel, expectHP, expectMP;
    } cases[] = {
        {true, 0, 1000, 1000, 'h', 1, 0, 20, 1000}, // above the maximum: lowered to it
        {true, 0, 15, 5, 'l', 0, 1, 25, 15},        // maximum 30 at level 1
        {true, 1, 28, 0, 'l', 0, 2, 38, 10},        // 38 of 40
        {true, 0, 15, 5, 'h', -20, 0, -5, 5},       // negative gains are not floored
        {true, 3, 49, 49, 'm', 5, 3, 49, 50},
        {false, 2, 1, 0, 'h', 5, 2, 2, 0}, // kind "two": 2 hit points
        {false, 2, 10, 0, 'h', 0, 2, 2, 0},
        {false, 2, 2, 0, 'm', 3, 2, 2, 0}, // no mana
        {false, 2, 1, 0, 'l', 0, 3, 2, 0},
    };
    for (const CASE &c : cases) {
        // The avatar is shared by its rows, while a monster is made afresh for each row and
        // deleted at the end, which frees (3, 2) for the next one.
        MOB *mob = c.isAvatar ? avatar : monster(MOB_TWO, 3, 2);
        // All three fields are set directly, so a row can start from values above the maximum.
        mob->myLevel = c.level;
        mob->myHP = c.hp;
        mob->myMP = c.mp;
        if (c.action == 'h')
            mob->gainHP(c.n);
        else if (c.action == 'm')
            mob->gainMP(c.n);
        else
            mob->gainLevel();
        EXPECT_EQ(mob->getLevel(), c.expectLevel);
        EXPECT_EQ(mob->getHP(), c.expectHP);
        EXPECT_EQ(mob->getMP(), c.expectMP);
        if (!c.isAvatar)
            delete mob;
    }
}

// Eating 1000 from 600 stops at 0 instead of going to -400. Gaining has no cap at the starting
// 1000, so 0 plus 1500 stays 1500.
TEST_F(MobTest, FoodNeverDropsBelowZero)
{
    avatar->eatFood(400);
    EXPECT_EQ(avatar->getFood(), 600);
    avatar->eatFood(1000);
    EXPECT_EQ(avatar->getFood(), 0);
    avatar->gainFood(1500);
    EXPECT_EQ(avatar->getFood(), 1500);
}

TEST_F(MobTest, CreateNPCWithTheBuiltInKinds)
{
    // The kind is drawn at random, so one call would prove little. Face 0 stands for depth 1 and
    // face 5 for depth 6, each with a single built-in kind at this point.
    for (int i = 0; i < 20; i++) {
        std::unique_ptr<MOB> one(MOB::createNPC(0));
        ASSERT_TRUE(one);
        EXPECT_EQ(one->getDefinition(), MOB_ONE);
        std::unique_ptr<MOB> six(MOB::createNPC(5));
        ASSERT_TRUE(six);
        EXPECT_EQ(six->getDefinition(), MOB_SIX);
    }
    // Faces outside 0 to 5 give a null pointer, so a caller has to check the result.
    EXPECT_EQ(MOB::createNPC(6), nullptr);
    EXPECT_EQ(MOB::createNPC(-1), nullptr);

    // A second kind of depth 1 shares face 0 by rarity; rarity 0 is never chosen.
    int rare = GAMEDEF::createNewMobDef();
    GAMEDEF::mobdef(rare)->depth = 1;
    GAMEDEF::mobdef(rare)->rarity = 0;
    int common = GAMEDEF::createNewMobDef();
    GAMEDEF::mobdef(common)->depth = 1;
    int seen[3] = {};
    // An even share would be about 150 each, so the bound of 100 leaves wide room for chance.
    for (int i = 0; i < 300; i++) {
        std::unique_ptr<MOB> mob(MOB::createNPC(0));
        int kind = mob->getDefinition();
        // A kind that is none of the three is counted with the rare one, so the check for zero
        // catches it as well.
        seen[kind == MOB_ONE ? 0 : kind == rare ? 1 : kind == common ? 2 : 1]++;
    }
    EXPECT_EQ(seen[1], 0);
    EXPECT_GT(seen[0], 100);
    EXPECT_GT(seen[2], 100);
}

TEST_F(MobTest, StatusesMerge)
{
    avatar->addItem(ITEM::create(ITEM_POISONED, 0));
    avatar->addItem(ITEM::create(ITEM_POISONED, 0));
    ASSERT_EQ(avatar->myInventory.entries(), 1);
    // The second poison is merged into the first and the timers add up, 10 + 10 = 20, so the pack
    // still holds one entry. The message is shown both times.
    EXPECT_EQ(avatar->lookupItem(ITEM_POISONED)->getTimer(), 20);
    EXPECT_EQ(log(), "You are poisoned!  You are poisoned!  ");

    ITEM *acid = ITEM::create(ITEM_RESIST, 0);
    acid->setElement(ELEMENT_ACID);
    acid->setTimer(5);
    avatar->addItem(acid);
    ITEM *poison = ITEM::create(ITEM_RESIST, 0);
    poison->setElement(ELEMENT_POISON);
    avatar->addItem(poison);
    ASSERT_EQ(avatar->myInventory.entries(), 2);
    // Resistances merge whatever their element: 5 turns of acid and a fresh 10 of poison make 15
    // turns, and the element of the first item stays.
    EXPECT_EQ(avatar->lookupItem(ITEM_RESIST)->getTimer(), 15);
    EXPECT_EQ(avatar->lookupItem(ITEM_RESIST)->getElement(), ELEMENT_ACID);
    EXPECT_NE(log().find("You resist acid!  You resist poison!  "), std::string::npos);

    // Takes the item straight out of the list, past removeItem, so no message about its end is
    // logged. The test then holds the item and deletes it below.
    avatar->myInventory.removePtr(acid);
    avatar->addItem(ITEM::create(ITEM_ENRAGED, 0));
    ITEM *poisoned = avatar->lookupItem(ITEM_POISONED);
    // Passing false lets the cure be reported. Removing does not delete, so the item is the
    // caller's to free.
    avatar->removeItem(poisoned, false);
    EXPECT_FALSE(avatar->hasItem(ITEM_POISONED));
    EXPECT_NE(log().find("You are enraged!  You are cured.  "), std::string::npos);
    delete poisoned;
    delete acid;
}

TEST_F(MobTest, MessagesOutOfViewAreNotShown)
{
    MOB *mob = monster(MOB_ONE, 4, 2);
    mob->getPos().setFlag(MAPFLAG_FOV, false);
    mob->addItem(ITEM::create(ITEM_POISONED, 0));
    EXPECT_EQ(log(), "");
    mob->getPos().setFlag(MAPFLAG_FOV, true);
    mob->addItem(ITEM::create(ITEM_POISONED, 0));
    // One sentence, not two: a message raised out of view is lost, not kept until the creature is
    // seen.
    EXPECT_EQ(log(), "A one is poisoned!  ");
}

// Statuses take no place in the pack: the poison and fifteen things make 16 entries with nothing
// dropped yet.
TEST_F(MobTest, TheSixteenthItemIsDropped)
{
    MOB *mob = monster(MOB_ONE, 4, 2);
    mob->addItem(ITEM::create(ITEM_POISONED, 0));
    for (int i = 0; i < MOB_MAXPACK; i++)
        mob->addItem(kindItem(ITEMCLASS_MISC));
    EXPECT_EQ(log(), "A one is poisoned!  ");
    EXPECT_EQ(mob->myInventory.entries(), 16);

    // The sixteenth merges into the stack on the floor as it lands.
    ITEM *last = kindItem(ITEMCLASS_MISC);
    // The stack has the same kind and lies on the monster's own square, so 2 + 1 gives 3. The
    // stack on the floor is the object that survives, and last is not touched after the merge.
    ITEM *floor = fix_item(room, 4, 2, last->getDefinition(), 2);
    mob->addItem(last);
    EXPECT_EQ(mob->myInventory.entries(), 16);
    EXPECT_EQ(mob->getPos().item(), floor);
    EXPECT_EQ(floor->getStackCount(), 3);
    EXPECT_NE(log().find("Its backpack is out of room!  A one drops a thing.  "),
              std::string::npos);
}

// The overflow goes before the monster chooses: it never wields what it has just dropped.
TEST_F(MobTest, AMonsterChoosesAmongWhatItKeepsAfterTheOverflow)
{
    MOB *mob = monster(MOB_ONE, 4, 2);
    ITEM *dagger = kindItem(ITEMCLASS_WEAPON, 1);
    mob->addItem(dagger);
    // Starts at 1 because the dagger already fills one place.
    for (int i = 1; i < MOB_MAXPACK; i++)
        mob->addItem(kindItem(ITEMCLASS_MISC));
    ASSERT_EQ(mob->lookupWeapon(), dagger);

    // At depth 5 the sword would beat the dagger of depth 1 if it counted, so a choice made before
    // the drop would show up here.
    ITEM *sword = kindItem(ITEMCLASS_WEAPON, 5);
    mob->addItem(sword);
    EXPECT_EQ(mob->getPos().item(), sword);
    EXPECT_FALSE(sword->isEquipped());
    EXPECT_EQ(mob->lookupWeapon(), dagger);
}

TEST_F(MobTest, TheAvatarDropsOntoItsSquareToo)
{
    // The bound is inclusive, so one item too many is added.
    for (int i = 0; i <= MOB_MAXPACK; i++)
        avatar->addItem(kindItem(ITEMCLASS_MISC));
    EXPECT_EQ(avatar->myInventory.entries(), MOB_MAXPACK);
    ITEM *dropped = avatar->getPos().item();
    ASSERT_TRUE(dropped);
    // Kinds are numbered in order of creation, so the highest number proves that the newest item
    // fell, not an older one.
    EXPECT_EQ(dropped->getDefinition(), GAMEDEF::getNumItem() - 1);
    EXPECT_NE(log().find("Your backpack is out of room!  You drop a thing.  "), std::string::npos);
}

// Friendship is not transitive: a friendly kind is on good terms with both the avatar and the
// unfriendly monsters, who are enemies of each other. Rage breaks every tie except the one to
// oneself, in both directions.
TEST_F(MobTest, FriendshipMatrix)
{
    MOB *a = monster(MOB_ONE, 2, 1);
    MOB *b = monster(MOB_TWO, 3, 1);
    int friendlyKind = GAMEDEF::createNewMobDef();
    GAMEDEF::mobdef(friendlyKind)->isfriendly = true;
    MOB *f = monster(MOB_NAMES(friendlyKind), 4, 1);
    MOB *angry = monster(MOB_NAMES(friendlyKind), 5, 1);
    angry->addItem(ITEM::create(ITEM_ENRAGED, 0));

    // The order here must match the rows and columns of the table below.
    MOB *all[] = {avatar, a, b, f, angry};
    // Rows ask, columns are asked about.
    const bool expect[5][5] = {
        {true, false, false, true, false},  // the avatar
        {false, true, true, true, false},   // unfriendly
        {false, true, true, true, false},   // unfriendly
        {true, true, true, true, false},    // friendly
        {false, false, false, false, true}, // friendly but enraged
    };
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 5; j++)
            EXPECT_EQ(all[i]->isFriends(all[j]), expect[i][j]) << i << " asks about " << j;
}

// Weapons are ranked by depth and armour by damage reduction; both armours have depth 1, so only
// the reduction of 3 against 1 can decide. The broken weapon has the greatest depth, 5, and must
// still lose.
TEST_F(MobTest, MonstersChooseTheirEquipment)
{
    MOB *mob = monster(MOB_ONE, 4, 2);
    ITEM *dagger = kindItem(ITEMCLASS_WEAPON, 1);
    ITEM *broken = kindItem(ITEMCLASS_WEAPON, 5);
    broken->setBroken(true);
    ITEM *sword = kindItem(ITEMCLASS_WEAPON, 3);
    ITEM *axe = kindItem(ITEMCLASS_WEAPON, 3); // a tie goes to the later item
    ITEM *leather = kindItem(ITEMCLASS_ARMOUR, 1, 1);
    ITEM *plate = kindItem(ITEMCLASS_ARMOUR, 1, 3);
    ITEM *ring = kindItem(ITEMCLASS_RING);
    // Put on beforehand, so the check below shows that joining the pack does not take it off.
    ring->setEquipped(true);
    // The order matters: the sword has to come before the axe for the tie at depth 3 to fall to
    // the axe.
    for (ITEM *item : {dagger, broken, sword, axe, leather, plate, ring})
        mob->addItem(item);
    EXPECT_EQ(mob->lookupWeapon(), axe);
    EXPECT_FALSE(sword->isEquipped());
    EXPECT_FALSE(broken->isEquipped());
    EXPECT_EQ(mob->lookupArmour(), plate);
    EXPECT_EQ(mob->lookupRing(), ring);
    EXPECT_EQ(mob->lookupWand(), nullptr);

    // Losing the wielded weapon makes the monster choose again, and the broken one is passed over
    // a second time.
    mob->removeItem(axe, true);
    delete axe;
    EXPECT_EQ(mob->lookupWeapon(), sword);

    // The avatar equips only by its own action.
    ITEM *club = kindItem(ITEMCLASS_WEAPON, 2);
    avatar->addItem(club);
    EXPECT_EQ(avatar->lookupWeapon(), nullptr);
}

TEST_F(MobTest, WandsAreWeighedByTheirRangeStats)
{
    MOB *mob = monster(MOB_ONE, 4, 2);
    ITEM *weak = kindItem(ITEMCLASS_RANGEWEAPON);
    ITEM *strong = kindItem(ITEMCLASS_RANGEWEAPON);
    // The stats belong to the kind, not the item; the weak wand is unaffected because kindItem
    // gave it a kind of its own.
    ITEM_DEF *def = strong->defn();
    def->range_range = 4;
    def->range_power = 2;
    def->range_consistency = 1;
    def->range_area = 1;
    // Works out as 4 * 0.5 * 1 * 2 = 4.
    EXPECT_DOUBLE_EQ(avatar_weight_wand(strong), 4 * 0.5 * 1 * (1 + 2 * 0.5));
    // The strong wand goes in first, so it cannot win merely by being the later item.
    mob->addItem(strong);
    mob->addItem(weak);
    EXPECT_EQ(mob->lookupWand(), strong);
}

TEST_F(MobTest, GoldAndGifts)
{
    EXPECT_EQ(avatar->getGold(), 0);
    // A gain of nothing must not leave an empty stack behind. The first real gain creates the
    // stack and the next one joins it, 5 + 7 = 12.
    avatar->gainGold(0);
    EXPECT_EQ(avatar->myInventory.entries(), 0);
    avatar->gainGold(5);
    avatar->gainGold(7);
    EXPECT_EQ(avatar->getGold(), 12);
    EXPECT_EQ(avatar->myInventory.entries(), 1);

    // The pointer returned is the item now in the pack, so its id can be looked up there; an
    // unknown id gives a null pointer.
    ITEM *rage = avatar->giftItem(ITEM_ENRAGED);
    ASSERT_TRUE(rage);
    EXPECT_EQ(rage->getDefinition(), ITEM_ENRAGED);
    EXPECT_TRUE(avatar->hasItem(ITEM_ENRAGED));
    EXPECT_EQ(avatar->getItemFromId(rage->getUID()), rage);
    EXPECT_EQ(avatar->getItemFromId(-7), nullptr);
}

TEST_F(MobTest, SplitStackAndTemporaryItems)
{
    avatar->gainGold(3);
    ITEM *gold = avatar->lookupItem(ITEM_GOLD);
    // The split-off piece has an id of its own and is not in the pack, so the caller has to free
    // it.
    std::unique_ptr<ITEM> one(avatar->splitStack(gold));
    EXPECT_EQ(one->getStackCount(), 1);
    EXPECT_EQ(gold->getStackCount(), 2);
    EXPECT_NE(one->getUID(), gold->getUID());
    gold->setStackCount(1);
    // A stack of one is not divided: the item itself leaves the pack and is handed over, so the
    // result may be the pointer passed in. Freeing both would free it twice.
    EXPECT_EQ(avatar->splitStack(gold), gold);
    EXPECT_EQ(avatar->myInventory.entries(), 0);
    delete gold;

    avatar->addItem(ITEM::create(ITEM_POISONED, 0));
    avatar->addItem(ITEM::create(ITEM_ENRAGED, 0));
    avatar->addItem(kindItem(ITEMCLASS_MISC));
    // Removes the status items and leaves the ordinary thing.
    avatar->loseTempItems();
    ASSERT_EQ(avatar->myInventory.entries(), 1);
    EXPECT_FALSE(avatar->myInventory(0)->isFlag());
}

TEST_F(MobTest, CopyIsDeepAndLeavesCollisionsEmpty)
{
    MOB *mob = monster(MOB_ONE, 4, 2);
    mob->myName.strcpy("Rex");
    mob->gainGold(4);
    mob->setCollisionTarget(avatar);
    // Setting a target also enters the creature in the target's list of colliders, so the link is
    // held on both sides. The avatar's own target below gives mob a collider as well.
    ASSERT_EQ(avatar->myColliders.entries(), 1);
    avatar->setCollisionTarget(mob);

    std::unique_ptr<MOB> copy(mob->copy());
    EXPECT_EQ(copy->myCollisionTarget, nullptr);
    EXPECT_EQ(copy->myColliders.entries(), 0);
    // Copies keep the ids of the creature and its items, so an id names the same thing in both,
    // while the pointers differ.
    EXPECT_EQ(copy->getUID(), mob->getUID());
    EXPECT_STREQ(copy->myName.buffer(), "Rex");
    ASSERT_EQ(copy->myInventory.entries(), 1);
    EXPECT_NE(copy->myInventory(0), mob->myInventory(0));
    EXPECT_EQ(copy->myInventory(0)->getUID(), mob->myInventory(0)->getUID());
    // A creature's destruction empties its square, and the original still stands on the copied
    // one. Dropping the copy's positions first keeps its end from touching that square.
    copy->clearAllPos();

    // Undoes both directions, the creature's own target and the links of those who target it.
    mob->clearCollision();
    EXPECT_EQ(mob->myCollisionTarget, nullptr);
    EXPECT_EQ(mob->myColliders.entries(), 0);
}

TEST_F(MobTest, DestroyingTheAvatarClearsTheLevelsPointer)
{
    EXPECT_TRUE(avatar->isAvatar());
    delete avatar;
    // The level and the square both forget the avatar, so TearDown can delete the map without
    // reaching it again.
    EXPECT_EQ(map->myAvatar, nullptr);
    EXPECT_EQ(room->buildPos(1, 1).mob(), nullptr);
}

TEST_F(MobTest, EnemiesInView)
{
    MOB *mob = monster(MOB_ONE, 4, 2);
    PTRLIST<MOB *> enemies;
    mob->getVisibleEnemies(enemies);
    EXPECT_EQ(enemies.entries(), 0); // the avatar's square is not in view yet
    avatar->getPos().setFlag(MAPFLAG_FOV, true);
    EXPECT_TRUE(mob->hasVisibleEnemies());
    // The monster's square carries the view flag too, yet the answer stays false when the avatar
    // asks.
    EXPECT_FALSE(avatar->hasVisibleEnemies());
    mob->addItem(ITEM::create(ITEM_BLINDED, 0));
    EXPECT_FALSE(mob->hasVisibleEnemies());

    monster(MOB_TWO, 2, 1);
    // The creature at (2, 1) touches the avatar at (1, 1); the one at (4, 2) is three squares away
    // and does not count.
    EXPECT_EQ(avatar->numberMeleeHostiles(), 1);
}

// An alias is enough to reuse the fixture; GoogleTest runs suites whose names end in DeathTest
// before the others.
typedef MobTest MobDeathTest;

TEST_F(MobDeathTest, CollisionContracts)
{
    MOB *mob = monster(MOB_ONE, 4, 2);
    MOB *other = monster(MOB_TWO, 5, 2);
    mob->setCollisionTarget(avatar);
    // Naming the current target again is allowed and does not enter the creature twice.
    mob->setCollisionTarget(avatar);
    EXPECT_EQ(avatar->myColliders.entries(), 1);
    // A new target needs the old one released first. The death happens in a child process, so here
    // the avatar is still the target and is then released with a null pointer.
    EXPECT_DEATH(mob->setCollisionTarget(other), "!target \\|\\| !myCollisionTarget");
    mob->setCollisionTarget(nullptr);
    EXPECT_EQ(mob->myCollisionTarget, nullptr);
}

TEST_F(MobDeathTest, NegativeGoldWithoutAStack)
{
    // The avatar carries no gold here, so there is no stack to take 3 from and the program stops.
    EXPECT_DEATH(avatar->gainGold(-3), "Negative gold");
}

} // namespace
