// The room-template reader on any bytes. A template that loads has its border of blanks and
// a size within the line limit, and becomes a room of the flipped type and, when it has the
// shape of a face, a carved room of the cube, as the level builder uses it. No square is a
// byte that no template holds.

#include "fuzz_support.h"

#include "core/rand.h"
#include "core/readfile.h"
#include "world/fragment.h"
#include "world/map.h"

#include <sstream>

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_initGame();
    return 0;
}

static bool
fuzz_hasBlankBorder(const FRAGMENT &frag)
{
    for (int x = 0; x < frag.width(); x++)
        if (frag.get(x, 0) != ' ' || frag.get(x, frag.height() - 1) != ' ')
            return false;
    for (int y = 0; y < frag.height(); y++)
        if (frag.get(0, y) != ' ' || frag.get(frag.width() - 1, y) != ' ')
            return false;
    return true;
}

// An empty level to build rooms into: a level read from no bytes has no rooms.
static MAP *
fuzz_emptyLevel()
{
    std::istringstream none;
    static MAP *level = new MAP(none);
    return level;
}

// Carving grows with the area; the cube's rooms are 13 by 13.
constexpr int FUZZ_MAXCARVESIDE = 63;

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string input = fuzz_scratchPath("input.map");
    fuzz_writeFile(input, data, size);
    rand_setseed(1);
    FRAGMENT frag;
    BUF error = frag.load(input.c_str());
    if (error.isstring()) {
        fuzz_require(frag.width() == 0 && frag.height() == 0, "a refused template keeps a size");
        return 0;
    }
    fuzz_require(frag.width() >= 3 && frag.height() >= 3 && frag.width() <= FRAGMENT_MAXLINE + 2,
                 "a template has a size out of range");
    fuzz_require(fuzz_hasBlankBorder(frag), "a template lacks its border of blanks");
    for (int i = 0; i < frag.width() * frag.height(); i++)
        fuzz_require(!readfile_isDamage(frag.myData[i]), "a square is a damaged byte");

    MAP *level = fuzz_emptyLevel();
    frag.buildRoom(level, ROOMTYPE_X, 1);
    bool face =
        frag.width() == frag.height() && (frag.width() & 1) && frag.width() >= FRAGMENT_MINFACESIDE;
    if (face && frag.width() <= FUZZ_MAXCARVESIDE)
        frag.buildRoom(level, ROOMTYPE_CUBE, 1);
    level->deleteContents();
    return 0;
}
