// The main loop's frame: what the shown frame was composed from, the test whether any of it
// moved on, and the pace of the frames that draw nothing.

#include "ui/frame.h"

#include "console/gfxengine.h"
#include "console/panel.h"
#include "defs/config.h"
#include "sim/engine.h"
#include "ui/display.h"
#include "ui/firefly.h"
#include "ui/redraw.h"
#include "world/map.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {
typedef std::chrono::steady_clock CLOCK;
// The console's cap, set at start-up.
constexpr CLOCK::duration FRAME_TIME = std::chrono::microseconds(1000000 / 60);

struct CELL
{
    bool operator==(const CELL &o) const
    {
        return symbol == o.symbol && fore == o.fore && back == o.back;
    }

    int symbol;
    TCODColor fore;
    TCODColor back;
};

// Everything a frame is composed from that can change while no key is pressed; the snapshot
// is held by a counted reference, so that no later level can take its address.
struct INPUTS
{
    bool operator==(const INPUTS &o) const
    {
        return map == o.map && messages == o.messages && coins == o.coins &&
               progress == o.progress && chooser == o.chooser && popup == o.popup &&
               invertX == o.invertX && invertY == o.invertY && fade == o.fade &&
               colorBlind == o.colorBlind && debug == o.debug;
    }

    MAP *map = nullptr;
    uint64_t messages = 0;
    std::vector<unsigned char> coins;
    int progress = -1;
    bool chooser = false;
    bool popup = false;
    int invertX = -1;
    int invertY = -1;
    int fade = 255;
    bool colorBlind = false;
    bool debug = false;
};

// The frame on screen: its inputs, whether it painted a pulsing colour, and the console as
// flushed. Not valid before the first frame and after frame_invalidate.
struct SHOWN
{
    INPUTS inputs;
    bool pulse = false;
    std::vector<CELL> console;
    bool valid = false;
};

SHOWN theShown;
CLOCK::time_point theFrameStart = CLOCK::now();

void
dropMap(INPUTS &inputs)
{
    if (inputs.map)
        inputs.map->decRef();
    inputs.map = nullptr;
}

// The log's rows and colours, hashed (FNV-1a) under its lock: the engine writes it any time.
uint64_t
messagesHash()
{
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const void *data, size_t size) {
        for (size_t i = 0; i < size; i++) {
            hash ^= static_cast<const unsigned char *>(data)[i];
            hash *= 1099511628211ull;
        }
    };
    PANEL *panel = glbMessagePanel;
    if (!panel)
        return hash;
    AUTOLOCK hold(panel->myLock);
    int place[2] = {panel->myX, panel->myY};
    mix(place, sizeof place);
    for (int row = 0; row < panel->myHeight; row++) {
        mix(panel->myLines[row], size_t(panel->myWidth));
        mix(panel->myAttrs[row], sizeof(ATTR_NAMES) * size_t(panel->myWidth));
    }
    return hash;
}

std::vector<unsigned char>
coinPixels()
{
    if (!glbCoinStack)
        return {};
    FIRETEX *tex = glbCoinStack->getTex();
    std::vector<unsigned char> pixels(tex->myPixels, tex->myPixels + 3 * tex->myW * tex->myH);
    tex->decRef();
    return pixels;
}

INPUTS
readInputs()
{
    INPUTS in;
    in.map = glbEngine ? glbEngine->copyMap() : nullptr;
    in.messages = messagesHash();
    in.coins = coinPixels();
    in.progress = glbItemCache.load(std::memory_order_relaxed);
    in.chooser = glbChooserActive;
    in.popup = glbPopUpActive;
    in.invertX = glbInvertX;
    in.invertY = glbInvertY;
    in.fade = TCOD_console_get_fade();
    if (glbConfig) {
        in.colorBlind = glbConfig->myColorBlind.load(std::memory_order_relaxed);
        in.debug = glbConfig->myDebug.load(std::memory_order_relaxed);
    }
    return in;
}

// Events alive or waiting, the fade, or a forced clear: the view changes with time.
bool
viewAnimates()
{
    DISPLAY *view = glbDisplay;
    return view && (view->myEvents.entries() || view->myIncoming.peekEntries() || view->myFading ||
                    view->myForcedClear.load(std::memory_order_relaxed));
}

std::vector<CELL>
consoleCells()
{
    TCODConsole *con = gfx_console();
    std::vector<CELL> cells;
    cells.reserve(size_t(con->getWidth()) * con->getHeight());
    for (int y = 0; y < con->getHeight(); y++)
        for (int x = 0; x < con->getWidth(); x++)
            cells.push_back(
                {con->getChar(x, y), con->getCharForeground(x, y), con->getCharBackground(x, y)});
    return cells;
}

} // namespace

FRAME_NAMES
frame_show()
{
    INPUTS now = readInputs();
    bool damaged = gfx_takeWindowDamage();
    // The window shows the shown frame unless something else painted or flushed meanwhile.
    bool intact = theShown.valid && !damaged && consoleCells() == theShown.console;
    if (intact && !theShown.pulse && !viewAnimates() && now == theShown.inputs) {
        dropMap(now);
        return FRAME_SKIPPED;
    }
    glbPulsePainted = false;
    redrawWorldNoFlush();
    std::vector<CELL> cells = consoleCells();
    bool changed = !intact || cells != theShown.console;
    if (changed)
        gfx_window()->flush();
    dropMap(theShown.inputs);
    theShown.inputs = std::move(now);
    theShown.pulse = glbPulsePainted;
    theShown.console = std::move(cells);
    theShown.valid = true;
    return changed ? FRAME_FLUSHED : FRAME_UNCHANGED;
}

void
frame_invalidate()
{
    theShown.valid = false;
}

void
frame_wait(bool flushed)
{
    if (flushed) {
        theFrameStart = CLOCK::now();
        return;
    }
    CLOCK::time_point due = theFrameStart + FRAME_TIME;
    std::this_thread::sleep_until(due);
    // On time, the next frame starts when this one was due to end; a late one starts afresh.
    CLOCK::time_point now = CLOCK::now();
    theFrameStart = now < due + FRAME_TIME ? due : now;
}

void
frame_release()
{
    dropMap(theShown.inputs);
    theShown = SHOWN();
}
