// The fixture trees leave nothing in the system's temporary folder: a death test's child,
// which ends without its destructors, makes its trees in the folder of the program that
// started it, which that program removes as it ends.

#include "support/tmptree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

TEST(TmpTreeDeathTest, ChildTreesLieInTheParentsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string base;
    {
        TMPTREE tree;
        base = std::filesystem::path(tree.myRoot).parent_path().string();
    }
    // The program's own folder, not the system's temporary folder, where a tree that its
    // destructor never removed would stay for good.
    EXPECT_TRUE(std::filesystem::is_directory(base));
    EXPECT_FALSE(std::filesystem::equivalent(base, std::filesystem::temp_directory_path()));
    EXPECT_DEATH(
        {
            TMPTREE tree;
            fprintf(stderr, "root %s\n", tree.myRoot.c_str());
            abort();
        },
        testing::HasSubstr("root " + (std::filesystem::path(base) / "orb").string()));
}
