// The definitions that play changes, read meanwhile by the UI: a live engine names monster
// kinds and stores the answers to its definition questions while this thread draws the newest
// snapshot, describes its creatures and answers the questions with the real answerer (the
// popup, the menu and the editors, fed random keys), as the UI thread does in the game.
// ThreadSanitizer (the tsan preset) reports any definition field written on one thread and
// read on the other without order between them; every build checks that kinds were named.

#include "keys_fixture.h"

#include "defs/gamedef.h"
#include "sim/engine_harness.h"
#include "sim/mob.h"
#include "sim/random_play.h"
#include "ui/defedit_ask.h"
#include "ui/redraw.h"
#include "world/map.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>

namespace {

// Keys a player might press in any screen: letters, digits, arrows, Enter and Escape, at
// random but never running out.
class RANDOMFEED : public CLOCKFEED
{
public:
    bool pollKey(TCOD_key_t &key) override
    {
        if (myEvents.empty())
            pushRandomKey();
        return GFX_FEED::pollKey(key);
    }

    std::mt19937 myRng{5};

private:
    void pushRandomKey()
    {
        static const TCOD_keycode_t specials[] = {TCODK_ENTER, TCODK_ESCAPE, TCODK_DOWN,
                                                  TCODK_UP,    TCODK_LEFT,   TCODK_RIGHT};
        int roll = int(myRng() % 100);
        if (roll < 60) {
            char text[2] = {"abcdefghijklmnopqrstuvwxyz0123456789"[myRng() % 36], 0};
            type(text);
        } else if (roll < 80) {
            pushKey(TCODK_ENTER);
        } else {
            pushKey(specials[myRng() % std::size(specials)]);
        }
    }
};

class DefsRaceTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        myRandomFeed.myClock = &theTime;
        myRandomFeed.myStepMs = 16;
        gfx_setWindow(&myRandomFeed);
        ENGINE::setDirectAnswerer(defedit_askQuestion);
    }

    void TearDown() override
    {
        ENGINE::setDirectAnswerer(nullptr);
        UITEST::TearDown();
        GAMEDEF::reset(true);
    }

    // Every monster kind but the avatar's undecided: no name, no answers, enough deaths
    // for every optional question. Only while the engine is parked.
    static void forgetKinds()
    {
        for (int i = MOB_AVATAR + 1; i < GAMEDEF::getNumMob(); i++) {
            MOB_DEF *def = GAMEDEF::mobdef(i);
            def->name = "unnamed";
            def->set_hp = def->set_ai = def->set_rarity = def->set_special = false;
            def->set_damagereduction = def->set_corpsechance = def->set_range = false;
            def->totalkillsever = 20;
        }
    }

    static int namedKinds()
    {
        int named = 0;
        for (int i = MOB_AVATAR + 1; i < GAMEDEF::getNumMob(); i++)
            named += strcmp(GAMEDEF::mobdef(i)->name, "unnamed") != 0;
        return named;
    }

    // What the examine screen and the status panel read of every creature in the snapshot.
    static void describeCreatures()
    {
        if (!glbMap)
            return;
        PTRLIST<MOB *> mobs;
        glbMap->getAllMobs(mobs);
        for (int i = 0; i < mobs.entries(); i++) {
            mobs(i)->getLongDescription();
            MOB::buildSpecialDescr(mobs(i)->getDefinition());
        }
    }

    RANDOMFEED myRandomFeed;
};

TEST_F(DefsRaceTest, EngineNamesAndEditsKindsWhileTheUiDraws)
{
    using CLOCK = std::chrono::steady_clock;
    // Enough commands for every kind to be named and asked about; the sanitizers' slow runs
    // on a loaded machine end at the deadline instead.
    constexpr int COMMANDS = 300;
    const CLOCK::time_point deadline = CLOCK::now() + std::chrono::seconds(60);
    ENGINE_HARNESS harness(3);
    ENGINE &engine = *harness.myEngine;
    std::mt19937 rng(11);
    int posted = 0, answered = 0, renamed = 0;
    while (posted < COMMANDS && CLOCK::now() < deadline) {
        // The UI thread's loop: draw, answer a waiting question, else give the next command.
        redrawWorldNoFlush();
        describeCreatures();
        ENGINE::Question q;
        if (engine.getQuestion(q)) {
            engine.answerQuestion(defedit_askQuestion(q));
            answered++;
            continue;
        }
        if (!engine.isParked())
            continue;
        renamed = std::max(renamed, namedKinds());
        // Now and then a new level of undecided kinds.
        if (posted % 50 == 0) {
            forgetKinds();
            harness.post(ACTION_RESTART, 1);
        } else {
            engine.postCommand(rplay_command(rng));
        }
        posted++;
    }
    EXPECT_TRUE(engine.park(defedit_askQuestion, ENGINE_HARNESS::TIMEOUT_MS));
    redraw_releaseSnapshot();
    renamed = std::max(renamed, namedKinds());
    EXPECT_GT(answered, 0) << "no definition question was asked";
    EXPECT_GT(renamed, 0) << "no kind was named";
}

} // namespace
