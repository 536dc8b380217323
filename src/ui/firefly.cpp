// FIREFLY: the coin-stack animation and its thread. Each step adds or removes at most one
// coin, moves the falling ones, lets the landed ones settle like sand in an occupancy grid,
// lands the falling ones that reach the floor or the heap, and publishes a new texture.

#include "ui/firefly.h"

#include "core/assert.h"
#include "core/rand.h"
#include "core/wallclock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

// Simulates falling coins on a worker thread and hands each finished picture to the UI. A step
// first corrects the number of coins, then either redraws a plain bar if its ratio has changed, or
// moves, settles and lands the coins. Settling fills the grid that landing then tests, so their
// order matters. The current texture changes hands under a lock, the settings pass through relaxed
// atomics, and reference counts keep a replaced texture alive until its last user drops it.
FIREFLY *glbCoinStack = nullptr;

namespace {
// A landed particle's copy for the settling order, with its index in the particle list.
struct LANDED
{
    bool operator<(const LANDED &o) const { return p < o.p; }

    PARTICLE p;
    int index = 0;
};

int
wholeClamped(float v, int size)
{
    // Floored before clamping: with size 10, 7.9 gives 7, -0.3 gives -1 and then 0, and 12.2 gives
    // 9.
    return std::clamp(int(std::floor(v)), 0, size - 1);
}
} // namespace

bool
PARTICLE::operator<(const PARTICLE &o) const
{
    // Comparing y first makes a sorted list run from the top of the screen to the bottom.
    if (y != o.y)
        return y < o.y;
    if (x != o.x)
        return x < o.x;
    return z < o.z;
}

void *
fire_threadstarter(void *firefly)
{
    static_cast<FIREFLY *>(firefly)->mainLoop();
    return nullptr;
}

FIREFLY::FIREFLY(int count, int w, int h, FireCurve curve, bool horizontal, bool withThread)
    : myCurve(curve), myW(w), myH(h), myHorizontal(horizontal)
{
    ORB_ASSERT(w > 0 && h > 0);
    myGrid = new u8[size_t(w) * h]();
    myTex = newTexture();
    // The animation's own reference, since a new texture starts at zero; updateTex or the
    // destructor gives it back.
    myTex->incRef();
    if (withThread) {
        myThread = THREAD::alloc();
        // The worker uses the grid and the texture, so both must exist before it starts.
        myThread->start(fire_threadstarter, this);
    }
    myTargetCount.store(count, std::memory_order_relaxed);
    myCountChanged.store(true, std::memory_order_relaxed);
}

FIREFLY::~FIREFLY()
{
    // Must be set before the worker is deleted, or the wait for mainLoop would not end. The
    // texture and grid are released only after that wait.
    myStop.store(true, std::memory_order_relaxed);
    // Deleting the worker waits for mainLoop to return.
    delete myThread;
    myTex->decRef();
    delete[] myGrid;
}

void
FIREFLY::setBase(u8 r, u8 g, u8 b)
{
    myBaseR.store(r, std::memory_order_relaxed);
    myBaseG.store(g, std::memory_order_relaxed);
    myBaseB.store(b, std::memory_order_relaxed);
}

FIRETEX *
FIREFLY::getTex()
{
    AUTOLOCK hold(myTexLock);
    // Counted inside the lock, so the worker cannot drop the texture between the reading of the
    // pointer and the new reference.
    myTex->incRef();
    return myTex;
}

void
FIREFLY::updateTex(FIRETEX *tex)
{
    AUTOLOCK hold(myTexLock);
    // The new reference comes before the old one is dropped, so passing in the current texture
    // again does not delete it.
    tex->incRef();
    myTex->decRef();
    myTex = tex;
}

FIRETEX *
FIREFLY::newTexture() const
{
    FIRETEX *tex = new FIRETEX(myW, myH);
    tex->setBase(myBaseR.load(std::memory_order_relaxed), myBaseG.load(std::memory_order_relaxed),
                 myBaseB.load(std::memory_order_relaxed));
    return tex;
}

void
FIREFLY::addNewParticle()
{
    PARTICLE p;
    // Height and speed keep their zero defaults: a coin enters at rest in the top row and gravity
    // does the rest.
    p.x = float((myW - 1) * rand_double());
    p.state = PARTICLE::FALLING;
    p.uid = myNextUID++;
    myParticles.append(p);
}

void
FIREFLY::removeParticle()
{
    float best = -1.0f;
    int candidates = 0, choice = -1;
    for (int i = 0; i < myParticles.entries(); i++) {
        float y = myParticles(i).y;
        // A coin more than half a cell lower restarts the search. One within half a cell counts as
        // a tie, and the nth tie replaces the choice with a chance of one in n, so all ties are
        // equally likely. With best at 5.0, a coin at 5.3 is the second candidate, while one at
        // 5.6 starts afresh.
        if (y > best + 0.5f) {
            choice = i;
            best = y;
            candidates = 1;
        } else if (y > best - 0.5f) {
            candidates++;
            if (!rand_choice(candidates))
                choice = i;
        }
    }
    if (choice >= 0)
        myParticles.removeAt(choice);
}

void
FIREFLY::mainLoop()
{
    int64_t last = wallclock_millis();
    while (!myStop.load(std::memory_order_relaxed)) {
        int64_t now = wallclock_millis();
        int64_t elapsed = now - last;
        if (elapsed < STEP_MS) {
            // Naps are 5 ms up to 14 ms elapsed, so the last long one ends near 19, and then 1 ms
            // to meet the 20 ms mark closely.
            int nap = elapsed > 14 ? 1 : 5;
            std::this_thread::sleep_for(std::chrono::milliseconds(nap));
            continue;
        }
        step(int(std::min<int64_t>(elapsed, INT32_MAX)));
        // Taken before the step ran, so the time spent in the step counts towards the next one.
        last = now;
    }
}

void
FIREFLY::step(int elapsedMs)
{
    adjustCount();
    if (myConstantMode.load(std::memory_order_relaxed)) {
        float ratio = myRatioLiving.load(std::memory_order_relaxed);
        // An unchanged ratio keeps the current texture and saves a rebuild.
        if (ratio == myLastRatio.load(std::memory_order_relaxed))
            return;
        FIRETEX *tex = newTexture();
        tex->buildFromConstant(myHorizontal, ratio, myCurve);
        updateTex(tex);
        myLastRatio.store(ratio, std::memory_order_relaxed);
        return;
    }
    moveParticles(elapsedMs / 1000.0f);
    settleParticles();
    landParticles();
    FIRETEX *tex = newTexture();
    tex->buildFromParticles(myParticles, myCurve, FIRECURVE_COIN,
                            myLeadCount.load(std::memory_order_relaxed));
    updateTex(tex);
}

void
FIREFLY::adjustCount()
{
    if (!myCountChanged.load(std::memory_order_relaxed))
        return;
    int target = myTargetCount.load(std::memory_order_relaxed);
    if (target < myParticles.entries())
        removeParticle();
    else if (target > myParticles.entries())
        addNewParticle();
    // The flag stays up until the numbers match: a target three coins away takes three steps.
    if (target == myParticles.entries())
        myCountChanged.store(false, std::memory_order_relaxed);
}

void
FIREFLY::moveParticles(float dt)
{
    for (int i = 0; i < myParticles.entries(); i++) {
        PARTICLE &p = myParticles(i);
        if (p.state == PARTICLE::LANDED)
            continue;
        // The position uses the speed from before this step's gravity. From rest with dt 0.02, the
        // first step moves nothing and gains 0.4 cells/s, and the second falls 0.008 cells.
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.z += p.vz * dt;
        p.vy += GRAVITY * dt;
    }
}

void
FIREFLY::settleParticles()
{
    PTRLIST<LANDED> landed;
    for (int i = 0; i < myParticles.entries(); i++) {
        const PARTICLE &p = myParticles(i);
        if (p.state != PARTICLE::LANDED)
            continue;
        LANDED copy;
        copy.p = p;
        // Jitter within the row, so that coins of one row settle in a shuffled order.
        copy.p.y = std::floor(p.y) + float(0.1 * rand_double());
        copy.index = i;
        landed.append(copy);
    }
    landed.stableSort();
    memset(myGrid, 0, size_t(myW) * myH);
    // Walks from the lowest coins upwards, so those below have taken their cells before the ones
    // above look for support.
    for (int n = landed.entries() - 1; n >= 0; n--) {
        const LANDED &copy = landed(n);
        settle(myParticles(copy.index), wholeClamped(copy.p.x, myW), wholeClamped(copy.p.y, myH));
    }
}

// Rises out of a taken cell, then drops or slides down the heap while it can.
void
FIREFLY::settle(PARTICLE &p, int cx, int cy)
{
    // Cell and position rise together, keeping the fraction. In a column taken to the top the coin
    // stops in row 0 and shares that cell.
    while (taken(cx, cy) && cy > 0) {
        cy--;
        p.y -= 1;
    }
    while (cy < myH - 1) {
        if (!taken(cx, cy + 1)) {
            cy++;
            p.y += 1;
            continue;
        }
        // Sliding needs a free cell diagonally below and inside the grid. Every pass goes one row
        // down, so the loop ends at the floor at the latest.
        bool right = cx < myW - 1 && !taken(cx + 1, cy + 1);
        bool left = cx > 0 && !taken(cx - 1, cy + 1);
        if (!right && !left)
            break;
        int dx = right && left ? (rand_choice(2) ? 1 : -1) : (right ? 1 : -1);
        cx += dx;
        cy++;
        p.x += dx;
        p.y += 1;
    }
    // Marked only once the coin rests, so that later coins pile up around it.
    myGrid[cy * myW + cx] = 1;
}

void
FIREFLY::landParticles()
{
    for (int i = 0; i < myParticles.entries(); i++) {
        PARTICLE &p = myParticles(i);
        if (p.state != PARTICLE::FALLING)
            continue;
        if (std::floor(p.y) >= myH) {
            p.state = PARTICLE::LANDED;
            p.y = float(myH - 1);
        } else if (taken(wholeClamped(p.x, myW), wholeClamped(p.y, myH))) {
            // The coin keeps its place inside the taken cell; the next settling lifts it out. The
            // grid is not updated here, so coins landing in one cell are also parted then.
            p.state = PARTICLE::LANDED;
        }
    }
}
