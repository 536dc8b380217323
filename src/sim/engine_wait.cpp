// The UI side's waits on the engine: for a done value, for the engine to park, for its end.
// Every wait answers the engine's questions while it waits, and sleeps on the engine's
// signal between checks instead of spinning.

#include "sim/engine.h"

#include "core/assert.h"

#include <algorithm>
#include <chrono>

// The UI's redrawWorld; called between checks by the redrawing waits.
static void (*theRedrawHook)() = nullptr;

// How long a redrawing wait sleeps between frames when the engine stays quiet.
static constexpr int REDRAW_WAIT_MS = 10;
// The longest a wait that does not redraw watches for the engine's signal before it sleeps
// (microseconds): long enough to cover a step, so that the engine's answer is seen at once
// instead of after the system has woken this thread. Each such wait watches for about as
// long as the last one took (SPINBUDGET).
static constexpr int SIGNAL_SPIN_US = 3000;
static SPINBUDGET theSignalSpin(SIGNAL_SPIN_US);

void
ENGINE::setRedrawHook(void (*redraw)())
{
    theRedrawHook = redraw;
}

void
ENGINE::postCommand(const COMMAND &cmd)
{
    myCommandQueue.append(cmd);
}

void
ENGINE::signalUI()
{
    {
        std::lock_guard<std::mutex> hold(mySignalMutex);
        mySignalCount.fetch_add(1, std::memory_order_release);
    }
    mySignalCond.notify_all();
}

uint64_t
ENGINE::signalSeen()
{
    return mySignalCount.load(std::memory_order_acquire);
}

// Returns once the engine has signalled since `seen`, or after waitMs (negative: no limit).
void
ENGINE::awaitSignal(uint64_t seen, int waitMs)
{
    std::unique_lock<std::mutex> hold(mySignalMutex);
    auto signalled = [&] { return mySignalCount != seen; };
    if (waitMs < 0)
        mySignalCond.wait(hold, signalled);
    else
        mySignalCond.wait_for(hold, std::chrono::milliseconds(waitMs), signalled);
}

namespace {
// The time left of a wait that began at `start`; negative limits never run out.
class DEADLINE
{
public:
    explicit DEADLINE(int timeoutMs) : myTimeoutMs(timeoutMs) {}

    bool passed() const { return myTimeoutMs >= 0 && leftMs() <= 0; }
    // At most `cap` (negative: no cap); negative when neither limits the wait.
    int sleepMs(int cap) const
    {
        if (myTimeoutMs < 0)
            return cap;
        int left = std::max(leftMs(), 0);
        return cap < 0 ? left : std::min(left, cap);
    }

private:
    int leftMs() const
    {
        auto spent = std::chrono::steady_clock::now() - myStart;
        return myTimeoutMs -
               int(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
    }

    std::chrono::steady_clock::time_point myStart = std::chrono::steady_clock::now();
    int myTimeoutMs;
};
} // namespace

// The loop of every UI-side wait. The signal count is read before each check, so a change
// the engine signals after the check ends the sleep at once. False on a timeout, and when
// the engine thread has ended and `ready` still fails.
bool
ENGINE::uiWait(const std::function<bool()> &ready, bool redraw, const ANSWERER &answerer,
               int timeoutMs)
{
    // The engine never waits for itself.
    ORB_ASSERT(!isEngineThread());
    DEADLINE deadline(timeoutMs);
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        uint64_t seen = signalSeen();
        if (ready()) {
            if (!redraw)
                theSignalSpin.waited(std::chrono::steady_clock::now() - start);
            return true;
        }
        if (!isRunning() || deadline.passed())
            return false;
        answerAnyQuestions(answerer);
        bool redrawing = redraw && theRedrawHook;
        if (redrawing)
            theRedrawHook();
        int sleepMs = deadline.sleepMs(redrawing ? REDRAW_WAIT_MS : -1);
        // A redrawing wait is paced by its frames: it has no use for a quick answer.
        int spinUs = redrawing ? 0 : theSignalSpin.us();
        if (sleepMs >= 0)
            spinUs = std::min(spinUs, sleepMs * 1000);
        thread_spinUntil([&] { return signalSeen() != seen; }, spinUs);
        awaitSignal(seen, sleepMs);
    }
}

bool
ENGINE::awaitDone(QUEUE<int> &done, int &value, bool redraw, const ANSWERER &answerer,
                  int timeoutMs)
{
    if (!uiWait([&] { return done.remove(value); }, redraw, answerer, timeoutMs))
        return false;
    // One wait consumes every value that has come in.
    done.clear();
    return true;
}

bool
ENGINE::awaitRebuild(bool redraw)
{
    int loaded = 0;
    awaitDone(myLevelReadyQueue, loaded, redraw, nullptr, -1);
    return loaded != 0;
}

int
ENGINE::awaitSave(bool redraw)
{
    int done = SAVEDONE_NOTHING;
    awaitDone(mySaveDoneQueue, done, redraw, nullptr, -1);
    return done;
}

bool
ENGINE::isParked()
{
    AUTOLOCK hold(myCommandQueue.myLock);
    return myWaitingForCommand && !myCommandQueue.myList.entries();
}

bool
ENGINE::park(const ANSWERER &answerer, int timeoutMs)
{
    return uiWait([&] { return isParked(); }, false, answerer, timeoutMs);
}

void
ENGINE::stop()
{
    // The engine thread cannot wait for its own end.
    ORB_ASSERT(!isEngineThread());
    myStopRequested.store(true, std::memory_order_release);
    {
        AUTOLOCK hold(myCommandQueue.myLock);
        myCommandQueue.myCond.trigger();
    }
    // The engine may be blocked on a question: answer until it has left its loop.
    for (;;) {
        uint64_t seen = signalSeen();
        if (!isRunning())
            break;
        answerAnyQuestions();
        awaitSignal(seen, -1);
    }
    myThread->join();
}
