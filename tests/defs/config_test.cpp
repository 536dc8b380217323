#include "defs/config.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// libtcod's parser keeps its lexer and structures when it stops on an error in the file;
// the tests of malformed files would otherwise report that library's leak as ours.
extern "C" const char *
__lsan_default_suppressions()
{
    // LeakSanitizer calls this function by its name. Leaks with libtcod.so in their call stack are
    // dropped, and others are still reported.
    return "leak:libtcod.so\n";
}

namespace {

// The exact text that save must produce, down to the empty line at the end. Apart from debug, the
// values differ from the defaults, so a load that did nothing would be noticed.
const char *const glbSample = "coins\n"
                              "{\n"
                              "    dynamic = false\n"
                              "}\n"
                              "\n"
                              "game\n"
                              "{\n"
                              "    easymode = true\n"
                              "    debug = false\n"
                              "    colorblind = true\n"
                              "}\n"
                              "\n"
                              "music\n"
                              "{\n"
                              "    enable = true\n"
                              "    file = \"tune.ogg\"\n"
                              "    volume = -5\n"
                              "}\n"
                              "\n"
                              "screen\n"
                              "{\n"
                              "    full = true\n"
                              "}\n"
                              "\n";

// Loads a settings file written by the test; returns what went to stderr.
std::string
loadText(TMPTREE &tree, CONFIG &config, const std::string &text)
{
    tree.write("orbelline.cfg", text);
    testing::internal::CaptureStderr();
    config.load("../orbelline.cfg");
    return testing::internal::GetCapturedStderr();
}

// Coins are the one setting that is on by default. The music file is an empty text, not null.
void
expectDefaults(const CONFIG &c)
{
    EXPECT_TRUE(c.myCoinsDynamic);
    EXPECT_FALSE(c.myDebug);
    EXPECT_FALSE(c.myColorBlind);
    EXPECT_FALSE(c.myEasyMode);
    EXPECT_EQ(c.myMusicVolume, 0);
    EXPECT_FALSE(c.myMusicEnable);
    EXPECT_STREQ(c.myMusicFile.buffer(), "");
    EXPECT_FALSE(c.myFullScreen);
}

} // namespace

TEST(ConfigTest, WritesTheTwentyFourLines)
{
    TMPTREE tree;
    CONFIG config;
    config.myCoinsDynamic = false;
    config.myEasyMode = true;
    config.myColorBlind = true;
    config.myMusicEnable = true;
    config.myMusicFile.strcpy("tune.ogg");
    config.myMusicVolume = -5;
    config.myFullScreen = true;
    ASSERT_TRUE(config.save("../orbelline.cfg"));
    EXPECT_EQ(tree.read("orbelline.cfg"), glbSample);
}

TEST(ConfigTest, ReadsBackWhatItWrote)
{
    TMPTREE tree;
    CONFIG config;
    EXPECT_EQ(loadText(tree, config, glbSample), "");
    EXPECT_FALSE(config.myCoinsDynamic);
    EXPECT_TRUE(config.myEasyMode);
    EXPECT_FALSE(config.myDebug);
    EXPECT_TRUE(config.myColorBlind);
    EXPECT_TRUE(config.myMusicEnable);
    EXPECT_STREQ(config.myMusicFile.buffer(), "tune.ogg");
    EXPECT_EQ(config.myMusicVolume, -5);
    EXPECT_TRUE(config.myFullScreen);
    config.myColorBlind = false;
    ASSERT_TRUE(config.save("../orbelline.cfg"));
    std::string expected = glbSample;
    // 17 is the length of "colorblind = true", so the old value is replaced whole and the other
    // lines must come back unchanged.
    expected.replace(expected.find("colorblind = true"), 17, "colorblind = false");
    EXPECT_EQ(tree.read("orbelline.cfg"), expected);
}

TEST(ConfigTest, MissingFileGivesTheDefaults)
{
    TMPTREE tree;
    CONFIG config;
    // Differs from the default, so the check below shows that a load without a file resets the
    // settings and does not just leave them.
    config.myDebug = true;
    testing::internal::CaptureStderr();
    config.load("../orbelline.cfg");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no settings file"), std::string::npos);
    expectDefaults(config);
    EXPECT_FALSE(config.relaxedRules());
}

TEST(ConfigTest, AFileThatCannotBeReadIsNamedSoAndGivesTheDefaults)
{
    TMPTREE tree;
    tree.mkdir("folder.cfg");
    // /dev/zero has no end, so a load that read up to the end of the file would not return; the
    // size limit has to stop it.
    std::filesystem::create_symlink("/dev/zero", tree.path("zero.cfg"));
    const std::pair<const char *, const char *> cases[] = {
        {"../folder.cfg", "settings file \"../folder.cfg\" is a folder; using the defaults"},
        {"../zero.cfg",
         "settings file \"../zero.cfg\" is larger than 65536 bytes; using the defaults"},
    };
    for (const auto &[path, message] : cases) {
        SCOPED_TRACE(path);
        CONFIG config;
        config.myDebug = true;
        testing::internal::CaptureStderr();
        config.load(path);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_EQ(err.find("no settings file"), std::string::npos) << err;
        expectDefaults(config);
    }
}

TEST(ConfigTest, FileNamesWithEscapesRoundTrip)
{
    const char *names[] = {"C:\\Music\\\"odd\" name.ogg",     "tab\tand\nnewline", "\\", "\"",
                           "/* not a comment */ // nor this", "caf\xc3\xa9\r"};
    TMPTREE tree;
    for (const char *name : names) {
        SCOPED_TRACE(name);
        CONFIG config;
        config.myMusicFile.strcpy(name);
        // The volume and the screen block come after the file name in the file. If a quote or
        // comment mark in the name were written unescaped, these two would be lost.
        config.myMusicVolume = 7;
        config.myFullScreen = true;
        ASSERT_TRUE(config.save("../orbelline.cfg"));
        CONFIG back;
        testing::internal::CaptureStderr();
        back.load("../orbelline.cfg");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_STREQ(back.myMusicFile.buffer(), name);
        EXPECT_EQ(back.myMusicVolume, 7);
        EXPECT_TRUE(back.myFullScreen);
    }
}

TEST(ConfigTest, IncompleteAndMalformedFiles)
{
    TMPTREE tree;
    CONFIG config;
    // The game block is optional: its flags read as false.
    std::string noGame = glbSample;
    noGame.erase(noGame.find("game\n"), noGame.find("music\n") - noGame.find("game\n"));
    EXPECT_EQ(loadText(tree, config, noGame), "");
    EXPECT_FALSE(config.myEasyMode);
    EXPECT_FALSE(config.myColorBlind);
    EXPECT_EQ(config.myMusicVolume, -5);

    // A missing mandatory setting takes its default, with a note.
    std::string noCoins = glbSample;
    noCoins.erase(0, noCoins.find("game\n"));
    EXPECT_NE(loadText(tree, config, noCoins).find("lacks coins.dynamic"), std::string::npos);
    EXPECT_TRUE(config.myCoinsDynamic);
    EXPECT_TRUE(config.myColorBlind);

    // After an error nothing is taken, not even what came before it.
    std::string bad = glbSample;
    bad.replace(bad.find("enable = true"), 13, "enable = maybe");
    std::string report = loadText(tree, config, bad);
    EXPECT_NE(report.find("settings:"), std::string::npos);
    EXPECT_NE(report.find("cannot be parsed; using the defaults"), std::string::npos) << report;
    expectDefaults(config);

    // "c": a one-byte file, on which the parser's lexer never ends.
    for (const char *junk : {"", "c", "coins", "}{", "coins\n{\n    dynamic = \"unterminated\n"}) {
        SCOPED_TRACE(junk);
        loadText(tree, config, junk);
        EXPECT_FALSE(config.myDebug);
        EXPECT_TRUE(config.myMusicFile.buffer() != nullptr);
    }
}

// Declarations of the parser's own, on some of which it crashes ("dice") or never returns
// (an open list), never reach it: the file gives the defaults.
TEST(ConfigTest, FilesThatDeclareSettingsOfTheirOwnGiveTheDefaults)
{
    TMPTREE tree;
    CONFIG config;
    for (const char *declaring : {"coins{dice e=1d4}", "coins{int[] e=", "coins{int[] e=1",
                                  "coins\n{\n    dynamic = false\n    color c = \"red\"\n}\n"}) {
        SCOPED_TRACE(declaring);
        config.myCoinsDynamic = false;
        std::string report = loadText(tree, config, declaring);
        EXPECT_NE(report.find("declares a setting of type"), std::string::npos) << report;
        // The last text also sets dynamic to false in a valid line, yet true is expected: such a
        // file is refused as a whole and not read up to the declaration.
        expectDefaults(config);
    }
}

namespace {
const char *const LEFT_ALONE = "; using the defaults, and the file is left as it is";

// What stands at the path: the bytes of a file, the text of a link, or "folder".
std::string
whatIsAt(const TMPTREE &tree, const std::string &rel)
{
    std::filesystem::path path = tree.path(rel);
    if (std::filesystem::is_symlink(path))
        return "link to " + std::filesystem::read_symlink(path).string();
    if (std::filesystem::is_directory(path))
        return "folder";
    return "file " + tree.read(rel);
}
} // namespace

// A settings file that exists but whose contents were not used is never written over: the
// game plays on the defaults and says so. Only a missing file is written.
TEST(ConfigTest, SettingsThatWereNotUsedAreLeftAsTheyAre)
{
    TMPTREE tree;
    std::string comment = "// my settings\n" + std::string(glbSample);
    std::string bad = comment;
    bad.replace(bad.find("enable = true"), 13, "enable = maybe");
    const std::pair<const char *, std::function<void(const std::string &)>> cases[] = {
        {"a folder", [&](const std::string &p) { tree.mkdir(p); }},
        {"too large",
         [&](const std::string &p) { tree.write(p, comment + std::string(70000, ' ')); }},
        {"a link to /dev/zero",
         [&](const std::string &p) { std::filesystem::create_symlink("/dev/zero", tree.path(p)); }},
        {"a link to /dev/urandom",
         [&](const std::string &p) {
             std::filesystem::create_symlink("/dev/urandom", tree.path(p));
         }},
        {"a loop",
         [&](const std::string &p) {
             std::filesystem::create_symlink("orbelline.cfg", tree.path(p));
         }},
        {"a link to nothing",
         [&](const std::string &p) { std::filesystem::create_symlink("gone.cfg", tree.path(p)); }},
        {"one byte", [&](const std::string &p) { tree.write(p, "c"); }},
        {"empty", [&](const std::string &p) { tree.write(p, ""); }},
        {"a setting declared",
         [&](const std::string &p) { tree.write(p, comment + "coins{dice e=1d4}"); }},
        {"a parse error", [&](const std::string &p) { tree.write(p, bad); }},
    };
    for (const auto &[what, make] : cases) {
        SCOPED_TRACE(what);
        make("run/orbelline.cfg");
        std::string before = whatIsAt(tree, "run/orbelline.cfg");
        CONFIG config;
        config.myDebug = true;
        testing::internal::CaptureStderr();
        config.load("orbelline.cfg");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(LEFT_ALONE), std::string::npos) << err;
        expectDefaults(config);
        // A toggle in the menu changes the game, not the file.
        config.myColorBlind = true;
        EXPECT_TRUE(config.save("orbelline.cfg"));
        EXPECT_EQ(whatIsAt(tree, "run/orbelline.cfg"), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.path("run")),
                                std::filesystem::directory_iterator()),
                  1);
        std::filesystem::remove_all(tree.path("run/orbelline.cfg"));
    }

    // Missing, it is written with the defaults.
    CONFIG config;
    testing::internal::CaptureStderr();
    config.load("orbelline.cfg");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(config.save("orbelline.cfg"));
    EXPECT_NE(tree.read("run/orbelline.cfg").find("dynamic = true"), std::string::npos);
}

TEST(ConfigTest, SettingsThatMayNotBeReadAreLeftAsTheyAre)
{
    TMPTREE tree;
    tree.write("orbelline.cfg", glbSample);
    ASSERT_EQ(chmod(tree.path("orbelline.cfg").c_str(), 0), 0);
    // Root reads any file: the game runs as nobody in a child, which may write in the folder.
    ASSERT_EQ(chmod(tree.myRoot.c_str(), 0777), 0);
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        CONFIG config;
        config.load("../orbelline.cfg");
        config.myColorBlind = true;
        bool left =
            config.myCoinsDynamic && !config.myFullScreen && config.save("../orbelline.cfg");
        _exit(left ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    struct stat st;
    ASSERT_EQ(stat(tree.path("orbelline.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    EXPECT_EQ(tree.read("orbelline.cfg"), glbSample);
}

// A byte that no settings file holds (a control character other than tab, line feed and
// carriage return) makes the file one that is not used, wherever it stands; never a value.
TEST(ConfigTest, ADamagedByteMakesTheFileGiveTheDefaults)
{
    const std::pair<const char *, size_t> places[] = {
        {"in a structure name", std::string(glbSample).find("music") + 2},
        {"in a property name", std::string(glbSample).find("colorblind") + 3},
        {"in a bool value", std::string(glbSample).find("= true") + 4},
        {"in a number", std::string(glbSample).find("-5") + 1},
        {"in the file name", std::string(glbSample).find("tune") + 2},
        {"at the end", std::string(glbSample).size()},
    };
    TMPTREE tree;
    for (const auto &[what, at] : places) {
        for (unsigned char byte : {0x00, 0x01, 0x0b, 0x0c, 0x1b, 0x7f}) {
            SCOPED_TRACE(std::string(what) + ", byte " + std::to_string(byte));
            std::string damaged = glbSample;
            damaged.insert(at, 1, char(byte));
            CONFIG config;
            std::string err = loadText(tree, config, damaged);
            char reason[80];
            snprintf(reason, sizeof reason, "holds a damaged byte (0x%02x at offset %zu)", byte,
                     at);
            EXPECT_EQ(err, "orbelline: settings file \"../orbelline.cfg\" " + std::string(reason) +
                               LEFT_ALONE + "\n");
            expectDefaults(config);
        }
    }
    // An escape may give such a byte too: the file could not be written back as it is.
    std::string escaped = glbSample;
    escaped.replace(escaped.find("tune"), 4, "tu\\x01ne");
    CONFIG config;
    std::string err = loadText(tree, config, escaped);
    EXPECT_NE(err.find(std::string("gives music.file a control character") + LEFT_ALONE),
              std::string::npos)
        << err;
    expectDefaults(config);
}
