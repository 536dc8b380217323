#pragma once
// Reading a saved game safely. The whole file is read into memory first; SAVEREADER walks
// it with every read checked against the bytes that remain, and savegame_check uses it to
// vet the whole file before the level reader (MAP::MAP(std::istream &)) touches anything
// global. Checking changes nothing but the bytes themselves (see savegame_check).

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

typedef unsigned char u8;

class SAVEREADER
{
public:
    SAVEREADER(const char *data, size_t size) : myData(data), mySize(size) {}

    // Each read fails, leaving the cursor in place, when the bytes run out.
    bool readInt(int &value);
    bool readByte(u8 &value);
    bool skip(size_t n);
    // Whether `count` records of at least `size` bytes each could still follow.
    bool fits(int64_t count, int64_t size) const;

    size_t offset() const { return myOffset; }
    size_t remaining() const { return mySize - myOffset; }
    const char *at(size_t offset) const { return myData + offset; }

private:
    const char *myData;
    size_t mySize;
    size_t myOffset = 0;
};

// The largest saved game that is read at all; ours are well below 1 MB.
constexpr size_t SAVEGAME_MAXBYTES = 16 << 20;
// The largest room side that a saved game may hold (the cube's rooms are 13 by 13); every
// square costs 64 distance layers, so a damaged size must not reach the allocation.
constexpr int SAVEGAME_MAXSIDE = 63;

// Reads at most SAVEGAME_MAXBYTES + 1 bytes of the stream, so that an oversized file is
// seen as such without reading all of it.
void savegame_slurp(std::istream &is, std::string &bytes);

// Null when the bytes hold a whole, consistent saved game for the current definitions;
// otherwise a short description of the first fault. Auxiliary positions that name no square
// (a creature's meditation point, target and home, a carried item's square, the user
// portals) are rewritten in place as the invalid position.
const char *savegame_check(std::string &bytes);
