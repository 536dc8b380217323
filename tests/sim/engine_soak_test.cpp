// Thousands of seeded random commands on real cubes, every question answered at random,
// with the invariants of the published snapshots checked along the way.

#include "engine_harness.h"

#include "defs/gamedef.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/pos.h"

#include <gtest/gtest.h>

#include <random>

namespace {
constexpr int COMMANDS_PER_SEED = 250;

// A player who answers anything: texts, rows, cancels, and editors that changed nothing.
ENGINE::Response
randomAnswer(std::mt19937 &rng, const ENGINE::Question &q)
{
    ENGINE::Response r;
    if (rng() % 4 == 0)
        return r;
    if (q.type == QUESTION_TEXT) {
        static const char *texts[] = {"Grue", "7", "-3", "x", "%s%n$(NAME)", "Aardvark of Doom"};
        r.type = 1;
        r.text.strcpy(texts[rng() % 6]);
    } else if (q.type == QUESTION_LIST && q.choices.entries()) {
        r.type = 2;
        r.choice = int(rng() % unsigned(q.choices.entries()));
    }
    return r;
}

int
pick(std::mt19937 &rng, int lo, int hi)
{
    return lo + int(rng() % unsigned(hi - lo + 1));
}

// A command as a restless player (and a few impossible ones) would send it.
COMMAND
randomCommand(std::mt19937 &rng)
{
    static const int dirs[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                   {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int *d = dirs[rng() % 8];
    int index = pick(rng, -1, MOB_MAXPACK + 1);
    int roll = pick(rng, 0, 99);
    if (roll < 40)
        return {ACTION_BUMP, d[0], d[1], 0, 0};
    if (roll < 45)
        return {ACTION_PASSTIME, 0, 0, 0, 0};
    if (roll < 48)
        return {ACTION_REST, 0, 0, 0, 0};
    if (roll < 50)
        return {ACTION_STOPREST, 0, 0, 0, 0};
    if (roll < 53)
        return {ACTION_SEARCH, 0, 0, 0, 0};
    if (roll < 55)
        return {ACTION_MEDITATE, 0, 0, 0, 0};
    if (roll < 58)
        return {ACTION_CLIMB, 0, 0, 0, 0};
    if (roll < 60)
        return {ACTION_FIRE, d[0], d[1], 0, 0};
    if (roll < 70) {
        static const int itemActions[] = {ACTION_DROP, ACTION_BREAK, ACTION_QUAFF, ACTION_EAT,
                                          ACTION_WEAR};
        return {itemActions[rng() % 5], index, 0, 0, 0};
    }
    if (roll < 73)
        return {ACTION_THROW, d[0], d[1], index, 0};
    if (roll < 76)
        return {ACTION_CAST, d[0], d[1], pick(rng, -1, GAMEDEF::getNumSpell()), 0};
    if (roll < 80)
        return {ACTION_CREATEITEM, pick(rng, -2, GAMEDEF::getNumItem() + 2), 0, 0, 0};
    if (roll < 84)
        return {ACTION_HEAL, 0, 0, 0, 0};
    if (roll < 86)
        return {ACTION_ROTATE, pick(rng, -3, 5), 0, 0, 0};
    if (roll < 87)
        return {ACTION_TIMEOUT, 0, 0, 0, 0};
    if (roll < 88)
        return {ACTION_SAVE, 0, 0, 0, 0};
    if (roll < 89)
        return {ACTION_RESTART, pick(rng, 1, 3), 0, 0, 0};
    static const int others[] = {ACTION_NONE, 8, ACTION_EXAMINE, NUM_ACTIONS, -1, 77};
    return {others[rng() % 6], d[0], d[1], index, index};
}

// What every published level must show.
void
checkSnapshot(MAP *map, bool full)
{
    ASSERT_NE(map, nullptr);
    EXPECT_GE(map->myRefCnt.load(), 1);
    MOB *avatar = map->myAvatar;
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(map->findAvatar(), avatar);
    PTRLIST<MOB *> mobs;
    map->getAllMobs(mobs);
    EXPECT_EQ(mobs.entries(), map->getNumMobs());
    for (int i = 0; i < mobs.entries(); i++) {
        MOB *mob = mobs(i);
        ASSERT_TRUE(mob->getPos().valid());
        EXPECT_EQ(mob->getPos().map(), map);
        EXPECT_EQ(mob->getPos().mob(), mob);
    }
    if (full)
        fix_expectPortalInvariants(*map);
}

class ENGINESOAK : public ::testing::TestWithParam<long>
{
};
} // namespace

TEST_P(ENGINESOAK, RandomCommandsKeepTheLevelSound)
{
    long seed = GetParam();
    ENGINE_HARNESS h(seed);
    std::mt19937 rng{unsigned(seed)};
    h.setAnswerer([&rng](const ENGINE::Question &q) { return randomAnswer(rng, q); });
    ASSERT_EQ(h.restart(), 0);
    for (int done = 0; done < COMMANDS_PER_SEED;) {
        // Sometimes several commands wait at once, as when the player types ahead.
        int batch = pick(rng, 1, 4);
        COMMAND commands[4];
        for (int i = 0; i < batch; i++)
            commands[i] = randomCommand(rng);
        {
            AUTOLOCK hold(h.myEngine->myCommandQueue.myLock);
            for (int i = 0; i < batch; i++)
                h.myEngine->postCommand(commands[i]);
        }
        done += batch;
        ASSERT_TRUE(h.waitIdle()) << "after " << done << " commands";
        ASSERT_NO_FATAL_FAILURE(checkSnapshot(h.snapshot(), done % 50 < batch));
        EXPECT_GE(h.myEngine->myQuestionCoolDown, 0);
        EXPECT_LE(h.myEngine->myQuestionCoolDown, ENGINE::QUESTION_COOLDOWN);
    }
    for (const ENGINE::Question &q : h.myAsked) {
        EXPECT_GE(q.type, QUESTION_NONE);
        EXPECT_LT(q.type, NUM_QUESTIONS);
        if (q.type == QUESTION_LIST) {
            EXPECT_GT(q.choices.entries(), 0);
            EXPECT_GE(q.defaultChoice, 0);
            EXPECT_LT(q.defaultChoice, q.choices.entries());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ENGINESOAK,
                         ::testing::Values(11L, 12L, 13L, 14L, 15L, 16L, 17L, 18L));
