// The sweep of stale temporaries: exactly the atomic writer's names beside the file given are
// removed; near misses, other files' temporaries and folders stay.

#include "core/tempsweep.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// One file name, and whether a sweep for Default.txt must take it away.
struct SWEEPCASE
{
    const char *name;
    bool removed;
};

#ifdef _WIN32
// A match here needs two runs of digits, each after a dot, then .tmp; an empty run, as in
// "..1.tmp", or a letter among the digits spoils it.
const SWEEPCASE theCases[] = {
    {"Default.txt.4242.1.tmp", true},
    {"Default.txt.7.123456.tmp", true},
    {"Default.txt.4242.1.tm", false},
    {"Default.txt.4242.tmp", false},
    {"Default.txt..1.tmp", false},
    {"Default.txt.42x2.1.tmp", false},
    {"Default.sav.4242.1.tmp", false},
    {"XDefault.txt.4242.1.tmp", false},
};
#else
// A match here is the full file name, a dot and exactly six letters or digits, so five, seven or a
// dash all fail.
const SWEEPCASE theCases[] = {
    {"Default.txt.aB3dE9", true},
    {"Default.txt.ZZZZZZ", true},
    {"Default.txt.000000", true},
    {"Default.txt.aB3dE", false},
    {"Default.txt.aB3dE9x", false},
    {"Default.txt.aB-dE9", false},
    {"Default.txtXaB3dE9", false},
    {"Default.sav.aB3dE9", false},
    {"XDefault.txt.aB3dE9", false},
};
#endif
// The game's own neighbours, never temporaries.
const SWEEPCASE theKept[] = {
    {"Default.txt", false},     {"Default.txt.bad", false}, {"Default.txt.old", false},
    {"Default.sav", false},     {"orbelline.lock", false},  {"Default.sav.bad", false},
};
} // namespace

TEST(TempSweepTest, RemovesExactlyTheWritersTemporaries)
{
    TMPTREE tree;
    int expected = 0;
    for (const SWEEPCASE &c : theCases) {
        tree.write(std::string("save/") + c.name, "x");
        // A true flag adds one, so this ends as the number of files the sweep must report.
        expected += c.removed;
        EXPECT_EQ(tempsweep_isTemporaryOf(c.name, "Default.txt"), c.removed) << c.name;
    }
    for (const SWEEPCASE &c : theKept) {
        tree.write(std::string("save/") + c.name, "x");
        EXPECT_FALSE(tempsweep_isTemporaryOf(c.name, "Default.txt")) << c.name;
    }
    // The path starts at the tree's run folder, so ../save is the folder filled above.
    EXPECT_EQ(tempsweep_remove("../save/Default.txt"), expected);
    for (const SWEEPCASE &c : theCases)
        EXPECT_EQ(tree.exists(std::string("save/") + c.name), !c.removed) << c.name;
    for (const SWEEPCASE &c : theKept)
        EXPECT_TRUE(tree.exists(std::string("save/") + c.name)) << c.name;
    // A second sweep finds nothing left to count.
    EXPECT_EQ(tempsweep_remove("../save/Default.txt"), 0);
}

TEST(TempSweepTest, LeavesFoldersAndMissingFoldersAlone)
{
    TMPTREE tree;
    std::string temporary = theCases[0].name;
    // This name would be swept if it were a file, so it stays just because it is a folder.
    tree.mkdir("save/" + temporary);
    tree.write("save/" + temporary + "/inside", "x");
    EXPECT_EQ(tempsweep_remove("../save/Default.txt"), 0);
    EXPECT_TRUE(tree.exists("save/" + temporary + "/inside"));
    EXPECT_EQ(tempsweep_remove("../nowhere/Default.txt"), 0);
    // A file in the working folder, named without a folder.
    std::string settings = "orbelline.cfg" + temporary.substr(std::string("Default.txt").size());
    // The suffix cut from the first case, such as ".aB3dE9", keeps the new name in the platform's
    // own pattern.
    tree.write("run/" + settings, "x");
    EXPECT_EQ(tempsweep_remove("orbelline.cfg"), 1);
    EXPECT_FALSE(tree.exists("run/" + settings));
}
