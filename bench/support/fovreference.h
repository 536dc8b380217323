#pragma once
// libtcod alone on the windows of the field-of-view pass: the reference that the pass is
// measured against, timed in the same run (and the same loop) as the pass itself, so that
// their ratio holds on a busy machine.

#include <libtcod/fov.hpp>

#include <chrono>

class MAP;
class SCRPOS;

// Seconds since some fixed point; reads around the timed pieces.
inline double
fovref_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class FOVREFERENCE
{
public:
    FOVREFERENCE() : myMap(81, 51) {}

    // Gives libtcod what the pass gives it for the level's window (untimed), then times its
    // shadow casting as the pass calls it. The seconds taken.
    double time(const SCRPOS &window);
    // Stops the program unless the squares of the cells libtcod saw in the last time() are
    // exactly the squares the level's last pass marked in view: the pass and the reference
    // worked on the same window.
    void check(const MAP &map, const SCRPOS &window) const;

private:
    TCODMap myMap;
};
