// Yells and speech on a fixture level of three rooms in a row (A - B - C, one portal each):
// who hears a yell, what the avatar is told, the murder yell of a hurt friend, and the pacing
// of coughs on a fake wall clock.

#include "action_level.h"
#include "question_script.h"

#include "core/rand.h"
#include "core/speed.h"
#include "core/wallclock.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/yell.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks yells through the flags they leave on each mob, and coughs through the stamp they leave
// in glbSpeechPacing. YellTest builds the rooms, a mob kind of its own and the fake clock, and its
// helpers read the flags of one mob. CoughTest adds a sick, friendly speaker to the avatar's room;
// its coughsAt sets the tick and the wall clock before the speaker tries. The pacing record and
// the clock source are globals, so they are set up and put back around every test. Texts and
// coughs come by chance, hence the seeds, the many repeats and the sets of accepted texts.
int64_t theFakeMillis = 0;

int64_t
fakeClock()
{
    return theFakeMillis;
}

class YellTest : public ACTIONTEST
{
protected:
    void SetUp() override
    {
        ACTIONTEST::SetUp();
        a = room({"######", "#@...#", "######"});
        b = room({"#####", "#...#", "#####"});
        c = room({"#####", "#...#", "#####"});
        // Each portal joins the last floor tile of one room to the first of the next: x = 4 of A
        // to x = 1 of B, then x = 3 of B to x = 1 of C. A and C meet only through B, which makes
        // them two portals apart.
        ASSERT_TRUE(fix_portal(a, 4, 1, 1, b, 1, 1, 3));
        ASSERT_TRUE(fix_portal(b, 3, 1, 1, c, 1, 1, 3));
        kind = newMobKind(20);
        // A stamp left by an earlier cough would hold back the first cough of this test.
        glbSpeechPacing = SPEECH_PACING();
        wallclock_setSource(fakeClock);
    }

    void TearDown() override
    {
        wallclock_setSource(nullptr);
        glbSpeechPacing = SPEECH_PACING();
        ACTIONTEST::TearDown();
        question_restoreGlobals();
    }

    static bool heard(const MOB *mob, YELL_NAMES yell) { return mob->myHeardYell[yell]; }
    static bool heardInRoom(const MOB *mob, YELL_NAMES yell)
    {
        return mob->myHeardYellInRoom[yell];
    }
    // Adds up both flag arrays over all kinds of yell. One yell gives 2 to a mob in the yeller's
    // room and 1 to a mob next door; 0 means that no yell of any kind arrived.
    static int heardCount(const MOB *mob)
    {
        return int(std::count(mob->myHeardYell, mob->myHeardYell + MOB_NUMYELLS, true) +
                   std::count(mob->myHeardYellInRoom, mob->myHeardYellInRoom + MOB_NUMYELLS, true));
    }

    ROOM *a = nullptr;
    ROOM *b = nullptr;
    ROOM *c = nullptr;
    MOB_NAMES kind = MOB_NONE;
};

TEST_F(YellTest, YellIsHeardInItsRoomAndOnePortalAway)
{
    MOB *yeller = monster(a, 2, 1, kind);
    MOB *near = monster(a, 3, 1, kind);
    MOB *next = monster(b, 2, 1, kind);
    MOB *far = monster(c, 2, 1, kind);
    clearLog();
    EXPECT_TRUE(yeller->actionYell(YELL_KILL));

    // The yeller does not hear itself.
    EXPECT_EQ(heardCount(yeller), 0);
    EXPECT_TRUE(heard(near, YELL_KILL));
    EXPECT_TRUE(heardInRoom(near, YELL_KILL));
    EXPECT_EQ(heardCount(near), 2);
    EXPECT_TRUE(heard(next, YELL_KILL));
    EXPECT_FALSE(heardInRoom(next, YELL_KILL));
    EXPECT_EQ(heardCount(far), 0);
    EXPECT_TRUE(heard(avatar, YELL_KILL));
    EXPECT_TRUE(heardInRoom(avatar, YELL_KILL));

    // The avatar is told, with one of the kind's texts.
    std::string line = log();
    // No seed is set here, so any of the three verbs will do, and any text of the kind below. The
    // texts are compared with their quotes, so a longer text cannot pass for a shorter one.
    bool verb = line.find("orc yells: \"") != std::string::npos ||
                line.find("orc shouts: \"") != std::string::npos ||
                line.find("orc curses: \"") != std::string::npos;
    EXPECT_TRUE(verb) << line;
    bool text = false;
    for (const char *t : {"Kill it now!", "Code Gold!", "Kill!", "Eviscerate It!"})
        text = text || line.find(std::string("\"") + t + "\"") != std::string::npos;
    EXPECT_TRUE(text) << line;
}

TEST_F(YellTest, YellTwoPortalsAwayIsHeardButNotReported)
{
    MOB *yeller = monster(c, 2, 1, kind);
    MOB *near = monster(c, 3, 1, kind);
    MOB *next = monster(b, 2, 1, kind);
    // Stands in the avatar's room, so neither of them may have a flag set, and the log stays
    // empty.
    MOB *far = monster(a, 3, 1, kind);
    clearLog();
    EXPECT_TRUE(yeller->actionYell(YELL_TAUNT));
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(heard(near, YELL_TAUNT));
    EXPECT_TRUE(heardInRoom(near, YELL_TAUNT));
    EXPECT_TRUE(heard(next, YELL_TAUNT));
    EXPECT_FALSE(heardInRoom(next, YELL_TAUNT));
    EXPECT_EQ(heardCount(far), 0);
    EXPECT_EQ(heardCount(avatar), 0);
}

TEST_F(YellTest, YellingStopsRunning)
{
    MOB *yeller = monster(a, 2, 1, kind);
    yeller->giftItem(ITEM_RUNNING);
    // The item and the step count are both set beforehand, since the yell has to clear both.
    yeller->myRunSteps = 4;
    yeller->actionYell(YELL_VICTORY);
    EXPECT_FALSE(yeller->hasItem(ITEM_RUNNING));
    EXPECT_EQ(yeller->myRunSteps, 0);
}

TEST_F(YellTest, YellTextsAreDrawnFromTheirKind)
{
    const std::map<YELL_NAMES, std::vector<std::string>> texts = {
        {YELL_MURDERER, {"Killer!", "Murderer!"}},
        {YELL_INVADER, {"Invader!", "ALARM!", "Code Yellow!"}},
        {YELL_KILL, {"Kill it now!", "Code Gold!", "Kill!", "Eviscerate It!"}},
        {YELL_VICTORY, {"Victory!", "The @ is dead!", "Huzzah!", "Hooray!", "Gold!"}},
    };
    rand_setseed(7);
    for (const auto &entry : texts) {
        std::map<std::string, int> seen;
        for (int i = 0; i < 3000; i++) {
            const char *text = getYellMessage(entry.first);
            ASSERT_NE(text, nullptr);
            seen[text]++;
        }
        // Must come before the loop below: seen[t] adds a missing text with count 0, which would
        // hide the difference in size. The size catches texts the table lacks, the loop those that
        // were never drawn.
        EXPECT_EQ(seen.size(), entry.second.size()) << "kind " << entry.first;
        for (const std::string &t : entry.second)
            EXPECT_GT(seen[t], 0) << t;
        // The repeated entries weigh twice and thrice.
        if (entry.first == YELL_KILL) {
            // "Kill!" stands three times beside three other texts, 3 of 6 entries, so about 1500
            // of 3000 draws; "ALARM!" stands twice beside two others, 2 of 4, for the same 1500.
            // The margin of 150 is over five standard deviations.
            EXPECT_GT(seen["Kill!"], 1350);
            EXPECT_LT(seen["Kill!"], 1650);
        }
        if (entry.first == YELL_INVADER) {
            EXPECT_GT(seen["ALARM!"], 1350);
            EXPECT_LT(seen["ALARM!"], 1650);
        }
    }
    for (int kind = 0; kind < NUM_YELLS; kind++)
        EXPECT_NE(getYellMessage(YELL_NAMES(kind)), nullptr);
    // The valid kinds run from 0 to NUM_YELLS - 1; the values just outside on both sides give
    // null.
    EXPECT_EQ(getYellMessage(YELL_NAMES(-1)), nullptr);
    EXPECT_EQ(getYellMessage(NUM_YELLS), nullptr);
}

TEST_F(YellTest, MurderYellOfAHurtFriendEnragesThoseWhoHearItOnce)
{
    // The flag belongs to the definition, so it makes the victim and the witness friends alike.
    mobdef(kind)->isfriendly = true;
    MOB *victim = monster(a, 2, 1, kind);
    MOB *witness = monster(b, 2, 1, kind);
    clearLog();
    victim->applyDamage(avatar, 1, ELEMENT_PHYSICAL, ATTACKSTYLE_MELEE, false);
    std::string line = log();
    EXPECT_TRUE(line.find("\"Killer!\"") != std::string::npos ||
                line.find("\"Murderer!\"") != std::string::npos)
        << line;
    EXPECT_TRUE(victim->hasItem(ITEM_ENRAGED));
    EXPECT_TRUE(heard(witness, YELL_MURDERER));
    EXPECT_FALSE(heardInRoom(witness, YELL_MURDERER));
    // Hearing is all a yell does: the hearer reacts on its own next turn, once.
    EXPECT_FALSE(witness->myReacted);
    EXPECT_FALSE(witness->hasItem(ITEM_ENRAGED));
    witness->aiDoAI();
    EXPECT_TRUE(witness->myReacted);
    ITEM *rage = witness->lookupItem(ITEM_ENRAGED);
    ASSERT_NE(rage, nullptr);
    // With the first rage gone, one found after the second yell could only come from a second
    // reaction. The item is deleted here once it is out of the inventory.
    witness->removeItem(rage, true);
    delete rage;
    victim->actionYell(YELL_MURDERER);
    witness->aiDoAI();
    EXPECT_FALSE(witness->hasItem(ITEM_ENRAGED));
}

class CoughTest : public YellTest
{
protected:
    void SetUp() override
    {
        YellTest::SetUp();
        mobdef(kind)->isfriendly = true;
        speaker = monster(a, 2, 1, kind);
        speaker->giftItem(ITEM_SICK);
    }

    // Tries to speak many times at the tick and wall clock: whether a cough came.
    bool coughsAt(int tick, int64_t millis)
    {
        spd_settime(tick);
        theFakeMillis = millis;
        // A cough shows only as a change of this record, so a cough at exactly the tick and time
        // already stamped would go unseen.
        SPEECH_PACING before = glbSpeechPacing;
        for (int i = 0; i < 300; i++) {
            speaker->aiTrySpeaking();
            if (glbSpeechPacing.myTick != before.myTick ||
                glbSpeechPacing.myMillis != before.myMillis) {
                EXPECT_EQ(glbSpeechPacing.myTick, tick);
                EXPECT_EQ(glbSpeechPacing.myMillis, millis);
                return true;
            }
        }
        // Speaking is a matter of chance, so false means that none of the 300 tries gave a cough.
        return false;
    }

    MOB *speaker = nullptr;
};

TEST_F(CoughTest, FirstCoughWaitsForBothClocks)
{
    rand_setseed(3);
    // The fresh record stands at tick -10, so tick 5 is 15 ticks later, one too few however late
    // the wall clock is. Tick 6 is enough, and then the wall clock decides: 9990 is still too
    // early, 9991 is not.
    EXPECT_FALSE(coughsAt(5, 1000000));
    EXPECT_FALSE(coughsAt(6, 9990));
    EXPECT_TRUE(coughsAt(6, 9991));
}

TEST_F(CoughTest, OneCoughHoldsBackEveryCoughFor16TicksAnd10Seconds)
{
    rand_setseed(4);
    ASSERT_TRUE(coughsAt(100, 50000));
    MOB *other = monster(a, 3, 1, kind);
    other->giftItem(ITEM_SICK);
    const struct
    {
        int tick;
        int64_t millis;
        bool coughs;
    } cases[] = {
        {115, 1000000, false}, // 15 ticks later
        {116, 60000, false},   // exactly 10 s later
        {116, 60001, true},
    };
    for (const auto &c : cases) {
        // Set anew for each case, because a cough overwrites the stamp the next case is measured
        // from.
        glbSpeechPacing = {100, 50000};
        EXPECT_EQ(coughsAt(c.tick, c.millis), c.coughs) << c.tick << " " << c.millis;
    }
    // The pacing is shared: another creature is held back as well.
    glbSpeechPacing = {100, 50000};
    // Only 10 ticks after the stamp, while the wall clock is far past its limit, so the tick alone
    // holds the other mob back.
    spd_settime(110);
    theFakeMillis = 1000000;
    for (int i = 0; i < 300; i++)
        other->aiTrySpeaking();
    EXPECT_EQ(glbSpeechPacing.myTick, 100);
}

TEST_F(CoughTest, WallClockPastThirtyTwoBitsStillPaces)
{
    rand_setseed(5);
    // 3 * 2^31 is 6442450944, more than 32 bits can hold. The ticks below lie 100 or more apart,
    // so only the wall clock decides: 5000 ms after the stamp is too soon, 10001 ms is enough.
    const int64_t late = int64_t(3) << 31;
    ASSERT_TRUE(coughsAt(100, late));
    EXPECT_FALSE(coughsAt(200, late + 5000));
    EXPECT_TRUE(coughsAt(300, late + 10001));
}

TEST_F(CoughTest, OnlySickFriendsInViewCough)
{
    rand_setseed(6);
    const int64_t millis = 1000000;
    // Not sick.
    ITEM *sick = speaker->lookupItem(ITEM_SICK);
    speaker->removeItem(sick, true);
    delete sick;
    EXPECT_FALSE(coughsAt(100, millis));
    speaker->giftItem(ITEM_SICK);
    // Out of view.
    a->setAllFlags(MAPFLAG_FOV, false);
    EXPECT_FALSE(coughsAt(100, millis));
    a->setAllFlags(MAPFLAG_FOV, true);
    // Not a friend.
    mobdef(kind)->isfriendly = false;
    EXPECT_FALSE(coughsAt(100, millis));
    mobdef(kind)->isfriendly = true;
    // The avatar dead.
    avatar->myHP = 0;
    EXPECT_FALSE(coughsAt(100, millis));
    avatar->myHP = 10;
    // The avatar itself never coughs.
    avatar->giftItem(ITEM_SICK);
    spd_settime(100);
    theFakeMillis = millis;
    for (int i = 0; i < 300; i++)
        avatar->aiTrySpeaking();
    // Still the tick of a fresh record, so nothing in this test has coughed so far.
    EXPECT_EQ(glbSpeechPacing.myTick, -10);
    // The counterpart of the refusals above: with every condition restored, the same tick and time
    // do give a cough, so the pacing was not what held the speaker back.
    EXPECT_TRUE(coughsAt(100, millis));
}

} // namespace
