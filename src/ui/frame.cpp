// The frame: what the shown frame was composed from, the test whether any of it moved on, and
// the pace of the frames that draw nothing.

#include "ui/frame.h"

#include "console/chooser.h"
#include "console/gfxengine.h"
#include "console/panel.h"
#include "defs/config.h"
#include "sim/engine.h"
#include "ui/display.h"
#include "ui/firefly.h"
#include "ui/redraw.h"
#include "world/map.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Everything a frame is composed from that can change while no key is pressed; the snapshot
// is held by a counted reference, so that no later level can take its address. The menu and
// the popup are hashes of what they show, 0 while they are not shown.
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
    uint64_t chooser = 0;
    uint64_t popup = 0;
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
    std::unique_ptr<TCODConsole> console;
    bool valid = false;
};

SHOWN theShown;
// The console as it is now, to set beside the shown one.
std::unique_ptr<TCODConsole> theNow;

void
dropMap(INPUTS &inputs)
{
    if (inputs.map)
        inputs.map->decRef();
    inputs.map = nullptr;
}

// FNV-1a over what a widget shows; never 0.
class HASH
{
public:
    void mix(const void *data, size_t size)
    {
        for (size_t i = 0; i < size; i++) {
            myValue ^= static_cast<const unsigned char *>(data)[i];
            myValue *= 1099511628211ull;
        }
    }
    template <typename T> void mixValue(T value) { mix(&value, sizeof value); }
    // With its terminator, so that texts of a list stay apart.
    void mixText(const char *text) { mix(text, text ? strlen(text) + 1 : 0); }
    uint64_t value() const { return myValue ? myValue : 1; }

private:
    uint64_t myValue = 14695981039346656037ull;
};

// A panel's place, ring, rows and colours, under its lock: the engine writes the log any time.
uint64_t
panelHash(PANEL *panel)
{
    HASH hash;
    AUTOLOCK hold(panel->myLock);
    for (int value :
         {panel->myX, panel->myY, panel->myWidth, panel->myHeight, int(panel->myNoPadding),
          int(panel->myBorder), int(panel->myBorderAttr), int(panel->myBorderSymbol)})
        hash.mixValue(value);
    for (int row = 0; row < panel->myHeight; row++) {
        size_t len = strnlen(panel->myLines[row], size_t(panel->myWidth));
        hash.mixValue(len);
        hash.mix(panel->myLines[row], len);
        hash.mix(panel->myAttrs[row], sizeof(ATTR_NAMES) * size_t(panel->myWidth));
    }
    return hash.value();
}

// Everything the menu's redraw reads.
uint64_t
chooserHash(const CHOOSER *menu)
{
    HASH hash;
    for (int value : {menu->myX,
                      menu->myY,
                      menu->myWidth,
                      menu->myHeight,
                      menu->myScroll,
                      int(menu->myJustifyH),
                      int(menu->myJustifyV),
                      menu->myIndent,
                      menu->myRightMargin,
                      int(menu->myBorder),
                      int(menu->myBorderAttr),
                      int(menu->myBorderSymbol),
                      int(menu->myNormalAttr),
                      int(menu->mySelectedAttr),
                      int(menu->myBarAttr),
                      int(menu->myHeaderAttr),
                      int(menu->mySelectedBarAttr),
                      menu->myChoice,
                      menu->myPrequel.entries(),
                      menu->myChoices.entries()})
        hash.mixValue(value);
    for (int i = 0; i < menu->myPrequel.entries(); i++)
        hash.mixText(menu->myPrequel(i));
    for (int i = 0; i < menu->myChoices.entries(); i++) {
        hash.mixText(menu->myChoices(i));
        hash.mixValue(menu->myPercents(i));
        hash.mixValue(int(menu->myChoiceAttrs(i)));
    }
    return hash.value();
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
    in.messages = glbMessagePanel ? panelHash(glbMessagePanel) : 0;
    in.coins = coinPixels();
    in.progress = glbItemCache.load(std::memory_order_relaxed);
    in.chooser = glbChooserActive && glbChooser ? chooserHash(glbChooser) : 0;
    in.popup = glbPopUpActive && glbPopUp ? panelHash(glbPopUp) : 0;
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

// Copies the console (the root one included) into `copy`, made or remade to its size. All
// cells are opaque, so the blit copies them exactly.
void
copyConsole(std::unique_ptr<TCODConsole> &copy)
{
    TCODConsole *con = gfx_console();
    int w = con->getWidth(), h = con->getHeight();
    if (!copy || copy->getWidth() != w || copy->getHeight() != h)
        copy = std::make_unique<TCODConsole>(w, h);
    TCODConsole::blit(con, 0, 0, w, h, copy.get(), 0, 0, 1.0f, 1.0f);
}

bool
sameCells(const std::unique_ptr<TCODConsole> &a, const std::unique_ptr<TCODConsole> &b)
{
    if (!a || !b)
        return false;
    const TCOD_Console *x = a->get_data(), *y = b->get_data();
    return x->w == y->w && x->h == y->h &&
           !memcmp(x->tiles, y->tiles, sizeof(TCOD_ConsoleTile) * size_t(x->elements));
}

} // namespace

FRAME_NAMES
frame_show(const GFX_OVERLAY &overlay)
{
    INPUTS now = readInputs();
    bool damaged = gfx_takeWindowDamage();
    // The window shows the shown frame unless something else painted or flushed meanwhile.
    copyConsole(theNow);
    bool intact = theShown.valid && !damaged && sameCells(theNow, theShown.console);
    if (intact && !theShown.pulse && !viewAnimates() && now == theShown.inputs) {
        dropMap(now);
        return FRAME_SKIPPED;
    }
    glbPulsePainted = false;
    redrawWorldNoFlush();
    if (overlay)
        overlay();
    copyConsole(theNow);
    bool changed = !intact || !sameCells(theNow, theShown.console);
    if (changed)
        gfx_window()->flush();
    dropMap(theShown.inputs);
    theShown.inputs = std::move(now);
    theShown.pulse = glbPulsePainted;
    theShown.console.swap(theNow);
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
    if (!flushed)
        gfx_window()->idle();
}

int
frame_key(const GFX_OVERLAY &overlay)
{
    frame_wait(frame_show(overlay) == FRAME_FLUSHED);
    int key = gfx_pollKey();
    if (key)
        frame_invalidate();
    return key;
}

void
frame_release()
{
    dropMap(theShown.inputs);
    theShown = SHOWN();
}
