// The one-copy lock within one process: a second holder of the same folder is refused until
// the first lets go, whatever is done to the files in the folder meanwhile, and a folder that
// cannot be reached is a failure, not a lock held elsewhere.

#include "platform/instancelock.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

TEST(InstanceLockTest, OneHolderAtATime)
{
    TMPTREE tree;
    tree.mkdir("save");
    const char *path = "../save";
    {
        INSTANCELOCK first;
        ASSERT_EQ(first.take(path), INSTANCELOCK_TAKEN);
        EXPECT_TRUE(first.isTaken());
        EXPECT_TRUE(std::filesystem::exists(first.myPath)) << first.myPath;
        INSTANCELOCK second;
        EXPECT_EQ(second.take(path), INSTANCELOCK_HELD);
        EXPECT_FALSE(second.isTaken());
        // A refused take may be tried again.
        EXPECT_EQ(second.take(path), INSTANCELOCK_HELD);
    }
    // The first let go when it was destroyed; a file it left is no hindrance.
    INSTANCELOCK third;
    EXPECT_EQ(third.take(path), INSTANCELOCK_TAKEN);
}

// A player who deletes the lock file, or puts another file in its place, while a copy runs
// (the Windows form refuses both) does not let a second copy in.
TEST(InstanceLockTest, HoldsWhenTheLockFileIsDeletedOrReplaced)
{
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "deleted");
        TMPTREE tree;
        tree.mkdir("save");
        INSTANCELOCK first;
        ASSERT_EQ(first.take("../save"), INSTANCELOCK_TAKEN);
        const std::string lockFile = tree.path("save/orbelline.lock");
        std::error_code refused;
        std::filesystem::remove(lockFile, refused);
        if (replace) {
            tree.write("save/other.lock", "");
            std::filesystem::rename(tree.path("save/other.lock"), lockFile, refused);
        }
#ifdef _WIN32
        // The held file can be neither deleted nor replaced.
        EXPECT_TRUE(refused);
        EXPECT_TRUE(tree.exists("save/orbelline.lock"));
#endif
        INSTANCELOCK second;
        EXPECT_EQ(second.take("../save"), INSTANCELOCK_HELD);
        EXPECT_FALSE(second.isTaken());
    }
}

TEST(InstanceLockTest, UnreachableFolderIsAFailure)
{
    TMPTREE tree;
    INSTANCELOCK lock;
    testing::internal::CaptureStderr();
    EXPECT_EQ(lock.take("../nowhere"), INSTANCELOCK_FAILED);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("../nowhere"), std::string::npos) << report;
    EXPECT_FALSE(lock.isTaken());
}
