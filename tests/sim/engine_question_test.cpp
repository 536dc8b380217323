// The question channel, the cool-down, the rest chain, parking and stopping. Questions are
// asked on the engine thread through commands outside the table (the engine's hook for them).

#include "engine_harness.h"

#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {
// Written on the engine thread by the hooks, read by the test once the engine is parked.
BUF theText;
int theChoice = 0;
int theNumber = 0;
bool theNumberRead = false;
ENGINE::Response theResponse;

// These codes start at 100 so that they miss every ACTION_ code: only a command the table does not
// know reaches myUnknownCommand.
enum HOOK_NAMES
{
    HOOK_TEXT = 100,
    HOOK_LIST,
    HOOK_NUMBER,
    HOOK_EDITOR,
    HOOK_DIRECT,
    HOOK_TWO,
    HOOK_REST
};

BUF
prompt(const char *text)
{
    BUF b;
    b.reference(text);
    return b;
}

// Runs on the engine thread in place of a table command. Each queued ask blocks here until its
// answer arrives, so the result is stored before the engine can park and the test can read it.
bool
askOnEngineThread(ENGINE &engine, const COMMAND &cmd)
{
    // The null ends the list and is not a row: the list test finds three choices, with "South" at
    // index 2.
    static const char *rows[] = {"North", "East", "South", nullptr};
    switch (cmd.action) {
    case HOOK_TEXT:
        theText = ENGINE::askQuestionText(prompt("Name it?"), false);
        break;
    case HOOK_LIST:
        theChoice = ENGINE::askQuestionList(prompt("Which way?"), rows, 1, false);
        break;
    case HOOK_NUMBER:
        theNumberRead = ENGINE::askQuestionNum(prompt("How many?"), theNumber, false);
        break;
    case HOOK_EDITOR: {
        // The spell to ask about travels in the command's dx, the second argument of run().
        ENGINE::Question q;
        q.type = QUESTION_SPELL;
        q.index = cmd.dx;
        theResponse = ENGINE::askQuestion(q, false);
        break;
    }
    // A direct question is not allowed on this thread. Only the death test posts this code, so no
    // result is kept.
    case HOOK_DIRECT:
        ENGINE::askQuestionText(prompt("Direct?"), true);
        break;
    case HOOK_REST:
        // Resting without the world turn of ACTION_REST.
        engine.myMap->myAvatar->myResting = true;
        break;
    case HOOK_TWO:
        // The second question is not asked until the first has been answered, so two scripted
        // answers must be queued in this order.
        theText = ENGINE::askQuestionText(prompt("First?"), false);
        theChoice = ENGINE::askQuestionList(prompt("Second?"), rows, 0, false);
        break;
    }
    // False means that the command took no time: no world turn follows, the cool-down does not
    // count down and a rest is not carried on.
    return false;
}

ENGINE::Response
textResponse(const char *text)
{
    ENGINE::Response r;
    r.type = 1;
    r.text.strcpy(text);
    return r;
}

// The hooks write to globals that outlive a test, so each test starts by clearing them and
// installing the hook on its own engine.
class ENGINEQUESTIONTEST : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.myEngine->myUnknownCommand = askOnEngineThread;
        theText = BUF();
        // No answer gives -2: a cancelled list gives -1 and a chosen row gives 0 or more. A hook
        // that never ran therefore shows.
        theChoice = -2;
        theNumber = 0;
        theNumberRead = false;
        theResponse = ENGINE::Response();
    }

    ENGINE_HARNESS h;
};
} // namespace

TEST_F(ENGINEQUESTIONTEST, TextQuestionsCarryPromptAndAnswer)
{
    // Answers are scripted before the run, because run() returns only after the engine has asked,
    // been answered and parked.
    h.scriptText("Gorm");
    ASSERT_TRUE(h.run(HOOK_TEXT));
    ASSERT_EQ(h.myAsked.size(), 1u);
    EXPECT_EQ(h.myAsked[0].type, QUESTION_TEXT);
    EXPECT_EQ(h.myAsked[0].text.strcmp("Name it?"), 0);
    EXPECT_EQ(theText.strcmp("Gorm"), 0);

    // Anything but a text answer gives an empty text.
    h.scriptChoice(1);
    ASSERT_TRUE(h.run(HOOK_TEXT));
    EXPECT_FALSE(theText.isstring());
}

TEST_F(ENGINEQUESTIONTEST, ListQuestionsCarryTheRows)
{
    h.scriptChoice(2);
    ASSERT_TRUE(h.run(HOOK_LIST));
    ASSERT_EQ(h.myAsked.size(), 1u);
    // This refers into myAsked, a vector that grows with the next question, so q must not be used
    // after the next run.
    const ENGINE::Question &q = h.myAsked[0];
    EXPECT_EQ(q.type, QUESTION_LIST);
    EXPECT_EQ(q.defaultChoice, 1);
    ASSERT_EQ(q.choices.entries(), 3);
    EXPECT_EQ(q.choices(2).strcmp("South"), 0);
    EXPECT_EQ(theChoice, 2);

    // Cancelled (an empty answer) and answered with text: both -1.
    ASSERT_TRUE(h.run(HOOK_LIST));
    EXPECT_EQ(theChoice, -1);
    h.scriptText("2");
    ASSERT_TRUE(h.run(HOOK_LIST));
    EXPECT_EQ(theChoice, -1);
}

// A number is read from the start of the text and whatever follows the digits is ignored: "42abc"
// gives 42. Text that does not start with a sign or digit, even " 3" with its leading space, is
// refused.
TEST_F(ENGINEQUESTIONTEST, NumberAnswers)
{
    struct
    {
        const char *text;
        bool read;
        int value;
    } cases[] = {
        {"42", true, 42},  {"42abc", true, 42}, {"-7", true, -7}, {"+5", true, 5},
        {"abc", false, 0}, {"", false, 0},      {" 3", false, 0},
    };
    for (const auto &c : cases) {
        // Cleared for each case, so that the 42 of an earlier row cannot pass for the result of a
        // refused one.
        theNumber = 0;
        h.scriptText(c.text);
        ASSERT_TRUE(h.run(HOOK_NUMBER));
        EXPECT_EQ(theNumberRead, c.read) << '"' << c.text << '"';
        EXPECT_EQ(theNumber, c.value) << '"' << c.text << '"';
    }
    // A choice of 3 is not taken as the number 3: only a text answer is parsed.
    h.scriptChoice(3);
    ASSERT_TRUE(h.run(HOOK_NUMBER));
    EXPECT_FALSE(theNumberRead);
}

TEST_F(ENGINEQUESTIONTEST, EditorQuestionsReturnTheWholeResponse)
{
    // The reply is built from the question itself: type 4 comes back only if QUESTION_SPELL
    // arrived intact, and choice echoes the index. One round trip so checks both directions.
    h.setAnswerer([](const ENGINE::Question &q) {
        ENGINE::Response r;
        r.type = q.type == QUESTION_SPELL ? 4 : 0;
        r.choice = q.index;
        return r;
    });
    ASSERT_TRUE(h.run(HOOK_EDITOR, SPELL_DISARMLEVEL));
    ASSERT_EQ(h.myAsked.size(), 1u);
    EXPECT_EQ(h.myAsked[0].index, SPELL_DISARMLEVEL);
    EXPECT_EQ(h.myAsked[0].mob, nullptr);
    EXPECT_EQ(theResponse.type, 4);
    EXPECT_EQ(theResponse.choice, SPELL_DISARMLEVEL);
}

TEST_F(ENGINEQUESTIONTEST, EachQuestionIsAnsweredOnceInOrder)
{
    h.scriptText("one");
    h.scriptChoice(2);
    ASSERT_TRUE(h.run(HOOK_TWO));
    ASSERT_EQ(h.myAsked.size(), 2u);
    EXPECT_EQ(h.myAsked[0].text.strcmp("First?"), 0);
    EXPECT_EQ(h.myAsked[1].text.strcmp("Second?"), 0);
    EXPECT_EQ(theText.strcmp("one"), 0);
    EXPECT_EQ(theChoice, 2);
    // Nothing may be left over in the queue once both answers have been given.
    ENGINE::Question q;
    EXPECT_FALSE(h.myEngine->getQuestion(q));
}

TEST_F(ENGINEQUESTIONTEST, DirectQuestionsUseTheRegisteredAnswerer)
{
    int calls = 0;
    ENGINE::setDirectAnswerer([&](const ENGINE::Question &q) {
        calls++;
        EXPECT_EQ(q.type, QUESTION_LIST);
        ENGINE::Response r;
        r.type = 2;
        r.choice = 1;
        return r;
    });
    const char *rows[] = {"a", "b", nullptr};
    // A non-zero start, so that clearing the cool-down or counting it down would show.
    h.myEngine->myQuestionCoolDown = 7;
    EXPECT_EQ(ENGINE::askQuestionList(prompt("Direct?"), rows, 0, true), 1);
    EXPECT_EQ(calls, 1);
    // Direct questions leave the cool-down alone and never reach the queue.
    EXPECT_EQ(h.myEngine->myQuestionCoolDown, 7);
    EXPECT_TRUE(h.myAsked.empty());
    // The answerer is registered for the whole program and captures the local calls by reference,
    // so it must go before this function returns. The checks above do not end the test on failure,
    // so this line is still reached.
    ENGINE::setDirectAnswerer(nullptr);
}

TEST_F(ENGINEQUESTIONTEST, WithoutAnEngineQueuedQuestionsAreAnsweredEmpty)
{
    const char *rows[] = {"a", nullptr};
    glbEngine = nullptr;
    EXPECT_EQ(ENGINE::askQuestionList(prompt("Anyone?"), rows, 0, false), -1);
    EXPECT_FALSE(ENGINE::askQuestionText(prompt("Anyone?"), false).isstring());
    // Put back before the fixture is torn down; the checks in between must stay EXPECTs, or a
    // failure would skip this.
    glbEngine = h.myEngine;
}

TEST_F(ENGINEQUESTIONTEST, QueuingAQuestionRestartsTheCoolDown)
{
    // A dead avatar has no forced ticks: every PASSTIME is exactly one world turn.
    ASSERT_EQ(h.restart(), 0);
    h.run(ACTION_TIMEOUT);

    h.myEngine->myQuestionCoolDown = 0;
    ASSERT_TRUE(h.run(HOOK_TEXT));
    EXPECT_EQ(h.myEngine->myQuestionCoolDown, ENGINE::QUESTION_COOLDOWN);
    // Neither command runs a world turn, the bump because the avatar is dead, so the count must
    // not move.
    h.run(ACTION_NONE);
    h.run(ACTION_BUMP, 1, 0);
    EXPECT_EQ(h.myEngine->myQuestionCoolDown, ENGINE::QUESTION_COOLDOWN);
    // One less than the full count leaves exactly 1. The next turn brings it to 0, and a further
    // one must not take it below.
    for (int i = 0; i < ENGINE::QUESTION_COOLDOWN - 1; i++)
        h.run(ACTION_PASSTIME);
    EXPECT_EQ(h.myEngine->myQuestionCoolDown, 1);
    h.run(ACTION_PASSTIME);
    EXPECT_EQ(h.myEngine->myQuestionCoolDown, 0);
    h.run(ACTION_PASSTIME);
    EXPECT_EQ(h.myEngine->myQuestionCoolDown, 0);
}

TEST_F(ENGINEQUESTIONTEST, UIWaitsAnswerQuestionsEmpty)
{
    ASSERT_EQ(h.restart(), 0);
    // Both commands are queued before the engine takes either.
    {
        AUTOLOCK hold(h.myEngine->myCommandQueue.myLock);
        h.post(HOOK_TEXT);
        h.post(ACTION_SAVE);
    }
    // The save stands behind the unanswered question, so this wait can end only by answering the
    // question itself. The harness's answerer never sees it, hence the empty myAsked.
    EXPECT_EQ(h.myEngine->awaitSave(false), SAVEDONE_WRITTEN);
    h.waitIdle();
    EXPECT_FALSE(theText.isstring());
    EXPECT_TRUE(h.myAsked.empty());
}

TEST_F(ENGINEQUESTIONTEST, TheRestChainEnds)
{
    ASSERT_EQ(h.restart(), 0);
    // World turns follow one another until the rest ends; only then does the engine park.
    ASSERT_TRUE(h.run(ACTION_REST));
    EXPECT_FALSE(h.avatar()->myResting);
    EXPECT_NE(h.log().find(" rest"), std::string::npos);
}

TEST_F(ENGINEQUESTIONTEST, AQueuedCommandEndsTheRest)
{
    ASSERT_EQ(h.restart(), 0);
    // The hook takes no time, so no chain of turns starts and the engine parks with the avatar
    // still resting.
    ASSERT_TRUE(h.run(HOOK_REST));
    EXPECT_TRUE(h.avatar()->myResting);
    // A command that took no time leaves the rest alone.
    ASSERT_TRUE(h.run(ACTION_NONE));
    EXPECT_TRUE(h.avatar()->myResting);
    {
        AUTOLOCK hold(h.myEngine->myCommandQueue.myLock);
        // Unlike the lone ACTION_NONE above, this one is already waiting when the hook finishes,
        // and a waiting command is what ends the rest. Without the lock the engine could park
        // between the two.
        h.post(HOOK_REST);
        h.post(ACTION_NONE);
    }
    ASSERT_TRUE(h.waitIdle());
    EXPECT_FALSE(h.avatar()->myResting);
}

TEST_F(ENGINEQUESTIONTEST, ParkingWaitsForEveryQueuedCommand)
{
    ASSERT_EQ(h.restart(), 0);
    {
        AUTOLOCK hold(h.myEngine->myCommandQueue.myLock);
        for (int i = 0; i < 20; i++)
            h.post(ACTION_PASSTIME);
        // Checked under the queue's lock, while the engine cannot have drained the commands.
        EXPECT_FALSE(h.myEngine->isParked());
    }
    ASSERT_TRUE(h.waitIdle());
    EXPECT_TRUE(h.myEngine->isParked());
    EXPECT_EQ(h.myEngine->myCommandQueue.peekEntries(), 0);
}

TEST_F(ENGINEQUESTIONTEST, StopEndsAnEngineBlockedOnAQuestion)
{
    // Posted rather than run, since run() would wait for the engine and have the harness answer
    // the question.
    h.post(HOOK_TEXT);
    // The question is never answered here: stop answers it.
    h.myEngine->stop();
    EXPECT_FALSE(h.myEngine->isRunning());
    EXPECT_FALSE(theText.isstring());
    // Waits on a stopped engine return at once.
    int value = 0;
    EXPECT_FALSE(h.myEngine->awaitDone(h.myEngine->myLevelReadyQueue, value, false, nullptr, -1));
    EXPECT_FALSE(h.myEngine->park(nullptr, -1));
    // Stopping an engine that has already stopped must do nothing.
    h.myEngine->stop();
}

TEST_F(ENGINEQUESTIONTEST, PopupsComeInOrder)
{
    h.myEngine->popupText("one");
    h.myEngine->popupText("two");
    EXPECT_EQ(h.myEngine->getNextPopup().strcmp("one"), 0);
    EXPECT_EQ(h.myEngine->getNextPopup().strcmp("two"), 0);
    // With no popup left the call returns an empty text instead of waiting.
    EXPECT_FALSE(h.myEngine->getNextPopup().isstring());
}

TEST(EngineQuestionDeathTest, QueuedQuestionFromTheUIThread)
{
    // The threadsafe style starts the test program afresh for the child process, which suits a
    // harness that runs an engine thread. The harness is built inside the statement, so it lives
    // only in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ENGINE_HARNESS h;
            ENGINE::askQuestionText(prompt("Here?"), false);
        },
        "isEngineThread");
}

// The reverse of the test above: the hook asks directly from the engine thread, where only queued
// questions are allowed.
TEST(EngineQuestionDeathTest, DirectQuestionOnTheEngineThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ENGINE_HARNESS h;
            h.myEngine->myUnknownCommand = askOnEngineThread;
            h.run(HOOK_DIRECT);
        },
        "isEngineThread");
}

// The engine counts the answers it is owed. None has been asked for here, so the first answer
// already breaks the rule.
TEST(EngineQuestionDeathTest, AnswerWithoutAQuestion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ENGINE_HARNESS h;
            h.myEngine->answerQuestion(ENGINE::Response());
        },
        "myAnswersOwed");
}

TEST(EngineQuestionDeathTest, SecondAnswerToOneQuestion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ENGINE_HARNESS h;
            h.myEngine->myUnknownCommand = askOnEngineThread;
            h.setAnswerer([&](const ENGINE::Question &) {
                // This answer settles the one that is owed. The response returned below is then
                // sent by the harness as a second one, and that is what must end the program.
                h.myEngine->answerQuestion(textResponse("early"));
                return ENGINE::Response();
            });
            h.run(HOOK_TEXT);
        },
        "myAnswersOwed");
}
