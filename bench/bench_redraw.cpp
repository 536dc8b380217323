// The whole-screen redraw (redrawWorldNoFlush) of a game in progress into an off-screen
// console: map view, message log, status panel, coin stack and the open menu. Target: under
// 2 ms median.

#include "console/chooser.h"
#include "console/gfxengine.h"
#include "core/text.h"
#include "sim/engine.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "ui/display.h"
#include "ui/firefly.h"
#include "ui/menus.h"
#include "ui/redraw.h"
#include "ui/startup.h"
#include "world/map.h"

#include "support/benchworld.h"

#include <benchmark/benchmark.h>
#include <libtcod.hpp>

namespace {
// The game's screens over a new cube, published by an engine whose thread is stopped, and a
// coin stack that the benchmark steps itself.
struct SCENE
{
    SCENE()
    {
        bench_setUpWorld();
        gfx_setConsole(&myScreen);
        gfx_init();
        startup_buildScreens();
        text_readfile(ORB_SOURCE_DIR "/text.txt");
        myEngine = new ENGINE(glbDisplay, 1);
        myEngine->stop();
        glbEngine = myEngine;
        MAP *map = new MAP(1, MOB::create(MOB_AVATAR), glbDisplay);
        map->rebuildFOV();
        map->incRef();
        myEngine->myPublishedMap = map;
        for (int i = 0; i < 8; i++)
            msg_report("A one zaps you.  ");
        glbCoinStack = &myCoins;
        redraw_setCoinTarget(map->myAvatar->getHP());
        for (int i = 0; i < 600; i++)
            myCoins.step(FIREFLY::STEP_MS);
    }
    ~SCENE()
    {
        glbCoinStack = nullptr;
        redraw_releaseSnapshot();
        glbEngine = nullptr;
        delete myEngine;
        gfx_setConsole(nullptr);
    }

    TCODConsole myScreen{80, 25};
    FIREFLY myCoins{0, 20, 25, FIRECURVE_COIN, false, false};
    ENGINE *myEngine = nullptr;
};

void
BM_RedrawPlaying(benchmark::State &state)
{
    SCENE scene;
    for (auto _ : state)
        redrawWorldNoFlush();
    benchmark::DoNotOptimize(scene.myScreen.getChar(40, 10));
}
BENCHMARK(BM_RedrawPlaying)->Unit(benchmark::kMillisecond);

void
BM_RedrawWithMenu(benchmark::State &state)
{
    SCENE scene;
    buildOptionsMenu(OPTION_PLAY);
    for (auto _ : state)
        redrawWorldNoFlush();
    glbChooserActive = false;
}
BENCHMARK(BM_RedrawWithMenu)->Unit(benchmark::kMillisecond);
} // namespace
