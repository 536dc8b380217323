// The level-type question, asked through a real engine when a depth is entered for the
// eleventh time, and never again once answered.

#include "engine_harness.h"
#include "question_script.h"

#include "defs/gamedef.h"
#include "sim/mob.h"
#include "world/map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only this action number makes putStairs act; the dx sent with it carries the tile to place.
constexpr int HOOK_STAIRS = 100;
constexpr int DEPTH = 2;

// Puts the stairs given by dx under the avatar, on the engine thread.
bool
putStairs(ENGINE &engine, const COMMAND &cmd)
{
    if (cmd.action == HOOK_STAIRS)
        engine.myMap->myAvatar->getPos().setTile(TILE_NAMES(cmd.dx));
    return false;
}

// Both tests meet the question by way of visit(), and level() gives them the definition whose
// counter decides whether it is asked.
class LevelQuestionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { question_loadPrompts(); }
    static void TearDownTestSuite() { question_dropPrompts(); }

    void SetUp() override
    {
        // Must be in place before the first visit(), whose HOOK_STAIRS commands do nothing without
        // it.
        h.myEngine->myUnknownCommand = putStairs;
        ASSERT_EQ(h.restart(1), 0);
        // With DEPTH 2 the loop stops once at least three definitions exist, so level() has a
        // definition for that depth.
        while (GAMEDEF::getNumLevel() <= DEPTH)
            GAMEDEF::createNewLevelDef();
    }

    // Down to DEPTH and back up, the engine parked afterwards.
    void visit()
    {
        // Placing the stairs under the avatar spares the test any walking, so the layout of the
        // level does not matter.
        ASSERT_TRUE(h.run(HOOK_STAIRS, TILE_DOWNSTAIRS));
        ASSERT_TRUE(h.run(ACTION_CLIMB));
        ASSERT_EQ(h.snapshot()->myDepth, DEPTH);
        // The climb ends wherever the level puts the avatar, so the way back is placed there too.
        // Ending at DEPTH - 1 lets visit() be called again.
        ASSERT_TRUE(h.run(HOOK_STAIRS, TILE_UPSTAIRS));
        ASSERT_TRUE(h.run(ACTION_CLIMB));
        ASSERT_EQ(h.snapshot()->myDepth, DEPTH - 1);
    }

    LEVEL_DEF *level() const { return GAMEDEF::leveldef(DEPTH); }

    ENGINE_HARNESS h;
};

TEST_F(LevelQuestionTest, TheEleventhVisitAsksOnceAndTheAnswerIsTheRoomType)
{
    // The first visit raises the count from 9 to 10 and must stay silent; the second raises it to
    // 11 and must ask.
    level()->numcreated = 9;
    visit();
    EXPECT_EQ(level()->numcreated, 10);
    EXPECT_TRUE(h.myAsked.empty());

    // A running cool-down holds the question back, as the end of the next test shows.
    h.myEngine->myQuestionCoolDown = 0;
    // Rows count from 0, so 2 picks "Dark Cave".
    h.scriptChoice(2);
    visit();
    EXPECT_EQ(level()->numcreated, 11);
    ASSERT_EQ(h.myAsked.size(), 1u);
    const ENGINE::Question &q = h.myAsked[0];
    EXPECT_EQ(q.type, QUESTION_LIST);
    EXPECT_EQ(q.text.strcmp("level_type of 2."), 0) << q.text.buffer();
    EXPECT_EQ(q.defaultChoice, 0);
    const std::vector<std::string> rows = {"Traditional Rooms and Corridors", "Cave", "Dark Cave",
                                           "Maze", "Big Room"};
    ASSERT_EQ(q.choices.entries(), (int)rows.size());
    for (size_t i = 0; i < rows.size(); i++)
        EXPECT_EQ(q.choices((int)i).buffer(), rows[i]);
    EXPECT_TRUE(level()->set_roomtype);
    EXPECT_EQ(level()->roomtype, ROOMTYPE_DARKCAVE);

    // No answer is scripted for this visit, since set_roomtype must keep the question from coming
    // up.
    h.myEngine->myQuestionCoolDown = 0;
    visit();
    EXPECT_EQ(level()->numcreated, 12);
    EXPECT_EQ(h.myAsked.size(), 1u);
}

TEST_F(LevelQuestionTest, EachRowIsARoomTypeAndACancelLeavesTheQuestionOpen)
{
    struct CASE
    {
        int answer; // -1: cancelled
        bool set;
        ROOMTYPE_NAMES roomtype;
    };
    const CASE cases[] = {
        {0, true, ROOMTYPE_DUNGEON}, {1, true, ROOMTYPE_CAVE},     {2, true, ROOMTYPE_DARKCAVE},
        {3, true, ROOMTYPE_MAZE},    {4, true, ROOMTYPE_DUNGEON2}, {-1, false, ROOMTYPE_DUNGEON},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case reuses the same definition, so the answer of the case before has to be wiped
        // and the count put back to 10.
        level()->numcreated = 10;
        level()->set_roomtype = false;
        level()->roomtype = ROOMTYPE_DUNGEON;
        h.myAsked.clear();
        h.myEngine->myQuestionCoolDown = 0;
        if (c.answer >= 0)
            h.scriptChoice(c.answer);
        visit();
        EXPECT_EQ(h.myAsked.size(), 1u);
        EXPECT_EQ(level()->set_roomtype, c.set);
        EXPECT_EQ(level()->roomtype, c.roomtype);
    }
    // Still open after the cancel: the next visit asks again, unless the cool-down runs.
    h.myAsked.clear();
    // The count is already past eleven here, so the question depends on having no answer yet, not
    // on hitting one exact number.
    h.myEngine->myQuestionCoolDown = 5;
    visit();
    EXPECT_TRUE(h.myAsked.empty());
    h.myEngine->myQuestionCoolDown = 0;
    visit();
    EXPECT_EQ(h.myAsked.size(), 1u);
}

} // namespace
