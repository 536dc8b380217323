#pragma once
// Binary fields of the creature and item records: 4-byte ints and single bytes in the
// machine's byte order. A read reports whether the field was there in full.

#include <iosfwd>

bool rec_readInt(std::istream &is, int &value);
bool rec_readByte(std::istream &is, unsigned char &value);
// A byte read as a bool (any value but 0 is true).
bool rec_readBool(std::istream &is, bool &value);
void rec_writeInt(std::ostream &os, int value);
void rec_writeByte(std::ostream &os, unsigned char value);

class POS;
// A POS record (x, y, angle, room id); the level is attached by the record's owner. False
// for a short record, an angle outside 0..3 or a room id below -1.
bool rec_readPos(std::istream &is, POS &pos);
