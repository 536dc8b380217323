// The start-up checks: a window that would be shown nowhere, the font image, and the world
// file and saved game that a start must not write over.

#include "core/notice.h"
#include "defs/gamedef.h"
#include "sim/gamefiles.h"
#include "support/tmptree.h"
#include "ui/startup.h"

#include <gtest/gtest.h>

#include <libtcod.hpp>

#include <filesystem>
#include <string>
#include <thread>

namespace {

// A greyscale PNG of the size, written by libtcod's own encoder.
void
writePng(const std::string &path, int w, int h)
{
    TCODImage image(w, h);
    image.clear(TCODColor::white);
    image.save(path.c_str());
}

std::string
checkFont(const char *path)
{
    testing::internal::CaptureStderr();
    bool ok = startup_checkFont(path);
    std::string err = testing::internal::GetCapturedStderr();
    return ok ? "" : err;
}

} // namespace

TEST(StartupTest, FontMustDecodeIntoGlyphsOfFourByFourPixelsAtLeast)
{
    TMPTREE tree;
    writePng(tree.path("run/good.png"), 64, 64);
    writePng(tree.path("run/tiny.png"), 48, 64);
    tree.write("run/damaged.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x'));
    tree.write("run/text.png", "not an image");
    EXPECT_EQ(checkFont("good.png"), "");
    EXPECT_EQ(checkFont(STARTUP_FONT), "Cannot read the font \"terminal.png\": it must be a PNG "
                                       "image beside the program.\n");
    EXPECT_EQ(checkFont("text.png"), "Cannot read the font \"text.png\": it must be a PNG image "
                                     "beside the program.\n");
    EXPECT_EQ(checkFont("damaged.png"),
              "Cannot read the font \"damaged.png\": the PNG image cannot "
              "be decoded (header chunk must have a size of 13 "
              "bytes).\n");
    EXPECT_EQ(checkFont("tiny.png"), "Cannot use the font \"tiny.png\": its glyphs would be 3 by "
                                     "4 pixels, less than 4 by 4.\n");
}

TEST(StartupTest, TheShippedFontPasses)
{
    EXPECT_EQ(checkFont(orb_sourcePath("terminal.png").c_str()), "");
}

// Only a missing world file or saved game lets the game start afresh; one that exists but
// cannot be read stops the start before anything could write over it.
TEST(StartupTest, AnUnreadableWorldFileOrSavedGameStopsTheStart)
{
    const std::pair<const char *, const char *> cases[] = {
        {"save/Default.txt", "orbelline: the world file \"../save/Default.txt\" is a folder; not "
                             "starting, so that nothing writes over it\n"},
        {"save/Default.sav", "orbelline: the saved game \"../save/Default.sav\" is a folder; not "
                             "starting, so that nothing writes over it\n"},
    };
    for (const auto &[folder, message] : cases) {
        SCOPED_TRACE(folder);
        TMPTREE tree;
        tree.mkdir(folder);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(gamefiles_loadWorld("../save/Default.txt"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
        EXPECT_TRUE(std::filesystem::is_directory(tree.path(folder)));
        EXPECT_EQ(GAMEDEF::getNumMob(), NUM_BUILTIN_MOBS);
    }
}

// The message box of a refused start says what stderr said: every notice kept since the
// start, from any thread, the refusal last.
TEST(StartupTest, TheRefusalBoxHasTheWordsOfStderr)
{
    TMPTREE tree;
    tree.mkdir("save/Default.txt");
    notice_take();
    testing::internal::CaptureStderr();
    std::thread([] {
        notice_say("orbelline: settings file \"../orbelline.cfg\" fell back");
    }).join();
    EXPECT_FALSE(gamefiles_loadWorld("../save/Default.txt"));
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(err.back(), '\n');
    EXPECT_EQ(startup_refusalText(), err.substr(0, err.size() - 1));
    EXPECT_EQ(startup_refusalText(), "");
}

// Only a start that misses one of the game's own files is told where the game must run.
TEST(StartupTest, AMissingGameFileSaysWhereTheGameRuns)
{
    TMPTREE tree;
    notice_take();
    testing::internal::CaptureStderr();
    startup_sayWhereToRun();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("one level below its own folder (its build folder, build/"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("started in \"" + std::filesystem::current_path().string() +
                       "\", where \"../wordlist/wordlist.txt\" does not exist"),
              std::string::npos)
        << err;
    EXPECT_EQ(notice_take().size(), 1u);

    tree.write("wordlist/wordlist.txt", "abcdefghi\n");
    tree.write("run/terminal.png", "");
    tree.write("rooms/a.map", "");
    tree.write("text.txt", "");
    testing::internal::CaptureStderr();
    startup_sayWhereToRun();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(StartupDriverTest, OnlyAnUnaskedInvisibleDriverIsRefused)
{
    struct CASE
    {
        const char *driver;
        const char *asked; // SDL_VIDEODRIVER, null when unset
        bool refused;
    } cases[] = {
        {"offscreen", nullptr, true},      {"dummy", nullptr, true},  {"offscreen", "", true},
        {"offscreen", "offscreen", false}, {"dummy", "dummy", false}, {"x11", nullptr, false},
        {"wayland", nullptr, false},       {"x11", "x11", false},     {nullptr, nullptr, false},
        {"offscreen2", nullptr, false},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(startup_showsNothing(c.driver, c.asked), c.refused)
            << (c.driver ? c.driver : "(none)") << " asked " << (c.asked ? c.asked : "(unset)");
}
