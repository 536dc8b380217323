// Seeded random games on levels of the shipped templates, compared step by step with a
// reference recorded from an earlier build: after every command, a digest of the published
// snapshot (every room's record with its flags, the keyed distance layers with their keys and
// use counts, the cube's words and letters, the clock, the creatures in view), of the
// questions asked during the command, of the log, and a draw of the engine's generator. Any
// change in what the engine computes, draws or asks shows as the first differing line.
//
// ORB_SAMENESS_RECORD=<file> writes the reference instead of comparing (only on purpose: the
// reference must come from a build whose results are known to be right).

#include "engine_harness.h"
#include "random_play.h"

#include "core/rand.h"
#include "core/speed.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "support/tmptree.h"
#include "world/fixture.h"
#include "world/fragment.h"
#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
// A game with the shipped kinds (which never path-find), one where every monster tracks the
// avatar through the distance maps, and one of peaceful orcs, half of the kinds friendly.
struct SAME_GAME
{
    long mySeed;
    AI_NAMES myAI; // AI_NONE: the shipped kinds as they are
};
constexpr SAME_GAME GAMES[] = {{5, AI_NONE}, {23, AI_TRACKER}, {41, AI_ORC}};
constexpr int COMMANDS_PER_GAME = 300;
// A crowd of orcs with more friendly creatures than the level has distance-map slots, so
// that every orc's goals overflow the cache; every few commands a floor square becomes wall,
// so that maps filled before it are stale while they stay in their slots.
constexpr SAME_GAME CROWD_GAME = {59, AI_ORC};
constexpr int CROWD_FRIENDS = 70;
constexpr int CROWD_FOES = 30;
constexpr int CROWD_COMMANDS = 80;
constexpr int CROWD_WALL_EVERY = 5;
// Codes outside the command table: the hook draws once on the engine thread (rand_getseed,
// which reseeds with its draw, so the games stay reproducible) and takes no time; it tops
// the crowd up, or raises a wall on a random floor square.
constexpr int PROBE_DRAW = 1001;
constexpr int CROWD_TOPUP = 1002;
constexpr int CROWD_WALL = 1003;
const char *const REFERENCE = "tests/sim/engine_sameness_reference.txt";
const char *const CROWD_REFERENCE = "tests/sim/engine_sameness_crowd_reference.txt";

std::atomic<int> theDraw{0};

// FNV-1a, 64 bits.
struct DIGEST
{
    uint64_t myHash = 1469598103934665603ull;

    void bytes(const void *data, size_t size)
    {
        const unsigned char *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; i++) {
            myHash ^= p[i];
            myHash *= 1099511628211ull;
        }
    }
    void text(const std::string &s) { bytes(s.data(), s.size() + 1); }
    template <typename T> void value(const T &v) { bytes(&v, sizeof(v)); }
    void pos(const POS &p)
    {
        for (int v : {p.roomId(), p.x(), p.y(), p.angle()})
            value(v);
    }
};

std::string
hex(uint64_t v)
{
    char out[17];
    snprintf(out, sizeof(out), "%016llx", (unsigned long long)v);
    return out;
}

uint64_t
snapshotDigest(MAP *map)
{
    DIGEST d;
    if (!map)
        return d.myHash;
    std::ostringstream rooms;
    for (int i = 0; i < map->myRooms.entries(); i++)
        map->myRooms(i)->save(rooms);
    d.text(rooms.str());
    for (int slot = 0; slot < MAP::NUM_DISTMAPS; slot++) {
        d.pos(map->myDistKey[slot]);
        d.value(map->myDistUse[slot]);
        if (map->myDistKey[slot].roomId() < 0)
            continue;
        for (int r = 0; r < map->myRooms.entries(); r++) {
            const ROOM *room = map->myRooms(r);
            for (int y = 0; y < room->height(); y++)
                for (int x = 0; x < room->width(); x++)
                    d.value(room->getDistance(slot, x, y));
        }
    }
    d.value(map->myDepth);
    d.value(map->myFaceRooms);
    d.value(map->myWords);
    d.value(map->myKnownLetters);
    d.value(map->mySolved);
    for (int i = 0; i < 2; i++) {
        d.pos(map->myUserPortal[i]);
        d.value(map->myUserPortalDir[i]);
    }
    d.value(map->myDeadMobs.entries());
    d.value(map->myAvatar ? map->myAvatar->getUID() : -1);
    d.value(spd_gettime());
    for (int i = 0; i < glbMobsInFOV.entries(); i++)
        d.value(glbMobsInFOV(i));
    return d.myHash;
}

uint64_t
questionsDigest(const std::vector<ENGINE::Question> &asked, size_t from)
{
    DIGEST d;
    for (size_t i = from; i < asked.size(); i++) {
        const ENGINE::Question &q = asked[i];
        d.value(q.type);
        d.text(q.text.buffer() ? q.text.buffer() : "");
        for (int c = 0; c < q.choices.entries(); c++)
            d.text(q.choices(c).buffer() ? q.choices(c).buffer() : "");
        d.value(q.defaultChoice);
        d.value(q.index);
    }
    return d.myHash;
}

// The lines of one game: "<seed> <command> <snapshot> <questions> <log> <draw>".
// Every monster kind gets the AI (half of them friendly for the orcs).
void
setKinds(AI_NAMES ai)
{
    if (ai == AI_NONE)
        return;
    for (int i = 0; i < GAMEDEF::getNumMob(); i++) {
        if (i == MOB_AVATAR)
            continue;
        MOB_DEF *def = GAMEDEF::mobdef(i);
        def->ai = ai;
        def->set_ai = true;
        if (ai == AI_ORC)
            def->isfriendly = i % 2;
    }
}

// Orcs of any face's depth on random free floor squares until the level holds the crowd's
// friendly and other creatures.
void
crowdTopUp(MAP *level)
{
    int friends = 0, foes = 0;
    PTRLIST<MOB *> mobs;
    level->getAllMobs(mobs);
    for (int i = 0; i < mobs.entries(); i++)
        if (mobs(i) != level->myAvatar)
            (mobs(i)->defn()->isfriendly ? friends : foes)++;
    while (friends < CROWD_FRIENDS || foes < CROWD_FOES) {
        MOB *mob = MOB::createNPC(rand_choice(MAP::NUM_FACES));
        ASSERT_NE(mob, nullptr);
        int &count = mob->defn()->isfriendly ? friends : foes;
        int want = mob->defn()->isfriendly ? CROWD_FRIENDS : CROWD_FOES;
        POS square = level->spiralSearch(level->getRandomTile(TILE_FLOOR), 1, true);
        if (count >= want || !square.valid()) {
            delete mob;
            continue;
        }
        count++;
        mob->move(square, false);
    }
}

bool
sameHook(ENGINE &engine, const COMMAND &cmd)
{
    if (cmd.action == PROBE_DRAW)
        theDraw = rand_getseed();
    else if (cmd.action == CROWD_TOPUP)
        crowdTopUp(engine.myMap);
    else if (cmd.action == CROWD_WALL)
        engine.myMap->getRandomTile(TILE_FLOOR).setTile(TILE_WALL);
    return false;
}

// With `crowded`, the crowd is placed after the restart, every command is preceded by a heal
// (the avatar stays alive, so that the world keeps turning) and walls go up as it plays.
std::vector<std::string>
playGame(long seed, AI_NAMES ai, int commands = COMMANDS_PER_GAME, bool crowded = false)
{
    // Kinds defined by earlier tests or games would change the questions.
    GAMEDEF::reset(true);
    ITEM::initSystem();
    setKinds(ai);
    // Ids are counted over the program's life and saved with every creature and item: each
    // game starts its ids at the same number whatever ran before it.
    glb_reportUID(int(100000000 + seed * 1000000));
    // The one clock of the program, as a fresh program has it: a new game does not reset it.
    spd_settime(0);
    ENGINE_HARNESS h(seed);
    std::mt19937 rng{unsigned(seed)};
    h.setAnswerer([&rng](const ENGINE::Question &q) { return rplay_answer(rng, q); });
    h.myEngine->myUnknownCommand = sameHook;
    std::vector<std::string> lines;
    if (h.restart() != 0 || (crowded && !h.run(CROWD_TOPUP)))
        return lines;
    for (int step = 0; step < commands; step++) {
        size_t asked = h.myAsked.size();
        // One command at a time: a command waiting in the queue would end a rest.
        bool wall = crowded && step % CROWD_WALL_EVERY == CROWD_WALL_EVERY - 1;
        if ((wall && !h.run(CROWD_WALL)) || (crowded && !h.run(ACTION_HEAL)))
            return lines;
        h.myEngine->postCommand(rplay_command(rng));
        if (!h.waitIdle() || !h.run(PROBE_DRAW))
            return lines;
        DIGEST log;
        log.text(h.log());
        lines.push_back(std::to_string(seed) + " " + std::to_string(step) + " " +
                        hex(snapshotDigest(h.snapshot())) + " " +
                        hex(questionsDigest(h.myAsked, asked)) + " " + hex(log.myHash) + " " +
                        std::to_string(theDraw.load()));
    }
    return lines;
}

std::vector<std::string>
readLines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// The shipped templates instead of the fixture's plain face, for the test's life: walls,
// doors, water and monoliths give the views and paths something to do.
class ENGINESAME : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture's catalogue first, so that it is there again after the test.
        fix_init(1);
        BUF error = frag_buildCatalogue(myShipped, orb_sourcePath("rooms").c_str());
        ASSERT_FALSE(error.isstring()) << error.buffer();
        for (int t = 0; t < NUM_ROOMTYPES; t++) {
            mySaved[t] = MAP::theFragRooms[t];
            MAP::theFragRooms[t] = myShipped[t];
        }
    }
    void TearDown() override
    {
        for (int t = 0; t < NUM_ROOMTYPES; t++) {
            MAP::theFragRooms[t] = mySaved[t];
            for (int i = 0; i < myShipped[t].entries(); i++)
                delete myShipped[t](i);
        }
        GAMEDEF::reset(true);
        ITEM::initSystem();
    }

    PTRLIST<FRAGMENT *> myShipped[NUM_ROOMTYPES];
    PTRLIST<FRAGMENT *> mySaved[NUM_ROOMTYPES];
};
} // namespace

// Compares the lines played with the reference file, or writes them to the file named by
// the environment variable `recordVar` when it is set.
void
compareWithReference(const std::vector<std::string> &played, const char *recordVar,
                     const char *referencePath)
{
    if (const char *record = getenv(recordVar)) {
        std::ofstream out(record);
        out << "# seed command snapshot questions log draw\n";
        for (const std::string &line : played)
            out << line << "\n";
        ASSERT_TRUE(out.good()) << "cannot write " << record;
        GTEST_SKIP() << "reference written to " << record;
    }
    std::vector<std::string> reference = readLines(orb_sourcePath(referencePath));
    ASSERT_EQ(reference.size(), played.size())
        << "the reference " << referencePath << " is missing or short";
    for (size_t i = 0; i < played.size(); i++)
        ASSERT_EQ(played[i], reference[i]) << "first difference at line " << i + 1
                                           << " (seed command snapshot questions log draw)";
}

TEST_F(ENGINESAME, RandomGamesComputeDrawAndAskAsTheReference)
{
    std::vector<std::string> played;
    for (const SAME_GAME &game : GAMES) {
        std::vector<std::string> lines = playGame(game.mySeed, game.myAI);
        ASSERT_EQ(lines.size(), size_t(COMMANDS_PER_GAME))
            << "game " << game.mySeed << " stopped early";
        played.insert(played.end(), lines.begin(), lines.end());
    }
    compareWithReference(played, "ORB_SAMENESS_RECORD", REFERENCE);
}

// ORB_SAMENESS_CROWD_RECORD=<file> writes this case's reference.
TEST_F(ENGINESAME, ACrowdBeyondTheDistanceSlotsComputesAsTheReference)
{
    std::vector<std::string> played =
        playGame(CROWD_GAME.mySeed, CROWD_GAME.myAI, CROWD_COMMANDS, true);
    ASSERT_EQ(played.size(), size_t(CROWD_COMMANDS)) << "the crowd's game stopped early";
    compareWithReference(played, "ORB_SAMENESS_CROWD_RECORD", CROWD_REFERENCE);
}
