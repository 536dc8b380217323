// The answerer of the definition questions: text, list and editor questions, cancels, a
// closed window, and the rule that definitions change only while the engine is held.

#include "editor_fixture.h"

#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "ui/defedit_ask.h"
#include "ui/redraw.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Hands questions to defedit_askQuestion and checks the response, the frames drawn and the
// chooser's state. Keys or a window close are queued in the feed before each call, which reads
// them until it has an answer. The response type is 1 for a text, 2 for a list row, the question's
// own type for an editor, and 0 for no answer. The last tests run a real ENGINE and steer its
// thread through myUnknownCommand: one blocks it on a question that the test thread answers, the
// other keeps it busy while an edit is tried.
ENGINE::Question
listQuestion(const char *prompt, std::initializer_list<const char *> rows, int defaultChoice)
{
    ENGINE::Question q;
    q.type = QUESTION_LIST;
    q.text.strcpy(prompt);
    for (const char *text : rows) {
        BUF row;
        row.strcpy(text);
        q.choices.append(row);
    }
    q.defaultChoice = defaultChoice;
    return q;
}

ENGINE::Question
textQuestion(const char *prompt)
{
    ENGINE::Question q;
    q.type = QUESTION_TEXT;
    q.text.strcpy(prompt);
    return q;
}

class DEFEDITASKTEST : public EDITORTEST
{
};

} // namespace

TEST_F(DEFEDITASKTEST, TextAnswerIsTrimmedAndThePromptShown)
{
    answer("   Grue of Doom  ");
    ENGINE::Response r = defedit_askQuestion(textQuestion("\n  What is it called?  \n"));
    EXPECT_EQ(r.type, 1);
    EXPECT_STREQ(r.text.buffer(), "Grue of Doom");
    EXPECT_GE(frameWith("What is it called?"), 0);
    // The field shows the text as typed, its three leading spaces after the "> " of the prompt;
    // only the answer is trimmed.
    EXPECT_GE(frameWith(">    Grue of Doom"), 0);
    EXPECT_FALSE(glbPopUpActive);
}

TEST_F(DEFEDITASKTEST, TextAnswerMayBeEmptyButAClosedWindowIsNoAnswer)
{
    answer("    ");
    ENGINE::Response empty = defedit_askQuestion(textQuestion("Name?"));
    EXPECT_EQ(empty.type, 1);
    EXPECT_STREQ(empty.text.buffer(), "");

    // Typed, but the window closed before Enter.
    myFeed.type("Gru");
    close();
    ENGINE::Response closed = defedit_askQuestion(textQuestion("Name?"));
    EXPECT_EQ(closed.type, 0);
    // A closed window leaves the text unset, which is not the same as the empty string of a blank
    // answer.
    EXPECT_FALSE(closed.text.isstring());
}

TEST_F(DEFEDITASKTEST, ListAnswersByTheKeys)
{
    struct CASE
    {
        int defaultChoice;
        std::vector<TCOD_keycode_t> keys;
        int type;
        int choice;
    };
    // With three rows the valid choices are 0 to 2, and a default outside them is moved to the
    // nearest: 5 to 2, -3 to 0. The choice is checked only for type 2.
    const CASE cases[] = {
        {1, {TCODK_ENTER}, 2, 1},
        {5, {TCODK_ENTER}, 2, 2}, // beyond the last row: the last row
        {-3, {TCODK_ENTER}, 2, 0},
        {0, {TCODK_DOWN, TCODK_ENTER}, 2, 1},
        {0, {TCODK_UP, TCODK_SPACE}, 2, 2}, // up from the first row wraps
        {1, {TCODK_ESCAPE}, 0, 0},
        {1, {}, 0, 0}, // the window closes without an answer
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.defaultChoice);
        for (TCOD_keycode_t vk : c.keys)
            key(vk);
        if (c.keys.empty())
            close();
        ENGINE::Response r = defedit_askQuestion(
            listQuestion("Pick one.", {"Alpha", "Beta", "Gamma"}, c.defaultChoice));
        EXPECT_EQ(r.type, c.type);
        if (c.type == 2) {
            EXPECT_EQ(r.choice, c.choice);
        }
        EXPECT_FALSE(glbChooserActive);
        // The feed stays closed and keeps unread keys until told otherwise, which would spoil the
        // next case.
        myFeed.myClosing = false;
        myFeed.myEvents.clear();
    }
}

TEST_F(DEFEDITASKTEST, ListHeaderIsWrappedWithAnEmptyLineBelow)
{
    std::string prompt = "  ";
    for (int i = 0; i < 20; i++)
        prompt += "lorem ipsum ";
    key(TCODK_ENTER);
    defedit_askQuestion(listQuestion(prompt.c_str(), {"Yes", "No"}, 0));
    int lines = myChooser.myPrequel.entries();
    // Twenty times 12 characters make 240, so at no more than 65 a line the text alone needs four
    // lines, with the empty one after them.
    ASSERT_GE(lines, 4);
    std::string joined;
    for (int i = 0; i < lines - 1; i++) {
        EXPECT_LE(strlen(myChooser.myPrequel(i)), 65u);
        joined += std::string(i ? " " : "") + myChooser.myPrequel(i);
    }
    // Wrapping drops the space at each break, and the loop puts it back. The added space stands
    // for the one that ends the prompt, and substr(2) skips its two leading spaces.
    EXPECT_EQ(joined + " ", prompt.substr(2));
    EXPECT_STREQ(myChooser.myPrequel(lines - 1), "");
    EXPECT_EQ(myChooser.myHeaderAttr, 34);
    EXPECT_EQ(myChooser.myChoiceAttrs(0), 31);
    EXPECT_EQ(myChooser.myPercents(1), 0);
}

TEST_F(DEFEDITASKTEST, AListWithoutRowsCanOnlyBeCancelled)
{
    key(TCODK_ENTER);
    key(TCODK_ESCAPE);
    ENGINE::Response r = defedit_askQuestion(listQuestion("Nothing to pick.", {}, 0));
    EXPECT_EQ(r.type, 0);
    // Both keys were read: Enter had no row to pick and left the list open, and Escape then ended
    // it.
    EXPECT_TRUE(myFeed.myEvents.empty());
}

TEST_F(DEFEDITASKTEST, EditorQuestionsRunTheirEditor)
{
    MOB *mob = monster(1);
    ENGINE::Question attack;
    attack.type = QUESTION_ATTACK;
    attack.text.strcpy("Edit it. ");
    attack.index = ATTACK_ZAP1;
    attack.mob = mob;
    ENGINE::Question spell;
    spell.type = QUESTION_SPELL;
    spell.index = SPELL_DISARMLEVEL;
    ENGINE::Question range;
    range.type = QUESTION_RANGEATTACK;
    range.mob = mob;

    for (ENGINE::Question *q : {&attack, &spell, &range}) {
        key(TCODK_ENTER); // Done
        ENGINE::Response r = defedit_askQuestion(*q);
        EXPECT_EQ(r.type, q->type);
        EXPECT_TRUE(myFeed.myEvents.empty());
    }
    // The frames of all three calls are still in the feed, so they can be searched together after
    // the loop.
    EXPECT_GE(frameWith("Edit it. "), 0);
    EXPECT_GE(frameWith("What should happen when casting Disarm Level?"), 0);
    EXPECT_GE(frameWith("Missiles of "), 0);
}

TEST_F(DEFEDITASKTEST, NoQuestionAndUnknownTypesGiveTheEmptyResponse)
{
    // NUM_QUESTIONS is the first value past the known types, and -1 lies below them.
    for (int type : {int(QUESTION_NONE), int(NUM_QUESTIONS), -1}) {
        ENGINE::Question q = textQuestion("Ignored");
        q.type = type;
        ENGINE::Response r = defedit_askQuestion(q);
        EXPECT_EQ(r.type, 0);
        EXPECT_FALSE(r.text.isstring());
    }
    // The questions were turned down before anything was drawn.
    EXPECT_TRUE(myFeed.myFrames.empty());
}

namespace {
// The engine thread's side of the tests below, run through the unknown-command hook.
std::atomic<int> theAnswer{-2};

// Runs on the engine thread and stays inside askQuestionList until the test thread calls
// answerQuestion. The null ends the list of rows.
bool
askOnEngineThread(ENGINE &, const COMMAND &)
{
    static const char *rows[] = {"One", "Two", nullptr};
    theAnswer = ENGINE::askQuestionList(BUF(), rows, 0, false);
    return false;
}

bool
busyOnEngineThread(ENGINE &, const COMMAND &)
{
    // Busy with a long turn while the UI edits.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return false;
}

// glbEngine for the life of one engine in a test.
struct ENGINESCOPE
{
    explicit ENGINESCOPE(ENGINE &engine) { glbEngine = &engine; }
    ~ENGINESCOPE()
    {
        // Done while glbEngine still points to the engine. The scope is declared after the engine,
        // so it ends first and the engine is still alive here.
        redraw_releaseSnapshot();
        glbEngine = nullptr;
    }
};

// Waits for the engine's question, at most five seconds.
bool
takeQuestion(ENGINE &engine, ENGINE::Question &q)
{
    for (int i = 0; i < 500; i++) {
        if (engine.getQuestion(q))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
} // namespace

TEST_F(DEFEDITASKTEST, AnswersTheQuestionTheEngineIsBlockedOn)
{
    ENGINE engine(nullptr, 1);
    ENGINESCOPE scope(engine);
    engine.myUnknownCommand = askOnEngineThread;
    theAnswer = -2;
    COMMAND cmd;
    // An action that ends up in the myUnknownCommand hook, which is how the test gets its own code
    // onto the engine thread.
    cmd.action = 100;
    engine.postCommand(cmd);
    ENGINE::Question q;
    ASSERT_TRUE(takeQuestion(engine, q));
    // An engine waiting for an answer is not parked, yet it counts as held, so definitions may be
    // edited meanwhile.
    EXPECT_FALSE(engine.isParked());
    EXPECT_TRUE(defedit_engineHeld());
    // Down moves from the default row 0 to row 1, and Enter picks it: the 1 that theAnswer holds
    // below.
    key(TCODK_DOWN);
    key(TCODK_ENTER);
    engine.answerQuestion(defedit_askQuestion(q));
    // Has to come before theAnswer is read: the engine thread stores it only after the answer has
    // woken it, and being parked again shows that the hook is done.
    EXPECT_TRUE(engine.park(nullptr, 5000));
    EXPECT_EQ(theAnswer, 1);
    EXPECT_TRUE(defedit_engineHeld());
}

using DEFEDITASKDeathTest = DEFEDITASKTEST;

TEST_F(DEFEDITASKDeathTest, EditingWhileTheEngineRunsFreelyIsAnError)
{
    // In this style the child process starts the test program anew instead of going on from a
    // fork. The engine is made inside the statement, so that its thread exists in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The loop waits until the engine has taken up the command, whose hook then keeps it busy for
    // two seconds. The window is closed beforehand, so an editor that did open would end and fail
    // the test instead of waiting for keys. The last argument must appear in what the dying child
    // prints.
    EXPECT_DEATH(
        {
            ENGINE engine(nullptr, 1);
            ENGINESCOPE scope(engine);
            engine.myUnknownCommand = busyOnEngineThread;
            COMMAND cmd;
            cmd.action = 100;
            engine.postCommand(cmd);
            for (int i = 0; i < 500 && engine.isParked(); i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            close();
            ENGINE::Question q;
            q.type = QUESTION_SPELL;
            q.index = SPELL_DISARMLEVEL;
            defedit_askQuestion(q);
        },
        "defedit_engineHeld");
}
