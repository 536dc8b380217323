// Writes the seed corpus of the fuzz targets with the game's own writers and shipped files:
//   fuzz_seeds <corpus folder>
// gives <folder>/<target>/<seed>. Everything is seeded, so the same sources give the same
// bytes; tools/fuzz.sh runs it before fuzzing so that the seeds follow the file formats.

#include "fuzz_support.h"

#include "core/rand.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fragment.h"
#include "world/map.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::string theCorpus;

std::string
seedPath(const char *target, const char *name)
{
    fs::path folder = fs::path(theCorpus) / target;
    fs::create_directories(folder);
    return (folder / name).string();
}

std::string
sourceFile(const std::string &rel)
{
    return fuzz_readFile(std::string(ORB_SOURCE_DIR) + "/" + rel);
}

// A fresh level and one with traces of play: a named, wounded avatar with a pack.
void
writeSavedGames()
{
    BUF error = frag_buildCatalogue(MAP::theFragRooms, ORB_SOURCE_DIR "/rooms");
    fuzz_require(!error.isstring(), "the shipped room templates do not load");
    rand_setseed(7);
    ITEM::initSystem();
    MAP *fresh = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
    fuzz_require(fresh->save(seedPath("savegame", "fresh.sav").c_str()), "cannot save a level");
    delete fresh;

    MAP *played = new MAP(2, MOB::create(MOB_AVATAR), nullptr);
    MOB *avatar = played->myAvatar;
    avatar->myName.strcpy("Ysolde");
    avatar->myHP -= 2;
    avatar->addItem(ITEM::create(ITEM_GOLD, 2));
    ITEM *macguffin = ITEM::create(ITEM_MACGUFFIN, 2);
    macguffin->markMagicClassKnown();
    avatar->addItem(macguffin);
    played->discoverLetter(0, played->myWords[0][0]);
    played->mySolved[3] = true;
    played->rebuildFOV();
    fuzz_require(played->save(seedPath("savegame", "played.sav").c_str()), "cannot save a level");
    delete played;

    // The game never frees its catalogue; this program does, for the leak check.
    for (PTRLIST<FRAGMENT *> &list : MAP::theFragRooms) {
        for (int i = 0; i < list.entries(); i++)
            delete list(i);
        list.clear();
    }
}

// The built-in tables, and one record of each kind with its defaults.
void
writeWorldFiles()
{
    GAMEDEF::reset(true);
    fuzz_require(GAMEDEF::save(seedPath("deffile", "builtin.def").c_str()),
                 "cannot save the definitions");
    GAMEDEF::reset(false);
    for (int (*create)() :
         {GAMEDEF::createNewMobDef, GAMEDEF::createNewAttrDef, GAMEDEF::createNewTileDef,
          GAMEDEF::createNewItemDef, GAMEDEF::createNewItemclassDef,
          GAMEDEF::createNewArmourslotDef, GAMEDEF::createNewAttackDef, GAMEDEF::createNewPotionDef,
          GAMEDEF::createNewElementDef, GAMEDEF::createNewGameRulesDef, GAMEDEF::createNewLevelDef,
          GAMEDEF::createNewEffectDef, GAMEDEF::createNewSpellDef})
        create();
    fuzz_require(GAMEDEF::save(seedPath("deffile", "defaults.def").c_str()),
                 "cannot save the definitions");
    GAMEDEF::reset(true);
}

// The defaults, and every setting changed, with a file name that needs escapes.
void
writeSettings()
{
    CONFIG config;
    fuzz_require(config.save(seedPath("config", "defaults.cfg").c_str()),
                 "cannot save the settings");
    config.myCoinsDynamic = false;
    config.myDebug = true;
    config.myColorBlind = true;
    config.myEasyMode = true;
    config.myMusicEnable = true;
    config.myMusicVolume = 64;
    config.myMusicFile.strcpy("music/\"theme\"\\night.ogg");
    config.myFullScreen = true;
    fuzz_require(config.save(seedPath("config", "changed.cfg").c_str()),
                 "cannot save the settings");
}

void
copyShipped()
{
    for (const fs::directory_entry &entry : fs::directory_iterator(ORB_SOURCE_DIR "/rooms")) {
        if (entry.path().extension() == ".map")
            fuzz_writeFile(seedPath("fragment", entry.path().filename().c_str()),
                           fuzz_readFile(entry.path().string()));
    }
    // The text seed is a creature's name, a zero byte, then the entries file.
    std::string text = sourceFile("text.txt");
    fuzz_require(!text.empty(), "text.txt is missing");
    fuzz_writeFile(seedPath("text", "text.txt"), "Grishnak\0"s + text);

    std::istringstream words(sourceFile("wordlist/wordlist.txt"));
    std::string slice, line;
    for (int i = 0; i < 64 && std::getline(words, line); i++)
        slice += line + "\n";
    fuzz_require(!slice.empty(), "wordlist/wordlist.txt is missing");
    fuzz_writeFile(seedPath("wordlist", "slice.txt"), slice);
}

// Names as a player might type them, with the game's templates: name, object text, verb,
// template, split at zero bytes.
void
writeMessages()
{
    const std::string seeds[] = {
        "Ysolde\0the moon\0look at\0%S <look at> %O."s,
        "100% <Grue>\0%S <be>\0%v\0%S %v %O!"s,
        "$(MOBNAME)\0Dragons. really\0hit\0%r %E: <kill> %o"s,
    };
    int n = 0;
    for (const std::string &seed : seeds) {
        std::string name = "names" + std::to_string(++n);
        fuzz_writeFile(seedPath("msg", name.c_str()), seed);
    }
}

} // namespace

int
main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    theCorpus = argv[1];
    fuzz_initGame();
    writeSavedGames();
    writeWorldFiles();
    writeSettings();
    copyShipped();
    writeMessages();
    return 0;
}
