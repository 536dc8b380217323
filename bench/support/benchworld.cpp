/*
 * Builds the global state the benchmarks play in and the temporary folder they write to. Each
 * piece is made on first request and remembered in a static, so callers may ask in any order: the
 * shared level sets up the world first, and the scratch folder makes the temporary one. Missing
 * templates or words, or a folder that cannot be made, end the program with status 1.
 */
#include "support/benchworld.h"

#include "core/rand.h"
#include "core/wordlist.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fragment.h"
#include "world/map.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
std::string theTempFolder;

void
removeTempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(theTempFolder, ignored);
}
} // namespace

void
bench_setUpWorld()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    GAMEDEF::reset(true);
    glbConfig = new CONFIG;
    glbWordList = new WORDLIST(9, 9);
    glbWordList->appendFile(ORB_SOURCE_DIR "/wordlist/wordlist.txt");
    BUF error = frag_buildCatalogue(MAP::theFragRooms, ORB_SOURCE_DIR "/rooms");
    if (error.buffer() || !glbWordList->myWords.entries()) {
        fprintf(stderr, "benchmark: no templates or words in %s\n", ORB_SOURCE_DIR);
        exit(1);
    }
    ITEM::initSystem();
    // Seeded last, so that random draws made during the setup cannot shift the sequence that
    // follows it.
    rand_setseed(1);
}

void
bench_enterScratchFolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    std::string run = std::string(bench_tempFolder()) + "/run";
    if (mkdir(run.c_str(), 0700) || chdir(run.c_str())) {
        fprintf(stderr, "benchmark: no working folder in %s\n", bench_tempFolder());
        exit(1);
    }
}

MAP *
bench_sharedLevel()
{
    static MAP *map = nullptr;
    if (!map) {
        bench_setUpWorld();
        map = new MAP(1, MOB::create(MOB_AVATAR), nullptr);
    }
    return map;
}

const char *
bench_tempFolder()
{
    if (theTempFolder.empty()) {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "orbbenchXXXXXX");
        // After an error the pattern has no folder in front, so the error is tested before
        // mkdtemp, which writes the final name over the X's in place.
        if (error || !mkdtemp(pattern.data())) {
            perror("benchmark: no temporary folder");
            exit(1);
        }
        theTempFolder = pattern;
        // Registered after theTempFolder was constructed, so it runs before that string is
        // destroyed.
        atexit(removeTempFolder);
    }
    return theTempFolder.c_str();
}
