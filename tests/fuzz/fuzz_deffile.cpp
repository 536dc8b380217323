// The world-definition reader on any bytes. Whatever it reads, every built-in index exists
// afterwards, and the file that the database then writes reads back to the same database:
// its save must give the same bytes again. That check parses the whole completed database,
// many times the cost of a small input, so it runs on a fixed quarter of the inputs (chosen
// by their bytes, so that a failing input fails again).

#include "fuzz_support.h"

#include "defs/gamedef.h"

#include <cstdio>

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_initGame();
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string input = fuzz_scratchPath("input.def");
    static const std::string again = fuzz_scratchPath("again.def");
    fuzz_writeFile(input, data, size);
    GAMEDEF::load(input.c_str());
    fuzz_require(GAMEDEF::getNumMob() >= NUM_BUILTIN_MOBS &&
                     GAMEDEF::getNumItem() >= NUM_BUILTIN_ITEMS &&
                     GAMEDEF::getNumTile() >= NUM_BUILTIN_TILES &&
                     GAMEDEF::getNumAttr() >= NUM_BUILTIN_ATTRS,
                 "a built-in record is missing after a load");

    if (fuzz_hash(data, size) % 4)
        return 0;
    fuzz_require(GAMEDEF::save(again.c_str()), "the loaded definitions cannot be saved");
    std::string first = fuzz_readFile(again);
    GAMEDEF::load(again.c_str());
    fuzz_require(GAMEDEF::save(again.c_str()), "the reloaded definitions cannot be saved");
    fuzz_require(fuzz_readFile(again) == first, "the reloaded definitions save other bytes");
    std::remove(again.c_str());
    return 0;
}
