#include "sim/gamefiles.h"

#include "core/text.h"
#include "core/wordlist.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "defs/worldname.h"
#include "sim/engine.h"
#include "world/map.h"

#include <cstdio>

namespace {
// How long the engine may take to finish its queued commands before it is stopped anyway.
constexpr int PARK_TIMEOUT_MS = 10000;

void
stopEngine()
{
    if (!glbEngine->park(nullptr, PARK_TIMEOUT_MS))
        fprintf(stderr, "The engine did not finish its commands; stopping it.\n");
    glbEngine->stop();
}

bool
writeWorld(const char *worldPath)
{
    if (GAMEDEF::save(worldPath))
        return true;
    fprintf(stderr, "The world \"%s\" could not be written.\n", glbWorldName);
    return false;
}

bool
writeSavedGame()
{
    if (glbEngine->saveLevel() != SAVEDONE_FAILED)
        return true;
    fprintf(stderr, "The game could not be saved.\n");
    return false;
}
} // namespace

bool
gamefiles_loadWordList(const char *path)
{
    glbWordList = new WORDLIST(MAP::WORD_LEN, MAP::WORD_LEN);
    glbWordList->appendFile(path);
    return glbWordList->checkNotEmpty(path);
}

void
gamefiles_loadWorld(const char *worldPath)
{
    GAMEDEF::load(worldPath);
    MAP::init();
    text_init();
}

bool
gamefiles_writeAll(const char *configPath, const char *worldPath, bool saveGame)
{
    bool ok = glbConfig->save(configPath);
    // A second call, after a failure, writes the same again.
    if (glbEngine && glbEngine->isRunning())
        stopEngine();
    ok = writeWorld(worldPath) && ok;
    if (glbEngine && saveGame)
        ok = writeSavedGame() && ok;
    return ok;
}
