// The small test levels of the world tests, shared here so that creature tests stand in real
// rooms.
#include "world/fixture.cpp"
