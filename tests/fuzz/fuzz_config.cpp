// The settings reader on any bytes. Whatever it took from the file, the file that the
// settings then write must read back to the same settings.

#include "fuzz_support.h"

#include "defs/config.h"

#include <cstdio>
#include <cstring>

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_initGame();
    return 0;
}

static bool
fuzz_sameSettings(const CONFIG &a, const CONFIG &b)
{
    return a.myCoinsDynamic == b.myCoinsDynamic && a.myDebug == b.myDebug &&
           a.myColorBlind == b.myColorBlind && a.myEasyMode == b.myEasyMode &&
           a.myMusicVolume == b.myMusicVolume && a.myMusicEnable == b.myMusicEnable &&
           a.myFullScreen == b.myFullScreen &&
           !strcmp(a.myMusicFile.buffer() ? a.myMusicFile.buffer() : "",
                   b.myMusicFile.buffer() ? b.myMusicFile.buffer() : "");
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string input = fuzz_scratchPath("input.cfg");
    static const std::string again = fuzz_scratchPath("again.cfg");
    fuzz_writeFile(input, data, size);
    CONFIG config;
    config.load(input.c_str());

    fuzz_require(config.save(again.c_str()), "the settings cannot be saved");
    CONFIG reread;
    reread.load(again.c_str());
    fuzz_require(fuzz_sameSettings(config, reread), "the saved settings read back otherwise");
    std::remove(again.c_str());
    return 0;
}
