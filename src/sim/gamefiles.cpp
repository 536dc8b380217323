#include "sim/gamefiles.h"

#include "core/notice.h"
#include "core/readfile.h"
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

// A rest would go on until it ended by itself; any queued command ends it, so the world is
// saved as the player left it.
void
stopEngine()
{
    glbEngine->postCommand(COMMAND{ACTION_STOPREST});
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

// The message when the saved game exists but cannot be read: a new game would write over it.
BUF
unreadableSavedGame()
{
    BUF path = worldname_path(".sav");
    READFILE probe = readfile_probe(path.buffer());
    BUF error;
    if (probe.myStatus == READFILE_UNREADABLE)
        error.sprintf("the saved game \"%s\" %s", path.buffer(), probe.reason().buffer());
    return error;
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
    return glbWordList->appendFile(path) >= 0 && glbWordList->checkNotEmpty(path);
}

bool
gamefiles_loadGameData()
{
    if (!MAP::init())
        return false;
    text_init();
    return true;
}

bool
gamefiles_loadWorld(const char *worldPath)
{
    BUF error = unreadableSavedGame();
    if (!error.isstring())
        error = GAMEDEF::load(worldPath);
    if (!error.isstring())
        return true;
    notice_say("orbelline: %s; not starting, so that nothing writes over it", error.buffer());
    return false;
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
