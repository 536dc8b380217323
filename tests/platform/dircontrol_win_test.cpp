// The Win32 form of DIRECTORY: it works one entry ahead and closes the search at its end.

#include "platform/dircontrol.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>
#include <string>

TEST(DirectoryWinTest, SearchClosesAsSoonAsTheLastNameIsReturned)
{
    TMPTREE tree;
    tree.write("rooms/a.map", "x");
    tree.mkdir("dots");
    DIRECTORY dir;
    ASSERT_EQ(dir.opendir("../rooms"), 0);
    EXPECT_STREQ(dir.readdir(), "a.map");
    EXPECT_EQ(dir.myDirHandle, nullptr);
    EXPECT_EQ(dir.readdir(), nullptr);

    // Only the dot entries: nothing, and the search is over.
    ASSERT_EQ(dir.opendir("../dots"), 0);
    EXPECT_EQ(dir.readdir(), nullptr);
    EXPECT_EQ(dir.myDirHandle, nullptr);
}

TEST(DirectoryWinTest, PathTooLongForThePatternIsRefused)
{
    TMPTREE tree;
    tree.write("rooms/a.map", "x");
    DIRECTORY dir;
    ASSERT_EQ(dir.opendir("../rooms"), 0);
    // The pattern buffer holds 264 characters: the path, "/*" and the terminator.
    std::string tooLong(262, 'p');
    EXPECT_EQ(dir.opendir(tooLong.c_str()), -1);
    EXPECT_EQ(dir.myDirHandle, nullptr);
    EXPECT_EQ(dir.readdir(), nullptr);
    EXPECT_EQ(dir.opendir(std::string(100000, 'p').c_str()), -1);
    // The longest path that fits is tried as a path (it does not exist).
    EXPECT_EQ(dir.opendir(std::string(261, 'p').c_str()), -1);
    ASSERT_EQ(dir.opendir("../rooms"), 0);
    EXPECT_STREQ(dir.readdir(), "a.map");
}
