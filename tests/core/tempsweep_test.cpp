// The sweep of stale temporaries: exactly the atomic writer's names beside the file given are
// removed; near misses, other files' temporaries, the copies a person makes and folders stay.

#include "core/tempsweep.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// One file name and whether a sweep for Default.txt must take it; the name test must give the same
// answer as the sweep.
struct SWEEPCASE
{
    const char *name;
    bool removed;
};

#ifdef _WIN32
// Here the mark is followed by two runs of digits joined by a dash. The misses spoil one part
// each, such as an empty first number or a letter after the last. The first entry must stay a
// removable one, because later tests cut their suffix from it.
const SWEEPCASE theCases[] = {
    {"Default.txt.orbtmp-4242-1", true},   {"Default.txt.orbtmp-7-123456", true},
    {"Default.txt.orbtmp-4242-1x", false}, {"Default.txt.orbtmp-4242", false},
    {"Default.txt.orbtmp--1", false},      {"Default.txt.orbtmp-42x2-1", false},
    {"Default.txt.4242.1.tmp", false},     {"Default.sav.orbtmp-4242-1", false},
    {"XDefault.txt.orbtmp-4242-1", false},
};
#else
// Here the mark is followed by exactly six letters or digits: five, seven or a dash among them is
// a miss. The first entry must stay a removable one, as later tests cut their suffix from it.
const SWEEPCASE theCases[] = {
    {"Default.txt.orbtmp-aB3dE9", true},   {"Default.txt.orbtmp-ZZZZZZ", true},
    {"Default.txt.orbtmp-000000", true},   {"Default.txt.orbtmp-aB3dE", false},
    {"Default.txt.orbtmp-aB3dE9x", false}, {"Default.txt.orbtmp-aB-dE9", false},
    {"Default.txt.orbtmpaB3dE9", false},   {"Default.txt.aB3dE9", false},
    {"Default.sav.orbtmp-aB3dE9", false},  {"XDefault.txt.orbtmp-aB3dE9", false},
};
#endif
// The game's own neighbours, never temporaries.
const SWEEPCASE theKept[] = {
    {"Default.txt", false}, {"Default.txt.bad", false}, {"Default.txt.old", false},
    {"Default.sav", false}, {"orbelline.lock", false},  {"Default.sav.bad", false},
};
} // namespace

TEST(TempSweepTest, RemovesExactlyTheWritersTemporaries)
{
    TMPTREE tree;
    int expected = 0;
    for (const SWEEPCASE &c : theCases) {
        tree.write(std::string("save/") + c.name, "x");
        // A true flag adds one, so the sweep must report 2 with the Windows table and 3 with the
        // other.
        expected += c.removed;
        EXPECT_EQ(tempsweep_isTemporaryOf(c.name, "Default.txt"), c.removed) << c.name;
    }
    for (const SWEEPCASE &c : theKept) {
        tree.write(std::string("save/") + c.name, "x");
        EXPECT_FALSE(tempsweep_isTemporaryOf(c.name, "Default.txt")) << c.name;
    }
    EXPECT_EQ(tempsweep_remove("../save/Default.txt"), expected);
    for (const SWEEPCASE &c : theCases)
        EXPECT_EQ(tree.exists(std::string("save/") + c.name), !c.removed) << c.name;
    for (const SWEEPCASE &c : theKept)
        EXPECT_TRUE(tree.exists(std::string("save/") + c.name)) << c.name;
    EXPECT_EQ(tempsweep_remove("../save/Default.txt"), 0);
}

// What people call the copies they keep of a game file: none of it is the writer's.
TEST(TempSweepTest, CopiesAPersonMakesAllSurvive)
{
    // Skipping the 11 characters of "Default.txt" leaves a suffix in the writer's form for this
    // platform, such as ".orbtmp-aB3dE9", which can be put behind any file name.
    const std::string theMark = theCases[0].name + strlen("Default.txt");
    const char *const files[] = {"Default.txt", "Default.sav", "orbelline.cfg"};
    const char *const suffixes[] = {
        ".backup", ".before", ".custom",     ".my2024",      ".old",  ".bak",
        ".abc123", ".ABC123", ".2026-12-31", ".20261231",    ".orig", ".copy",
        ".tmp",    ".orbtmp", ".orbtmp-",    ".orbtmp-mine", ".bad",  ".bad.2",
        ".old.2",  " (copy)", "~",           ".swp",
    };
    TMPTREE tree;
    int made = 0;
    for (const char *file : files) {
        std::string folder = std::string(file) == "orbelline.cfg" ? "run/" : "save/";
        for (const char *suffix : suffixes) {
            std::string name = std::string(file) + suffix;
            tree.write(folder + name, "a copy");
            EXPECT_FALSE(tempsweep_isTemporaryOf(name.c_str(), file)) << name;
            made++;
        }
        // The writer's own form beside them goes.
        tree.write(folder + file + theMark, "x");
    }
    // Default.txt and Default.sav share a folder, so a result of 1 from each call also shows that
    // the first sweep left the other file's temporary in place.
    EXPECT_EQ(tempsweep_remove("../save/Default.txt"), 1);
    EXPECT_EQ(tempsweep_remove("../save/Default.sav"), 1);
    EXPECT_EQ(tempsweep_remove("orbelline.cfg"), 1);
    int kept = 0;
    for (const char *file : files) {
        std::string folder = std::string(file) == "orbelline.cfg" ? "run/" : "save/";
        // Comparing the contents catches a copy that was emptied or rewritten as well as one
        // removed; all 66 (3 files with 22 suffixes) must match.
        for (const char *suffix : suffixes)
            kept += tree.read(folder + file + suffix) == "a copy";
        EXPECT_FALSE(tree.exists(folder + file + theMark));
    }
    EXPECT_EQ(kept, made);
}

TEST(TempSweepTest, LeavesFoldersAndMissingFoldersAlone)
{
    TMPTREE tree;
    std::string temporary = theCases[0].name;
    // The folder's name matches the writer's form in full, so only its being a folder can spare
    // it.
    tree.mkdir("save/" + temporary);
    tree.write("save/" + temporary + "/inside", "x");
    EXPECT_EQ(tempsweep_remove("../save/Default.txt"), 0);
    EXPECT_TRUE(tree.exists("save/" + temporary + "/inside"));
    // A folder that does not exist gives a count of 0, the same as one with nothing to sweep.
    EXPECT_EQ(tempsweep_remove("../nowhere/Default.txt"), 0);
    // A file in the working folder, named without a folder.
    std::string settings = "orbelline.cfg" + temporary.substr(std::string("Default.txt").size());
    // The run folder is the working folder, so the bare name passed to the sweep below must find
    // this file without any folder part in its path.
    tree.write("run/" + settings, "x");
    EXPECT_EQ(tempsweep_remove("orbelline.cfg"), 1);
    EXPECT_FALSE(tree.exists("run/" + settings));
}
