// The one place where the Linux and Windows builds differ in the rules of the game.

#include "defs/config.h"

bool
CONFIG::relaxedRules() const
{
#ifdef _WIN32
    return myEasyMode.load(std::memory_order_relaxed);
#else
    return myDebug.load(std::memory_order_relaxed);
#endif
}
