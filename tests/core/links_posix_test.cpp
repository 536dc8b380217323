// Files kept elsewhere behind links: the atomic writer replaces the file at the end of the
// links in that file's folder and keeps every link; the reader takes a link that leads
// nowhere as unreadable, not as a missing file; the sweep and the set-aside leave links as
// they are.

#include "core/atomicfile.h"
#include "core/readfile.h"
#include "core/tempsweep.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
struct LINKCASE
{
    const char *what;
    // Links to make, "name -> text" in order, relative to the root.
    std::vector<std::pair<const char *, std::string>> links;
    const char *target; // the file at the end, relative to the root
};
} // namespace

TEST(LinksPosixTest, TheWriterReplacesTheFileAtTheEndOfTheLinks)
{
    TMPTREE tree;
    const LINKCASE cases[] = {
        {"absolute", {{"save/a.txt", tree.path("worlds/a.txt")}}, "worlds/a.txt"},
        {"relative, in its own folder", {{"save/b.txt", "b-real.txt"}}, "save/b-real.txt"},
        {"relative, up and over", {{"save/c.txt", "../worlds/c.txt"}}, "worlds/c.txt"},
        {"a chain, relative to each link's folder",
         {{"save/d.txt", "../hop/d.txt"},
          {"hop/d.txt", tree.path("hop/deeper/d.txt")},
          {"hop/deeper/d.txt", "../../worlds/d.txt"}},
         "worlds/d.txt"},
    };
    for (const LINKCASE &c : cases) {
        SCOPED_TRACE(c.what);
        tree.write(c.target, "old");
        chmod(tree.path(c.target).c_str(), 0640);
        for (const auto &[name, text] : c.links) {
            tree.mkdir(fs::path(name).parent_path().string());
            fs::create_symlink(text, tree.path(name));
        }
        std::string path = std::string("../") + c.links[0].first;
        ASSERT_TRUE(atomicfile_write(path.c_str(), "new"));
        EXPECT_EQ(readfile_read(path.c_str(), 10).myBytes, "new");
        EXPECT_EQ(tree.read(c.target), "new");
        for (const auto &[name, text] : c.links) {
            ASSERT_TRUE(fs::is_symlink(tree.path(name))) << name;
            EXPECT_EQ(fs::read_symlink(tree.path(name)).string(), text);
        }
        struct stat st;
        ASSERT_EQ(stat(tree.path(c.target).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    // No temporary stayed in any folder: the links and the targets only.
    EXPECT_EQ(tree.entries("save"), 5);
    EXPECT_EQ(tree.entries("worlds"), 3);
    EXPECT_EQ(tree.entries("hop"), 2);
    EXPECT_EQ(tree.entries("hop/deeper"), 1);
}

TEST(LinksPosixTest, ALinkThatLeadsNowhereIsUnreadableNotMissing)
{
    TMPTREE tree;
    tree.mkdir("save");
    fs::create_symlink(tree.path("worlds/gone.txt"), tree.path("save/absolute.txt"));
    fs::create_symlink("gone.txt", tree.path("save/relative.txt"));
    fs::create_symlink("relative.txt", tree.path("save/chain.txt"));
    fs::create_symlink("../nofolder/x.txt", tree.path("save/nofolder.txt"));
    const std::pair<const char *, std::string> cases[] = {
        {"../save/absolute.txt", tree.path("worlds/gone.txt")},
        {"../save/relative.txt", "../save/gone.txt"},
        {"../save/chain.txt", "../save/gone.txt"},
        {"../save/nofolder.txt", "../save/../nofolder/x.txt"},
    };
    for (const auto &[path, target] : cases) {
        SCOPED_TRACE(path);
        std::string reason = "is a link to \"" + target + "\", which does not exist";
        READFILE file = readfile_read(path, 100);
        EXPECT_EQ(file.myStatus, READFILE_UNREADABLE);
        EXPECT_EQ(file.reason().buffer(), reason);
        READFILE probe = readfile_probe(path);
        EXPECT_EQ(probe.myStatus, READFILE_UNREADABLE);
        EXPECT_EQ(probe.reason().buffer(), reason);
    }
    // A missing file without a link is still absent.
    EXPECT_EQ(readfile_read("../save/gone.txt", 100).myStatus, READFILE_ABSENT);
    EXPECT_EQ(readfile_probe("../save/gone.txt").myStatus, READFILE_ABSENT);

    // Written through, a dangling link gets its file; a loop is a failure that makes nothing.
    ASSERT_TRUE(atomicfile_write("../save/chain.txt", "made"));
    EXPECT_EQ(tree.read("save/gone.txt"), "made");
    EXPECT_TRUE(fs::is_symlink(tree.path("save/chain.txt")));
    fs::create_symlink("loop.txt", tree.path("save/loop.txt"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(atomicfile_write("../save/loop.txt", "x"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "cannot write \"../save/loop.txt\": Too many levels of symbolic links"),
              std::string::npos);
    EXPECT_EQ(fs::read_symlink(tree.path("save/loop.txt")), "loop.txt");
    EXPECT_EQ(tree.entries("save"), 6);
}

TEST(LinksPosixTest, TheSweepAndTheSetAsideLeaveLinksAsTheyAre)
{
    TMPTREE tree;
    tree.write("worlds/w.txt", "world");
    tree.mkdir("save");
    fs::create_symlink("../worlds/w.txt", tree.path("save/w.txt"));
    // Stale temporaries beside the target and beside the link go; a link named like one,
    // and the file it leads to, stay.
    tree.write("worlds/w.txt.orbtmp-aaaaaa", "stale");
    tree.write("save/w.txt.orbtmp-bbbbbb", "stale");
    tree.write("elsewhere/kept", "kept");
    fs::create_symlink("../elsewhere/kept", tree.path("save/w.txt.orbtmp-cccccc"));
    EXPECT_EQ(tempsweep_remove("../save/w.txt"), 2);
    EXPECT_FALSE(tree.exists("worlds/w.txt.orbtmp-aaaaaa"));
    EXPECT_FALSE(tree.exists("save/w.txt.orbtmp-bbbbbb"));
    EXPECT_TRUE(fs::is_symlink(tree.path("save/w.txt.orbtmp-cccccc")));
    EXPECT_EQ(tree.read("elsewhere/kept"), "kept");

    // Setting aside moves the link, never the file it leads to.
    std::string bad;
    ASSERT_TRUE(atomicfile_setAside("../save/w.txt", bad));
    EXPECT_EQ(bad, "../save/w.txt.bad");
    EXPECT_EQ(fs::read_symlink(tree.path("save/w.txt.bad")), "../worlds/w.txt");
    EXPECT_EQ(tree.read("worlds/w.txt"), "world");
}
