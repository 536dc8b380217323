/*
 * Keeps the index of the oldest event and a count, wrapping by modulo, so that no event is ever
 * moved and clearing only resets two numbers.
 */
#include "console/keyfifo.h"

bool
GFX_KEYFIFO::push(const TCOD_key_t &key)
{
    if (myCount == CAPACITY)
        return false;
    // With myFirst 1022 and three events held, the next goes to slot 1025 % 1024 = 1.
    myKeys[(myFirst + myCount) % CAPACITY] = key;
    myCount++;
    return true;
}

bool
GFX_KEYFIFO::pop(TCOD_key_t &key)
{
    if (!myCount)
        return false;
    key = myKeys[myFirst];
    myFirst = (myFirst + 1) % CAPACITY;
    myCount--;
    return true;
}

void
GFX_KEYFIFO::clear()
{
    myFirst = 0;
    myCount = 0;
}
