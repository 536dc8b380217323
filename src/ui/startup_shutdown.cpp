// Shut-down: the files it keeps (sim/gamefiles.h), tried again as long as they fail and the
// player asks, then the coin-stack thread and the console, so that nothing runs while the
// process ends.

#include "ui/startup.h"

#include "console/gfxengine.h"
#include "core/atomicfile.h"
#include "sim/gamefiles.h"
#include "ui/firefly.h"
#include "ui/redraw.h"
#include "ui/savefailed.h"

#include <SDL2/SDL.h>

namespace {
bool
writeFiles(bool save)
{
    // Failures reported during play were told then.
    atomicfile_takeFailures();
    for (;;) {
        if (gamefiles_writeAll(STARTUP_CONFIG, startup_worldFile(), save))
            return true;
        std::string reasons = atomicfile_takeFailures();
        if (reasons.empty())
            reasons = "the game's files could not be written (see the messages on stderr)\n";
        if (!savefailed_askTryAgain(reasons.c_str()))
            return false;
    }
}
} // namespace

bool
shutdownEverything(bool save)
{
    bool ok = writeFiles(save);
    delete glbCoinStack;
    glbCoinStack = nullptr;
    redraw_releaseSnapshot();
    gfx_shutdown();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    TCOD_quit();
    return ok;
}
