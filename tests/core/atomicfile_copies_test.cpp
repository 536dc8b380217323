// Copies the game keeps (a file set aside, the world as read before a repair) never replace
// an older copy: each takes the next free name, and a name taken in between is skipped.

#include "core/atomicfile.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

TEST(AtomicfileCopiesTest, EachFileSetAsideTakesTheNextFreeName)
{
    TMPTREE tree;
    const char *const names[] = {"save/w.sav.bad", "save/w.sav.bad.2", "save/w.sav.bad.3",
                                 "save/w.sav.bad.5"};
    tree.write("save/w.sav.bad.4", "a person's own");
    for (int round = 0; round < 4; round++) {
        SCOPED_TRACE(round);
        std::string damaged = "damaged " + std::to_string(round);
        tree.write("save/w.sav", damaged);
        std::string bad;
        ASSERT_TRUE(atomicfile_setAside("../save/w.sav", bad));
        EXPECT_EQ(bad, std::string("../") + names[round]);
        EXPECT_FALSE(tree.exists("save/w.sav"));
        for (int older = 0; older <= round; older++)
            EXPECT_EQ(tree.read(names[older]), "damaged " + std::to_string(older));
    }
    EXPECT_EQ(tree.read("save/w.sav.bad.4"), "a person's own");
    std::string bad;
    errno = 0;
    EXPECT_FALSE(atomicfile_setAside("../save/none.sav", bad));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(tree.entries("save"), 5);
}

TEST(AtomicfileCopiesTest, EachCopyKeptTakesTheNextFreeName)
{
    TMPTREE tree;
    tree.write("save/w.txt.old", "first");
    std::string kept;
    ASSERT_TRUE(atomicfile_keepCopy("../save/w.txt.old", "second", kept));
    EXPECT_EQ(kept, "../save/w.txt.old.2");
    ASSERT_TRUE(atomicfile_keepCopy("../save/w.txt.old", "third", kept));
    EXPECT_EQ(kept, "../save/w.txt.old.3");
    EXPECT_EQ(tree.read("save/w.txt.old"), "first");
    EXPECT_EQ(tree.read("save/w.txt.old.2"), "second");
    EXPECT_EQ(tree.read("save/w.txt.old.3"), "third");
    // No temporary stays behind.
    EXPECT_EQ(tree.entries("save"), 3);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(atomicfile_keepCopy("../nowhere/w.txt.old", "x", kept));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"../nowhere/w.txt.old\""),
              std::string::npos);
}

// What a race would do: the name is taken between the look and the move. The move fails and
// both files stay as they were.
TEST(AtomicfileCopiesTest, AMoveNeverReplacesANameTaken)
{
    TMPTREE tree;
    tree.write("a", "moved");
    tree.write("b", "there first");
    EXPECT_EQ(atomicfile_moveNew("../a", "../b"), EEXIST);
    EXPECT_EQ(tree.read("a"), "moved");
    EXPECT_EQ(tree.read("b"), "there first");
    EXPECT_EQ(atomicfile_moveNew("../a", "../c"), 0);
    EXPECT_FALSE(tree.exists("a"));
    EXPECT_EQ(tree.read("c"), "moved");
}
