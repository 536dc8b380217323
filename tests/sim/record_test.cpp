// The creature, item and identification records of the saved game: exact sizes, round
// trips, ids raised on load and damaged records refused.

#include "sim_fixture.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/room.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

// An alias is enough to give the suite its own name, and MobRecordTest can still derive from it.
typedef SIMTEST RecordTest;

// Overwrites four bytes in place, in the machine's own byte order. It returns void because
// ASSERT_LE needs that, and a failed check leaves only this helper, not the test that called it.
void
putInt(std::string &bytes, size_t offset, int value)
{
    ASSERT_LE(offset + 4, bytes.size());
    memcpy(&bytes[offset], &value, 4);
}

// Copies the bytes because many offsets, such as 65, are not aligned for an int. The caller must
// see to it that four bytes lie at the offset.
int
getInt(const std::string &bytes, size_t offset)
{
    int value = 0;
    memcpy(&value, &bytes[offset], 4);
    return value;
}

// Creatures and items from records: their positions name rooms of no level, so they are
// cleared before the thing goes.
struct UNPLACED
{
    template <typename T> void operator()(T *thing) const
    {
        thing->clearAllPos();
        delete thing;
    }
};
// A refused record loads as null, and unique_ptr does not call its deleter for null, so UNPLACED
// needs no check of its own.
typedef std::unique_ptr<MOB, UNPLACED> MOBPTR;
typedef std::unique_ptr<ITEM, UNPLACED> ITEMPTR;

// Returns null when the record is refused. Bytes left over after the item are not looked at.
ITEMPTR
loadItem(const std::string &bytes)
{
    std::istringstream is(bytes);
    return ITEMPTR(ITEM::load(is));
}

MOBPTR
loadMob(const std::string &bytes)
{
    std::istringstream is(bytes);
    return MOBPTR(MOB::load(is));
}

// Fills the fields with values that mostly differ from one another, so that swapped or shifted
// fields show in the bytes. The position is written directly and names a room that need not exist,
// hence the ITEMPTR.
ITEMPTR
sampleItem()
{
    ITEMPTR item(ITEM::create(ITEM_RESIST, 0));
    item->myPos.myRoomId = 2;
    item->myPos.myX = 3;
    item->myPos.myY = 4;
    item->myPos.myAngle = 1;
    item->setStackCount(6);
    item->setTimer(9);
    item->setBroken(true);
    item->setEquipped(true);
    item->setCorpseMob(MOB_THREE);
    item->setElement(ELEMENT_ACID);
    return item;
}

// Pins a few offsets by hand, then compares the whole record after a second save. The two bools at
// 36 and 37 take one byte each, which is why the corpse kind starts at 38 and the element at 42.
TEST_F(RecordTest, ItemRecordRoundTrip)
{
    ITEMPTR item = sampleItem();
    std::string bytes = sim_record(*item);
    ASSERT_EQ(bytes.size(), size_t(ITEM_RECORDSIZE));
    EXPECT_EQ(getInt(bytes, 0), ITEM_RESIST);
    EXPECT_EQ(getInt(bytes, 4), 3); // x, y, angle, room id
    EXPECT_EQ(getInt(bytes, 16), 2);
    EXPECT_EQ(getInt(bytes, 32), -1);
    EXPECT_EQ(bytes[36], 1);
    EXPECT_EQ(getInt(bytes, 42), ELEMENT_ACID);

    ITEMPTR back = loadItem(bytes);
    ASSERT_TRUE(back);
    // Comparing the bytes covers every stored field, also those without a check of their own
    // below.
    EXPECT_EQ(sim_record(*back), bytes);
    EXPECT_EQ(back->getPos().roomId(), 2);
    EXPECT_EQ(back->getPos().angle(), 1);
    EXPECT_EQ(back->getCorpseMob(), MOB_THREE);
    EXPECT_TRUE(back->isEquipped());
}

// The counter must end above every id that was loaded, or a new thing could share an id with a
// loaded one.
TEST_F(RecordTest, LoadingRaisesTheNextId)
{
    std::unique_ptr<ITEM> item(ITEM::create(ITEM_GOLD, 0));
    // If the counter stands at 100, the item gets id 600 and loading it moves the counter to 601.
    item->myUID = glbUniqueId.load() + 500;
    ITEMPTR back = loadItem(sim_record(*item));
    ASSERT_TRUE(back);
    EXPECT_EQ(glbUniqueId.load(), item->getUID() + 1);
    // An older id leaves the counter alone.
    int next = glbUniqueId.load();
    item->myUID = 3;
    back = loadItem(sim_record(*item));
    ASSERT_TRUE(back);
    EXPECT_EQ(glbUniqueId.load(), next);

    std::unique_ptr<MOB> mob(MOB::create(MOB_ONE));
    mob->myUID = glbUniqueId.load() + 50;
    mob->gainGold(2);
    // The carried gold has the highest id here, 10 above its carrier's, so the counter must end at
    // the creature's id plus 11. Looking at the creature's id alone would give plus 1.
    mob->myInventory(0)->myUID = mob->myUID + 10;
    MOBPTR loaded = loadMob(sim_record(*mob));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(glbUniqueId.load(), mob->getUID() + 11);
}

// Each case spoils one int of a good record, so a refusal can only come from that field. The list
// sizes are the first indices past the end of their lists.
TEST_F(RecordTest, DamagedItemRecordsAreRefused)
{
    std::string good = sim_record(*sampleItem());
    struct CASE
    {
        size_t offset;
        int value;
    } cases[] = {
        {0, -1},
        {0, GAMEDEF::getNumItem()},
        {12, 4},  // angle
        {16, -2}, // room id
        {20, -1}, // count
        {28, -2}, // unique id
        {38, -1}, // corpse kind
        {38, GAMEDEF::getNumMob()},
        {42, -3}, // element
        {42, GAMEDEF::getNumElement()},
    };
    int idBefore = glbUniqueId.load();
    for (const CASE &c : cases) {
        std::string bad = good;
        putInt(bad, c.offset, c.value);
        EXPECT_FALSE(loadItem(bad)) << "offset " << c.offset << " value " << c.value;
    }
    // The cuts fall before any data, inside the first int, after the position, between the two
    // bools and one byte before the end.
    for (size_t len : {size_t(0), size_t(3), size_t(20), size_t(37), size_t(45)})
        EXPECT_FALSE(loadItem(good.substr(0, len))) << "length " << len;
    EXPECT_EQ(glbUniqueId.load(), idBefore);

    // A bool byte of any other value reads as true.
    std::string odd = good;
    // Byte 37 is the equipped flag.
    odd[37] = 7;
    ITEMPTR item = loadItem(odd);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEquipped());
}

TEST_F(RecordTest, IdentificationRecordRoundTrip)
{
    // Brings the list up to 20 kinds, so that kind 17 exists and the size is known: a count of 4
    // bytes plus 20 entries of 8 makes 164.
    while (GAMEDEF::getNumItem() < 20)
        GAMEDEF::createNewItemDef();
    std::unique_ptr<ITEM> potion(ITEM::create(ITEM_NAMES(17), 0));
    potion->markMagicClassKnown();
    std::ostringstream os;
    ITEM::saveGlobal(os);
    std::string bytes = os.str();
    ASSERT_EQ(bytes.size(), size_t(164));
    EXPECT_EQ(getInt(bytes, 0), 20);
    // The entry of kind k starts at 4 + 8 * k with its known flag, at 140 for kind 17. The base
    // type follows in the second int.
    EXPECT_EQ(getInt(bytes, 4 + 8 * 17), 1);
    EXPECT_EQ(getInt(bytes, 4 + 8 * 16), 0);

    // Forgets everything first, so that what is known afterwards can only come from the record.
    ITEM::initSystem();
    EXPECT_FALSE(ITEM::isKindKnown(ITEM_NAMES(17)));
    std::istringstream is(bytes);
    EXPECT_TRUE(ITEM::loadGlobal(is));
    EXPECT_TRUE(ITEM::isKindKnown(ITEM_NAMES(17)));
    EXPECT_FALSE(ITEM::isKindKnown(ITEM_NAMES(16)));
    EXPECT_EQ(ITEM::kindMagicClass(ITEM_NAMES(17)), 0);
}

// The record knows gold while the live tables know only the macguffin. A load that failed halfway
// would show up as gold known or the macguffin forgotten.
TEST_F(RecordTest, DamagedIdentificationRecordsChangeNothing)
{
    std::unique_ptr<ITEM> gold(ITEM::create(ITEM_GOLD, 0));
    gold->markMagicClassKnown();
    std::ostringstream os;
    ITEM::saveGlobal(os);
    const std::string good = os.str();
    ITEM::initSystem();
    std::unique_ptr<ITEM> macguffin(ITEM::create(ITEM_MACGUFFIN, 0));
    macguffin->markMagicClassKnown();

    // Offset 24 is the base type of kind 2. The counts tried are a negative one, one more than
    // there are kinds, and the largest int.
    struct CASE
    {
        size_t offset;
        int value;
    } cases[] = {
        {0, -1},         {0, GAMEDEF::getNumItem() + 1},
        {0, 0x7fffffff}, {8 + 8 * 2, -1}, // a base type
        {8 + 8 * 2, 5},
    };
    for (const CASE &c : cases) {
        std::string bad = good;
        putInt(bad, c.offset, c.value);
        std::istringstream is(bad);
        EXPECT_FALSE(ITEM::loadGlobal(is)) << c.offset;
    }
    // The cuts leave nothing, half a count, half of the first entry, and all but the last byte.
    for (size_t len : {size_t(0), size_t(2), size_t(8), good.size() - 1}) {
        std::istringstream is(good.substr(0, len));
        EXPECT_FALSE(ITEM::loadGlobal(is)) << len;
    }
    EXPECT_TRUE(ITEM::isKindKnown(ITEM_MACGUFFIN));
    EXPECT_FALSE(ITEM::isKindKnown(ITEM_GOLD));
}

// One thread names the potion without pause while this one marks it known, resets the tables and
// loads a record. Either name is right at some moment; any other would mean that a half-changed
// table was read.
TEST_F(RecordTest, TheUIThreadMayNameItemsWhileTheTablesChange)
{
    int kind = GAMEDEF::createNewItemDef();
    GAMEDEF::itemdef(kind)->itemclass = ITEMCLASS_POTION;
    GAMEDEF::itemdef(kind)->name = "murky";
    std::unique_ptr<ITEM> potion(ITEM::create(ITEM_NAMES(kind), 0));
    std::ostringstream os;
    // Saved before the potion is marked known, so loading it later makes the kind unknown again.
    ITEM::saveGlobal(os);
    const std::string record = os.str();

    std::atomic<bool> stop{false};
    std::atomic<int> namings{0};
    // The thread uses the locals by reference, so it must be joined before they go out of scope.
    std::thread ui([&] {
        while (!stop.load()) {
            BUF name = potion->getName();
            EXPECT_TRUE(name.strcmp("murky") == 0 || name.strcmp("water") == 0);
            namings++;
        }
    });
    // Changes go on until the reader has named the item many times (or ten seconds pass).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Runs at least 2000 rounds, then goes on only while the reader is short of 1000 namings and
    // time is left. A reader that never gets its turn therefore fails the last check instead of
    // hanging the test.
    for (int round = 0;
         round < 2000 || (namings.load() < 1000 && std::chrono::steady_clock::now() < deadline);
         round++) {
        potion->markMagicClassKnown();
        ITEM::initSystem();
        std::istringstream is(record);
        ITEM::loadGlobal(is);
    }
    stop.store(true);
    ui.join();
    EXPECT_GE(namings.load(), 1000);
}

// Adds a small level for creatures that have to stand somewhere; the fixture deletes it before the
// base fixture is torn down.
class MobRecordTest : public RecordTest
{
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        map = fix_emptyLevel();
        room = fix_room(map, {"#####", "#@..#", "#####"});
    }
    void TearDown() override
    {
        delete map;
        RecordTest::TearDown();
    }

    MAP *map = nullptr;
    ROOM *room = nullptr;
};

TEST_F(MobRecordTest, CreatureRecordRoundTrip)
{
    MOB *mob = fix_mob(room, 3, 1, MOB_TWO);
    mob->myName.strcpy("Rex");
    mob->myMeditatePos = room->buildPos(2, 1);
    mob->myTarget = room->buildPos(1, 1).rotate(2);
    mob->myResting = true;
    mob->myLevel = 4;
    // A negative value shows that the sign survives the trip.
    mob->myHP = -3;
    mob->myMP = 7;
    mob->myFood = 321;
    mob->myAIDirection = 5;
    mob->myFleeCount = 30;
    mob->myTicksSinceHurt = 1000;
    mob->myCountdown = 2;
    mob->myDeathCount = 1;
    mob->mySearchRadius = 1;
    mob->myReserved4 = 44;
    mob->myReserved3 = 33;
    mob->myRangeRecharge = 3;
    mob->myRunAngle = 6;
    mob->myRunSteps = 9;
    mob->mySwallowed = true;
    mob->myAngry = true;
    mob->myReacted = true;
    mob->myWitnessedDeath = true;
    mob->myHeardYell[3] = true;
    mob->myHeardYellInRoom[9] = true;
    mob->gainGold(12);
    mob->addItem(ITEM::create(ITEM_POISONED, 0));
    // These two are set although the record leaves them out, so that the checks at the end can
    // tell a default from a copied value.
    mob->myEscaped = true;
    mob->mySkipTurn = true;

    std::string bytes = sim_record(*mob);
    int nameBytes = getInt(bytes, 4);
    ASSERT_GT(nameBytes, 3);
    // The two item records are the gold and the poisoned item.
    EXPECT_EQ(bytes.size(), size_t(MOB_RECORDFIXED + nameBytes + 2 * ITEM_RECORDSIZE));
    // The kind and the name length take 4 bytes each and the name follows, so the table moves with
    // the length of the name.
    size_t fixed = 8 + nameBytes; // offset 0 of the table of fields
    EXPECT_EQ(getInt(bytes, fixed + 65), 4);
    EXPECT_EQ(getInt(bytes, fixed + 109), 44);
    EXPECT_EQ(getInt(bytes, fixed + 113), 33);
    // The yell flags come in pairs from 141, heard and then heard in the room: yell 3 is at 147,
    // and the second byte of yell 9 is at 160.
    EXPECT_EQ(bytes[fixed + 141 + 2 * 3], 1);
    EXPECT_EQ(bytes[fixed + 141 + 2 * 9 + 1], 1);
    EXPECT_EQ(getInt(bytes, fixed + 161), 2);

    MOBPTR back = loadMob(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(sim_record(*back), bytes);
    EXPECT_STREQ(back->myName.buffer(), "Rex");
    EXPECT_EQ(back->getPos().x(), 3);
    EXPECT_EQ(back->myTarget.angle(), 2);
    EXPECT_EQ(back->getGold(), 12);
    EXPECT_TRUE(back->hasItem(ITEM_POISONED));
    // Not stored: the defaults of a new creature.
    EXPECT_FALSE(back->myEscaped);
    EXPECT_FALSE(back->mySkipTurn);
    EXPECT_EQ(back->myDelayIndex, -1);
    EXPECT_EQ(back->myCollisionTarget, nullptr);
}

// The fields of the creature record after the name, by offset from the end of the name.
struct MOB_INTFIELD
{
    int offset;
    // A member pointer lets one loop fill the fields and another check them, so a new int needs
    // just a row in the table.
    int MOB::*member;
};
// The 16 ints follow one another without a gap, from 65 up to the swallowed flag at 129.
const MOB_INTFIELD theMobInts[] = {
    {65, &MOB::myLevel},
    {69, &MOB::myHP},
    {73, &MOB::myMP},
    {77, &MOB::myFood},
    {81, &MOB::myAIDirection},
    {85, &MOB::myFleeCount},
    {89, &MOB::myTicksSinceHurt},
    {93, &MOB::myCountdown},
    {97, &MOB::myDeathCount},
    {101, &MOB::myUID},
    {105, &MOB::mySearchRadius},
    {109, &MOB::myReserved4},
    {113, &MOB::myReserved3},
    {117, &MOB::myRangeRecharge},
    {121, &MOB::myRunAngle},
    {125, &MOB::myRunSteps},
};
struct MOB_POSFIELD
{
    int offset;
    POS MOB::*member;
};
// Each position takes 16 bytes, as x, y, angle and room id, so the four end at 64, where the
// resting flag lies.
const MOB_POSFIELD theMobPositions[] = {
    {0, &MOB::myPos}, {16, &MOB::myMeditatePos}, {32, &MOB::myTarget}, {48, &MOB::myHome}};
// The flags, bytes but for swallowed and angry, which are ints.
struct MOB_FLAGFIELD
{
    int offset;
    // A function is used because a member pointer cannot name a single element of the yell arrays.
    bool &(*flag)(MOB &);
};
const MOB_FLAGFIELD theMobFlags[] = {
    {64, [](MOB &m) -> bool & { return m.myResting; }},
    {129, [](MOB &m) -> bool & { return m.mySwallowed; }},
    {133, [](MOB &m) -> bool & { return m.myAngry; }},
    {137, [](MOB &m) -> bool & { return m.myReacted; }},
    {138, [](MOB &m) -> bool & { return m.myReserved1; }},
    {139, [](MOB &m) -> bool & { return m.myWitnessedDeath; }},
    {140, [](MOB &m) -> bool & { return m.myReserved2; }},
    {141, [](MOB &m) -> bool & { return m.myHeardYell[0]; }},
    {142, [](MOB &m) -> bool & { return m.myHeardYellInRoom[0]; }},
    {147, [](MOB &m) -> bool & { return m.myHeardYell[3]; }},
    {148, [](MOB &m) -> bool & { return m.myHeardYellInRoom[3]; }},
    {159, [](MOB &m) -> bool & { return m.myHeardYell[9]; }},
    {160, [](MOB &m) -> bool & { return m.myHeardYellInRoom[9]; }},
};

// Checks the bytes against the tables first and the loaded creature second, so a field that is
// saved and loaded at the same wrong offset still fails.
TEST_F(MobRecordTest, EveryNumberLiesAtItsOffsetAndComesBack)
{
    MOBPTR mob(MOB::create(MOB_TWO));
    mob->myName.strcpy("Rex");
    // Every int holds 1000 plus its offset, so no two fields hold the same value; the angles
    // must lie in 0..3 and differ from each other.
    for (const MOB_INTFIELD &f : theMobInts)
        (*mob).*f.member = 1000 + f.offset;
    // The home position at 48 gets x 1048, y 1052, angle 3 and room 1060, so apart from the angle
    // the rule of 1000 plus the offset holds here too.
    for (int i = 0; i < 4; i++) {
        POS &p = (*mob).*theMobPositions[i].member;
        int at = theMobPositions[i].offset;
        p.myX = 1000 + at;
        p.myY = 1004 + at;
        p.myAngle = i;
        p.myRoomId = 1012 + at;
    }
    ITEMPTR sample = sampleItem();
    // A carried item lies on no square.
    sample->clearAllPos();
    std::string itemBytes = sim_record(*sample);
    // The creature takes over the item, so the pointer is released. Going straight to the
    // inventory keeps the item just as it was recorded above.
    mob->myInventory.append(sample.release());

    std::string bytes = sim_record(*mob);
    EXPECT_EQ(getInt(bytes, 0), MOB_TWO);
    const int nameBytes = getInt(bytes, 4);
    ASSERT_GE(nameBytes, 3);
    EXPECT_EQ(bytes.substr(8, 3), "Rex");
    const size_t fixed = 8 + nameBytes;
    // The table ends with the item count at 161, so the first item record begins at 165.
    ASSERT_EQ(bytes.size(), fixed + 165 + itemBytes.size());
    for (const MOB_INTFIELD &f : theMobInts) {
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(getInt(bytes, fixed + f.offset), 1000 + f.offset);
    }
    for (int i = 0; i < 4; i++) {
        int at = theMobPositions[i].offset;
        SCOPED_TRACE(at);
        EXPECT_EQ(getInt(bytes, fixed + at), 1000 + at);
        EXPECT_EQ(getInt(bytes, fixed + at + 4), 1004 + at);
        EXPECT_EQ(getInt(bytes, fixed + at + 8), i);
        EXPECT_EQ(getInt(bytes, fixed + at + 12), 1012 + at);
    }
    EXPECT_EQ(getInt(bytes, fixed + 161), 1);
    EXPECT_EQ(bytes.substr(fixed + 165), itemBytes);

    MOBPTR back = loadMob(bytes);
    ASSERT_TRUE(back);
    for (const MOB_INTFIELD &f : theMobInts)
        EXPECT_EQ((*back).*f.member, 1000 + f.offset) << f.offset;
    for (const MOB_POSFIELD &f : theMobPositions) {
        const POS &p = (*back).*f.member;
        EXPECT_EQ(p.x(), 1000 + f.offset);
        EXPECT_EQ(p.y(), 1004 + f.offset);
        EXPECT_EQ(p.roomId(), 1012 + f.offset);
    }
    EXPECT_EQ(back->myInventory.entries(), 1);
}

// Sets one flag at a time on a new creature, so that a flag written to or read from another's
// place shows up as two wrong values.
TEST_F(MobRecordTest, EachFlagLiesAtItsOffsetAndComesBackAlone)
{
    for (const MOB_FLAGFIELD &f : theMobFlags) {
        SCOPED_TRACE(f.offset);
        std::unique_ptr<MOB> mob(MOB::create(MOB_ONE));
        f.flag(*mob) = true;
        std::string bytes = sim_record(*mob);
        // The creature has no name, so the table starts right after the kind and the name length.
        const size_t fixed = 8;
        for (const MOB_FLAGFIELD &g : theMobFlags) {
            // Swallowed and angry are stored as ints; reading just their first byte would miss
            // stray bits in the other three.
            bool wide = g.offset == 129 || g.offset == 133;
            int value = wide ? getInt(bytes, fixed + g.offset) : bytes[fixed + g.offset];
            EXPECT_EQ(value, g.offset == f.offset ? 1 : 0) << "at " << g.offset;
        }
        // The yell bytes that the table leaves out stay clear too.
        for (int at = 141; at < 161; at++) {
            if (at != f.offset) {
                EXPECT_EQ(bytes[fixed + at], 0) << "at " << at;
            }
        }

        MOBPTR back = loadMob(bytes);
        ASSERT_TRUE(back);
        for (const MOB_FLAGFIELD &g : theMobFlags)
            EXPECT_EQ(g.flag(*back), g.offset == f.offset) << "at " << g.offset;
    }
}

// Without a name the record is just its fixed part, and the loaded creature is called by the name
// of its kind.
TEST_F(MobRecordTest, AnUnnamedCreatureStoresAZeroLengthName)
{
    std::unique_ptr<MOB> mob(MOB::create(MOB_ONE));
    std::string bytes = sim_record(*mob);
    EXPECT_EQ(getInt(bytes, 4), 0);
    EXPECT_EQ(bytes.size(), size_t(MOB_RECORDFIXED));
    MOBPTR back = loadMob(bytes);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->myName.isstring());
    EXPECT_STREQ(back->getName().buffer(), "one");
}

// The two ends differ: a kind past the list still loads, as MOB_NONE, while a negative kind
// refuses the whole record.
TEST_F(MobRecordTest, KindsOutsideTheList)
{
    std::unique_ptr<MOB> mob(MOB::create(MOB_ONE));
    std::string bytes = sim_record(*mob);
    putInt(bytes, 0, GAMEDEF::getNumMob());
    MOBPTR beyond = loadMob(bytes);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->getDefinition(), MOB_NONE);
    putInt(bytes, 0, -1);
    EXPECT_FALSE(loadMob(bytes));
}

// The creature carries one item, its gold, so an item count of 2 asks for a record that is not
// there.
TEST_F(MobRecordTest, DamagedCreatureRecordsAreRefused)
{
    std::unique_ptr<MOB> mob(MOB::create(MOB_ONE));
    mob->gainGold(3);
    const std::string good = sim_record(*mob);
    // With no name the item count lies at 169, and the first item, which begins with its kind, at
    // 173.
    const size_t count = 8 + 161;
    struct CASE
    {
        size_t offset;
        int value;
    } cases[] = {
        {4, -5}, // name length
        {4, 0x7fffffff},
        {8 + 8, 9}, // an angle
        {8 + 48 + 8, -4},
        {8 + 32 + 12, -2}, // a room id
        {8 + 16 + 8, 3},   // sound, as a check of the offsets themselves
        {count, -1},       // item count
        {count, 2},        // more items than follow
        {count, 0x7fffffff},
        {count + 4, 999}, // the item's definition
    };
    for (const CASE &c : cases) {
        std::string bad = good;
        putInt(bad, c.offset, c.value);
        MOBPTR back = loadMob(bad);
        // Only the row that sets the angle of the meditation position to 3, the highest allowed,
        // may load. If the offsets were off, the other rows might be refused for the wrong reason.
        EXPECT_EQ(back != nullptr, c.offset == 8 + 16 + 8) << c.offset << " " << c.value;
    }
    // The cuts fall, among others, inside the name length, among the positions, just before the
    // item count and one byte before the end of the item.
    for (size_t len : {size_t(0), size_t(2), size_t(6), size_t(40), count, good.size() - 1})
        EXPECT_FALSE(loadMob(good.substr(0, len))) << len;
}

} // namespace
