// Painting cells through colour attributes, the pulse and the fade from white.

#include "console/gfxengine.h"

#include "core/assert.h"
#include "core/wallclock.h"
#include "defs/gamedef.h"

#include <algorithm>
#include <libtcod.hpp>

// Null until gfx_init, which has to run before the first gfx_updatepulsetime.
TCODNoise *glbPulseNoise = nullptr;
// At 1 pulsing colours show as defined, so painting before the first pulse step works.
float glbPulseVal = 1.0f;
bool glbPulsePainted = false;

namespace {
bool
onConsole(TCODConsole *console, int x, int y)
{
    return x >= 0 && y >= 0 && x < console->getWidth() && y < console->getHeight();
}

// Clamps before narrowing to a byte: a channel of 200 at pulse 1.5 gives 300 and becomes 255,
// where a bare cast could not hold it.
u8
clampChannel(float value)
{
    return u8(std::clamp(int(value), 0, 255));
}

// Only foregrounds pulse. The flag is set before paint checks the position, so a pulsing colour
// aimed outside the console sets it too.
TCODColor
foreOf(const ATTR_DEF *def)
{
    if (!def->pulse)
        return TCODColor(def->fg_r, def->fg_g, def->fg_b);
    glbPulsePainted = true;
    return TCODColor(clampChannel(def->fg_r * glbPulseVal), clampChannel(def->fg_g * glbPulseVal),
                     clampChannel(def->fg_b * glbPulseVal));
}

TCODColor
backOf(const ATTR_DEF *def)
{
    return TCODColor(def->bg_r, def->bg_g, def->bg_b);
}

// Paints whatever of character, foreground and background is given.
void
paint(int x, int y, const u8 *symbol, const TCODColor *fore, const TCODColor *back)
{
    TCODConsole *console = gfx_console();
    if (!onConsole(console, x, y))
        return;
    if (symbol)
        console->setChar(x, y, *symbol);
    if (fore)
        console->setCharForeground(x, y, *fore);
    if (back)
        console->setCharBackground(x, y, *back, TCOD_BKGND_SET);
}

TCODColor
fadeFromWhite(const TCODColor &colour, float t)
{
    int grey = (colour.r + colour.g + colour.b) / 3;
    if (t < 0.5f) {
        u8 level = clampChannel(grey * 2 * t + (1 - 2 * t) * 255);
        return TCODColor(level, level, level);
    }
    float s = 2 * (t - 0.5f);
    return TCODColor(clampChannel(colour.r * s + grey * (1 - s)),
                     clampChannel(colour.g * s + grey * (1 - s)),
                     clampChannel(colour.b * s + grey * (1 - s)));
}
} // namespace

void
gfx_printchar(int x, int y, u8 symbol, ATTR_NAMES attr)
{
    const ATTR_DEF *def = GAMEDEF::attrdef(attr);
    TCODColor fore = foreOf(def), back = backOf(def);
    paint(x, y, &symbol, &fore, &back);
}

void
gfx_printchar(int x, int y, u8 symbol)
{
    paint(x, y, &symbol, nullptr, nullptr);
}

void
gfx_printchar(int x, int y, u8 symbol, u8 r, u8 g, u8 b)
{
    // Without a background given, the cell's background turns black rather than staying as it was.
    gfx_printchar(x, y, symbol, r, g, b, 0, 0, 0);
}

void
gfx_printchar(int x, int y, u8 symbol, u8 fr, u8 fg, u8 fb, u8 br, u8 bg, u8 bb)
{
    TCODColor fore(fr, fg, fb), back(br, bg, bb);
    paint(x, y, &symbol, &fore, &back);
}

void
gfx_printattr(int x, int y, ATTR_NAMES attr)
{
    const ATTR_DEF *def = GAMEDEF::attrdef(attr);
    TCODColor fore = foreOf(def), back = backOf(def);
    paint(x, y, nullptr, &fore, &back);
}

void
gfx_printattrfore(int x, int y, ATTR_NAMES attr)
{
    TCODColor fore = foreOf(GAMEDEF::attrdef(attr));
    paint(x, y, nullptr, &fore, nullptr);
}

void
gfx_printattrback(int x, int y, ATTR_NAMES attr)
{
    TCODColor back = backOf(GAMEDEF::attrdef(attr));
    paint(x, y, nullptr, nullptr, &back);
}

// The top and bottom runs include the corners, so a corner in column 0 is still painted when the
// left side is left out.
void
gfx_printring(int x, int y, int w, int h, u8 symbol, ATTR_NAMES attr)
{
    int left = x - 1, right = x + w, top = y - 1, bottom = y + h;
    if (left >= 1 && left <= 79)
        for (int j = top; j <= bottom; j++)
            gfx_printchar(left, j, symbol, attr);
    if (right >= 1 && right <= 79)
        for (int j = top; j <= bottom; j++)
            gfx_printchar(right, j, symbol, attr);
    if (top >= 1 && top <= 24)
        for (int i = left; i <= right; i++)
            gfx_printchar(i, top, symbol, attr);
    // Has no upper limit, unlike the top; paint drops a row below the console.
    if (bottom >= 1)
        for (int i = left; i <= right; i++)
            gfx_printchar(i, bottom, symbol, attr);
}

void
gfx_fadefromwhite(int x, int y, float t)
{
    TCODConsole *console = gfx_console();
    // Tested here as well as in paint, because the colours are read from the cell first.
    if (!onConsole(console, x, y))
        return;
    t = std::clamp(t, 0.0f, 1.0f);
    // Starts from what the cell shows now, so a second call fades the faded colours further; paint
    // the cell afresh before each step of a fade.
    TCODColor fore = fadeFromWhite(console->getCharForeground(x, y), t);
    TCODColor back = fadeFromWhite(console->getCharBackground(x, y), t);
    paint(x, y, nullptr, &fore, &back);
}

void
gfx_updatepulsetime()
{
    ORB_ASSERT(glbPulseNoise);
    // The pattern repeats every minute.
    float t = float(wallclock_millis() % 60000) / 1000.0f;
    // The noise has one dimension, so the address of a single float serves as its coordinates. A
    // turbulence of 0 leaves colours unchanged, and 0.25 gives a factor of 1.5.
    glbPulseVal = 2 * glbPulseNoise->getTurbulence(&t, 6, TCOD_NOISE_WAVELET) + 1;
}

void
gfx_update()
{
    gfx_window()->flush();
}
