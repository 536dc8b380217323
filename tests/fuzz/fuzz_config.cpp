// The settings reader on any bytes. Whatever it took from the file, the file that the
// settings then write must read back to the same settings. And with a byte that no settings
// file holds put into it anywhere, that written file gives the defaults, with a report.

#include "fuzz_support.h"

#include "core/notice.h"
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

    if (size >= 4) {
        static const std::string none = fuzz_scratchPath("none.cfg");
        std::string damaged = fuzz_readFile(again);
        damaged.insert(fuzz_place(data, damaged.size()), 1, char(fuzz_damagedByte(data[3])));
        fuzz_writeFile(again, damaged);
        notice_take();
        reread.load(again.c_str());
        fuzz_require(!notice_take().empty(), "a damaged settings file is read without a report");
        CONFIG defaults;
        defaults.load(none.c_str());
        fuzz_require(fuzz_sameSettings(reread, defaults), "a damaged settings file is used");
    }
    std::remove(again.c_str());
    return 0;
}
