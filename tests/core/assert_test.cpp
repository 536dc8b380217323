/*
 * Checks both sides of ORB_ASSERT: a failed condition kills the process naming file and
 * expression, a true one runs once.
 */
#include "core/assert.h"

#include <gtest/gtest.h>

TEST(AssertDeathTest, NamesFileLineAndCondition)
{
    int idx = 3;
    EXPECT_DEATH(ORB_ASSERT(idx >= 0 && idx < 2),
                 "assert_test.cpp:.*: Assertion failed: idx >= 0 && idx < 2");
}

TEST(AssertTest, PassingCheckDoesNothing)
{
    int evaluated = 0;
    ORB_ASSERT(++evaluated == 1);
    EXPECT_EQ(evaluated, 1);
}
