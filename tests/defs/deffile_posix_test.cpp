// The world file on what only POSIX systems give: devices in its place, and a folder that
// its reader may not write.

#include "defs/deffile.h"
#include "defs/gamedef.h"

#include "support/tmptree.h"
#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A read from either device has no end, so the load can finish only by stopping at its size bound.
// It runs on its own thread to keep a reader that misses the bound from holding up the whole run.
TEST(DeffilePosixTest, AnEndlessDeviceIsSetAsideAsTooLarge)
{
    TMPTREE tree;
    tree.mkdir("save");
    for (const char *device : {"/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(device);
        // The link stands where the file belongs. Setting it aside renames the link and leaves the
        // device alone, which is why the kept name must still point at the device.
        std::filesystem::create_symlink(device, tree.path("save/w.txt"));
        GAMEDEF::reset(false);
        testing::internal::CaptureStderr();
        BUF error = orb_onOwnThread([] { return GAMEDEF::load("../save/w.txt"); }, 60);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(error.isstring()) << error.buffer();
        EXPECT_EQ(err, "orbelline: the world file \"../save/w.txt\" is larger than 8388608 bytes; "
                       "kept as \"../save/w.txt.bad\", using the built-in definitions\n");
        EXPECT_EQ(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
        EXPECT_FALSE(tree.exists("save/w.txt"));
        EXPECT_EQ(std::filesystem::read_symlink(tree.path("save/w.txt.bad")), device);
        // The next device starts with no kept file in its way.
        std::filesystem::remove(tree.path("save/w.txt.bad"));
    }
}

TEST(DeffilePosixTest, AFileRefusedWholeThatCannotBeMovedAsideIsLeftAlone)
{
    TMPTREE tree;
    std::string keywords;
    // The loop runs to the bound inclusive, so the file holds 3001 keywords, one more than a load
    // accepts.
    for (int i = 0; i <= DEF_MAXRECORDS; i++)
        keywords += "MOB ";
    tree.write("save/w.txt", keywords);
    // Renaming a file needs write permission on its folder, so mode 0555 makes the move fail while
    // the file stays readable.
    chmod(tree.path("save").c_str(), 0555);
    // Root may rename in any folder: the load runs as nobody in a child.
    pid_t pid = fork();
    if (pid == 0) {
        // Exit code 2 marks a child that could not give up root, apart from 1 for a wrong result.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        BUF error = GAMEDEF::load("../save/w.txt");
        bool leftAlone = error.isstring() &&
                         !strcmp(error.buffer(), "the world file \"../save/w.txt\" holds more "
                                                 "than 3000 MOB records and cannot be moved aside "
                                                 "(Permission denied)") &&
                         GAMEDEF::getNumMob() == NUM_BUILTIN_MOBS;
        // Leaving by _exit keeps the child from running the exit handlers it copied from the test
        // program.
        _exit(leftAlone ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(tree.read("save/w.txt"), keywords);
}
