#include "console/gfxwindow.h"

#include "core/assert.h"

namespace {
class GFX_ROOTWINDOW : public GFX_WINDOW
{
public:
    void flush() override { TCODConsole::flush(); }
    bool pollKey(TCOD_key_t &key) override
    {
        // Deprecated in libtcod 1.18, but it is the one call that reads presses only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        key = TCODConsole::checkForKeypress(TCOD_KEY_PRESSED);
#pragma GCC diagnostic pop
        return key.vk != TCODK_NONE;
    }
    bool isClosed() override
    {
        return TCODConsole::isWindowClosed();
    }
};

GFX_ROOTWINDOW glbRootWindow;
TCODConsole *glbConsole = nullptr;
GFX_WINDOW *glbWindow = &glbRootWindow;
GFX_REDRAW glbRedraw = nullptr;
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

void
gfx_setRedraw(GFX_REDRAW redraw)
{
    glbRedraw = redraw;
}

void
gfx_redraw()
{
    if (glbRedraw)
        glbRedraw();
}

void
gfx_redrawAndFlush()
{
    gfx_redraw();
    glbWindow->flush();
}
