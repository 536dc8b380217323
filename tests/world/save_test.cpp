// The saved game: a played level survives the round trip, the file is used once, a failed
// write keeps the old file, and a damaged file of any kind is set aside without changing
// anything global.

#include "world/fixture.h"

#include "core/rand.h"
#include "core/speed.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "support/tmptree.h"
#include "support/watchdog.h"
#include "world/map.h"
#include "world/room.h"
#include "world/savereader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both paths lead into the same folder. The game's path starts from the working directory, one
// level below the root of the temporary tree, while theBad starts from that root, as the TMPTREE
// calls expect.
const char *const theSave = "../save/Default.sav";
const char *const theBad = "save/Default.sav.bad";

// Saves into a temporary tree of its own and hands back the file's bytes. It uses EXPECT because
// the ASSERT macros only work in functions that return void.
std::string
levelBytes(const MAP &map)
{
    TMPTREE tree;
    EXPECT_TRUE(map.save(theSave));
    return tree.read("save/Default.sav");
}

// Where the records of a saved game lie, walked with the layout of the file.
struct LAYOUT
{
    // Every member is a byte offset from the start of the file. The vectors of line two have one
    // entry per room, in room order, and a count's offset is that of the count itself, with its
    // records 4 bytes further on.
    size_t userPortal0 = 0;
    size_t roomCount = 0;
    std::vector<size_t> rooms;
    std::vector<size_t> itemCounts, mobCounts, portalCounts, tiles;
    std::vector<size_t> mobs; // every creature record, in file order
    size_t solved = 0;
    size_t faces = 0;
};

int
intAt(const std::string &bytes, size_t at)
{
    // Each room record has a one-byte letter after its id, so later integers can lie at odd
    // offsets. Copying the bytes avoids a misaligned read.
    int v;
    memcpy(&v, bytes.data() + at, 4);
    return v;
}

void
setInt(std::string &bytes, size_t at, int v)
{
    // Four bytes are overwritten in place, so the file keeps its length and the offsets taken from
    // the undamaged bytes still hold.
    memcpy(bytes.data() + at, &v, 4);
}

// Follows the records from front to back, since names, item lists and portal lists make their
// sizes vary. It takes the counts as they are, so it must be given the bytes of an undamaged file.
LAYOUT
walk(const std::string &bytes)
{
    LAYOUT l;
    size_t at = 8;
    // The clock is at 0, the depth at 4 and the number of identification records at 8, each record
    // taking 8 bytes. With 3 records the user portals would start at 8 + 4 + 24 = 36.
    at += 4 + 8 * (size_t)intAt(bytes, at);
    l.userPortal0 = at;
    // Each of the two user portals is a 16-byte position, with the angle at 8 and the room at 12,
    // followed by a 4-byte direction.
    at += 2 * 20;
    l.roomCount = at;
    at += 4;
    for (int r = 0; r < intAt(bytes, l.roomCount); r++) {
        l.rooms.push_back(at);
        // The fixed part of a room is id at 0, letter at 4, depth at 5, type at 9, width at 13 and
        // height at 17, which makes 21 bytes. The size is read before the offset moves on, because
        // the tiles need it later.
        int w = intAt(bytes, at + 13), h = intAt(bytes, at + 17);
        at += 21;
        l.itemCounts.push_back(at);
        at += 4 + ITEM_RECORDSIZE * (size_t)intAt(bytes, at);
        l.mobCounts.push_back(at);
        int mobs = intAt(bytes, at);
        at += 4;
        for (int m = 0; m < mobs; m++) {
            l.mobs.push_back(at);
            // Kind and name length take 8 bytes, then come the name and 161 bytes of fixed fields.
            // A name of 6 bytes puts the pack count at 8 + 6 + 161 = 175 from the start of the
            // record.
            at += 8 + intAt(bytes, at + 4) + 161;
            at += 4 + ITEM_RECORDSIZE * (size_t)intAt(bytes, at);
        }
        l.portalCounts.push_back(at);
        // A portal is two 16-byte positions, the source and then the destination.
        at += 4 + 32 * (size_t)intAt(bytes, at);
        l.tiles.push_back(at);
        // One byte per square for the tiles, then one per square for the flags, then 16 bytes
        // more. A 13 by 13 room takes 2 * 169 + 16 = 354.
        at += 2 * (size_t)w * h + 16;
    }
    l.solved = at;
    l.faces = at + 6;
    // Six solved bytes come before six face records of 56 bytes: a word of 10, the known letters
    // of 10 and nine room numbers of 4. The walk has to end exactly at the end of the file, so a
    // wrong record size above shows up here.
    EXPECT_EQ(l.faces + 6 * 56, bytes.size());
    return l;
}

// The offset of a field of the creature record after its name.
size_t
mobField(const std::string &bytes, size_t mob, int offset)
{
    // The 8 steps over the kind and the name length. Counted from the end of the name, offset 0
    // starts the creature's own position, 161 is the pack count and 165 the first item of the
    // pack.
    return mob + 8 + intAt(bytes, mob + 4) + offset;
}

// Every test starts from a cube that has been played a little. Loading also writes program-wide
// state (the clock, the identified kinds, the id counter), so the fixture has helpers to set that
// state apart and to check it.
class SaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fix_init(99);
        // Item knowledge is reset before play() identifies a kind; the other way round, the mark
        // would be wiped before it is saved.
        ITEM::initSystem();
        spd_settime(1234);
        map.reset(fix_newCube());
        play();
        // Read after play(), so the value covers the ids of everything the fixture has created.
        myUidBefore = glbUniqueId.load();
    }

    // Later tests of the program must not be handed ids that are still in use.
    void TearDown() override
    {
        map.reset();
        // If a test left the counter at 0, it goes back to the remembered value; if it ran
        // further, the higher value stays.
        glbUniqueId = std::max(glbUniqueId.load(), myUidBefore);
    }

    // Traces of play: a named, wounded avatar with a pack, an item on the floor, found
    // letters, a disarmed face and an identified kind.
    void play()
    {
        MOB *avatar = map->myAvatar;
        avatar->myName.strcpy("Ysolde");
        avatar->myHP -= 3;
        avatar->myResting = true;
        avatar->addItem(ITEM::create(ITEM_GOLD, 0));
        avatar->addItem(ITEM::create(ITEM_POISONED, 0));
        ITEM *macguffin = ITEM::create(ITEM_MACGUFFIN, 0);
        // This knowledge belongs to the whole program and not to the level, so it shows whether
        // the file carries the global state as well.
        macguffin->markMagicClassKnown();
        avatar->addItem(macguffin);
        fix_item(map->faceRoom(1, 2), 5, 5, ITEM_GOLD, 7);
        // Letters 2 and 0 are found, but not 1, so the known word has a gap that must survive the
        // trip.
        map->discoverLetter(0, map->myWords[0][2]);
        map->discoverLetter(0, map->myWords[0][0]);
        map->mySolved[4] = true;
        // All 10 bytes are copied, terminator included, so the solved face has its complete word
        // known.
        memcpy(map->myKnownLetters[4], map->myWords[4], 10);
        // The field of view is not saved. It is built here so that the round trip has a window to
        // compare with.
        map->rebuildFOV();
    }

    // What a fresh start would find changed by a load.
    void scrambleGlobals()
    {
        // The values differ from those in the file, such as 77 against the saved 1234, so a load
        // that forgot to restore one of them cannot pass by accident.
        spd_settime(77);
        ITEM::initSystem();
        glbUniqueId = 0;
    }

    // The counterpart of scrambleGlobals, which must have run before the load. The two share their
    // values and have to change together.
    void expectGlobalsUntouched()
    {
        EXPECT_EQ(spd_gettime(), 77);
        EXPECT_FALSE(ITEM::isKindKnown(ITEM_MACGUFFIN));
        EXPECT_EQ(glbUniqueId.load(), 0);
    }

    std::unique_ptr<MAP> map;
    int myUidBefore = 0;
};

TEST_F(SaveTest, PlayedLevelComesBackEqual)
{
    TMPTREE tree;
    ASSERT_TRUE(map->save(theSave));
    std::string first = tree.read("save/Default.sav");
    int maxUid = 0;
    PTRLIST<MOB *> mobs;
    map->getAllMobs(mobs);
    // The highest id in use: after the load the counter must be above it, or a new creature could
    // get the id of a living one.
    for (int i = 0; i < mobs.entries(); i++)
        maxUid = std::max(maxUid, mobs(i)->getUID());

    scrambleGlobals();
    std::unique_ptr<MAP> loaded(MAP::load(theSave));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(tree.exists("save/Default.sav"));

    // Every stored field: the loaded level writes the same bytes.
    EXPECT_EQ(levelBytes(*loaded), first);
    EXPECT_EQ(spd_gettime(), 1234);
    EXPECT_TRUE(ITEM::isKindKnown(ITEM_MACGUFFIN));
    EXPECT_GT(glbUniqueId.load(), maxUid);

    MOB *avatar = loaded->myAvatar;
    ASSERT_TRUE(avatar);
    EXPECT_STREQ(avatar->myName.buffer(), "Ysolde");
    EXPECT_EQ(avatar->myInventory.entries(), map->myAvatar->myInventory.entries());
    EXPECT_EQ(avatar->getPos().map(), loaded.get());
    EXPECT_EQ(avatar->getPos().roomId(), map->myAvatar->getPos().roomId());
    EXPECT_EQ(loaded->myDepth, map->myDepth);
    // Six faces of nine rooms each.
    EXPECT_EQ(loaded->myRooms.entries(), 54);
    EXPECT_EQ(loaded->myFOV, nullptr);
    EXPECT_TRUE(loaded->mySolved[4]);
    EXPECT_EQ(memcmp(loaded->myKnownLetters, map->myKnownLetters, sizeof(map->myKnownLetters)), 0);
    EXPECT_EQ(memcmp(loaded->myWords, map->myWords, sizeof(map->myWords)), 0);
    EXPECT_EQ(loaded->getNumMobs(), map->getNumMobs());
    ASSERT_EQ(loaded->myMobCount.entries(), map->myMobCount.entries());
    for (int k = 0; k < map->myMobCount.entries(); k++)
        EXPECT_EQ(loaded->myMobCount(k), map->myMobCount(k));
    EXPECT_EQ(loaded->myUserPortal[0].roomId(), -1);
    EXPECT_EQ(loaded->myUserPortal[1].roomId(), -1);
    // The distance maps are not part of the file, so none may claim to be built for a square.
    for (int s = 0; s < MAP::NUM_DISTMAPS; s++)
        EXPECT_EQ(loaded->myDistKey[s].roomId(), -1);
    fix_expectPortalInvariants(*loaded);

    // The loaded level plays on: its field of view finds the same window.
    loaded->rebuildFOV();
    ASSERT_TRUE(loaded->myFOV);
    // Room ids are compared, not pointers, because the two levels hold separate rooms.
    EXPECT_EQ(loaded->myFOV->lookup(3, 1).roomId(), map->myFOV->lookup(3, 1).roomId());
    EXPECT_EQ(loaded->myFOV->lookup(3, 1).x(), map->myFOV->lookup(3, 1).x());

    // Used once: a second start finds no saved game.
    EXPECT_EQ(MAP::load(theSave), nullptr);
    EXPECT_FALSE(tree.exists(theBad));
}

TEST_F(SaveTest, FailedWriteReportsAndKeepsTheOldFile)
{
    TMPTREE tree;
    EXPECT_FALSE(map->save("../missing/folder/Default.sav"));
    // A folder in the way of the rename: the write fails and the folder stays.
    tree.write("save/Default.sav/keep", "old");
    EXPECT_FALSE(map->save(theSave));
    EXPECT_EQ(tree.read("save/Default.sav/keep"), "old");
    // Over a real old file the new one replaces it whole.
    std::filesystem::remove_all(tree.path("save/Default.sav"));
    tree.write("save/Default.sav", "old");
    EXPECT_TRUE(map->save(theSave));
    // The old content was 3 bytes, so a size above 10000 means that the level was really written.
    EXPECT_GT(tree.read("save/Default.sav").size(), 10000u);
}

TEST_F(SaveTest, MissingFileIsNoSavedGame)
{
    TMPTREE tree;
    EXPECT_EQ(MAP::load(theSave), nullptr);
    EXPECT_FALSE(tree.exists(theBad));
}

TEST_F(SaveTest, AnUnreadableFileIsReportedAndLeftInPlace)
{
    TMPTREE tree;
    // A folder cannot be read as a saved game, but it is no damaged save either, so it is reported
    // and not renamed.
    tree.mkdir("save/Default.sav");
    testing::internal::CaptureStderr();
    EXPECT_EQ(MAP::load(theSave), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("orbelline: the saved game \"") +
                                                          theSave +
                                                          "\" is a folder; starting a new game\n");
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("save/Default.sav")));
    EXPECT_FALSE(tree.exists(theBad));
}

TEST_F(SaveTest, AnEndlessFileIsSetAsideAsTooLarge)
{
    TMPTREE tree;
    tree.mkdir("save");
    // The device never comes to an end, so a load that read up to the end of the file would not
    // return. The size limit has to stop it, and the call goes through the watchdog helper.
    std::filesystem::create_symlink("/dev/zero", tree.path("save/Default.sav"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(orb_onOwnThread([] { return MAP::load(theSave); }, 60), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is damaged (its size); kept as"), std::string::npos) << said;
    // The directory entry itself was renamed: the kept file is still the link and not a copy of
    // what was read.
    EXPECT_TRUE(std::filesystem::is_symlink(tree.path(theBad)));
}

TEST_F(SaveTest, AuxiliaryPositionsThatNameNoSquareBecomeInvalid)
{
    std::string bytes = levelBytes(*map);
    LAYOUT l = walk(bytes);
    // Angles run from 0 to 3. A bad value in one of these positions costs only that position,
    // whereas the same fault in a creature's own square makes the whole file refused.
    setInt(bytes, l.userPortal0 + 8, 9); // angle
    // The first creature's meditation point: a room that does not exist.
    size_t mob = l.mobs.front();
    // The creature's second 16-byte position starts at 16, with its room number 12 bytes in. Rooms
    // are numbered 0 to 53.
    setInt(bytes, mobField(bytes, mob, 16 + 12), 77);
    // Its home: a square outside its room.
    setInt(bytes, mobField(bytes, mob, 48), 500);

    TMPTREE tree;
    tree.write("save/Default.sav", bytes);
    std::unique_ptr<MAP> loaded(MAP::load(theSave));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->myUserPortal[0].roomId(), -1);
    MOB *first = nullptr;
    // Rooms and creatures load in file order, so the first creature found is the one at
    // l.mobs.front(), whose record was changed.
    for (int r = 0; r < loaded->myRooms.entries() && !first; r++)
        if (loaded->myRooms(r)->myMobs.entries())
            first = loaded->myRooms(r)->myMobs(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->myMeditatePos.roomId(), -1);
    EXPECT_EQ(first->myHome.roomId(), -1);
}

class SaveDamageTest : public SaveTest
{
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        // The undamaged bytes and their offsets are made once per test. The tests damage copies,
        // so the layout stays true to good.
        good = levelBytes(*map);
        layout = walk(good);
    }

    // Loads the bytes as the saved game: true when the file was refused as it should be.
    void expectRefused(const std::string &bytes, const std::string &what)
    {
        SCOPED_TRACE(what);
        TMPTREE tree;
        tree.write("save/Default.sav", bytes);
        scrambleGlobals();
        testing::internal::CaptureStderr();
        MAP *loaded = MAP::load(theSave);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, nullptr);
        // EXPECT goes on after a failure, so a level that was wrongly loaded is freed here;
        // deleting null does nothing.
        delete loaded;
        // One line, naming the kept file.
        EXPECT_NE(said.find("Default.sav.bad"), std::string::npos) << said;
        // The first line break is the last character, which means that exactly one line was
        // printed.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_FALSE(tree.exists("save/Default.sav"));
        // The file set aside must hold the bytes as they were, with nothing cut off or rewritten.
        EXPECT_EQ(tree.read(theBad), bytes);
        expectGlobalsUntouched();
    }

    std::string good;
    LAYOUT layout;
};

TEST_F(SaveDamageTest, EveryTruncationIsRefused)
{
    // Every length through the header and the first rooms and through the face table, and
    // around the start of every record in between.
    std::set<size_t> lengths;
    // The lengths go into a set, so overlaps between the ranges are tried once.
    for (size_t len = 0; len < 4096; len++)
        lengths.insert(len);
    // The last 400 bytes take in the six solved bytes and the 336 bytes of face records, with 58
    // bytes before them.
    for (size_t len = good.size() - 400; len < good.size(); len++)
        lengths.insert(len);
    const LAYOUT &l = layout;
    for (const std::vector<size_t> *records :
         {&l.rooms, &l.itemCounts, &l.mobCounts, &l.portalCounts, &l.tiles, &l.mobs})
        for (size_t at : *records)
            for (size_t len : {at - 1, at, at + 1, at + 4, at + 5})
                lengths.insert(len);
    for (size_t len : lengths) {
        std::string cut = good.substr(0, len);
        // savegame_check gives null for a good file and a reason for a bad one. Calling it
        // directly avoids writing a file for each of these thousands of lengths.
        ASSERT_NE(savegame_check(cut), nullptr) << "length " << len;
    }
    // Through the whole path, at a few boundaries: the header, a room, the face table.
    for (size_t len : {size_t(0), size_t(3), size_t(8), layout.rooms[7] + 21, layout.faces + 20,
                       good.size() - 1})
        expectRefused(good.substr(0, len), "truncated at " + std::to_string(len));
}

// Each damaged saved game is kept: a second one takes the next free name, never the first's.
TEST_F(SaveDamageTest, ASecondDamagedGameKeepsTheFirst)
{
    TMPTREE tree;
    const char *const kept[] = {"Default.sav.bad", "Default.sav.bad.2", "Default.sav.bad.3"};
    for (size_t round = 0; round < 3; round++) {
        SCOPED_TRACE(kept[round]);
        tree.write("save/Default.sav", good.substr(0, 100 + round));
        testing::internal::CaptureStderr();
        EXPECT_EQ(MAP::load(theSave), nullptr);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string("; kept as \"../save/") + kept[round] +
                            "\", starting a new game\n"),
                  std::string::npos)
            << said;
    }
    for (size_t round = 0; round < 3; round++)
        EXPECT_EQ(tree.read(std::string("save/") + kept[round]), good.substr(0, 100 + round));
}

TEST_F(SaveDamageTest, BadCountsIndexesAndValuesAreRefused)
{
    const LAYOUT &l = layout;
    // Room 5 has five intact rooms before it, so the checks must get through those to reach the
    // damage.
    size_t room = l.rooms[5];
    size_t mob = l.mobs.front();
    struct CASE
    {
        const char *what;
        size_t at;
        int value;
        // Set when the field is one byte wide. Writing four bytes at the room letter would also
        // damage the depth that begins right after it.
        bool isByte;
    };
    // Many values sit just past a limit, such as room 54 or direction 4. The large counts aim at
    // the size sums: 1 << 28 records of 8 bytes need 2^31 bytes, one more than an int can hold, so
    // a product taken in int would go wrong.
    const CASE cases[] = {
        {"negative clock", 0, -1, false},
        {"depth 0", 4, 0, false},
        {"absurd depth", 4, 1 << 30, false},
        {"identification count beyond the file", 8, 1 << 28, false},
        {"negative identification count", 8, -3, false},
        {"user portal direction", l.userPortal0 + 16, 4, false},
        {"room count 53", l.roomCount, 53, false},
        {"room count beyond the file", l.roomCount, 1 << 30, false},
        {"room id", room, 6, false},
        {"room letter", room + 4, '7', true},
        {"room depth", room + 5, 6, false},
        {"room type", room + 9, 8, false},
        {"even room size", room + 13, 12, false},
        {"small room", room + 13, 7, false},
        {"room not square", room + 17, 15, false},
        {"huge room", room + 13, 1 << 20, false},
        {"item count beyond the file", l.itemCounts[5], 1 << 26, false},
        {"negative item count", l.itemCounts[5], -1, false},
        {"creature count beyond the file", l.mobCounts[5], 1 << 26, false},
        {"portal count beyond the file", l.portalCounts[5], 1 << 26, false},
        {"portal destination room", l.portalCounts[5] + 4 + 16 + 12, 54, false},
        {"portal destination outside", l.portalCounts[5] + 4 + 16, 13, false},
        {"portal source in another room", l.portalCounts[5] + 4 + 12, 0, false},
        {"portal angle", l.portalCounts[5] + 4 + 16 + 8, 4, false},
        {"tile beyond the list", l.tiles[5] + 30, 250, true},
        {"flag bits", l.tiles[5] + 169 + 30, 0x40, true},
        {"creature kind", mob, 1000, false},
        {"negative creature kind", mob, -1, false},
        {"creature name length", mob + 4, 1 << 29, false},
        {"negative name length", mob + 4, -5, false},
        {"creature square in another room", mobField(good, mob, 12), 40, false},
        {"creature square outside", mobField(good, mob, 0), -1, false},
        {"creature angle", mobField(good, mob, 8), 4, false},
        {"creature id", mobField(good, mob, 101), INT_MAX, false},
        {"run angle", mobField(good, mob, 121), 8, false},
        {"hit points beyond play", mobField(good, mob, 69), 1 << 25, false},
        {"food far below play", mobField(good, mob, 77), -(1 << 25), false},
        {"countdown at the least int", mobField(good, mob, 93), INT_MIN, false},
        {"run steps at the largest int", mobField(good, mob, 125), INT_MAX, false},
        {"clock at the largest int", 0, INT_MAX, false},
        {"pack count", mobField(good, mob, 161), 1 << 20, false},
        {"solved byte", l.solved + 2, 2, true},
        {"word letter", l.faces + 3, 'Q', true},
        {"word terminator", l.faces + 9, 'a', true},
        {"face table range", l.faces + 20 + 20, 54, false},
        {"face table duplicate", l.faces + 56 + 20, intAt(good, l.faces + 20), false},
    };
    for (const CASE &c : cases) {
        // Each case starts again from good, so a refusal is due to that one change.
        std::string bad = good;
        if (c.isByte)
            bad[c.at] = (char)c.value;
        else
            setInt(bad, c.at, c.value);
        expectRefused(bad, c.what);
    }

    std::string known = good;
    // Fills all 10 bytes of the first face's known letters, the terminator's place included.
    memset(&known[l.faces + 10], 'a', 10);
    expectRefused(known, "known letters without a terminator");
    // The file must end exactly with the face records; one spare zero byte is enough to refuse it.
    expectRefused(good + '\0', "a trailing byte");

    // The avatar's record turned into a monster: no avatar at all.
    for (size_t m : l.mobs) {
        if (intAt(good, m) == MOB_AVATAR) {
            // The first item of its pack: a count and a timer past any play.
            size_t item = mobField(good, m, 165);
            // With an empty pack the offsets below would fall into the next record and damage
            // something else.
            ASSERT_GT(intAt(good, mobField(good, m, 161)), 0);
            for (size_t field : {item + 20, item + 24}) {
                std::string absurd = good;
                setInt(absurd, field, INT_MAX);
                expectRefused(absurd, "an item's count or timer");
            }
            std::string none = good;
            setInt(none, m, MOB_ONE);
            expectRefused(none, "no avatar");
            std::string two = good;
            // Picks a creature other than the avatar: the last one if the avatar comes first in
            // the file, else the first. Only the kind changes, so the record stays well formed.
            setInt(two, l.mobs.front() == m ? l.mobs.back() : l.mobs.front(), MOB_AVATAR);
            expectRefused(two, "two avatars");
        }
    }
}

TEST_F(SaveDamageTest, FlippedBytesNeverBreakTheLoad)
{
    // A fixed seed makes the same flips on every run, so a failing trial can be repeated.
    rand_setseed(4242);
    int refused = 0, loaded = 0;
    for (int trial = 0; trial < 300; trial++) {
        std::string bytes = good;
        int flips = 1 + rand_choice(3);
        // Picks a random byte and one of its eight bits. Two flips may hit the same bit and cancel
        // out, and then the file simply loads.
        for (int i = 0; i < flips; i++)
            bytes[rand_choice((int)bytes.size())] ^= (char)(1 << rand_choice(8));
        std::string copy = bytes;
        if (savegame_check(copy)) {
            refused++;
            continue;
        }
        // A flip in a field that may hold any value: the level builds and plays.
        std::istringstream is(bytes);
        std::unique_ptr<MAP> level(new MAP(is));
        // Whatever savegame_check accepts, the reading constructor must accept too, or the two
        // have drifted apart.
        ASSERT_FALSE(is.fail());
        ASSERT_EQ(level->myRooms.entries(), 54);
        ASSERT_TRUE(level->myAvatar);
        level->rebuildFOV();
        loaded++;
    }
    // Both outcomes have to occur, otherwise the loop would have tested only the refusals or only
    // the loads.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
    // One flipped file through the whole path.
    std::string bad = good;
    // Room 20 now claims id 3, but the id must equal the room's place in the file.
    setInt(bad, layout.rooms[20], 3);
    expectRefused(bad, "flipped room id");
}

// A binary file has no byte that it never holds, but a byte put in anywhere moves every
// field after it: the file is refused, never read as other values. The one exception reads
// the same: a one put before a creature's null name (length 0) makes a name of one zero
// byte, the empty name, which counts as none.
TEST_F(SaveDamageTest, AnInsertedByteIsRefused)
{
    std::set<size_t> nullNames;
    for (size_t mob : layout.mobs)
        if (intAt(good, mob + 4) == 0)
            nullNames.insert(mob + 4);
    for (size_t at = 0; at <= good.size(); at += at < 4096 ? 1 : 13) {
        for (char byte : {'\0', '\x01', '\x80'}) {
            std::string bytes = good;
            bytes.insert(at, 1, byte);
            if (byte == '\x01' && nullNames.count(at))
                continue;
            ASSERT_NE(savegame_check(bytes), nullptr) << "byte " << int(byte) << " at " << at;
        }
    }
    std::string bad = good;
    bad.insert(layout.rooms[20] + 4, 1, '\0');
    expectRefused(bad, "a zero byte in a room record");
}

TEST(SaveReaderTest, ReadingConstructorRefusesGarbageWithoutChangingAnything)
{
    fix_init(3);
    spd_settime(55);
    // Every integer read from this is 0x7f7f7f7f, or 2139062143, far beyond what the clock or a
    // count may be.
    std::istringstream is(std::string(5000, '\x7f'));
    MAP level(is);
    // A constructor cannot return null, so it reports the refusal through the stream's fail state.
    // The level is left empty and can still be destroyed.
    EXPECT_TRUE(is.fail());
    EXPECT_EQ(level.myRooms.entries(), 0);
    EXPECT_EQ(level.myAvatar, nullptr);
    EXPECT_EQ(spd_gettime(), 55);
}

TEST(SaveReaderTest, CursorStopsAtTheEnd)
{
    // One whole integer and two bytes over, so a second readInt has too little left.
    const char data[6] = {1, 0, 0, 0, 9, 8};
    SAVEREADER cur(data, sizeof(data));
    int v = 0;
    u8 b = 0;
    ASSERT_TRUE(cur.readInt(v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(cur.readInt(v));
    // A failed read does not move the cursor: the two bytes are still there.
    EXPECT_EQ(cur.remaining(), 2u);
    // The arguments are a count and a record size. A negative count is refused instead of turning
    // into a huge unsigned one.
    EXPECT_TRUE(cur.fits(2, 1));
    EXPECT_FALSE(cur.fits(3, 1));
    EXPECT_FALSE(cur.fits(-1, 1));
    // A skip past the end fails as a whole and moves nothing, which is why the next byte read is
    // still the 9.
    EXPECT_FALSE(cur.skip(3));
    ASSERT_TRUE(cur.readByte(b));
    EXPECT_EQ(b, 9);
    EXPECT_TRUE(cur.skip(1));
    EXPECT_FALSE(cur.readByte(b));
}

TEST(SaveReaderTest, OversizedStreamIsCutJustPastTheLimit)
{
    std::istringstream is(std::string(SAVEGAME_MAXBYTES + 100000, 'x'));
    std::string bytes;
    savegame_slurp(is, bytes);
    // The one byte beyond the limit is what lets savegame_check tell a file that is too large from
    // one exactly at the limit, without holding the rest in memory.
    EXPECT_EQ(bytes.size(), SAVEGAME_MAXBYTES + 1);
    EXPECT_NE(savegame_check(bytes), nullptr);
}

} // namespace
