/*
 * Runs readfile_read and readfile_probe over a small temporary tree and compares status, size and
 * reason for each outcome, then checks how byte order marks are measured. A failed read returns no
 * bytes, and only a successful one has no reason text.
 */
#include "core/readfile.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReadfileTest, OnlyAMissingFileIsAbsentAndTheReadStopsAtItsLimit)
{
    TMPTREE tree;
    tree.write("ten.txt", "0123456789");
    tree.write("empty.txt", "");
    tree.mkdir("folder");
    struct CASE
    {
        const char *what;
        const char *path;
        // The limit is inclusive: ten bytes pass with a limit of 10 and are too large with 9.
        size_t limit;
        READFILE_NAMES status;
        const char *reason; // null when read
        size_t bytes;
    };
    const CASE cases[] = {
        {"a file", "../ten.txt", 10, READFILE_OK, nullptr, 10},
        {"an empty file", "../empty.txt", 10, READFILE_OK, nullptr, 0},
        {"one byte over", "../ten.txt", 9, READFILE_TOOLARGE, "is larger than 9 bytes", 0},
        {"missing", "../none.txt", 10, READFILE_ABSENT, "does not exist", 0},
        {"a folder", "../folder", 10, READFILE_UNREADABLE, "is a folder", 0},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        READFILE file = readfile_read(c.path, c.limit);
        EXPECT_EQ(file.myStatus, c.status);
        EXPECT_EQ(file.myBytes.size(), c.bytes);
        BUF reason = file.reason();
        if (c.reason) {
            EXPECT_STREQ(reason.buffer(), c.reason);
        } else {
            EXPECT_FALSE(reason.isstring());
        }
        // The probe is not told the limit, so it cannot report a file as too large. For the other
        // outcomes it must agree with the read.
        if (c.status != READFILE_TOOLARGE) {
            EXPECT_EQ(readfile_probe(c.path).myStatus, c.status);
        }
    }
    EXPECT_EQ(readfile_read("../ten.txt", 10).myBytes, "0123456789");
}

TEST(ReadfileTest, ByteOrderMark)
{
    // The M ends the last hex escape. A letter from A to F in its place would be read as part of
    // the escape.
    EXPECT_EQ(readfile_bomLength("\xEF\xBB\xBFMOB"), 3);
    // The first two bytes of a mark do not count as one.
    EXPECT_EQ(readfile_bomLength("\xEF\xBB"), 0);
    EXPECT_EQ(readfile_bomLength("MOB"), 0);
    EXPECT_EQ(readfile_bomLength(""), 0);
    EXPECT_EQ(readfile_bomLength(nullptr), 0);
}
