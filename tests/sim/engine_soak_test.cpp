// Long seeded random games on real cubes: every question answered at random, the invariants
// of every published snapshot checked, and the game saved and loaded along the way, now and
// then through a new engine and a reloaded world file, as when the player quits and returns.

#include "engine_harness.h"
#include "random_play.h"

#include "console/panel.h"
#include "defs/gamedef.h"
#include "defs/worldname.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "support/heapuse.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/pos.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <tuple>

namespace {
constexpr int COMMANDS_PER_GAME = 1500;
// Many games where they are cheap; fewer under the sanitizers, which run them ten to thirty
// times slower. (A rare fault took 30 of them to show.)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long GAMES = 12;
#else
constexpr long GAMES = 48;
#endif
// Commands between two checked saves and loads.
constexpr int SAVE_EVERY = 150;
const char *const SAVED_GAME = "save/Default.sav";
const char *const WORLD_FILE = "save/Default.txt";
// A code outside the command table, which the soak's hook performs on the engine thread.
constexpr int REFRESH_VIEW = 1000;

struct SOAK_COUNTS
{
    int commands = 0;
    int loads = 0;
    int relaunches = 0;
    int deaths = 0;
};

// Empty when the two are the same; else where they first differ (whole files would flood
// the report).
std::string
firstDifference(const std::string &a, const std::string &b)
{
    if (a == b)
        return "";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        at++;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(at);
}

bool
holds(const PTRLIST<ITEM *> &list, const ITEM *item)
{
    for (int i = 0; i < list.entries(); i++)
        if (list(i) == item)
            return true;
    return false;
}

// Creatures: valid squares of this level, each square holding the creature it claims, no
// two on one square (a swallowed one rides inside its swallower). Items: on this level, in
// the room of their square. Portals: paired both ways and flagged.
void
checkSnapshot(MAP *map)
{
    ASSERT_NE(map, nullptr);
    EXPECT_GE(map->myRefCnt.load(), 1);
    MOB *avatar = map->myAvatar;
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(map->findAvatar(), avatar);
    PTRLIST<MOB *> mobs;
    map->getAllMobs(mobs);
    EXPECT_EQ(mobs.entries(), map->getNumMobs());
    std::set<std::tuple<int, int, int>> squares;
    for (int i = 0; i < mobs.entries(); i++) {
        MOB *mob = mobs(i);
        POS pos = mob->getPos();
        ASSERT_TRUE(pos.valid());
        EXPECT_EQ(pos.map(), map);
        EXPECT_EQ(pos.mob(), mob);
        if (!mob->isSwallowed()) {
            EXPECT_TRUE(squares.insert({pos.roomId(), pos.x(), pos.y()}).second)
                << "two creatures on square " << pos.x() << "," << pos.y() << " of room "
                << pos.roomId();
        }
    }
    PTRLIST<ITEM *> items;
    map->getAllItems(items);
    for (int i = 0; i < items.entries(); i++) {
        POS pos = items(i)->getPos();
        ASSERT_TRUE(pos.valid());
        EXPECT_EQ(pos.map(), map);
        EXPECT_TRUE(holds(pos.room()->myItems, items(i)));
    }
    fix_expectPortalInvariants(*map);
}

// Quits and starts again: the engine stops, the world file is written and read back (it
// must come back the same), and a new engine starts.
void
relaunch(ENGINE_HARNESS &h, long seed)
{
    h.stopEngine();
    BUF path = worldname_path(".txt");
    ASSERT_TRUE(GAMEDEF::save(path.buffer()));
    std::string written = h.myTree.read(WORLD_FILE);
    GAMEDEF::load(path.buffer());
    ASSERT_TRUE(GAMEDEF::save(path.buffer()));
    EXPECT_EQ(firstDifference(h.myTree.read(WORLD_FILE), written), "")
        << "the world file changed through a reload";
    h.startEngine(seed);
}

// Saves, loads (after a quit and a new start when asked) and saves again: the two saved games must
// be the same bytes, and the load must have used up the file. A dead avatar saves nothing;
// a new game starts then.
void
saveAndLoad(ENGINE_HARNESS &h, long seed, bool quitBetween, SOAK_COUNTS &counts)
{
    // A load recomputes the field of view, which the view-rotating and healing commands
    // (never posted by the UI) leave as it was; recompute it before the checked save too.
    h.myEngine->myUnknownCommand = [](ENGINE &engine, const COMMAND &cmd) {
        if (cmd.action == REFRESH_VIEW && engine.myMap)
            engine.myMap->rebuildFOV();
        return false;
    };
    ASSERT_TRUE(h.run(REFRESH_VIEW));
    int saved = h.save();
    ASSERT_NE(saved, SAVEDONE_FAILED);
    ASSERT_NE(saved, -2);
    if (saved == SAVEDONE_NOTHING) {
        counts.deaths++;
        // An older save from the random commands would load instead of a new game.
        std::remove(h.myTree.path(SAVED_GAME).c_str());
        ASSERT_EQ(h.restart(), 0);
        return;
    }
    std::string bytes = h.myTree.read(SAVED_GAME);
    if (quitBetween) {
        ASSERT_NO_FATAL_FAILURE(relaunch(h, seed));
        counts.relaunches++;
    }
    ASSERT_EQ(h.restart(), 1) << "the saved game did not load";
    counts.loads++;
    EXPECT_FALSE(h.myTree.exists(SAVED_GAME));
    ASSERT_NO_FATAL_FAILURE(checkSnapshot(h.snapshot()));
    ASSERT_EQ(h.save(), SAVEDONE_WRITTEN);
    EXPECT_EQ(firstDifference(h.myTree.read(SAVED_GAME), bytes), "")
        << "the level changed through a save and a load";
}

// Posts one to four commands at once, as when the player types ahead.
void
playBatch(ENGINE_HARNESS &h, std::mt19937 &rng, SOAK_COUNTS &counts)
{
    int batch = rplay_pick(rng, 1, 4);
    COMMAND commands[4];
    for (int i = 0; i < batch; i++)
        commands[i] = rplay_command(rng);
    {
        AUTOLOCK hold(h.myEngine->myCommandQueue.myLock);
        for (int i = 0; i < batch; i++)
            h.myEngine->postCommand(commands[i]);
    }
    counts.commands += batch;
    ASSERT_TRUE(h.waitIdle()) << "after " << counts.commands << " commands";
    ASSERT_NO_FATAL_FAILURE(checkSnapshot(h.snapshot()));
    EXPECT_GE(h.myEngine->myQuestionCoolDown, 0);
    EXPECT_LE(h.myEngine->myQuestionCoolDown, ENGINE::QUESTION_COOLDOWN);
}

void
checkQuestions(const std::vector<ENGINE::Question> &asked)
{
    for (const ENGINE::Question &q : asked) {
        EXPECT_GE(q.type, QUESTION_NONE);
        EXPECT_LT(q.type, NUM_QUESTIONS);
        if (q.type == QUESTION_LIST) {
            EXPECT_GT(q.choices.entries(), 0);
            EXPECT_GE(q.defaultChoice, 0);
            EXPECT_LT(q.defaultChoice, q.choices.entries());
        }
    }
}

// The engine's share of the heap: the rows that the harness's log keeps (a test panel with
// history; the game's log keeps none) are dropped first.
size_t
engineHeapKb(ENGINE_HARNESS &h)
{
    h.myLog->clearHistory();
    return heap_inUse() / 1024;
}

class ENGINESOAK : public ::testing::TestWithParam<long>
{
};
} // namespace

TEST_P(ENGINESOAK, RandomGamesKeepTheLevelSoundThroughSavesAndLoads)
{
    long seed = GetParam();
    ENGINE_HARNESS h(seed);
    std::mt19937 rng{unsigned(seed)};
    h.setAnswerer([&rng](const ENGINE::Question &q) { return rplay_answer(rng, q); });
    ASSERT_EQ(h.restart(), 0);
    size_t heapAtStartKb = engineHeapKb(h);
    SOAK_COUNTS counts;
    int cycles = 0;
    while (counts.commands < COMMANDS_PER_GAME) {
        ASSERT_NO_FATAL_FAILURE(playBatch(h, rng, counts));
        if (counts.commands / SAVE_EVERY > cycles) {
            cycles++;
            SCOPED_TRACE("save and load " + std::to_string(cycles));
            ASSERT_NO_FATAL_FAILURE(saveAndLoad(h, seed + cycles, cycles % 3 == 0, counts));
        }
    }
    checkQuestions(h.myAsked);
    printf("soak: game %ld: %d commands, %d saved games loaded (%d after a relaunch), "
           "new games after a death: %d, questions answered: %zu\n",
           seed, counts.commands, counts.loads, counts.relaunches, counts.deaths, h.myAsked.size());
    printf("soak: heap of game %ld: %zu KB at the start, %zu KB at the end\n", seed, heapAtStartKb,
           engineHeapKb(h));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ENGINESOAK, ::testing::Range(11L, 11L + GAMES));
