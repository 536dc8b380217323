#include "defs/config.h"

#include <gtest/gtest.h>

// game.debug relaxes the rules on Linux, game.easymode on Windows; the other switch does not.
TEST(ConfigRulesTest, OneSwitchRelaxesTheRulesOnEachPlatform)
{
#ifdef _WIN32
    const bool debugRelaxes = false;
#else
    const bool debugRelaxes = true;
#endif
    struct CASE
    {
        bool debug, easy, relaxed;
    } cases[] = {
        {false, false, false},
        {true, false, debugRelaxes},
        {false, true, !debugRelaxes},
        {true, true, true},
    };
    for (const CASE &c : cases) {
        CONFIG config;
        config.myDebug = c.debug;
        config.myEasyMode = c.easy;
        EXPECT_EQ(config.relaxedRules(), c.relaxed) << c.debug << c.easy;
    }
}
