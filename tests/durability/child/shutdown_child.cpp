// The game without a console, for the durability tests: the game's start-up loads, a short
// random game that invents a new kind of item, then the game's own shut-down writes. Just before
// those writes it leaves what they should produce in "<root>/expect/" and says so on stdout, so
// that a parent can kill it at any moment of the writes and judge what is left on disk.
//
//     orb_shutdown_child <root> <seed> <commands>
//
// The line "ready loaded=<0|1> save=<0|1> kept=<0|1>" says whether the level came from the
// saved game, whether shut-down will write one (the avatar lives) and whether a saved game
// is on disk as the writes begin; "done <ms>" follows the writes with the time they took. Any
// failure exits non-zero with a message on stderr.

#include "core/rand.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "defs/worldname.h"
#include "sim/engine.h"
#include "sim/gamefiles.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/random_play.h"
#include "world/map.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
// The room catalogue and the definitions live as long as the program, as in the game.
extern "C" const char *
__asan_default_options()
{
    return "detect_leaks=0";
}
#endif

namespace {
constexpr int WAIT_MS = 20000;
const char *const CONFIG_PATH = "../orbelline.cfg";
const char *const WORDLIST_PATH = "../wordlist/wordlist.txt";

std::mt19937 theRng;

[[noreturn]] void
fail(const char *what, const char *detail = "")
{
    fprintf(stderr, "orb_shutdown_child: %s%s\n", what, detail);
    // The engine thread may still run: end without the destructors it uses.
    _exit(2);
}

void
requirePath(const char *path)
{
    struct stat st;
    if (stat(path, &st) != 0)
        fail("missing at start-up: ", path);
}

ENGINE::Response
answerAtRandom(const ENGINE::Question &q)
{
    return rplay_answer(theRng, q);
}

// The start-up of the game, in its order, less the console: the game's own files, the claim
// on the player's files (the lock, the stale temporaries), then the player's files.
void
loadLikeTheGame(long seed)
{
    for (const char *path : {WORDLIST_PATH, "../rooms", "../text.txt"})
        requirePath(path);
    if (!gamefiles_loadWordList(WORDLIST_PATH) || !gamefiles_loadGameData())
        _exit(2);
    if (!gamefiles_claim(CONFIG_PATH))
        _exit(2);
    glbConfig = new CONFIG();
    glbConfig->load(CONFIG_PATH);
    rand_setseed(seed);
    if (!gamefiles_loadWorld(worldname_path(".txt").buffer()))
        _exit(2);
}

void
park()
{
    if (!glbEngine->park(answerAtRandom, WAIT_MS))
        fail("the engine did not park in time");
}

// The first level, as the game starts it; true when it came from the saved game.
bool
startLevel()
{
    glbEngine->postCommand(COMMAND{ACTION_RESTART, 1});
    int loaded = -1;
    if (!glbEngine->awaitDone(glbEngine->myLevelReadyQueue, loaded, false, answerAtRandom, WAIT_MS))
        fail("no level came in time");
    park();
    return loaded == 1;
}

// Saves and restarts are left out: only shut-down may make or take the saved game here.
COMMAND
playerCommand()
{
    COMMAND cmd;
    do
        cmd = rplay_command(theRng);
    while (cmd.action == ACTION_SAVE || cmd.action == ACTION_RESTART);
    return cmd;
}

bool
avatarLives()
{
    MAP *map = glbEngine->copyMap();
    bool lives = map && map->myAvatar && map->myAvatar->getHP() > 0;
    if (map)
        map->decRef();
    return lives;
}

// A code outside the command table, which the child performs on the engine thread.
constexpr int INVENT_ITEM = 1000;

// A new kind of item in the avatar's pack, as random loot invents them: the saved game then
// names a kind that only the new world file defines.
bool
inventItem(ENGINE &engine, const COMMAND &cmd)
{
    MOB *avatar = engine.myMap ? engine.myMap->myAvatar : nullptr;
    if (cmd.action == INVENT_ITEM && avatar && avatar->getHP() > 0)
        avatar->addItem(ITEM::create(ITEM_NAMES(GAMEDEF::createNewItemDef()), 0));
    return false;
}

// The random commands, a new kind of item, and a setting changed, so that every file that
// shut-down writes differs from the one this round started with.
void
play(int commands)
{
    for (int i = 0; i < commands; i++) {
        glbEngine->postCommand(playerCommand());
        park();
    }
    glbEngine->myUnknownCommand = inventItem;
    glbEngine->postCommand(COMMAND{INVENT_ITEM});
    park();
    glbConfig->myColorBlind.store(!glbConfig->myColorBlind.load());
}

// What shut-down should leave: the settings and the world file as they stand now.
void
writeExpected(const std::string &root)
{
    if (!glbConfig->save((root + "/expect/orbelline.cfg").c_str()) ||
        !GAMEDEF::save((root + "/expect/world.txt").c_str()))
        fail("cannot write the expected files");
}
} // namespace

int
main(int argc, char **argv)
{
    if (argc != 4)
        fail("usage: orb_shutdown_child <root> <seed> <commands>");
    std::string root = argv[1];
    long seed = atol(argv[2]);
    int commands = atoi(argv[3]);
    if (chdir((root + "/run").c_str()) != 0)
        fail("cannot enter ", (root + "/run").c_str());
    theRng.seed(uint32_t(seed));
    loadLikeTheGame(seed);
    glbEngine = new ENGINE(nullptr, seed);
    bool loaded = startLevel();
    play(commands);
    writeExpected(root);
    bool kept = access(worldname_path(".sav").buffer(), F_OK) == 0;
    printf("ready loaded=%d save=%d kept=%d\n", loaded, avatarLives(), kept);
    fflush(stdout);
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    if (!gamefiles_writeAll(CONFIG_PATH, worldname_path(".txt").buffer(), true))
        fail("the shut-down writes failed");
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    printf("done %.3f\n", took.count());
    fflush(stdout);
    return 0;
}
