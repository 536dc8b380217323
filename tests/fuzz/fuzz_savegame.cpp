// The saved-game reader on any bytes. A file that loads is used as the game resumes it (the
// field of view, the item cache) and plays one world turn; then its own save must load again
// and save the same bytes: whatever the check lets through is a level the game can go on with.

#include "fuzz_support.h"

#include "core/rand.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/map.h"

#include <cstdio>

// The largest creature or item id that the saved-game check takes.
constexpr int FUZZ_MAXUID = 1 << 30;

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_initGame();
    return 0;
}

static MAP *
fuzz_loadFile(const std::string &path)
{
    MAP *map = MAP::load(path.c_str());
    // A damaged file is kept aside; the next input must not find it.
    std::remove((path + ".bad").c_str());
    return map;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string input = fuzz_scratchPath("input.sav");
    static const std::string again = fuzz_scratchPath("again.sav");
    fuzz_writeFile(input, data, size);
    // A fresh start: the id counter only grows, and earlier inputs must not set it.
    glbUniqueId = 0;
    MAP *map = fuzz_loadFile(input);
    if (!map)
        return 0;
    map->incRef();
    map->rebuildFOV();
    map->cacheItemPos();
    // One world turn, as the engine plays it.
    rand_setseed(1);
    map->doMoveNPC();
    map->doHeartbeat();
    bool alive = map->myAvatar && map->myAvatar->getHP() > 0;
    // A file may hold ids up to the check's bound, and play hands out the next ones, which a
    // save then holds: past the bound, the check refuses the game's own file (in real play
    // the counter never gets near it).
    bool idsInBound = glbUniqueId.load() - 1 <= FUZZ_MAXUID;
    if (!alive || !idsInBound) {
        map->decRef();
        return 0;
    }
    map->rebuildFOV();

    fuzz_require(map->save(again.c_str()), "a loaded level cannot be saved");
    std::string first = fuzz_readFile(again);
    MAP *reloaded = fuzz_loadFile(again);
    fuzz_require(reloaded != nullptr, "the save of a loaded level does not load");
    fuzz_require(reloaded->save(again.c_str()), "a reloaded level cannot be saved");
    fuzz_require(fuzz_readFile(again) == first, "a reloaded level saves other bytes");
    std::remove(again.c_str());
    reloaded->incRef();
    reloaded->decRef();
    map->decRef();
    return 0;
}
