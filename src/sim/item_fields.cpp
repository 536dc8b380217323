// Binary fields of the creature and item records.

#include "sim/item_fields.h"

#include "world/pos.h"

#include <cstdint>
#include <istream>
#include <ostream>

// Moves single values between a stream and memory, going through a local first so that a short
// read leaves the caller's variable as it was. rec_readPos is the exception: it loads straight
// into its argument and checks afterwards.
bool
rec_readInt(std::istream &is, int &value)
{
    int32_t raw = 0;
    if (!is.read(reinterpret_cast<char *>(&raw), sizeof(raw)))
        return false;
    value = raw;
    return true;
}

bool
rec_readByte(std::istream &is, unsigned char &value)
{
    char raw = 0;
    if (!is.get(raw))
        return false;
    value = (unsigned char)raw;
    return true;
}

bool
rec_readBool(std::istream &is, bool &value)
{
    unsigned char raw = 0;
    if (!rec_readByte(is, raw))
        return false;
    value = raw != 0;
    return true;
}

void
rec_writeInt(std::ostream &os, int value)
{
    int32_t raw = value;
    os.write(reinterpret_cast<const char *>(&raw), sizeof(raw));
}

void
rec_writeByte(std::ostream &os, unsigned char value)
{
    os.put((char)value);
}

bool
rec_readPos(std::istream &is, POS &pos)
{
    // After a false return pos may hold rejected values, so the caller must not use it.
    pos.load(is);
    return !is.fail() && pos.angle() >= 0 && pos.angle() <= 3 && pos.roomId() >= -1;
}
