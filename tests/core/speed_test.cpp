/*
 * Checks the global tick count and the phase it gives, which repeats every five counts: 1, 2, 3,
 * 4, 5 give 0, 2, 3, 0, 1.
 */
#include "core/speed.h"

#include <gtest/gtest.h>

TEST(SpeedTest, InitAndAdvance)
{
    spd_init();
    EXPECT_EQ(spd_gettime(), 1);
    EXPECT_EQ(spd_getphase(), 0);
    const int phases[] = {2, 3, 0, 1, 0, 2, 3, 0, 1};
    for (int i = 0; i < 9; i++) {
        spd_inctime();
        EXPECT_EQ(spd_gettime(), i + 2);
        EXPECT_EQ(spd_getphase(), phases[i]) << "tick " << i + 2;
    }
}

TEST(SpeedTest, SettimeTakesThePhaseOfTheCount)
{
    // Counts below one follow the same cycle: -7 lies two fives below 3 and so shares its phase 3,
    // where a plain % 5 would leave -2.
    const int cases[][2] = {{10, 1}, {13, 3}, {1, 0},  {4, 0},  {0, 1},
                            {-1, 0}, {-2, 3}, {-3, 2}, {-5, 1}, {-7, 3}};
    for (const auto &c : cases) {
        spd_settime(c[0]);
        EXPECT_EQ(spd_gettime(), c[0]);
        EXPECT_EQ(spd_getphase(), c[1]) << "count " << c[0];
    }
}

TEST(SpeedTest, EveryFiveTicksHoldPhaseZeroTwiceAndTheOthersOnce)
{
    spd_settime(1000);
    int count[4] = {};
    for (int i = 0; i < 5; i++) {
        spd_inctime();
        count[spd_getphase()]++;
    }
    EXPECT_EQ(count[0], 2);
    EXPECT_EQ(count[1], 1);
    EXPECT_EQ(count[2], 1);
    EXPECT_EQ(count[3], 1);
}
