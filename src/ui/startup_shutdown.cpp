// Shut-down: the settings, the saved game and the world file, each written atomically, in
// that order. The world file holds definitions that the engine thread changes, so the engine
// is parked and stopped first; the coin-stack thread is stopped too, so that nothing runs
// while the process ends.

#include "ui/startup.h"

#include "console/gfxengine.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "ui/firefly.h"
#include "ui/keys.h"
#include "ui/redraw.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace {
// How long the engine may take to finish its queued commands before it is stopped anyway.
constexpr int PARK_TIMEOUT_MS = 10000;

bool
saveGame()
{
    ui_post(ACTION_SAVE);
    if (glbEngine->awaitSave(true) != SAVEDONE_FAILED)
        return true;
    fprintf(stderr, "The game could not be saved.\n");
    return false;
}

void
stopEngine()
{
    if (!glbEngine->park(nullptr, PARK_TIMEOUT_MS))
        fprintf(stderr, "The engine did not finish its commands; stopping it.\n");
    glbEngine->stop();
}
} // namespace

bool
shutdownEverything(bool save)
{
    bool ok = glbConfig->save(STARTUP_CONFIG);
    if (glbEngine) {
        if (save)
            ok = saveGame() && ok;
        stopEngine();
    }
    if (!GAMEDEF::save(startup_worldFile())) {
        fprintf(stderr, "The world \"%s\" could not be written.\n", glbWorldName);
        ok = false;
    }
    delete glbCoinStack;
    glbCoinStack = nullptr;
    redraw_releaseSnapshot();
    gfx_shutdown();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    TCOD_quit();
    return ok;
}
