#pragma once
// ENGINE: the simulation, run on its own thread (the engine thread), which alone changes the
// live level and everything on it. The UI thread talks to it only through this class:
//   - it posts COMMANDs (myCommandQueue) and never waits for their result;
//   - after every step the engine publishes a reference-counted deep copy of the level
//     (copyMap), which the UI draws and inspects;
//   - when the simulation needs the player to define some content, the engine queues a
//     Question and blocks until the UI answers it (getQuestion / answerQuestion);
//   - the done queues say that a level has been built or loaded, and that a save finished.
// Direct questions (inside editors that already run on the UI thread) are answered at once by
// the answerer the UI registers (setDirectAnswerer); src/sim never calls into src/ui.
//
// The UI-side waits answer questions while they wait and sleep between checks; the engine can
// be parked (every queued command done, the engine waiting) and stopped with a join.
//
// The bodies live by job: engine.cpp (life cycle, the thread loop, the command table),
// engine_publish.cpp (publishing), engine_question.cpp (the question channel),
// engine_wait.cpp (the waits of the UI side, parking and stopping).

#include "core/buf.h"
#include "core/ptrlist.h"
#include "core/thread.h"
#include "defs/glbdef.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class MAP;
class MOB;
class ITEM;
class DISPLAY;

// One player command, copied by value. What dx .. dz mean depends on the action (an
// ACTION_NAMES code); dw is never read by the engine. Codes without arguments leave them 0.
struct COMMAND
{
    int32_t action = ACTION_NONE;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t dz = 0;
    int32_t dw = 0;
};

enum QUESTION_NAMES : int
{
    QUESTION_NONE,        // answered with an empty response
    QUESTION_TEXT,        // text: the prompt
    QUESTION_LIST,        // text, choices, defaultChoice
    QUESTION_ATTACK,      // text, index (ATTACK_NAMES), mob or item
    QUESTION_SPELL,       // index (SPELL_NAMES)
    QUESTION_RANGEATTACK, // mob
    NUM_QUESTIONS
};

// The values of mySaveDoneQueue.
enum SAVEDONE_NAMES : int
{
    SAVEDONE_FAILED = -1, // the file could not be written (reported on stderr)
    SAVEDONE_NOTHING = 0, // no living avatar: nothing to save
    SAVEDONE_WRITTEN = 1
};

class ENGINE
{
public:
    struct Question
    {
        int type = QUESTION_NONE;
        BUF text;
        PTRLIST<BUF> choices;
        int defaultChoice = 0;
        int index = -1;
        MOB *mob = nullptr;
        ITEM *item = nullptr;
    };

    struct Response
    {
        // 0 nothing or cancelled, 1 text, 2 list choice, 3 .. 5 the matching editor ran.
        int type = 0;
        // Empty (the null string) unless type is 1.
        BUF text;
        // Meaningful only when type is 2.
        int choice = 0;
    };

    // Answers a question on the calling thread. The UI registers defedit_askQuestion; tests
    // register scripted answerers. The waits below take one too (none: empty answers).
    typedef std::function<Response(const Question &)> ANSWERER;

    static constexpr int QUESTION_COOLDOWN = 30;

    // Starts the engine thread, which first waits for a command. A seed of -1 seeds the
    // thread's random generator with the current time; tests pass their own.
    explicit ENGINE(DISPLAY *display, long seed = -1);
    // Stops the engine thread when it still runs, then drops both levels.
    ~ENGINE();
    ENGINE(const ENGINE &) = delete;
    ENGINE &operator=(const ENGINE &) = delete;

    // --- Engine thread ---
    // The thread loop; returns only after stop().
    void mainLoop();
    // Performs one command by the command table; true when a world turn follows.
    bool performCommand(const COMMAND &cmd);
    // Publishes the live level and continues on a fresh deep copy of it.
    void updateMap();
    // The questions go to glbEngine. A direct one is answered at once on the calling thread
    // by the registered answerer and must not come from the engine thread; a queued one
    // must come from the engine thread and blocks it until the UI answers (both checked).
    // A queued question is answered empty at once while a restart runs, and when there is
    // no engine at all.
    static Response askQuestion(const Question &q, bool direct);
    // The response's text when it answers with text (type 1), else an empty BUF.
    static BUF askQuestionText(BUF prompt, bool direct);
    static BUF askQuestionTextCanned(const char *section, const char *key, bool direct);
    // The chosen row when the answer is a choice (type 2), else -1.
    static int askQuestionList(BUF prompt, const PTRLIST<BUF> &choices, int defaultChoice,
                               bool direct);
    // The same over a null-terminated array of literal texts.
    static int askQuestionList(BUF prompt, const char **choices, int defaultChoice, bool direct);
    // Stores the decimal value of a text answer starting with '+', '-' or a digit.
    static bool askQuestionNum(BUF prompt, int &value, bool direct);
    void popupText(const char *text);
    // True on the thread that runs mainLoop.
    static bool isEngineThread();

    // --- UI thread ---
    static void setDirectAnswerer(ANSWERER answerer);
    // Called between the checks of awaitRebuild(true) and awaitSave(true): the UI registers
    // redrawWorld.
    static void setRedrawHook(void (*redraw)());
    // A counted reference to the newest snapshot (drop it with MAP::decRef); null before the
    // first publication.
    MAP *copyMap();
    // Posts a command (the same as myCommandQueue.append).
    void postCommand(const COMMAND &cmd);
    // Takes the oldest question; false at once when none waits. Each question taken must be
    // answered exactly once with answerQuestion (checked).
    bool getQuestion(Question &q);
    void answerQuestion(const Response &r);
    // Answers every waiting question, with the answerer or else empty.
    void answerAnyQuestions(const ANSWERER &answerer = nullptr);
    // The oldest popup text, or an empty BUF.
    BUF getNextPopup();
    // Waits for the next finished restart: true when the level came from the saved game.
    // Values already queued beyond the first are dropped.
    bool awaitRebuild(bool redraw);
    // Waits for the next finished save; its SAVEDONE_NAMES value.
    int awaitSave(bool redraw);
    // The general form of both: takes the next value of a done queue into `value`, answering
    // questions meanwhile and redrawing between checks when asked; gives up after timeoutMs
    // (negative: never) and returns false then.
    bool awaitDone(QUEUE<int> &done, int &value, bool redraw, const ANSWERER &answerer,
                   int timeoutMs);
    // True when every queued command is done and the engine waits for the next one.
    bool isParked();
    // Waits until isParked, answering questions meanwhile; false after timeoutMs (negative:
    // never). A resting avatar keeps the engine busy until the rest ends.
    bool park(const ANSWERER &answerer = nullptr, int timeoutMs = -1);
    // Writes the live level as the saved game when the avatar lives: a SAVEDONE_NAMES
    // value. On the engine thread (ACTION_SAVE), or on any thread once the engine stopped.
    int saveLevel();
    // Ends the engine thread once its current command is done (commands still queued are not
    // performed; park first to have them done) and joins it. Questions asked meanwhile are
    // answered empty. Safe to call twice.
    void stop();
    bool isRunning() const { return myRunning.load(std::memory_order_acquire); }

    MAP *myMap = nullptr;
    MAP *myPublishedMap = nullptr;
    LOCK myMapLock;
    QUEUE<COMMAND> myCommandQueue;
    DISPLAY *myDisplay = nullptr;
    // 1 when the level came from the saved game, 0 when built new.
    QUEUE<int> myLevelReadyQueue;
    // SAVEDONE_NAMES values.
    QUEUE<int> mySaveDoneQueue;
    QUEUE<BUF> myPopupQueue;
    // False while ACTION_RESTART builds or loads a level. Engine thread only.
    bool myQuestionsAllowed = true;
    QUEUE<Question> myQuestionQueue;
    QUEUE<Response> myResponseQueue;
    THREAD *myThread = nullptr;
    // Engine thread only (or while the engine is parked).
    int myQuestionCoolDown = QUESTION_COOLDOWN;

    // Codes outside the command table go here when it is set (tests act on the engine
    // thread through it); otherwise they are ignored. True when a world turn follows.
    bool (*myUnknownCommand)(ENGINE &engine, const COMMAND &cmd) = nullptr;
    long mySeed = -1;
    // Under myCommandQueue's lock: set while the engine waits for a command.
    bool myWaitingForCommand = false;
    std::atomic<bool> myStopRequested{false};
    std::atomic<bool> myRunning{false};
    // Under myResponseQueue's lock: questions taken by the UI and not yet answered.
    int myAnswersOwed = 0;
    // The UI side's wake-up: bumped whenever the engine posts something a UI wait looks for
    // (a question, a done value, parking, the end of the thread). A standard condition,
    // because the waits need a timeout. The count changes under the mutex; a waiter that
    // watches for it reads it without, so that its watching writes nothing. The group has
    // a cache line of its own, apart from the engine thread's fields.
    alignas(64) std::mutex mySignalMutex;
    std::condition_variable mySignalCond;
    std::atomic<uint64_t> mySignalCount{0};

private:
    static void markEngineThread(bool on);
    bool takeCommand(COMMAND &cmd);
    bool avatarAction(const COMMAND &cmd, MOB *avatar);
    ITEM *inventoryItem(MOB *avatar, int index) const;
    void restart(int depth);
    void save();
    void worldTurn(int action);
    void signalUI();
    uint64_t signalSeen();
    void awaitSignal(uint64_t seen, int waitMs);
    bool uiWait(const std::function<bool()> &ready, bool redraw, const ANSWERER &answerer,
                int timeoutMs);
    Response queueQuestion(const Question &q);
};

extern ENGINE *glbEngine;
