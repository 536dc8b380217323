// Shut-down: the files it keeps (sim/gamefiles.h), then the coin-stack thread and the
// console, so that nothing runs while the process ends.

#include "ui/startup.h"

#include "console/gfxengine.h"
#include "sim/gamefiles.h"
#include "ui/firefly.h"
#include "ui/redraw.h"

#include <SDL2/SDL.h>

bool
shutdownEverything(bool save)
{
    bool ok = gamefiles_writeAll(STARTUP_CONFIG, startup_worldFile(), save);
    delete glbCoinStack;
    glbCoinStack = nullptr;
    redraw_releaseSnapshot();
    gfx_shutdown();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    TCOD_quit();
    return ok;
}
