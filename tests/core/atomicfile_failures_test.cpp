// The failures of the atomic writer are kept for the window as well as printed: each once,
// in order, with the file and the system's reason.

#include "core/atomicfile.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(AtomicfileFailuresTest, KeptUntilTakenOnce)
{
    TMPTREE tree;
    atomicfile_takeFailures();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(atomicfile_write("../nowhere/a.txt", "x"));
    EXPECT_TRUE(atomicfile_write("../a.txt", "x"));
    EXPECT_FALSE(atomicfile_write("../nowhere/b.txt", "x"));
    std::string printed = testing::internal::GetCapturedStderr();
    std::string kept = atomicfile_takeFailures();
    ASSERT_EQ(std::count(kept.begin(), kept.end(), '\n'), 2) << kept;
    size_t a = kept.find("\"../nowhere/a.txt\": "), b = kept.find("\"../nowhere/b.txt\": ");
    EXPECT_NE(a, std::string::npos) << kept;
    EXPECT_NE(b, std::string::npos) << kept;
    EXPECT_LT(a, b);
    // The same lines went to stderr.
    EXPECT_NE(printed.find(kept.substr(0, kept.find('\n'))), std::string::npos) << printed;
    EXPECT_EQ(atomicfile_takeFailures(), "");
}
