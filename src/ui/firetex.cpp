// FIRETEX: one picture of the coin stack, RGB per console cell, shared by reference count
// between the coin-stack thread that builds it and the UI thread that paints it.

#include "ui/firefly.h"

#include "console/gfxwindow.h"
#include "core/assert.h"
#include "core/rand.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Turns heat values into colours and stores them as finished pixels, from either a bar's ratio or
// a list of particles. Both builders go through the same curve function, so the base colour has to
// be set before building. The worker fills a texture before publishing it; afterwards it is only
// painted and counted, and the last dropped reference deletes it.
const float ONE_THIRD = 1.0f / 3.0f;
const float TWO_THIRDS = 2.0f / 3.0f;

u8
channel(float v)
{
    // Clamped before the cast because the curves overshoot: FIRECURVE_FIRE at heat 1 has red at
    // 765, which becomes 255.
    return u8(std::clamp(v, 0.0f, 255.0f));
}

bool
blackBelowZero(FireCurve curve)
{
    // The other curves run their formulas below zero too: FIRECURVE_GOLD at -0.25 still has red at
    // 256 * -0.25 + 128 = 64.
    return curve == FIRECURVE_COIN || curve == FIRECURVE_PLASMA || curve == FIRECURVE_GREEN ||
           curve == FIRECURVE_PALE || curve == FIRECURVE_BASE;
}
} // namespace

FIRETEX::FIRETEX(int w, int h) : myW(w), myH(h)
{
    ORB_ASSERT(w >= 0 && h >= 0);
    myPixels = new u8[size_t(w) * h * 3]();
}

FIRETEX::~FIRETEX()
{
    delete[] myPixels;
}

void
FIRETEX::incRef()
{
    myRefCount.fetch_add(1, std::memory_order_relaxed);
}

void
FIRETEX::decRef()
{
    // fetch_sub returns the count from before, so 1 means the last reference. The acquire-release
    // order makes other threads' earlier use of the texture complete before the delete.
    if (myRefCount.fetch_sub(1, std::memory_order_acq_rel) <= 1)
        delete this;
}

void
FIRETEX::setBase(int r, int g, int b)
{
    myBaseR = r;
    myBaseG = g;
    myBaseB = b;
}

void
FIRETEX::setPixel(int i, int j, const u8 *rgb)
{
    ORB_ASSERT(i >= 0 && i < myW && j >= 0 && j < myH);
    memcpy(myPixels + 3 * (j * myW + i), rgb, 3);
}

void
FIRETEX::firecurve(FireCurve curve, float t, u8 *rgb) const
{
    if (t < 0 && blackBelowZero(curve)) {
        rgb[0] = rgb[1] = rgb[2] = 0;
        return;
    }
    float r, g, b;
    switch (curve) {
    case FIRECURVE_FIRE:
        r = 3 * 255 * t;
        g = 2 * 255 * (t - ONE_THIRD);
        b = 255 * (t - TWO_THIRDS);
        break;
    case FIRECURVE_ICE:
        r = 255 * (t - TWO_THIRDS);
        g = 2 * 255 * (t - ONE_THIRD);
        b = 3 * 128 * t + 128;
        break;
    case FIRECURVE_COIN:
        // At heat 0.5 red is 256 and clamps to 255, green is 510 * 0.167 = 85, and blue is
        // negative and clamps to 0.
        r = 4 * 64 * t + 128;
        g = 2 * 255 * (t - ONE_THIRD);
        b = 255 * (t - TWO_THIRDS);
        break;
    case FIRECURVE_PLASMA:
        r = 255 * (t - TWO_THIRDS);
        g = 2 * 255 * (t - ONE_THIRD);
        b = 3 * 255 * t;
        break;
    case FIRECURVE_GOLD:
        r = g = 4 * 64 * t + 128;
        b = 255 * (t - ONE_THIRD);
        break;
    case FIRECURVE_GREEN:
        r = b = 255 * (t - ONE_THIRD);
        g = 4 * 64 * t + 128;
        break;
    case FIRECURVE_PALE:
        r = 255;
        g = 64 * t + 191;
        b = 128 * t + 127;
        break;
    case FIRECURVE_BASE:
        r = myBaseR - 32 + 64 * t;
        g = myBaseG - 32 + 64 * t;
        b = myBaseB - 32 + 64 * t;
        break;
    default:
        r = g = b = 255 * t;
        break;
    }
    rgb[0] = channel(r);
    rgb[1] = channel(g);
    rgb[2] = channel(b);
}

void
FIRETEX::buildFromConstant(bool horizontal, float ratio, FireCurve curve)
{
    int len = horizontal ? myW : myH;
    // With 20 rows and a ratio of 0.25 the cut is 20 - 5 = 15: rows 0 to 14 stay black and 15 to
    // 19 are lit.
    int cut = int(std::floor(len - len * ratio));
    u8 rgb[3];
    for (int j = 0; j < myH; j++) {
        for (int i = 0; i < myW; i++) {
            // Heat depends on the position alone, row 15 of 20 getting 0.75 * 1.5 = 1.125, so a
            // shrinking bar keeps the colours of its lit part.
            int k = horizontal ? i : j;
            if (k < cut)
                rgb[0] = rgb[1] = rgb[2] = 0;
            else
                firecurve(curve, float(k) / len * 1.5f, rgb);
            setPixel(i, j, rgb);
        }
    }
}

void
FIRETEX::buildFromParticles(const PTRLIST<PARTICLE> &particles, FireCurve curve,
                            FireCurve leadCurve, int leadCount)
{
    memset(myPixels, 0, size_t(myW) * myH * 3);
    u8 rgb[3];
    for (int n = 0; n < particles.entries(); n++) {
        PARTICLE p = particles(n);
        // Floor rather than a plain cast, which would turn -0.4 into 0 and draw an outside coin in
        // the first column.
        float fx = std::floor(p.x), fy = std::floor(p.y);
        if (fx < 0 || fx >= myW || fy < 0 || fy >= myH)
            continue;
        // Hashing the running number gives a coin the same heat in every picture. The low eight
        // bits map to 0 to 1: 51 gives 0.2.
        float heat = (rand_wanginthash(unsigned(p.uid)) & 255) / 255.0f;
        firecurve(n < leadCount ? leadCurve : curve, heat, rgb);
        setPixel(int(fx), int(fy), rgb);
    }
}

void
FIRETEX::redraw(int x, int y) const
{
    TCODConsole *console = gfx_console();
    int cw = console->getWidth(), ch = console->getHeight();
    for (int j = 0; j < myH; j++) {
        for (int i = 0; i < myW; i++) {
            int cx = x + i, cy = y + j;
            // Cells outside the console are skipped, so the picture may hang over its edge.
            if (cx < 0 || cx >= cw || cy < 0 || cy >= ch)
                continue;
            const u8 *rgb = pixel(i, j);
            console->setCharBackground(cx, cy, TCODColor(rgb[0], rgb[1], rgb[2]), TCOD_BKGND_SET);
            // The OR passes 128 when one channel does, but also when bits combine: 128 and 1 give
            // 129.
            if ((rgb[0] | rgb[1] | rgb[2]) > 128)
                console->setCharForeground(cx, cy, TCODColor(0, 0, 0));
        }
    }
}
