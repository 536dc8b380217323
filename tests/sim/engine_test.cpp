// The engine's command table, restart, save and publishing, played through the harness.

#include "engine_harness.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
// What a command came to, as the log and the cool-down show it.
enum SEEN
{
    N, // no turn: nothing
    T, // turn: a world turn ran
    L, // new line: a fresh "> " line, no world turn
    D, // dead: "Dead people can't move." and no world turn
    R  // the time-out: "Your time has run out!" and no world turn
};

std::string
seenName(SEEN s)
{
    static const char *names[] = {"no turn", "turn", "new line", "dead", "time-out"};
    return names[s];
}

struct ROW
{
    int action;
    int dx;
    int dz;
    SEEN noAvatar;
    SEEN dead;
    SEEN living;
};

// Inventory indexes of 99 and -1 select no item; item kind 99999 and spell -5 do not exist.
// ACTION_BUMP, ACTION_FIRE, ACTION_MEDITATE, ACTION_SEARCH and ACTION_CLIMB of a living
// avatar depend on its surroundings and are left to the action tests.
const ROW theRows[] = {
    {ACTION_NONE, 0, 0, N, N, N},
    {ACTION_BUMP, 1, 0, L, D, T},
    {ACTION_FIRE, 1, 0, L, D, T},
    {ACTION_ROTATE, 1, 0, N, N, N},
    {ACTION_HEAL, 0, 0, N, N, N},
    {ACTION_DROP, 99, 0, L, D, L},
    {ACTION_BREAK, -1, 0, L, D, L},
    {8, 0, 0, N, N, N},
    {ACTION_QUAFF, 99, 0, L, D, L},
    {ACTION_EAT, 99, 0, L, D, L},
    {ACTION_TIMEOUT, 0, 0, N, N, R},
    {ACTION_MEDITATE, 0, 0, L, D, T},
    {ACTION_SEARCH, 0, 0, L, D, T},
    {ACTION_PASSTIME, 0, 0, T, T, T},
    {ACTION_REST, 0, 0, N, D, T},
    {ACTION_STOPREST, 0, 0, N, D, N},
    {ACTION_EXAMINE, 0, 0, N, N, N},
    {ACTION_CREATEITEM, ITEM_GOLD, 0, N, D, N},
    {ACTION_CREATEITEM, 99999, 0, N, D, N},
    {ACTION_CAST, 0, -5, L, D, N},
    {ACTION_THROW, 1, 99, L, D, L},
    {ACTION_WEAR, 99, 0, L, D, L},
    {ACTION_CLIMB, 0, 0, L, D, T},
    {NUM_ACTIONS, 0, 0, N, N, N},
    {-1, 0, 0, N, N, N},
    {1000, 0, 0, N, N, N},
};

// Rows whose living outcome depends on the level around the avatar.
bool
dependsOnSurroundings(int action)
{
    return action == ACTION_BUMP || action == ACTION_FIRE || action == ACTION_MEDITATE ||
           action == ACTION_SEARCH || action == ACTION_CLIMB;
}

class ENGINETEST : public ::testing::Test
{
protected:
    // Runs the command and says what it came to, by the cool-down and by what the log
    // gained (the log is wide enough never to wrap).
    SEEN perform(const ROW &row)
    {
        h.myEngine->myQuestionCoolDown = ENGINE::QUESTION_COOLDOWN;
        msg_report("Mark.");
        std::string before = h.log();
        EXPECT_TRUE(h.run(row.action, row.dx, 0, row.dz));
        std::string after = h.log();
        EXPECT_EQ(after.substr(0, before.size()), before);
        std::string gained = after.substr(std::min(before.size(), after.size()));
        gained.erase(gained.find_last_not_of(' ') + 1);
        if (h.myEngine->myQuestionCoolDown < ENGINE::QUESTION_COOLDOWN)
            return T;
        if (gained == "Dead people can't move.")
            return D;
        if (gained == "\n>")
            return L;
        if (gained == "Your time has run out!")
            return R;
        EXPECT_EQ(gained, "") << "action " << row.action;
        return N;
    }

    int avatarHP() { return h.avatar() ? h.avatar()->getHP() : -1; }

    ENGINE_HARNESS h;
};
} // namespace

// Before the first restart there is no level, so not even a turn lets time pass. (A level
// without an avatar cannot arise: a saved game without one is refused as damaged.)
TEST_F(ENGINETEST, CommandsWithoutAnAvatar)
{
    for (const ROW &row : theRows) {
        SEEN expected = row.noAvatar == T ? N : row.noAvatar;
        EXPECT_EQ(seenName(perform(row)), seenName(expected)) << "action " << row.action;
    }
    EXPECT_EQ(h.snapshot(), nullptr);
}

TEST_F(ENGINETEST, CommandsOfADeadAvatar)
{
    ASSERT_EQ(h.restart(), 0);
    for (const ROW &row : theRows) {
        // Healing brings the avatar back; the time-out takes it again.
        if (avatarHP() > 0)
            h.run(ACTION_TIMEOUT);
        ASSERT_EQ(avatarHP(), 0);
        EXPECT_EQ(seenName(perform(row)), seenName(row.dead)) << "action " << row.action;
    }
}

TEST_F(ENGINETEST, CommandsOfALivingAvatar)
{
    ASSERT_EQ(h.restart(), 0);
    for (const ROW &row : theRows) {
        if (dependsOnSurroundings(row.action))
            continue;
        h.run(ACTION_STOPREST);
        h.run(ACTION_HEAL);
        ASSERT_GT(avatarHP(), 0);
        EXPECT_EQ(seenName(perform(row)), seenName(row.living)) << "action " << row.action;
    }
}

TEST_F(ENGINETEST, LivingAvatarSideEffects)
{
    ASSERT_EQ(h.restart(), 0);
    MOB *avatar = h.avatar();
    int pack = avatar->myInventory.entries();

    h.run(ACTION_CREATEITEM, ITEM_GOLD);
    EXPECT_EQ(h.avatar()->myInventory.entries(), pack + 1);
    h.run(ACTION_CREATEITEM, 99999);
    h.run(ACTION_CREATEITEM, -3);
    EXPECT_EQ(h.avatar()->myInventory.entries(), pack + 1);

    h.run(ACTION_TIMEOUT);
    EXPECT_EQ(avatarHP(), 0);
    EXPECT_NE(h.log().find("Your time has run out!"), std::string::npos);
    h.run(ACTION_HEAL);
    EXPECT_EQ(avatarHP(), h.avatar()->getMaxHP());
}

TEST_F(ENGINETEST, RestartWithoutASavedGameBuildsANewLevel)
{
    EXPECT_FALSE(h.myTree.exists("save/Default.sav"));
    ASSERT_EQ(h.restart(1), 0);
    MAP *level = h.snapshot();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->myDepth, 1);
    ASSERT_NE(level->myAvatar, nullptr);
    EXPECT_EQ(level->myAvatar->getDefinition(), MOB_AVATAR);
    EXPECT_EQ(level->myAvatar->getLevel(), 1);
}

TEST_F(ENGINETEST, SaveThenRestartLoadsTheGameOnce)
{
    ASSERT_EQ(h.restart(), 0);
    h.run(ACTION_CREATEITEM, ITEM_GOLD);
    int uid = h.avatar()->getUID();
    int pack = h.avatar()->myInventory.entries();

    EXPECT_EQ(h.save(), SAVEDONE_WRITTEN);
    EXPECT_TRUE(h.myTree.exists("save/Default.sav"));

    ASSERT_EQ(h.restart(), 1);
    EXPECT_FALSE(h.myTree.exists("save/Default.sav"));
    ASSERT_NE(h.avatar(), nullptr);
    EXPECT_EQ(h.avatar()->getUID(), uid);
    EXPECT_EQ(h.avatar()->myInventory.entries(), pack);

    // The file is gone: the next restart builds afresh.
    EXPECT_EQ(h.restart(), 0);
}

TEST_F(ENGINETEST, SaveWithoutALivingAvatarStillAnswers)
{
    EXPECT_EQ(h.save(), SAVEDONE_NOTHING);
    ASSERT_EQ(h.restart(), 0);
    h.run(ACTION_TIMEOUT);
    EXPECT_EQ(h.save(), SAVEDONE_NOTHING);
    EXPECT_FALSE(h.myTree.exists("save/Default.sav"));
}

TEST_F(ENGINETEST, AFailedSaveSaysSo)
{
    ASSERT_EQ(h.restart(), 0);
    // A file where the folder should be: nothing can be written below it.
    h.myTree.write("save", "in the way");
    testing::internal::CaptureStderr();
    EXPECT_EQ(h.save(), SAVEDONE_FAILED);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST_F(ENGINETEST, AwaitSaveDropsExtraValues)
{
    ASSERT_EQ(h.restart(), 0);
    h.post(ACTION_SAVE);
    h.post(ACTION_SAVE);
    h.waitIdle();
    EXPECT_EQ(h.myEngine->awaitSave(false), SAVEDONE_WRITTEN);
    int value = 0;
    EXPECT_FALSE(h.myEngine->awaitDone(h.myEngine->mySaveDoneQueue, value, false, nullptr, 0));
}

TEST_F(ENGINETEST, SnapshotsStayAsPublished)
{
    ASSERT_EQ(h.restart(), 0);
    MAP *held = h.myEngine->copyMap();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(h.myEngine->copyMap(), held);
    held->decRef();
    POS where = held->myAvatar->getPos();
    int hp = held->myAvatar->getHP();

    h.run(ACTION_TIMEOUT);
    h.run(ACTION_PASSTIME);
    MAP *newest = h.snapshot();
    EXPECT_NE(newest, held);
    EXPECT_EQ(newest->myAvatar->getHP(), 0);
    // The engine has let go of the old snapshot; ours is its only reference.
    EXPECT_EQ(held->myRefCnt.load(), 1);
    EXPECT_EQ(held->myAvatar->getHP(), hp);
    POS still = held->myAvatar->getPos();
    EXPECT_EQ(still.myRoomId, where.myRoomId);
    EXPECT_EQ(still.myX, where.myX);
    EXPECT_EQ(still.myY, where.myY);
    held->decRef();
}

TEST_F(ENGINETEST, EveryCommandPublishes)
{
    ASSERT_EQ(h.restart(), 0);
    MAP *before = h.myEngine->copyMap();
    h.run(ACTION_NONE);
    MAP *after = h.snapshot();
    EXPECT_NE(after, before);
    EXPECT_NE(after, h.myEngine->myMap);
    before->decRef();
}

namespace {
// The records of every room of a level, with its creatures, their packs and its items.
std::string
levelRecord(const MAP *map)
{
    std::ostringstream os;
    for (int i = 0; i < map->myRooms.entries(); i++)
        map->myRooms(i)->save(os);
    return os.str();
}
} // namespace

// The engine copies into the storage of old snapshots: never into one that the UI still
// holds, whatever the order in which the UI lets them go.
TEST_F(ENGINETEST, HeldSnapshotsStayWhileTheEngineReusesOthers)
{
    ASSERT_EQ(h.restart(), 0);
    std::vector<std::pair<MAP *, std::string>> held;
    for (int step = 0; step < 16; step++) {
        MAP *map = h.myEngine->copyMap();
        ASSERT_NE(map, h.myEngine->myMap);
        held.emplace_back(map, levelRecord(map));
        ASSERT_TRUE(h.run(ACTION_CREATEITEM, ITEM_GOLD));
        ASSERT_TRUE(h.run(ACTION_PASSTIME));
        for (const auto &[snapshot, record] : held)
            EXPECT_EQ(levelRecord(snapshot), record) << "step " << step;
        // Let go of one now and then, the oldest or the newest.
        if (step % 3 == 2) {
            auto which = step % 2 ? held.begin() : held.end() - 1;
            which->first->decRef();
            held.erase(which);
        }
    }
    EXPECT_EQ(levelRecord(h.snapshot()), levelRecord(h.myEngine->myMap));
    for (const auto &entry : held)
        entry.first->decRef();
}

// The avatar sees itself: with its kind nameless, every view update asks for a name.
TEST_F(ENGINETEST, AQuestionDuringRestartIsAnsweredEmpty)
{
    MOB_DEF *kind = GAMEDEF::mobdef(MOB_AVATAR);
    const char *name = kind->name;
    kind->name = "unnamed";
    h.scriptText("Zed");
    ASSERT_EQ(h.restart(), 0);
    EXPECT_TRUE(h.myAsked.empty());
    EXPECT_STREQ(kind->name, "unnamed");

    h.run(ACTION_PASSTIME);
    ASSERT_EQ(h.myAsked.size(), 1u);
    EXPECT_EQ(h.myAsked[0].type, QUESTION_TEXT);
    EXPECT_STREQ(kind->name, "Zed");
    kind->name = name;
}
