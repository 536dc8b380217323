// The level: building the cube, its words and letters, solving faces, the change of depth,
// deep copies and reference counts.

#include "world/fixture.h"

#include "core/wordlist.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// Builds a seeded cube level before each fixture test and checks what the level promises about
// words, creatures, solving, depth changes, copies and release. The fixture owns the level in
// myMap, and TearDown frees whatever myMap points to at the end, so a test may swap in another
// level. Tests that need a small or second level build and delete their own. The copy tests
// compare a level with its source or with a fresh copy, and the reference tests work through
// incRef, decRef and the spare slot.
class MapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before the cube is built, with a fixed number so that each test starts from the
        // same setup.
        fix_init(11);
        myMap = fix_newCube();
    }
    void TearDown() override { delete myMap; }

    MAP *myMap = nullptr;
};

// Looks the word up in the global list, which must be set up first. Tests can so accept whichever
// word the generator picked instead of expecting a particular one.
bool
inWordList(const char *word)
{
    return glbWordList->validWord(word);
}

TEST_F(MapTest, EachFaceSpellsItsWordFromTheNorthRowDown)
{
    // Cells are numbered row * 3 + column with row 0 in the south, so reading from the north
    // starts at cell 6. The letters of cells 6, 7, 8 come first and those of 0, 1, 2 last.
    static const int readingOrder[9] = {6, 7, 8, 3, 4, 5, 0, 1, 2};
    for (int f = 0; f < MAP::NUM_FACES; f++) {
        std::string read;
        for (int cell : readingOrder)
            read += myMap->faceRoom(f, cell)->mySymbol;
        EXPECT_EQ(read, myMap->myWords[f]) << "face " << f;
        EXPECT_TRUE(inWordList(myMap->myWords[f]));
        for (int c = 0; c < 9; c++)
            EXPECT_EQ(myMap->faceRoom(f, c)->myDepth, f);
    }
}

TEST_F(MapTest, TheFaceTableNamesEveryRoomOnce)
{
    ASSERT_EQ(myMap->myRooms.entries(), 54);
    // One counter per room. With 6 * 9 = 54 table entries and 54 rooms, a count of 1 everywhere
    // means that no room is missing or used twice. The at() call throws on an index outside the
    // list instead of writing past it.
    std::vector<int> seen(54, 0);
    for (int f = 0; f < 6; f++)
        for (int c = 0; c < 9; c++)
            seen.at(myMap->myFaceRooms[f][c])++;
    for (int r = 0; r < 54; r++) {
        EXPECT_EQ(seen[r], 1);
        // A room's id equals its index in myRooms. Other checks rely on this when they compare
        // room ids instead of pointers.
        EXPECT_EQ(myMap->myRooms(r)->getId(), r);
    }
}

TEST_F(MapTest, TheAvatarStartsInTheTopCentreRoom)
{
    // Repeats the check over twenty seeds, so that it does not hold by the luck of a single
    // generated level. These levels are separate from the fixture's and are deleted in each round.
    for (long seed = 1; seed <= 20; seed++) {
        fix_init(seed);
        MAP *map = fix_newCube();
        MOB *avatar = map->myAvatar;
        ASSERT_TRUE(avatar);
        POS p = avatar->getPos();
        EXPECT_EQ(p.room(), map->faceRoom(0, 4));
        EXPECT_EQ(p.map(), map);
        EXPECT_EQ(p.angle(), 0);
        EXPECT_TRUE(p.defn()->ispassable);
        PTRLIST<MOB *> here;
        p.getAllMobs(here);
        // The one creature found is the avatar itself, so no monster was placed on its square.
        EXPECT_EQ(here.entries(), 1);
        EXPECT_EQ(map->findAvatar(), avatar);
        delete map;
    }
}

TEST_F(MapTest, CreatureCountsFollowTheRooms)
{
    PTRLIST<MOB *> all;
    EXPECT_EQ(myMap->getAllMobs(all), myMap->getNumMobs());
    std::vector<int> counted(GAMEDEF::getNumMob(), 0);
    for (int i = 0; i < all.entries(); i++)
        counted[all(i)->getDefinition()]++;
    for (int k = 0; k < GAMEDEF::getNumMob(); k++) {
        // The list of counts may be shorter than the number of kinds. A kind past its end counts
        // as zero creatures.
        int kept = k < myMap->myMobCount.entries() ? myMap->myMobCount(k) : 0;
        EXPECT_EQ(kept, counted[k]) << "kind " << k;
        PTRLIST<MOB *> ofKind;
        EXPECT_EQ(myMap->getAllMobsOfType(ofKind, MOB_NAMES(k)), counted[k]);
    }
    MOB *some = all(all.entries() - 1);
    EXPECT_EQ(myMap->findMob(some->getUID()), some);
    // A lookup that finds nothing answers null, so callers must test the result.
    EXPECT_EQ(myMap->findMob(-12345), nullptr);
    EXPECT_EQ(myMap->findMobByType(MOB_AVATAR), myMap->myAvatar);
}

TEST_F(MapTest, FindersSeeItemsAndTiles)
{
    ITEM *gold = fix_item(myMap->faceRoom(3, 3), 5, 5, ITEM_GOLD, 9);
    PTRLIST<ITEM *> items;
    // The count of 1 also shows that the finder saw no item in the cube before the gold was
    // placed.
    ASSERT_EQ(myMap->getAllItems(items), 1);
    EXPECT_EQ(items(0), gold);
    EXPECT_EQ(myMap->getRandomTile(TILE_MONOLITH).tile(), TILE_MONOLITH);
    // When no square has the wanted tile, the result is a position with room id -1, not some other
    // square.
    EXPECT_EQ(myMap->getRandomTile(TILE_ICE).roomId(), -1);
    POS centre = myMap->faceRoom(1, 1)->buildPos(6, 6);
    POS near = myMap->spiralSearch(centre, 1, true);
    EXPECT_EQ(near.room(), centre.room());
    EXPECT_TRUE(near.defn()->ispassable);
}

// attemptSolution's checks, in order: face range, solved, anagram, word list. The answer's
// case does not matter; the known letters keep it in lower case.
struct SOLUTIONCASE
{
    const char *what;
    int face;
    // The face is first solved with its own word, so the attempt under test meets a face that is
    // already closed.
    bool solveFirst;
    const char *word; // null: the face's own word
    bool accepted;
    const char *known = nullptr; // the known letters when accepted; null: the word given
};

TEST_F(MapTest, SolutionsAreCheckedAsTheRulesSay)
{
    // Face 2 gets a word with anagrams in the list.
    memcpy(myMap->myWords[2], "education", 10);
    // Each refusal isolates one check. "noitacude" has the right letters but is not in the list,
    // "alligator" is a word with the wrong letters, and "educatio" lacks the n. Capitals change
    // none of these outcomes: "EDUCATION" is accepted and stored as "education".
    const SOLUTIONCASE cases[] = {
        {"the face's word", 2, false, nullptr, true},
        {"an anagram in the list", 2, false, "cautioned", true},
        {"an anagram not in the list", 2, false, "noitacude", false},
        {"another word of the list", 2, false, "alligator", false},
        {"a solved face", 2, true, nullptr, false},
        {"a face below 0", -1, false, "education", false},
        {"a face above 5", 6, false, "education", false},
        {"a shorter word", 2, false, "educatio", false},
        {"the face's word in capitals", 2, false, "EDUCATION", true, "education"},
        {"an anagram in mixed case", 2, false, "CautiOned", true, "cautioned"},
        {"a wrong word in capitals", 2, false, "ALLIGATOR", false},
        {"a non-word anagram in capitals", 2, false, "NOITACUDE", false},
    };
    for (const SOLUTIONCASE &tc : cases) {
        SCOPED_TRACE(tc.what);
        // Cases share one level, so both arrays are cleared each time. Otherwise the first
        // accepted case would leave face 2 solved, and the later ones would be refused for that
        // reason alone.
        memset(myMap->mySolved, 0, sizeof(myMap->mySolved));
        memset(myMap->myKnownLetters, 0, sizeof(myMap->myKnownLetters));
        if (tc.solveFirst) {
            ASSERT_TRUE(myMap->acceptSolution(tc.face, myMap->myWords[tc.face]));
        }
        // In the solved-face case this is the very word that was just accepted, so only the solved
        // state can cause the refusal.
        const char *word = tc.word ? tc.word : myMap->myWords[tc.face];
        std::string known = tc.known ? tc.known : word;
        EXPECT_EQ(myMap->acceptSolution(tc.face, word), tc.accepted);
        if (tc.accepted) {
            EXPECT_TRUE(myMap->mySolved[tc.face]);
            EXPECT_EQ(std::string(myMap->myKnownLetters[tc.face]), known);
        } else if (tc.face >= 0 && tc.face < 6 && !tc.solveFirst) {
            // A refused attempt must leave no trace. Faces -1 and 6 are skipped because they have
            // no row to look at, and the case solved beforehand because its row is rightly filled.
            EXPECT_FALSE(myMap->mySolved[tc.face]);
            EXPECT_EQ(myMap->myKnownLetters[tc.face][0], 0);
        }
    }
}

TEST_F(MapTest, TheBoundKindIsTheFacesMonsterKindOnly)
{
    MAP *map = fix_emptyLevel();
    ROOM *a = fix_room(map, {"@..", "...", "..."});
    ROOM *b = fix_room(map, {"...", "...", "..."});
    MOB *wrongKind = fix_mob(a, 1, 0, MOB_TWO);
    MOB *dead = fix_mob(a, 2, 0, MOB_ONE);
    // Setting the health directly leaves the creature in the room's list, so the search has to
    // pass over it by its health.
    dead->myHP = 0;
    MOB *first = fix_mob(b, 0, 0, MOB_ONE);
    MOB *second = fix_mob(b, 1, 1, MOB_ONE);
    // Face 0 binds kind 2 ("one"), face 1 kind 3 ("two").
    EXPECT_EQ(map->findBoundVictim(0), first);
    first->myHP = 0;
    EXPECT_EQ(map->findBoundVictim(0), second);
    second->myHP = 0;
    EXPECT_EQ(map->findBoundVictim(0), nullptr);
    // The creature passed over for face 0 is the one found for face 1, so its kind alone decided.
    EXPECT_EQ(map->findBoundVictim(1), wrongKind);
    EXPECT_EQ(map->findBoundVictim(5), nullptr);
    delete map;
}

TEST_F(MapTest, TheAvatarIsNeverABoundVictim)
{
    MAP *map = fix_emptyLevel();
    fix_room(map, {"@.."});
    // Even a kind bound by depth would spare the avatar itself; kind 1 is not bound by the
    // built-in table, so nothing is found for any face.
    for (int f = 0; f < 6; f++)
        EXPECT_EQ(map->findBoundVictim(f), nullptr);
    delete map;
}

TEST_F(MapTest, LettersAreFoundInOrderUpToNine)
{
    for (char c : std::string("abcdefghi"))
        myMap->discoverLetter(3, c);
    // The string comparison also needs the terminator after the ninth letter, so a row takes ten
    // bytes.
    EXPECT_STREQ(myMap->myKnownLetters[3], "abcdefghi");
    // A tenth letter, from a room with two monoliths, is dropped: the row stays terminated.
    myMap->discoverLetter(3, 'z');
    EXPECT_STREQ(myMap->myKnownLetters[3], "abcdefghi");
    EXPECT_EQ(myMap->myKnownLetters[4][0], 0);
    myMap->discoverLetter(4, 'q');
    EXPECT_STREQ(myMap->myKnownLetters[4], "q");
}

TEST_F(MapTest, ASolvedFaceLearnsNoLetters)
{
    ASSERT_TRUE(myMap->acceptSolution(1, myMap->myWords[1]));
    // Accepting the solution has already filled the row with the full word. A letter discovered
    // afterwards must not change it.
    myMap->discoverLetter(1, 'x');
    EXPECT_STREQ(myMap->myKnownLetters[1], myMap->myWords[1]);
}

// Each EXPECT_DEATH statement runs in a child process, and its second argument is matched against
// the error output there. The level in this process stays intact and is deleted normally at the
// end.
TEST(MapDeathTest, LettersNeedAFaceAndALetter)
{
    fix_init(1);
    MAP *map = fix_emptyLevel();
    EXPECT_DEATH(map->discoverLetter(6, 'a'), "face");
    EXPECT_DEATH(map->discoverLetter(-1, 'a'), "face");
    EXPECT_DEATH(map->discoverLetter(0, 0), "letter != 0");
    delete map;
}

TEST_F(MapTest, ChangingDepthBuildsAFreshCube)
{
    // The pointer is kept to show that the same avatar object moves into the new cube, with its
    // gold, and is not replaced by a copy.
    MOB *avatar = myMap->myAvatar;
    avatar->gainGold(25);
    // A known letter on face 0 and a solved face 5 give the depth change something to clear.
    // Without them the checks for empty state below would pass on an untouched level.
    myMap->discoverLetter(0, 'a');
    ASSERT_TRUE(myMap->acceptSolution(5, myMap->myWords[5]));
    int id = myMap->myId;
    myMap->changeDepth(2);
    EXPECT_EQ(myMap->myDepth, 2);
    // The id belongs to the level object, so rebuilding its contents keeps it.
    EXPECT_EQ(myMap->myId, id);
    EXPECT_EQ(myMap->myAvatar, avatar);
    EXPECT_EQ(myMap->findAvatar(), avatar);
    EXPECT_EQ(avatar->getGold(), 25);
    EXPECT_EQ(avatar->getPos().room(), myMap->faceRoom(0, 4));
    EXPECT_EQ(myMap->myRooms.entries(), 54);
    for (int f = 0; f < 6; f++) {
        EXPECT_FALSE(myMap->mySolved[f]);
        EXPECT_EQ(myMap->myKnownLetters[f][0], 0);
        EXPECT_TRUE(inWordList(myMap->myWords[f]));
    }
    fix_expectPortalInvariants(*myMap);
}

// The stairs count the depth's visits in its level record (grown as needed) and rebuild the
// level around the avatar; without an engine no question is asked.
TEST_F(MapTest, TheStairsCountVisitsAndRebuild)
{
    // Two past the number of records, so the table must grow by at least three. With 4 records,
    // for instance, the depth is 6 and the table needs 7 entries or more.
    int depth = GAMEDEF::getNumLevel() + 2;
    MOB *avatar = myMap->myAvatar;
    myMap->moveAvatarToDepth(depth);
    ASSERT_GT(GAMEDEF::getNumLevel(), depth);
    EXPECT_EQ(GAMEDEF::leveldef(depth)->numcreated, 1);
    // The record below was created only to fill the gap and was not visited, so its count starts
    // at zero.
    EXPECT_EQ(GAMEDEF::leveldef(depth - 1)->numcreated, 0);
    EXPECT_EQ(myMap->myDepth, depth);
    EXPECT_EQ(myMap->myAvatar, avatar);
    EXPECT_EQ(avatar->getPos().room(), myMap->faceRoom(0, 4));
    EXPECT_NE(myMap->myFOV, nullptr);
    for (int i = 0; i < 11; i++)
        myMap->moveAvatarToDepth(depth);
    // One visit above and eleven in the loop make twelve. Moving to the depth the level already
    // has counts as a visit too.
    EXPECT_EQ(GAMEDEF::leveldef(depth)->numcreated, 12);
    EXPECT_FALSE(GAMEDEF::leveldef(depth)->set_roomtype);

    MAP *empty = fix_emptyLevel();
    // This level has no avatar to move, so the call must not count a visit and the record stays at
    // 12.
    empty->moveAvatarToDepth(depth);
    EXPECT_EQ(GAMEDEF::leveldef(depth)->numcreated, 12);
    delete empty;
}

TEST_F(MapTest, ACopyIsDeepAndKeepsTheCubeState)
{
    myMap->discoverLetter(2, 'e');
    ASSERT_TRUE(myMap->acceptSolution(4, myMap->myWords[4]));
    POS goal = myMap->myAvatar->getPos();
    int slot = myMap->buildDistMap(goal);
    // The second request for the same goal reuses the layer and raises its use to 2, which gives
    // the decay check below a number to work on.
    myMap->buildDistMap(goal);
    myMap->myUserPortal[1] = myMap->faceRoom(0, 0)->buildPos(6, 6);
    myMap->myUserPortalDir[1] = 3;
    // The source gets a view first, so that a null view in the copy shows it was left out and not
    // merely absent from both.
    myMap->rebuildFOV();
    ASSERT_NE(myMap->myFOV, nullptr);

    MAP *copy = new MAP(*myMap);
    EXPECT_EQ(copy->myRefCnt.load(), 0);
    EXPECT_EQ(copy->myId, myMap->myId);
    EXPECT_EQ(copy->myDepth, myMap->myDepth);
    EXPECT_EQ(copy->myDisplay, myMap->myDisplay);
    EXPECT_EQ(copy->myFOV, nullptr);
    EXPECT_EQ(memcmp(copy->myWords, myMap->myWords, sizeof(copy->myWords)), 0);
    EXPECT_EQ(memcmp(copy->myKnownLetters, myMap->myKnownLetters, sizeof(copy->myWords)), 0);
    EXPECT_EQ(memcmp(copy->mySolved, myMap->mySolved, sizeof(copy->mySolved)), 0);
    EXPECT_EQ(memcmp(copy->myFaceRooms, myMap->myFaceRooms, sizeof(copy->myFaceRooms)), 0);
    EXPECT_EQ(copy->myUserPortal[1].roomId(), myMap->myUserPortal[1].roomId());
    // Stored positions must point into the copy. One still bound to the source would dangle once
    // the source is deleted below.
    EXPECT_EQ(copy->myUserPortal[1].map(), copy);
    EXPECT_EQ(copy->myUserPortalDir[1], 3);
    for (int s = 0; s < MAP::NUM_DISTMAPS; s++) {
        EXPECT_EQ(copy->myDistKey[s].roomId(), myMap->myDistKey[s].roomId());
        EXPECT_DOUBLE_EQ(copy->myDistUse[s], myMap->myDistUse[s] * 0.75);
    }
    EXPECT_EQ(copy->myDistKey[slot].map(), copy);
    // The source's use of 2 is scaled by 0.75 in the copy: 2 * 0.75 = 1.5.
    EXPECT_DOUBLE_EQ(copy->myDistUse[slot], 1.5);
    // The copied layer answers without refilling.
    EXPECT_EQ(copy->myDistKey[slot].getDistance(slot), 0);

    ASSERT_TRUE(copy->myAvatar);
    EXPECT_NE(copy->myAvatar, myMap->myAvatar);
    // The UID is what identifies a creature across copies, since its address differs in each
    // level.
    EXPECT_EQ(copy->myAvatar->getUID(), myMap->myAvatar->getUID());
    EXPECT_EQ(copy->myAvatar->getPos().map(), copy);
    EXPECT_EQ(copy->myAvatar->getPos().room(), copy->faceRoom(0, 4));
    for (int r = 0; r < 54; r++) {
        EXPECT_NE(copy->myRooms(r), myMap->myRooms(r));
        EXPECT_EQ(copy->myRooms(r)->getMap(), copy);
        EXPECT_EQ(copy->myRooms(r)->myMobs.entries(), myMap->myRooms(r)->myMobs.entries());
    }
    EXPECT_EQ(copy->getNumMobs(), myMap->getNumMobs());
    for (int k = 0; k < myMap->myMobCount.entries(); k++)
        EXPECT_EQ(copy->myMobCount(k), myMap->myMobCount(k));
    fix_expectPortalInvariants(*copy);

    // The copy lives on alone.
    delete myMap;
    // The source is gone, so the fixture must not keep its address. The copy is handed to myMap at
    // the end, and TearDown frees it.
    myMap = nullptr;
    EXPECT_STREQ(copy->myKnownLetters[4], copy->myWords[4]);
    fix_expectPortalInvariants(*copy);
    myMap = copy;
}

TEST_F(MapTest, AssignmentReplacesTheWholeLevel)
{
    MAP *other = fix_newCube();
    other->discoverLetter(0, 'w');
    *myMap = *other;
    EXPECT_EQ(myMap->myId, other->myId);
    EXPECT_STREQ(myMap->myKnownLetters[0], "w");
    EXPECT_EQ(myMap->myRooms.entries(), 54);
    EXPECT_EQ(myMap->myAvatar->getUID(), other->myAvatar->getUID());
    *myMap = *myMap;
    // Assigning a level to itself must keep its contents. An assignment that emptied the target
    // before reading the source would leave no rooms here.
    EXPECT_EQ(myMap->myRooms.entries(), 54);
    delete other;
}

// Every record of the rooms (grids, creatures with their packs, items, portals) and what the
// records leave out: the bindings to the level, the collision bookkeeping, the counts per
// kind, the distance layers and the view.
void
expectSameAsFreshCopy(const MAP &copy, const MAP &src)
{
    // The reference is a fresh copy and not the source, because copying changes some state: layer
    // use is scaled by 0.75 and the view is dropped. Comparing with the source directly would
    // report those as differences.
    MAP fresh(src);
    ASSERT_EQ(copy.myRooms.entries(), fresh.myRooms.entries());
    for (int r = 0; r < copy.myRooms.entries(); r++) {
        const ROOM *room = copy.myRooms(r);
        // Saving both rooms to text compares their whole records at once. The checks that follow
        // cover what the text does not contain.
        std::ostringstream mine, theirs;
        room->save(mine);
        fresh.myRooms(r)->save(theirs);
        EXPECT_EQ(mine.str(), theirs.str()) << "room " << r;
        EXPECT_EQ(room->getMap(), &copy);
        for (int y = 0; y < room->height(); y++)
            for (int x = 0; x < room->width(); x++)
                ASSERT_EQ(room->getFlag(x, y), fresh.myRooms(r)->getFlag(x, y));
        for (int i = 0; i < room->myMobs.entries(); i++) {
            const MOB *mob = room->myMobs(i);
            EXPECT_EQ(mob->getMap(), &copy);
            EXPECT_EQ(mob->myCollisionTarget, nullptr);
            EXPECT_EQ(mob->myColliders.entries(), 0);
        }
        for (int i = 0; i < room->myItems.entries(); i++)
            EXPECT_EQ(room->myItems(i)->getPos().map(), &copy);
        for (int i = 0; i < room->myPortals.entries(); i++) {
            EXPECT_EQ(room->myPortals(i).mySrc.map(), &copy);
            EXPECT_EQ(room->myPortals(i).myDst.map(), &copy);
        }
    }
    for (int kind = 0; kind < GAMEDEF::getNumMob(); kind++) {
        // Two count lists of different length are equal when the extra entries are zero, so a kind
        // beyond the end reads as 0.
        auto count = [kind](const MAP &m) {
            return kind < m.myMobCount.entries() ? m.myMobCount(kind) : 0;
        };
        EXPECT_EQ(count(copy), count(fresh)) << "kind " << kind;
    }
    for (int s = 0; s < MAP::NUM_DISTMAPS; s++) {
        EXPECT_EQ(copy.myDistKey[s].roomId(), fresh.myDistKey[s].roomId());
        EXPECT_DOUBLE_EQ(copy.myDistUse[s], fresh.myDistUse[s]);
        // An unused layer has a key with a negative room id. It has no square to measure from, so
        // its distance is not asked for.
        if (copy.myDistKey[s].roomId() >= 0) {
            EXPECT_EQ(copy.myDistKey[s].map(), &copy);
            EXPECT_EQ(copy.myDistKey[s].getDistance(s), fresh.myDistKey[s].getDistance(s));
        }
    }
    // Either both levels have an avatar or neither has. The assertion stops here on a mismatch,
    // before the fresh avatar is dereferenced.
    ASSERT_EQ(copy.myAvatar != nullptr, fresh.myAvatar != nullptr);
    if (copy.myAvatar) {
        EXPECT_EQ(copy.myAvatar->getUID(), fresh.myAvatar->getUID());
        EXPECT_EQ(copy.myAvatar->getMap(), &copy);
    }
    EXPECT_EQ(copy.getNumMobs(), fresh.getNumMobs());
    EXPECT_EQ(copy.myTopology, fresh.myTopology);
    EXPECT_EQ(copy.myFOV, nullptr);
    EXPECT_EQ(copy.myDeadMobs.entries(), 0);
    EXPECT_FALSE(copy.myAllowDelay);
    fix_expectPortalInvariants(copy);
}

// A copy made into the storage of an older copy (as each publication of the engine does)
// holds exactly what a fresh copy holds, whatever changed in between.
TEST_F(MapTest, ACopyIntoAnOlderCopyIsAFreshCopy)
{
    MAP *older = new MAP(*myMap);
    PTRLIST<MOB *> mobs;
    older->getAllMobs(mobs);
    ASSERT_GE(mobs.entries(), 1);
    // Bookkeeping of the older copy's own turn, which the copy must not keep.
    for (int i = 1; i < mobs.entries(); i++)
        mobs(i)->setCollisionTarget(mobs(0));
    // The older copy gets a distance layer and a view of its own, which the assignment has to
    // replace or drop.
    older->buildDistMap(older->myAvatar->getPos());
    older->rebuildFOV();

    // The source moves on: creatures come, go and change rooms, packs and floors change,
    // a tile and a distance layer are written.
    ROOM *home = myMap->faceRoom(0, 4);
    ROOM *far = myMap->faceRoom(3, 0);
    for (int i = 0; i < 3; i++)
        fix_mob(far, 3 + i, 3, MOB_TWO);
    MOB *mover = fix_mob(home, 3, 3, MOB_ONE);
    mover->move(myMap->faceRoom(5, 8)->findCentralPos(), false);
    // The list still holds creatures of the older copy and must be emptied, or the removals below
    // would hit the wrong level.
    mobs.clear();
    myMap->getAllMobs(mobs);
    for (int i = 0; i < mobs.entries() && i < 3; i++) {
        if (mobs(i) == myMap->myAvatar || mobs(i) == mover)
            continue;
        // The order matters: the creature's own position leads to the room that lists it, so it
        // leaves the room before its position is cleared, and it is freed last. The loop walks a
        // separate list, which these removals do not disturb.
        mobs(i)->getPos().removeMob(mobs(i));
        mobs(i)->clearAllPos();
        delete mobs(i);
    }
    for (ITEM_NAMES kind : {ITEM_MACGUFFIN, ITEM_CORPSE, ITEM_GOLD, ITEM_POISONED})
        myMap->myAvatar->addItem(ITEM::create(kind, 1));
    fix_item(home, 4, 4, ITEM_GOLD, 7);
    fix_item(far, 2, 2, ITEM_CORPSE);
    home->setTile(5, 5, TILE_NAMES(1));
    myMap->buildDistMap(far->findCentralPos());

    *older = *myMap;
    expectSameAsFreshCopy(*older, *myMap);

    // Back to fewer creatures and items than the copy holds now.
    for (int i = 0; i < 2; i++) {
        ITEM *item = myMap->myAvatar->myInventory(0);
        myMap->myAvatar->removeItem(item, true);
        // After removal the caller owns the item and has to free it.
        delete item;
    }
    mover->getPos().removeMob(mover);
    mover->clearAllPos();
    delete mover;
    ITEM *gold = home->getItem(4, 4);
    home->removeItem(gold);
    gold->clearAllPos();
    delete gold;
    *older = *myMap;
    expectSameAsFreshCopy(*older, *myMap);

    // Levels of other room counts and sizes.
    MAP *small = fix_emptyLevel();
    fix_room(small, {"#####", "#.@m#", "#####"});
    *older = *small;
    // The target shrinks here from the cube's 54 rooms to a single one, and the next assignment
    // grows the small level to 54. Both directions must release or create rooms as needed.
    expectSameAsFreshCopy(*older, *small);
    *small = *myMap;
    expectSameAsFreshCopy(*small, *myMap);
    delete small;
    delete older;
}

TEST_F(MapTest, NewLevelsTakeNewIds)
{
    MAP *next = fix_newCube(false);
    // Only a newly built level takes a higher id. A copy keeps the id of its source.
    EXPECT_GT(next->myId, myMap->myId);
    EXPECT_EQ(next->myAvatar, nullptr);
    delete next;
}

TEST(MapRefTest, TheLastReleaseDestroys)
{
    fix_init(5);
    MAP *map = fix_newCube();
    map->incRef();
    map->incRef();
    map->decRef();
    EXPECT_EQ(map->myRefCnt.load(), 1);
    // Released from 1: destroyed (the sanitizer builds check that it is freed exactly once).
    map->decRef();
    // A level never referenced is destroyed by its first release.
    fix_newCube()->decRef();
}

TEST(MapRefTest, EitherThreadMayReleaseTheLast)
{
    fix_init(5);
    MAP *proto = fix_newCube();
    std::vector<MAP *> maps;
    for (int i = 0; i < 40; i++) {
        maps.push_back(new MAP(*proto));
        // Two references per level, one for each thread to release.
        maps.back()->incRef();
        maps.back()->incRef();
    }
    // The copies are deep, so they outlive the level they were made from.
    delete proto;
    // Holds both threads back until both exist, so that their releases overlap instead of running
    // one after the other.
    std::atomic<bool> go{false};
    auto release = [&]() {
        while (!go.load())
            std::this_thread::yield();
        // Whichever thread drops a count from 1 destroys that level, so neither may touch a level
        // after its own release.
        for (MAP *m : maps)
            m->decRef();
    };
    std::thread a(release), b(release);
    go = true;
    // Both threads must end before this function returns, since the lambda uses the flag and the
    // list by reference.
    a.join();
    b.join();
}

// The last release of a level the engine published keeps it as the one spare level, holding
// nothing that other levels share; other levels are destroyed.
TEST(MapRefTest, TheLastReleaseOfAReusableLevelKeepsItAsTheSpare)
{
    fix_init(5);
    // Empties the spare slot, which an earlier test may have filled. Deleting null does nothing
    // when it was already empty.
    delete MAP::takeSpare();
    MAP *source = fix_newCube();
    int slot = source->buildDistMap(source->myAvatar->getPos());
    source->rebuildFOV();
    ROOM *home = source->myAvatar->getPos().room();
    int x = source->myAvatar->getPos().x(), y = source->myAvatar->getPos().y();
    // A reusable level becomes the spare when the slot is free. With the slot taken, the earlier
    // spare stays and the new level is destroyed. A level that is not reusable is destroyed even
    // when the slot is free.
    struct CASE
    {
        bool reusable;
        bool spareHeld;
        bool kept;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const CASE &c : cases) {
        MAP *held = nullptr;
        if (c.spareHeld) {
            held = new MAP(*source);
            held->myReusable = true;
            held->incRef();
            held->decRef();
        }
        MAP *copy = new MAP(*source);
        copy->myReusable = c.reusable;
        copy->incRef();
        copy->decRef();
        // Taking the spare empties the slot and passes ownership to the caller, so the next case
        // starts with a free slot.
        MAP *spare = MAP::takeSpare();
        // The copy may already be destroyed, so only its address is compared and nothing is read
        // through it.
        EXPECT_EQ(spare && spare == copy, c.kept);
        EXPECT_EQ(spare && spare == held, c.spareHeld);
        if (spare) {
            EXPECT_EQ(spare->myRefCnt.load(), 0);
            EXPECT_EQ(spare->myFOVCache, nullptr);
            for (int r = 0; r < spare->myRooms.entries(); r++)
                EXPECT_EQ(spare->myRooms(r)->myDists, nullptr);
            // The spare holds none of the source's layers: they are written in place.
            const DISTLAYERS *layers = home->myDists;
            home->setDistance(slot, x, y, home->getDistance(slot, x, y) + 1);
            EXPECT_EQ(home->myDists, layers);
        }
        delete spare;
    }
    delete source;
}

TEST_F(MapTest, TheCubePanelShowsTheNetInHomeColours)
{
    PTRLIST<u8> glyphs;
    PTRLIST<ATTR_NAMES> attrs;
    myMap->buildCube(glyphs, attrs);
    // A row of the top or bottom face is 3 blanks, 3 letters and a line end, 7 glyphs. A middle
    // row is four faces of 3 letters and a line end, 13. The total is 21 + 39 + 21 = 81.
    ASSERT_EQ(glyphs.entries(), 3 * 7 + 3 * 13 + 3 * 7);
    ASSERT_EQ(attrs.entries(), glyphs.entries());
    std::string text;
    for (int i = 0; i < glyphs.entries(); i++)
        text += char(glyphs(i));
    auto row = [&](int face, int r) {
        std::string s;
        for (int c = 0; c < 3; c++)
            s += myMap->faceRoom(face, r * 3 + c)->mySymbol;
        return s;
    };
    std::string expected;
    // Rows run from 2 down to 0 because the panel prints the north row first.
    for (int r = 2; r >= 0; r--)
        expected += "   " + row(0, r) + "\n";
    for (int r = 2; r >= 0; r--)
        expected += row(3, r) + row(4, r) + row(2, r) + row(5, r) + "\n";
    for (int r = 2; r >= 0; r--)
        expected += "   " + row(1, r) + "\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(attrs(0), ATTR_NORMAL);
    // The first three glyphs are the blanks before face 0, so its first letter is at index 3 and
    // the line end at 6. Both blanks and line end keep the normal colour.
    EXPECT_EQ(attrs(3), MAP::depthColor(0, false));
    EXPECT_EQ(attrs(6), ATTR_NORMAL);
    // The middle band's first glyph is face 3's.
    EXPECT_EQ(attrs(21), MAP::depthColor(3, false));
}

TEST(MapColourTest, FaceColoursAndTheirInverses)
{
    const int plain[6] = {34, 21, 47, 43, 40, 36};
    // Each inverse is its plain value plus one, such as 34 and 35 for face 0.
    const int inverse[6] = {35, 22, 48, 44, 41, 37};
    for (int f = 0; f < 6; f++) {
        EXPECT_EQ(MAP::depthColor(f, false), plain[f]);
        EXPECT_EQ(MAP::depthColor(f, true), inverse[f]);
    }
    // A depth outside 0 to 5 gives 31, whether or not the inverse is asked for.
    EXPECT_EQ(MAP::depthColor(-1, false), 31);
    EXPECT_EQ(MAP::depthColor(6, true), 31);
}
} // namespace
