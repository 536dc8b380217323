// The bounds-checked cursor over a saved game in memory.

#include "world/savereader.h"

#include <cstring>
#include <istream>

bool
SAVEREADER::readInt(int &value)
{
    int32_t raw;
    if (remaining() < sizeof(raw))
        return false;
    memcpy(&raw, myData + myOffset, sizeof(raw));
    myOffset += sizeof(raw);
    value = raw;
    return true;
}

bool
SAVEREADER::readByte(u8 &value)
{
    if (!remaining())
        return false;
    value = (u8)myData[myOffset++];
    return true;
}

bool
SAVEREADER::skip(size_t n)
{
    if (remaining() < n)
        return false;
    myOffset += n;
    return true;
}

bool
SAVEREADER::fits(int64_t count, int64_t size) const
{
    return count >= 0 && size > 0 && count <= (int64_t)remaining() / size;
}

void
savegame_slurp(std::istream &is, std::string &bytes)
{
    bytes.clear();
    char chunk[1 << 16];
    while (bytes.size() <= SAVEGAME_MAXBYTES) {
        is.read(chunk, sizeof(chunk));
        bytes.append(chunk, (size_t)is.gcount());
        if (!is)
            break;
    }
    // Running into the end is how the read finishes, not a failure of the stream.
    if (is.eof() && !is.bad())
        is.clear(std::ios::eofbit);
    if (bytes.size() > SAVEGAME_MAXBYTES + 1)
        bytes.resize(SAVEGAME_MAXBYTES + 1);
}
