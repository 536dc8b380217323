#pragma once
// The coin stack: the avatar's hit points shown as a heap of glowing coins beside the map.
// FIREFLY owns the particles and runs the coin-stack thread, which adds or removes one coin
// per step until their number matches the target that the UI sets every frame, lets them fall
// and settle like sand, and publishes a fresh FIRETEX after each step. The UI paints the
// current texture: getTex, FIRETEX::redraw, FIRETEX::decRef. With the constant mode on, the
// thread paints a static bar filled to the ratio instead.
//
// Threads: the UI thread writes the target fields (atomics); the coin-stack thread reads them
// once per step, owns the particles, and swaps the current texture under myTexLock.
// Textures are reference counted, so one the thread drops while the UI paints survives until
// the UI's decRef.

#include "core/ptrlist.h"
#include "core/thread.h"

#include <atomic>
#include <cstdint>

typedef unsigned char u8;

// The heat-to-colour palettes of FIRETEX::firecurve; any other value gives FIRECURVE_GREY.
enum FireCurve : int
{
    FIRECURVE_FIRE,   // red, then yellow, then white
    FIRECURVE_ICE,    // blue, then cyan, then white
    FIRECURVE_GREY,   // black to white
    FIRECURVE_COIN,   // dark red to gold (the coins)
    FIRECURVE_PLASMA, // blue, then cyan, then white; black below 0
    FIRECURVE_GOLD,   // olive to pale yellow
    FIRECURVE_GREEN,  // green to pale green; black below 0
    FIRECURVE_PALE,   // pale orange to white; black below 0
    FIRECURVE_BASE,   // the texture's base colour +- 32; black below 0
    NUM_FIRECURVES
};

// One coin: position in cells (x right, y down from the top row), velocity in cells/s.
struct PARTICLE
{
    enum STATE
    {
        FALLING = 1,
        LANDED = 2
    };

    // By y, then x, then z.
    bool operator<(const PARTICLE &o) const;

    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    int state = FALLING;
    // Running number; also fixes the coin's colour.
    int uid = 0;
};

class FIRETEX
{
public:
    // Black pixels, base colour (196, 196, 196), reference count 0.
    FIRETEX(int w, int h);
    ~FIRETEX();
    FIRETEX(const FIRETEX &) = delete;
    FIRETEX &operator=(const FIRETEX &) = delete;

    void incRef();
    // Deletes the texture when the count was 1 or less.
    void decRef();

    // The colour of heat t in the curve, each channel clamped to 0..255.
    void firecurve(FireCurve curve, float t, u8 *rgb) const;
    // The static bar lit from the bottom (or the right) in proportion to the ratio.
    void buildFromConstant(bool horizontal, float ratio, FireCurve curve);
    // Every particle on its pixel, the first leadCount in leadCurve.
    void buildFromParticles(const PTRLIST<PARTICLE> &particles, FireCurve curve,
                            FireCurve leadCurve, int leadCount);
    // Backgrounds of the cells from (x, y) on; bright pixels turn the foreground black.
    void redraw(int x, int y) const;

    void setBase(int r, int g, int b);
    const u8 *pixel(int i, int j) const { return myPixels + 3 * (j * myW + i); }
    void setPixel(int i, int j, const u8 *rgb);

    std::atomic<int> myRefCount{0};
    u8 *myPixels = nullptr;
    int myW = 0;
    int myH = 0;
    int myBaseR = 196;
    int myBaseG = 196;
    int myBaseB = 196;
};

class FIREFLY
{
public:
    // Steps come at most this often (ms).
    static constexpr int STEP_MS = 20;
    // Downward acceleration of falling coins, cells/s^2.
    static constexpr float GRAVITY = 20.0f;

    // Starts the coin-stack thread unless withThread is false (tests then call step).
    FIREFLY(int count, int w, int h, FireCurve curve, bool horizontal, bool withThread = true);
    // Stops and joins the thread, then drops the texture.
    ~FIREFLY();
    FIREFLY(const FIREFLY &) = delete;
    FIREFLY &operator=(const FIREFLY &) = delete;

    void setRatioLiving(float ratio) { myRatioLiving.store(ratio, std::memory_order_relaxed); }
    void setBase(u8 r, u8 g, u8 b);
    // The current texture with a reference taken: release it with decRef.
    FIRETEX *getTex();
    void updateTex(FIRETEX *tex);

    void addNewParticle();
    // Removes one of the particles lowest on screen (ties within half a cell at random).
    void removeParticle();

    // The coin-stack thread: a step every STEP_MS until the destructor stops it.
    void mainLoop();
    // One step of elapsedMs: the count, then the bar or the particles, then a new texture.
    void step(int elapsedMs);

    THREAD *myThread = nullptr;
    // Coin-stack thread only (or the test driving step).
    PTRLIST<PARTICLE> myParticles;
    FIRETEX *myTex = nullptr; // guarded by myTexLock
    LOCK myTexLock;
    FireCurve myCurve;
    int myW;
    int myH;
    std::atomic<float> myRatioLiving{1.0f};
    std::atomic<float> myLastRatio{-1.0f};
    std::atomic<bool> myCountChanged{false};
    std::atomic<int> myTargetCount{0};
    bool myHorizontal;
    std::atomic<bool> myConstantMode{false};
    // The first myLeadCount particles are drawn with FIRECURVE_COIN.
    std::atomic<int> myLeadCount{0};
    std::atomic<u8> myBaseR{196};
    std::atomic<u8> myBaseG{196};
    std::atomic<u8> myBaseB{196};

    // Coin-stack thread only: the running particle number and the occupancy grid (w x h).
    int myNextUID = 0;
    u8 *myGrid = nullptr;
    std::atomic<bool> myStop{false};

private:
    FIRETEX *newTexture() const;
    void adjustCount();
    void moveParticles(float dt);
    void settleParticles();
    void settle(PARTICLE &p, int cx, int cy);
    void landParticles();
    bool taken(int cx, int cy) const { return myGrid[cy * myW + cx] != 0; }
};

// Runs FIREFLY::mainLoop of the animation given.
void *fire_threadstarter(void *firefly);

extern FIREFLY *glbCoinStack;
