// One frame of the map view (DISPLAY::display) around the avatar of a cube level, painted
// into an off-screen console: part of the whole-screen redraw budget (under 2 ms median).

#include "console/gfxwindow.h"
#include "core/rand.h"
#include "core/wordlist.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "ui/display.h"
#include "world/fragment.h"
#include "world/map.h"

#include "support/benchworld.h"

#include <benchmark/benchmark.h>
#include <libtcod.hpp>

#include <cstdio>
#include <cstdlib>

namespace {
// The game's view over a new cube, with its field of view computed.
struct SCENE
{
    SCENE()
    {
        bench_setUpWorld();
        gfx_setConsole(&myScreen);
        myMap = new MAP(1, MOB::create(MOB_AVATAR), &myView);
        myMap->rebuildFOV();
    }
    ~SCENE()
    {
        delete myMap;
        gfx_setConsole(nullptr);
    }

    TCODConsole myScreen{80, 25};
    DISPLAY myView{0, 0, 80, 20, 80};
    MAP *myMap = nullptr;
};

void
BM_DisplayStill(benchmark::State &state)
{
    SCENE scene;
    POS centre = scene.myMap->myAvatar->getPos();
    for (auto _ : state)
        scene.myView.display(centre, false);
}
BENCHMARK(BM_DisplayStill)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The centre steps back and forth, so that every frame scrolls the memory.
void
BM_DisplayWalking(benchmark::State &state)
{
    SCENE scene;
    POS here = scene.myMap->myAvatar->getPos();
    POS there = here.delta(1, 0);
    bool flip = false;
    for (auto _ : state) {
        scene.myView.display(flip ? there : here, false);
        flip = !flip;
    }
}
BENCHMARK(BM_DisplayWalking)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
} // namespace
