// The coin stack: palettes, the static bar, painting, and the particle steps driven without
// the thread; one test runs the real thread against a painting UI loop (run it under TSan).

#include "ui/firefly.h"

#include "console/gfxwindow.h"
#include "core/rand.h"

#include <gtest/gtest.h>
#include <libtcod.hpp>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <tuple>

namespace {

// Most tests here drive FIREFLY by hand: they build it without its thread and call step() with a
// number of milliseconds, so coins move only when the test says so. The first table pins the
// colours firecurve gives, and later texture tests use firecurve itself to work out the pixels
// they want. Each step leaves a picture in a counted FIRETEX, and whoever calls getTex() owns one
// reference and must decRef() it. The last test lets the thread run and reads textures while they
// are being replaced.
std::tuple<int, int, int>
curveAt(FireCurve curve, float t, const FIRETEX &tex)
{
    u8 rgb[3];
    tex.firecurve(curve, t, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

TEST(FireCurveTest, Table)
{
    // One pixel is enough, since no pixel is read here. The base colour shows in the
    // FIRECURVE_BASE rows: 0.5 gives it back unchanged, and 1.0 adds 32 to each channel, with 250
    // + 32 stopping at 255.
    FIRETEX tex(1, 1);
    tex.setBase(100, 150, 250);
    // Channels are cut down to whole numbers and held to 0..255, so grey at 0.5 is 127.5 and comes
    // out as 127. The coin curve jumps from black just below zero to red 128 at zero. Later tests
    // lean on that jump to tell a lit cell from an empty one by its red channel alone.
    struct CASE
    {
        FireCurve curve;
        float t;
        std::tuple<int, int, int> rgb;
    } cases[] = {
        // (256, 84.99999, -42.5) as floats.
        {FIRECURVE_COIN, 0.5f, {255, 84, 0}},
        {FIRECURVE_COIN, 0.0f, {128, 0, 0}},
        {FIRECURVE_COIN, -0.01f, {0, 0, 0}},
        {FIRECURVE_FIRE, 0.25f, {191, 0, 0}},
        // 255 * (1 - 2/3) is 84.99999 in floats.
        {FIRECURVE_FIRE, 1.0f, {255, 255, 84}},
        {FIRECURVE_ICE, -0.1f, {0, 0, 89}},
        {FIRECURVE_ICE, 0.5f, {0, 84, 255}},
        {FIRECURVE_GREY, 0.5f, {127, 127, 127}},
        {FIRECURVE_PLASMA, 0.2f, {0, 0, 153}},
        {FIRECURVE_PLASMA, -0.2f, {0, 0, 0}},
        {FIRECURVE_GOLD, -0.1f, {102, 102, 0}},
        {FIRECURVE_GOLD, 0.5f, {255, 255, 42}},
        {FIRECURVE_GREEN, 0.5f, {42, 255, 42}},
        {FIRECURVE_GREEN, -0.5f, {0, 0, 0}},
        {FIRECURVE_PALE, 0.0f, {255, 191, 127}},
        {FIRECURVE_PALE, 1.0f, {255, 255, 255}},
        {FIRECURVE_PALE, -1.0f, {0, 0, 0}},
        {FIRECURVE_BASE, 0.5f, {100, 150, 250}},
        {FIRECURVE_BASE, 1.0f, {132, 182, 255}},
        {FIRECURVE_BASE, -0.5f, {0, 0, 0}},
        // Out of the table: the grey ramp.
        {FireCurve(9), 0.5f, {127, 127, 127}},
    };
    // The message names the curve and the heat, because the row number of a failing case would not
    // be printed otherwise.
    for (const CASE &c : cases)
        EXPECT_EQ(curveAt(c.curve, c.t, tex), c.rgb) << "curve " << c.curve << " t " << c.t;
}

// Rows (or columns) below the cut are black, the rest lit with rising heat.
TEST(FireTexTest, ConstantBar)
{
    FIRETEX bar(20, 25);
    bar.buildFromConstant(false, 0.5f, FIRECURVE_COIN);
    for (int j = 0; j < 25; j++) {
        u8 want[3] = {0, 0, 0};
        // Half of 25 rows is 12.5, cut down to row 12. The heat depends on the row's place in the
        // whole bar, not on its distance from the cut: row 12 has 12 / 25 * 1.5 = 0.72 and row 24
        // has 1.44.
        if (j >= 12)
            bar.firecurve(FIRECURVE_COIN, float(j) / 25 * 1.5f, want);
        // Only the two edge columns, 0 and 19, are looked at, as a row of a vertical bar has one
        // colour.
        for (int i = 0; i < 20; i += 19)
            EXPECT_EQ(std::make_tuple(bar.pixel(i, j)[0], bar.pixel(i, j)[1], bar.pixel(i, j)[2]),
                      std::make_tuple(want[0], want[1], want[2]))
                << i << "," << j;
    }
    EXPECT_EQ(bar.pixel(0, 11)[0], 0);
    EXPECT_GT(bar.pixel(0, 12)[0], 0);
    // Equal is allowed because a channel stops rising once it reaches 255.
    EXPECT_GE(bar.pixel(0, 24)[1], bar.pixel(0, 23)[1]);

    // The first lit index is the size times (1 - ratio), cut down: 20 * 0.74 = 14.8 gives column
    // 14. A firstLit equal to the size, as in the 0.0 case, means that nothing is lit.
    struct CASE
    {
        bool horizontal;
        float ratio;
        int firstLit; // column or row
    } cases[] = {{false, 0.0f, 25}, {false, 1.0f, 0}, {true, 0.5f, 10}, {true, 0.26f, 14}};
    for (const CASE &c : cases) {
        FIRETEX t(20, 25);
        t.buildFromConstant(c.horizontal, c.ratio, FIRECURVE_COIN);
        for (int k = 0; k < (c.horizontal ? 20 : 25); k++) {
            const u8 *p = c.horizontal ? t.pixel(k, 7) : t.pixel(7, k);
            // With ratio 1.0 the first row has heat 0 and must still count as lit, which holds
            // because the coin curve gives red 128 there.
            EXPECT_EQ(p[0] != 0, k >= c.firstLit) << c.horizontal << " " << c.ratio << " " << k;
        }
    }
}

TEST(FireTexTest, RedrawPaintsBacksAndBlackensBrightCells)
{
    TCODConsole screen(80, 25);
    gfx_setConsole(&screen);
    FIRETEX tex(3, 1);
    // The bright and the dim pixel differ by a single step of green, so the pair pins the edge at
    // which a cell's character is blackened.
    const u8 bright[3] = {128, 1, 0}, dim[3] = {128, 0, 0}, black[3] = {0, 0, 0};
    tex.setPixel(0, 0, bright);
    tex.setPixel(1, 0, dim);
    tex.setPixel(2, 0, black);
    // A grey that redraw has no cause to write, so that an untouched foreground can be told from a
    // blackened one.
    for (int i = 0; i < 3; i++)
        screen.setCharForeground(10 + i, 5, TCODColor(200, 200, 200));
    tex.redraw(10, 5);
    // Partly off the console: clipped.
    tex.redraw(78, 24);
    // The console is a local, so it is taken out of use before it goes out of scope.
    gfx_setConsole(nullptr);

    EXPECT_EQ(screen.getCharBackground(10, 5), TCODColor(128, 1, 0));
    EXPECT_EQ(screen.getCharForeground(10, 5), TCODColor(0, 0, 0));
    EXPECT_EQ(screen.getCharBackground(11, 5), TCODColor(128, 0, 0));
    EXPECT_EQ(screen.getCharForeground(11, 5), TCODColor(200, 200, 200));
    EXPECT_EQ(screen.getCharForeground(12, 5), TCODColor(200, 200, 200));
    // Drawn from column 78, the middle pixel lands in column 79 and the third would fall on column
    // 80, outside the console.
    EXPECT_EQ(screen.getCharBackground(79, 24), TCODColor(128, 0, 0));
}

TEST(FireTexTest, ParticlesWithLeadCurve)
{
    PTRLIST<PARTICLE> list;
    PARTICLE a, b, c, off;
    a.x = 0.5f, a.y = 1.9f, a.uid = 3;
    b.x = 1.2f, b.y = 0.0f, b.uid = 4;
    c.x = 1.7f, c.y = 0.3f, c.uid = 5; // same pixel as b: drawn over it
    // With two columns, x = 2.0 is just past the right edge. Pixel (1, 1) must stay black, which
    // shows the particle is dropped and not pushed back to the edge.
    off.x = 2.0f, off.y = 1.0f, off.uid = 6;
    for (PARTICLE p : {a, b, c, off})
        list.append(p);
    FIRETEX tex(2, 2);
    // The lead count of 1 gives the first particle in the list the second curve, and the others
    // take the first. So a is drawn with the coin curve and c with grey.
    tex.buildFromParticles(list, FIRECURVE_GREY, FIRECURVE_COIN, 1);
    u8 want[3];
    // A particle's heat comes from its uid alone: the low byte of the hash over 255, which lies in
    // 0..1. Its colour therefore stays the same wherever it moves.
    tex.firecurve(FIRECURVE_COIN, (rand_wanginthash(3) & 255) / 255.0f, want);
    EXPECT_EQ(0, memcmp(tex.pixel(0, 1), want, 3));
    tex.firecurve(FIRECURVE_GREY, (rand_wanginthash(5) & 255) / 255.0f, want);
    EXPECT_EQ(0, memcmp(tex.pixel(1, 0), want, 3));
    const u8 zero[3] = {0, 0, 0};
    EXPECT_EQ(0, memcmp(tex.pixel(0, 0), zero, 3));
    EXPECT_EQ(0, memcmp(tex.pixel(1, 1), zero, 3));
}

TEST(FireTexTest, ReferenceKeepsReplacedTextureAlive)
{
    FIREFLY fire(0, 4, 4, FIRECURVE_COIN, false, false);
    FIRETEX *held = fire.getTex();
    // One reference belongs to the animation and one to this test.
    EXPECT_EQ(held->myRefCount.load(), 2);
    FIRETEX *next = new FIRETEX(4, 4);
    fire.updateTex(next);
    EXPECT_EQ(held->myRefCount.load(), 1);
    // A new texture starts with one reference, and updateTex takes that one over. The test
    // therefore must not release next on its own account.
    EXPECT_EQ(next->myRefCount.load(), 1);
    // Still ours to paint.
    EXPECT_EQ(held->pixel(3, 3)[0], 0);
    // This was the last reference, so held may not be used from here on.
    held->decRef();
    FIRETEX *now = fire.getTex();
    EXPECT_EQ(now, next);
    now->decRef();
}

class FIREFLYTEST : public ::testing::Test
{
protected:
    // The fixed seed makes the hand-driven tests repeat the same random choices on each run.
    void SetUp() override { rand_setseed(7); }

    // A coin that has come to rest at (x, y).
    static PARTICLE landed(float x, float y)
    {
        PARTICLE p;
        p.x = x, p.y = y, p.state = PARTICLE::LANDED;
        return p;
    }
    // An animation whose particles the test places itself.
    static std::unique_ptr<FIREFLY> still(int w, int h)
    {
        // The target is 0, so with the change flag left up each step would take one of the placed
        // coins away. Clearing the flag leaves their number alone.
        auto fire = std::make_unique<FIREFLY>(0, w, h, FIRECURVE_COIN, false, false);
        fire->myCountChanged = false;
        return fire;
    }
    static std::pair<int, int> cell(const PARTICLE &p)
    {
        // Floor and not a plain cast, which would turn -0.3 into column 0 and hide a coin that had
        // left on the left side.
        return {int(std::floor(p.x)), int(std::floor(p.y))};
    }
};

TEST_F(FIREFLYTEST, OneCoinAddedPerStepFallsAndLands)
{
    FIREFLY fire(10, 20, 25, FIRECURVE_COIN, false, false);
    fire.step(20);
    ASSERT_EQ(fire.myParticles.entries(), 1);
    PARTICLE first = fire.myParticles(0);
    EXPECT_EQ(first.y, 0.0f);
    EXPECT_GE(first.x, 0.0f);
    EXPECT_LT(first.x, 19.0f);
    EXPECT_EQ(first.state, PARTICLE::FALLING);
    // Added before the motion: it has gained speed but not moved.
    EXPECT_FLOAT_EQ(first.vy, 0.4f);

    fire.step(100);
    EXPECT_EQ(fire.myParticles.entries(), 2);
    // Position from the old speed, then the gain.
    EXPECT_FLOAT_EQ(fire.myParticles(0).y, 0.04f);
    EXPECT_FLOAT_EQ(fire.myParticles(0).vy, 2.4f);
    fire.step(100);
    EXPECT_FLOAT_EQ(fire.myParticles(0).y, 0.28f);
    EXPECT_FLOAT_EQ(fire.myParticles(0).vy, 4.4f);
    EXPECT_EQ(fire.myParticles(0).x, first.x);

    // Two hundred steps are 4 seconds. A fall of 24 rows takes about 1.6, so the eight coins still
    // to be added have time to land as well.
    for (int n = 0; n < 200; n++)
        fire.step(20);
    ASSERT_EQ(fire.myParticles.entries(), 10);
    EXPECT_FALSE(fire.myCountChanged.load());
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(fire.myParticles(i).state, PARTICLE::LANDED) << i;
    // A landed coin stands on a whole row, here the last of 25, so the exact comparison holds.
    EXPECT_EQ(fire.myParticles(0).y, 24.0f);
}

TEST_F(FIREFLYTEST, FallingCoinLandsInTheFirstTakenCell)
{
    auto fire = still(3, 6);
    fire->myParticles.append(landed(1.5f, 5.0f));
    // Only x is set. The loop below needs a new PARTICLE to start out as FALLING.
    PARTICLE drop;
    drop.x = 1.5f;
    fire->myParticles.append(drop);
    int steps = 0;
    while (fire->myParticles(1).state == PARTICLE::FALLING && steps++ < 100)
        fire->step(20);
    // The coin stops inside the taken cell, not in the one above it, so for the moment two coins
    // share (1, 5).
    EXPECT_EQ(cell(fire->myParticles(1)), std::make_pair(1, 5));
    // The next settling slides it off the single coin.
    fire->step(20);
    EXPECT_EQ(cell(fire->myParticles(0)).second, 5);
    EXPECT_EQ(cell(fire->myParticles(1)).second, 5);
    // Either coin may be the one that moves, so only the difference of their columns is checked.
    EXPECT_NE(cell(fire->myParticles(0)).first, cell(fire->myParticles(1)).first);
}

TEST_F(FIREFLYTEST, PeakCoinSlidesDownTheFreeSide)
{
    auto fire = still(3, 3);
    // The third coin sits on top of the first, with the cell to the lower right taken by the
    // second. That leaves (0, 2) as its only way down.
    for (PARTICLE p : {landed(1.25f, 2.0f), landed(2.5f, 2.0f), landed(1.75f, 1.0f)})
        fire->myParticles.append(p);
    fire->step(20);
    EXPECT_EQ(cell(fire->myParticles(0)), std::make_pair(1, 2));
    EXPECT_EQ(cell(fire->myParticles(1)), std::make_pair(2, 2));
    EXPECT_EQ(cell(fire->myParticles(2)), std::make_pair(0, 2));
    // Moves are whole cells.
    EXPECT_FLOAT_EQ(fire->myParticles(2).x, 0.75f);
}

TEST_F(FIREFLYTEST, PeakCoinWithBothSidesFreeGoesEitherWay)
{
    std::set<int> columns;
    // The seed is set once for the test, not for each trial, so the trials go on through one
    // random sequence and can turn out differently.
    for (int trial = 0; trial < 40; trial++) {
        auto fire = still(3, 3);
        fire->myParticles.append(landed(1.5f, 2.0f));
        fire->myParticles.append(landed(1.5f, 1.0f));
        fire->step(20);
        EXPECT_EQ(cell(fire->myParticles(0)), std::make_pair(1, 2));
        EXPECT_EQ(cell(fire->myParticles(1)).second, 2);
        columns.insert(cell(fire->myParticles(1)).first);
    }
    EXPECT_EQ(columns, (std::set<int>{0, 2}));
}

TEST_F(FIREFLYTEST, RemovalTakesOneOfTheLowest)
{
    std::set<float> removed;
    for (int trial = 0; trial < 40; trial++) {
        auto fire = still(5, 5);
        // y grows downwards, so 4.0 is the lowest coin, and 3.6 is near enough to it to be chosen
        // too. The heights are out of order so that a place in the list cannot pass for a height.
        for (float y : {1.0f, 4.0f, 0.0f, 3.6f, 2.0f, 3.2f})
            fire->myParticles.append(landed(0, y));
        fire->removeParticle();
        ASSERT_EQ(fire->myParticles.entries(), 5);
        std::multiset<float> left;
        for (int i = 0; i < 5; i++)
            left.insert(fire->myParticles(i).y);
        // The heights are all different and no step has moved them, so the one missing from what
        // is left is the coin that was taken.
        for (float y : {1.0f, 4.0f, 0.0f, 3.6f, 2.0f, 3.2f})
            if (!left.count(y))
                removed.insert(y);
    }
    // 3.2 lies more than half a cell above 4.0 once 4.0 is the best.
    EXPECT_EQ(removed, (std::set<float>{4.0f, 3.6f}));

    FIREFLY empty(0, 5, 5, FIRECURVE_COIN, false, false);
    empty.removeParticle();
    EXPECT_EQ(empty.myParticles.entries(), 0);
}

TEST_F(FIREFLYTEST, LoweringTheTargetRemovesOnePerStepAndTheRestDrop)
{
    auto fire = still(1, 4);
    for (float y : {3.0f, 2.0f, 1.0f})
        fire->myParticles.append(landed(0.5f, y));
    fire->myTargetCount = 1;
    // The target alone is not enough: the flag is what makes step() compare the number of coins
    // with it.
    fire->myCountChanged = true;
    fire->step(20);
    ASSERT_EQ(fire->myParticles.entries(), 2);
    // Two coins are left against a target of one, so the flag must stay up for the next step to
    // take another.
    EXPECT_TRUE(fire->myCountChanged.load());
    // The bottom coin went; the column dropped into the gap at once.
    EXPECT_EQ(fire->myParticles(0).y, 3.0f);
    EXPECT_EQ(fire->myParticles(1).y, 2.0f);
    fire->step(20);
    ASSERT_EQ(fire->myParticles.entries(), 1);
    EXPECT_FALSE(fire->myCountChanged.load());
    EXPECT_EQ(fire->myParticles(0).y, 3.0f);
}

// 550 coins on 500 cells: every column is filled from the bottom without holes, the heap
// keeps its slopes, and the coins that do not fit share cells of the top row.
TEST_F(FIREFLYTEST, SurplusCoinsSettleAtTheTopRow)
{
    FIREFLY fire(550, 20, 25, FIRECURVE_COIN, false, false);
    // One coin is added per step, so the last appears at step 550. The remaining 250 steps, 5
    // seconds, let it fall and settle.
    for (int n = 0; n < 800; n++)
        fire.step(20);
    ASSERT_EQ(fire.myParticles.entries(), 550);
    std::map<std::pair<int, int>, int> cells;
    for (int i = 0; i < 550; i++) {
        EXPECT_EQ(fire.myParticles(i).state, PARTICLE::LANDED);
        cells[cell(fire.myParticles(i))]++;
    }
    int shared = 0;
    for (auto [where, count] : cells) {
        ASSERT_GE(where.first, 0);
        ASSERT_LT(where.first, 20);
        if (count > 1) {
            // Counts the coins beyond the first in each cell. At most 500 cells can be taken, so
            // 550 coins leave at least 50 of these.
            shared += count - 1;
            EXPECT_EQ(where.second, 0) << where.first;
        }
        // Asking each taken cell for a taken one right below it rules out holes all the way down
        // the column.
        if (where.second < 24) {
            EXPECT_TRUE(cells.count({where.first, where.second + 1})) << where.first;
        }
    }
    EXPECT_GE(shared, 50);

    FIRETEX *tex = fire.getTex();
    // Coin heat is never negative, so a pixel with a coin has red 128 or more and zero red means
    // an empty cell.
    for (int j = 0; j < 25; j++)
        for (int i = 0; i < 20; i++)
            EXPECT_EQ(tex->pixel(i, j)[0] != 0, cells.count({i, j}) == 1) << i << "," << j;
    tex->decRef();
}

TEST_F(FIREFLYTEST, ConstantModeRebuildsOnlyWhenTheRatioChanges)
{
    FIREFLY fire(0, 20, 25, FIRECURVE_COIN, false, false);
    fire.myConstantMode = true;
    fire.setRatioLiving(0.5f);
    fire.step(20);
    FIRETEX *first = fire.getTex();
    EXPECT_EQ(first->pixel(0, 11)[0], 0);
    EXPECT_NE(first->pixel(0, 12)[0], 0);
    EXPECT_EQ(fire.myLastRatio.load(), 0.5f);
    fire.step(20);
    FIRETEX *same = fire.getTex();
    // first is still held at this point, so a new texture could not have been given its address,
    // and equal pointers prove that nothing was rebuilt.
    EXPECT_EQ(same, first);
    same->decRef();
    first->decRef();

    // No bar has a ratio of -1, so the next step sees a change and builds again although the ratio
    // is still 0.5.
    fire.myLastRatio = -1.0f;
    fire.step(20);
    FIRETEX *rebuilt = fire.getTex();
    EXPECT_NE(rebuilt, first);
    rebuilt->decRef();
}

TEST_F(FIREFLYTEST, ThreadSwapsWhileThePainterHoldsTextures)
{
    TCODConsole screen(80, 25);
    gfx_setConsole(&screen);
    {
        // The last argument is left out here, which lets the thread run. The inner block ends the
        // animation before the console is taken away.
        auto fire = std::make_unique<FIREFLY>(40, 20, 25, FIRECURVE_COIN, false);
        fire->setBase(200, 180, 20);
        // Both waits share this deadline, so a stuck thread shows up as a failed check and not as
        // a hanging test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        FIRETEX *seen = nullptr;
        int swaps = 0;
        while (swaps < 20 && std::chrono::steady_clock::now() < deadline) {
            // These are written on every round on purpose, so that the UI side keeps touching the
            // shared fields while the thread steps.
            fire->myTargetCount = 40;
            fire->myCountChanged = true;
            fire->setRatioLiving(0.5f);
            FIRETEX *tex = fire->getTex();
            // seen is only compared, never read through, because its reference is already given
            // back. The first texture counts as a swap, since seen starts as null.
            if (tex != seen)
                swaps++;
            seen = tex;
            tex->redraw(0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Read it again after the thread has had time to replace it.
            tex->redraw(0, 0);
            tex->decRef();
        }
        EXPECT_EQ(swaps, 20);

        fire->myConstantMode = true;
        // The thread records the ratio of the bar it built, so 0.5 here means that it has switched
        // to constant mode.
        while (fire->myLastRatio.load() != 0.5f && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(fire->myLastRatio.load(), 0.5f);
    }
    gfx_setConsole(nullptr);
}

} // namespace
