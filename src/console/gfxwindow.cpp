#include "console/gfxwindow.h"

#include "console/gfxengine.h"
#include "console/keyfifo.h"
#include "core/assert.h"

#include <SDL2/SDL.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
typedef std::chrono::steady_clock CLOCK;
constexpr CLOCK::duration FRAME_TIME = std::chrono::microseconds(1000000 / GFX_FRAMES_PER_SECOND);

class GFX_ROOTWINDOW : public GFX_WINDOW
{
public:
    // libtcod's cap paces a flush.
    void flush() override
    {
        TCODConsole::flush();
        myFrameStart = CLOCK::now();
    }
    void idle() override
    {
        CLOCK::time_point due = myFrameStart + FRAME_TIME;
        std::this_thread::sleep_until(due);
        // On time, the next frame starts when this one was due to end; a late one starts afresh.
        CLOCK::time_point now = CLOCK::now();
        myFrameStart = now < due + FRAME_TIME ? due : now;
    }
    bool pollKey(TCOD_key_t &key) override
    {
        takePendingKeys();
        return myKeys.pop(key);
    }
    bool isClosed() override { return TCODConsole::isWindowClosed(); }

private:
    // Empties SDL's queue into the ring. libtcod sees a close while it reads: the keys typed
    // before it are dropped, so that nothing after the close acts on them.
    void takePendingKeys()
    {
        for (;;) {
            bool wasClosed = TCODConsole::isWindowClosed();
            // Deprecated in libtcod 1.18, but it is the one call that reads presses only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            TCOD_key_t key = TCODConsole::checkForKeypress(TCOD_KEY_PRESSED);
#pragma GCC diagnostic pop
            if (!wasClosed && TCODConsole::isWindowClosed())
                myKeys.clear();
            if (key.vk == TCODK_NONE)
                return;
            myKeys.push(key);
        }
    }

    GFX_KEYFIFO myKeys;
    CLOCK::time_point myFrameStart = CLOCK::now();
};

GFX_ROOTWINDOW glbRootWindow;
// Set by the event watch below whenever SDL reports the root window's picture lost.
std::atomic<bool> glbWindowDamaged{false};

int
watchForDamage(void *, SDL_Event *event)
{
    if (event->type != SDL_WINDOWEVENT)
        return 0;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        glbWindowDamaged.store(true, std::memory_order_relaxed);
        break;
    default:
        break;
    }
    return 0;
}

TCODConsole *glbConsole = nullptr;
GFX_WINDOW *glbWindow = &glbRootWindow;
GFX_REDRAW glbRedraw = nullptr;
GFX_FRAMEKEY glbFrameKey = nullptr;
} // namespace

TCODConsole *
gfx_console()
{
    TCODConsole *console = glbConsole ? glbConsole : TCODConsole::root;
    ORB_ASSERT(console);
    return console;
}

void
gfx_setConsole(TCODConsole *console)
{
    glbConsole = console;
}

GFX_WINDOW *
gfx_window()
{
    return glbWindow;
}

void
gfx_setWindow(GFX_WINDOW *window)
{
    glbWindow = window ? window : &glbRootWindow;
}

bool
gfx_isWindowClosed()
{
    return glbWindow->isClosed();
}

bool
gfx_takeWindowDamage()
{
    if (glbWindow != &glbRootWindow || !TCODConsole::root)
        return false;
    // Once the root console (and with it SDL's video) is up.
    static bool watching = (SDL_AddEventWatch(watchForDamage, nullptr), true);
    (void)watching;
    return glbWindowDamaged.exchange(false, std::memory_order_relaxed);
}

void
gfx_setFrameKey(GFX_FRAMEKEY frameKey)
{
    glbFrameKey = frameKey;
}

void
gfx_setRedraw(GFX_REDRAW redraw)
{
    glbRedraw = redraw;
}

int
gfx_frameKey(const GFX_OVERLAY &overlay)
{
    if (glbFrameKey)
        return glbFrameKey(overlay);
    if (glbRedraw)
        glbRedraw();
    if (overlay)
        overlay();
    glbWindow->flush();
    return gfx_getKey(false);
}
