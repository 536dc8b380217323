/*
 * Checks what DIRECTORY returns for real folders built under a TMPTREE. A path is opened with
 * opendir, names are drawn one by one until readdir gives null, and the same object may then be
 * opened again. Reading before an open, after a failed open or after closedir must also give null.
 */
#include "platform/dircontrol.h"

#include "support/tmptree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Drains the directory up to the first null and sorts the names, since the order of entries
// depends on the file system.
std::vector<std::string>
listAll(DIRECTORY &dir)
{
    std::vector<std::string> names;
    while (const char *name = dir.readdir())
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(DirectoryTest, ListsEntriesWithoutDotEntries)
{
    TMPTREE tree;
    tree.mkdir("empty");
    tree.write("full/a.txt", "x");
    tree.write("full/.hidden", "x");
    tree.mkdir("full/sub");
    std::string longName(255, 'n');
    tree.write("long/" + longName, "x");

    struct CASE
    {
        const char *dir;
        std::vector<std::string> names;
    } cases[] = {
        {"empty", {}},
        {"full", {".hidden", "a.txt", "sub"}},
        {"long", {longName}},
    };
    for (const CASE &c : cases) {
        DIRECTORY dir;
        ASSERT_EQ(dir.opendir(tree.path(c.dir).c_str()), 0) << c.dir;
        EXPECT_EQ(listAll(dir), c.names) << c.dir;
        // Null must be repeatable: reading on past the end neither restarts nor fails.
        EXPECT_EQ(dir.readdir(), nullptr) << c.dir;
        EXPECT_EQ(dir.readdir(), nullptr) << c.dir;
    }
}

TEST(DirectoryTest, OpeningAnotherPathClosesTheFirst)
{
    TMPTREE tree;
    tree.write("one/first", "x");
    tree.write("two/second", "x");
    DIRECTORY dir;
    ASSERT_EQ(dir.opendir(tree.path("one").c_str()), 0);
    ASSERT_EQ(dir.opendir(tree.path("two").c_str()), 0);
    // Names of "one" must not leak in, although it was never read to its end.
    EXPECT_EQ(listAll(dir), std::vector<std::string>{"second"});
}

TEST(DirectoryTest, MissingDirectoryGivesNothing)
{
    TMPTREE tree;
    DIRECTORY dir;
    EXPECT_EQ(dir.readdir(), nullptr);
    ASSERT_EQ(dir.opendir(tree.path("one").c_str()), -1);
    EXPECT_EQ(dir.readdir(), nullptr);
    tree.write("rooms/a.map", "x");
    ASSERT_EQ(dir.opendir("../rooms"), 0); // relative to the run folder, like the game
    EXPECT_EQ(listAll(dir), std::vector<std::string>{"a.map"});
    dir.closedir();
    EXPECT_EQ(dir.readdir(), nullptr);
}
