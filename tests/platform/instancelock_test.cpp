// The one-copy lock within one process: a second holder of the same file is refused until the
// first lets go, and a file that cannot be made is a failure, not a lock held elsewhere.

#include "platform/instancelock.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

TEST(InstanceLockTest, OneHolderAtATime)
{
    TMPTREE tree;
    tree.mkdir("save");
    const char *path = "../save/orbelline.lock";
    {
        INSTANCELOCK first;
        ASSERT_EQ(first.take(path), INSTANCELOCK_TAKEN);
        EXPECT_TRUE(first.isTaken());
        EXPECT_TRUE(tree.exists("save/orbelline.lock"));
        INSTANCELOCK second;
        EXPECT_EQ(second.take(path), INSTANCELOCK_HELD);
        EXPECT_FALSE(second.isTaken());
        // A refused take may be tried again.
        EXPECT_EQ(second.take(path), INSTANCELOCK_HELD);
    }
    // The first let go when it was destroyed; the file it left is no hindrance.
    INSTANCELOCK third;
    EXPECT_EQ(third.take(path), INSTANCELOCK_TAKEN);
}

TEST(InstanceLockTest, UnreachableFileIsAFailure)
{
    TMPTREE tree;
    INSTANCELOCK lock;
    testing::internal::CaptureStderr();
    EXPECT_EQ(lock.take("../nowhere/orbelline.lock"), INSTANCELOCK_FAILED);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("../nowhere/orbelline.lock"), std::string::npos) << report;
    EXPECT_FALSE(lock.isTaken());
}
