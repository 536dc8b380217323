// The Win32 form of the atomic file replace.

#include "core/atomicfile.h"

#include "support/tmptree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Counts the direct entries of a folder without descending, so a temporary file left beside the
// target shows up as one entry too many.
int
entriesIn(const std::string &folder)
{
    int n = 0;
    for ([[maybe_unused]] auto &entry : std::filesystem::directory_iterator(folder))
        n++;
    return n;
}

} // namespace

TEST(AtomicfileWinTest, WritesAndReplacesLeavingNoTemporaryFile)
{
    TMPTREE tree;
    tree.mkdir("out");
    EXPECT_TRUE(atomicfile_write("../out/a.txt", "first\n"));
    EXPECT_EQ(tree.read("out/a.txt"), "first\n");
    // From here the target already exists, so the replace path runs instead of the create path.
    // The "\r\n" must come back as it was: a newline translation on the way would change it.
    EXPECT_TRUE(atomicfile_write("../out/a.txt", "second\r\nline"));
    EXPECT_EQ(tree.read("out/a.txt"), "second\r\nline");
    EXPECT_TRUE(atomicfile_write("../out/a.txt", ""));
    EXPECT_EQ(tree.read("out/a.txt"), "");
    EXPECT_TRUE(atomicfile_write("../out/a.txt", std::string(100000, 'x')));
    EXPECT_EQ(tree.read("out/a.txt").size(), 100000u);
    // Four writes went to one name, so the folder must hold that one file.
    EXPECT_EQ(entriesIn(tree.path("out")), 1);
}

TEST(AtomicfileWinTest, FailuresAreReportedAndLeaveWhatWasThere)
{
    TMPTREE tree;
    // A folder with a file inside stands where the target should go, so the final replace cannot
    // succeed.
    tree.mkdir("out/taken");
    tree.write("out/taken/inside", "kept");

    struct CASE
    {
        const char *path;
        const char *report;
    } cases[] = {
        {"../missing/a.txt", "cannot create a temporary file for \"../missing/a.txt\""},
        {"../out/taken", "cannot write \"../out/taken\""},
    };
    for (const CASE &c : cases) {
        // Capturing afresh for each case ties a report to its own write.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(atomicfile_write(c.path, "new")) << c.path;
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
    }
    EXPECT_EQ(tree.read("out/taken/inside"), "kept");
    // The one entry is the folder "taken"; a temporary file left by the failed replace would make
    // it two.
    EXPECT_EQ(entriesIn(tree.path("out")), 1);
    EXPECT_FALSE(tree.exists("missing"));
}

TEST(AtomicfileWinTest, EnsureFolderMakesTheSaveFolderOnce)
{
    TMPTREE tree;
    EXPECT_TRUE(atomicfile_ensureSaveFolder());
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("save")));
    EXPECT_TRUE(atomicfile_ensureSaveFolder());

    // A plain file in the way and a missing parent must both be refused.
    tree.write("file", "x");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(atomicfile_ensureFolder("../file"));
    EXPECT_FALSE(atomicfile_ensureFolder("../no/such"));
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("cannot create the folder \"../file\""), std::string::npos) << report;
    EXPECT_NE(report.find("cannot create the folder \"../no/such\""), std::string::npos);
}
