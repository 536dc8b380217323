/*
 * Checks how text entries are parsed from a stream or a file, looked up by name and filled in with
 * variables, and what is printed on stderr when a file gives no entries or holds damaged bytes.
 * The store of entries is shared by the whole process, so the fixture empties it around its tests,
 * and a test that loads several files in a loop empties it again between them. Tests that need a
 * real file create a TMPTREE first and then reach its contents through paths starting with "../".
 * The line helpers at the end of the parsing chain are tested without the fixture, since they work
 * on plain strings.
 */
#include "core/text.h"

#include "support/tmptree.h"
#include "support/watchdog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every test starts and ends with no entries loaded.
class TextTest : public ::testing::Test
{
protected:
    // Also runs when nothing is loaded, so text_shutdown has to accept an empty store and repeated
    // calls.
    void SetUp() override { text_shutdown(); }
    void TearDown() override { text_shutdown(); }

    static void load(const std::string &file)
    {
        std::istringstream is(file);
        text_readstream(is);
    }
    // The BUF is a temporary that dies at the end of the statement, so its characters are copied
    // into a string before that.
    static std::string lookup(const char *name) { return text_lookup(name).buffer(); }
};

} // namespace

TEST_F(TextTest, FileFormat)
{
    struct CASE
    {
        const char *what;
        std::string file;
        const char *name;
        const char *body;
    };
    // One case below keeps longLine.c_str() as its expected body, so this string has to outlive
    // the table.
    const std::string longLine(2000, 'x');
    // A line that starts with a blank continues the current entry; up to four blanks or one tab
    // are taken off. Lines are joined by one space, or by two after a full stop, "!" or "?", even
    // with a closing quote behind it. A blank line gives two line ends, and a line with blanks
    // left over starts on a new line. In "example", "Have fun" is followed by "\n\n" for the blank
    // line, then "\n" and the 8 - 4 = 4 blanks that remain before "-- the end".
    const CASE cases[] = {
        {"one blank", "e\n word\n", "e", "word"},
        {"four blanks", "e\n    word\n", "e", "word"},
        {"tab", "e\n\tword\n", "e", "word"},
        {"join", "e\n one\n two\n", "e", "one two"},
        {"after a full stop", "e\n One.\n Two\n", "e", "One.  Two"},
        {"after ! ? and a quote", "e\n A!\n B?\n \"C\"\n D\n", "e", "A!  B?  \"C\"  D"},
        {"after a comma", "e\n a,\n b\n", "e", "a, b"},
        {"example", "game::about\n    A small game.\n    Have fun\n\n        -- the end\n",
         "game::about", "A small game.  Have fun\n\n\n    -- the end"},
        {"five blanks", "e\n a\n     b\n", "e", "a\n b"},
        {"blank-only line", "e\n a\n   \n b\n", "e", "a\n\nb"},
        {"blank lines after the entry", "e\n a\n\n\nf\n b\n", "e", "a\n\n\n\n"},
        {"stray line before the first name", " stray\ne\n x\n", "e", "x"},
        {"comment inside an entry", "e\n one\n# note\n two\nf\n three\n", "e", "one"},
        {"comment ends, next entry", "e\n one\n# note\n two\nf\n three\n", "f", "three"},
        {"trailing blanks in a name", "name  \n x\n", "name  ", "x"},
        {"empty name", "\n x\n", "", "x"},
        {"empty body", "e\nf\n x\n", "e", ""},
        {"first of two", "e\n first\ne\n second\n", "e", "first"},
        {"CR LF", "e\r\n one\r\n two\r\n", "e", "one two"},
        {"no final line end", "e\n last", "e", "last"},
        {"high byte ends the entry", "e\n x\n\xC3\xA9t\xC3\xA9\n y\n", "\xC3\xA9t\xC3\xA9", "y"},
        {"long line", "e\n " + longLine + "\nf\n after\n", "e", longLine.c_str()},
        {"after a long line", "e\n " + longLine + "\nf\n after\n", "f", "after"},
        {"unset variable", "e\n a$(NEVER_SET_ANYWHERE)b\n", "e", "ab"},
    };
    for (const CASE &c : cases) {
        // Most cases use the name "e", and the first entry of a name wins, so without this a case
        // would be answered from an earlier one.
        text_shutdown();
        load(c.file);
        EXPECT_TRUE(text_hasentry(c.name)) << c.what;
        EXPECT_EQ(lookup(c.name), c.body) << c.what;
    }
}

TEST_F(TextTest, NamesAreExact)
{
    // " stray" starts with a blank, so it joins the body of "name  " and is no name of its own.
    // That leaves two entries, "name  " with its trailing blanks and "game::help".
    load("name  \n x\n stray\ngame::help\n h\n");
    EXPECT_FALSE(text_hasentry("name"));
    EXPECT_FALSE(text_hasentry(" stray"));
    // The two-part form joins its arguments with "::" before the lookup, and the comparison minds
    // upper and lower case.
    EXPECT_TRUE(text_hasentry("game", "help"));
    EXPECT_FALSE(text_hasentry("game", "Help"));
    EXPECT_EQ(glbTextKey.entries(), 2);
}

TEST_F(TextTest, MissingEntryText)
{
    load("game::help\n h\n");
    // A missing entry gives a readable text with the full joined name, not a null or empty result,
    // so callers can show it as it is.
    EXPECT_EQ(std::string(text_lookup("game", "credits").buffer()),
              "Missing text entry: \"game::credits\".\n");
    EXPECT_EQ(std::string(text_lookup("a", "b", "c").buffer()),
              "Missing text entry: \"a::b::c\".\n");
    // The missing-entry text expands nothing, whatever the name holds.
    text_registervariable("TEXTTEST_X", "oops");
    // The variable is set at this point, so an expansion would show "oops" inside the quotes.
    EXPECT_EQ(lookup("mob::$(TEXTTEST_X)"), "Missing text entry: \"mob::$(TEXTTEST_X)\".\n");
}

TEST_F(TextTest, VariablesExpandAndPlayerTextStaysVerbatim)
{
    load("e\n Hello $(TEXTTEST_NAME)!\nf\n $(TEXTTEST_A) and $(TEXTTEST_B)\n");
    text_registervariable("TEXTTEST_NAME", "rat");
    EXPECT_EQ(lookup("e"), "Hello rat!");
    // The entry was loaded once, yet the next lookup gives the new value: references are expanded
    // at lookup, not at load, and registering a name again replaces its value.
    text_registervariable("TEXTTEST_NAME", "giant rat");
    EXPECT_EQ(lookup("e"), "Hello giant rat!");
    EXPECT_STREQ(text_lookupvariable("TEXTTEST_NAME"), "giant rat");
    // An unset variable reads as an empty string, never as null, so the result can be used without
    // a check.
    EXPECT_STREQ(text_lookupvariable("TEXTTEST_NEVER"), "");
    EXPECT_STREQ(text_lookupvariableCB("TEXTTEST_NAME", nullptr).buffer(), "giant rat");

    // A name the player typed is shown as typed, never expanded again.
    text_registervariable("TEXTTEST_A", "$(TEXTTEST_B)");
    text_registervariable("TEXTTEST_B", "gold");
    // Both references in the entry are expanded, but the "$(TEXTTEST_B)" that came in as the value
    // of TEXTTEST_A is not, although TEXTTEST_B is set.
    EXPECT_EQ(lookup("f"), "$(TEXTTEST_B) and gold");
    // A value that names itself would never stop expanding if results were scanned again.
    text_registervariable("TEXTTEST_NAME", "$(TEXTTEST_NAME)");
    EXPECT_EQ(lookup("e"), "Hello $(TEXTTEST_NAME)!");
    // Null is accepted as a value and makes the variable expand to nothing.
    text_registervariable("TEXTTEST_NAME", nullptr);
    EXPECT_EQ(lookup("e"), "Hello !");
}

TEST_F(TextTest, VariablesAreSafeAcrossThreads)
{
    load("e\n $(TEXTTEST_T1)-$(TEXTTEST_T2)\n");
    // Each thread changes its own variable while its lookups read both. The "-" is literal text
    // between the two references, so it has to be in the result whatever values the lookup
    // catches.
    auto worker = [](const char *name) {
        for (int i = 0; i < 2000; i++) {
            // The last round has i = 1999, which is odd, so each variable ends as "odd" however
            // the threads interleave.
            text_registervariable(name, i % 2 ? "odd" : "even");
            BUF text = text_lookup("e");
            if (!strchr(text.buffer(), '-'))
                return false;
        }
        return true;
    };
    // With std::launch::async the work starts on a new thread; a deferred call would run inside
    // the wait, and the two workers would never overlap.
    std::future<bool> a = std::async(std::launch::async, worker, "TEXTTEST_T1");
    std::future<bool> b = std::async(std::launch::async, worker, "TEXTTEST_T2");
    for (std::future<bool> *f : {&a, &b})
        EXPECT_TRUE(orb_awaitOrAbort(*f, 20));
    EXPECT_EQ(lookup("e"), "odd-odd"); // the last value each thread set
}

TEST_F(TextTest, InitReadsTheFileBesideTheRunFolder)
{
    TMPTREE tree;
    tree.write("text.txt", "game::help\n    Press keys.\n");
    testing::internal::CaptureStderr();
    // Takes no path: it reads "../text.txt" relative to the current folder, which here is the file
    // just written. A good file is read without a word on stderr.
    text_init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lookup("game::help"), "Press keys.");
}

TEST_F(TextTest, MissingFileWarnsOnceAndLookupsStillAnswer)
{
    TMPTREE tree;
    // The capture spans the init and both lookups, so the single line end counted below also shows
    // that failed lookups add no warnings of their own.
    testing::internal::CaptureStderr();
    text_init();
    BUF help = text_lookup("game", "help");
    BUF about = text_lookup("game", "about");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("../text.txt"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_STREQ(help.buffer(), "Missing text entry: \"game::help\".\n");
    EXPECT_STREQ(about.buffer(), "Missing text entry: \"game::about\".\n");
    EXPECT_FALSE(text_readfile(tree.path("nothing/here.txt").c_str()));
}

TEST_F(TextTest, AFileThatGivesNoEntryWarnsOnceWithItsReason)
{
    TMPTREE tree;
    tree.mkdir("folder");
    tree.write("empty.txt", "");
    tree.write("comments.txt", "# nothing but a comment\n");
    std::vector<std::pair<const char *, const char *>> cases = {
        {"../none.txt", "\"../none.txt\" does not exist"},
        {"../folder", "\"../folder\" is a folder"},
        {"../empty.txt", "\"../empty.txt\" holds no entries"},
        {"../comments.txt", "\"../comments.txt\" holds no entries"},
    };
#ifndef _WIN32
    // /dev/zero never ends, so the reader has to stop by counting what it has read up to the limit
    // of 1048576 bytes (1 MiB).
    std::filesystem::create_symlink("/dev/zero", tree.path("zero"));
    cases.push_back({"../zero", "\"../zero\" is larger than 1048576 bytes"});
#endif
    for (const auto &[path, reason] : cases) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        // The init-capture is needed because a lambda cannot portably capture a structured binding
        // before C++20. The capture of stderr covers the whole process, so output from this other
        // thread is caught too.
        orb_onOwnThread([path = path] { return text_readfile(path); });
        BUF help = text_lookup("game", "help");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(reason), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_STREQ(help.buffer(), "Missing text entry: \"game::help\".\n");
    }
}

TEST_F(TextTest, ALeadingByteOrderMarkIsPassedOver)
{
    TMPTREE tree;
    // Left in place, the three bytes EF BB BF would become part of the first name, and
    // "game::help" would not be found.
    tree.write("text.txt", "\xEF\xBB\xBFgame::help\n    Press keys.\ngame::about\n    Us.\n");
    testing::internal::CaptureStderr();
    text_init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lookup("game::help"), "Press keys.");
    EXPECT_EQ(lookup("game::about"), "Us.");
    EXPECT_EQ(glbTextKey.entries(), 2);
}

TEST(TextLineTest, Utilities)
{
    // The text is cut at the first carriage return or line feed, wherever it stands: "a\rb\n"
    // becomes "a".
    const std::pair<const char *, const char *> strips[] = {
        {"abc\r\n", "abc"}, {"abc\n", "abc"}, {"a\rb\n", "a"}, {"abc", "abc"}, {"", ""}};
    for (const auto &[line, stripped] : strips) {
        // text_striplf shortens the text in place, so it gets a writable copy instead of the
        // literal.
        std::string text = line;
        text_striplf(text.data());
        EXPECT_STREQ(text.c_str(), stripped);
    }

    struct CASE
    {
        const char *line;
        int first, last;
        bool hasnonws;
    };
    // With nothing but blanks, text_firstnonws gives the length (3 for three blanks) and
    // text_lastnonws gives 0. As 0 is also the answer for "a", text_hasnonws is what tells the two
    // apart. Bytes of 0x80 and above count as text.
    const CASE cases[] = {
        {"", 0, 0, false},       {"   ", 3, 0, false}, {"\t x", 2, 2, true},
        {"abc  ", 0, 2, true},   {"a", 0, 0, true},    {" x", 1, 1, true},
        {"  \xE9 ", 2, 2, true}, {"\x80", 0, 0, true}, {"a b\t\n", 0, 2, true},
    };
    for (const CASE &c : cases) {
        EXPECT_EQ(text_firstnonws(c.line), c.first) << "[" << c.line << "]";
        EXPECT_EQ(text_lastnonws(c.line), c.last) << "[" << c.line << "]";
        EXPECT_EQ(text_hasnonws(c.line), c.hasnonws) << "[" << c.line << "]";
    }

    // Null is accepted both as the start, which begins a new string, and as the addition, which
    // changes nothing. Each result takes the place of the pointer passed in, and the caller
    // releases the last one with free().
    char *joined = text_append(nullptr, "ab");
    joined = text_append(joined, "cd");
    joined = text_append(joined, nullptr);
    EXPECT_STREQ(joined, "abcd");
    free(joined);
}

// A byte that no text file holds (a control character other than tab, line feed and carriage
// return) never becomes text: its line and the entry it belongs to are left out, with a
// warning; the other entries, and bytes of 0x80 and above, are read as they are.
TEST_F(TextTest, ADamagedByteLeavesOutItsEntry)
{
    const std::string file = "# texts\n"
                             "game::help\n"
                             "    Press keys.\n"
                             "    Have fun.\n"
                             "\n"
                             "game::about\n"
                             "    Caf\xc3\xa9 game.\n";
    struct PLACE
    {
        const char *what;
        // An offset into the undamaged file, where the byte is either inserted or, with replace
        // set, written over the character there.
        size_t at;
        bool replace;
        const char *lost; // the entry left out, if any
    };
    // The blank line between the entries still belongs to game::help, so damage there loses that
    // entry and not the next one. A byte at the very end forms a last line without a line end,
    // which belongs to game::about. A comment belongs to no entry, so it costs none but still
    // warns.
    const PLACE places[] = {
        {"in an entry's name", file.find("help") + 2, false, "game::help"},
        {"in a body line", file.find("keys"), false, "game::help"},
        {"for the indentation", file.find("    Have"), true, "game::help"},
        {"in the blank line", file.find("\n\ngame::about") + 1, false, "game::help"},
        {"in a comment", file.find("texts"), false, nullptr},
        {"at the end", file.size(), false, "game::about"},
    };
    TMPTREE tree;
    for (const PLACE &p : places) {
        // Zero would end a C string early, and 0x0b counts as white space for isspace, so both
        // could slip through a careless check.
        for (unsigned char byte : {0x00, 0x01, 0x0b, 0x1b, 0x7f}) {
            SCOPED_TRACE(std::string(p.what) + ", byte " + std::to_string(byte));
            text_shutdown();
            std::string damaged = file;
            if (p.replace)
                damaged[p.at] = char(byte);
            else
                damaged.insert(p.at, 1, char(byte));
            tree.write("text.txt", damaged);
            testing::internal::CaptureStderr();
            // Losing one entry does not make the read fail, since another entry is still loaded.
            EXPECT_TRUE(text_readfile("../text.txt"));
            std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find("Warning: ../text.txt: line "), std::string::npos) << err;
            EXPECT_NE(err.find("holds a damaged byte (0x"), std::string::npos) << err;
            EXPECT_EQ(text_hasentry("game::help"), !p.lost || strcmp(p.lost, "game::help"));
            EXPECT_EQ(text_hasentry("game::about"), !p.lost || strcmp(p.lost, "game::about"));
            if (text_hasentry("game::help")) {
                // The two line ends come from the blank line that separates the entries in the
                // file.
                EXPECT_EQ(lookup("game::help"), "Press keys.  Have fun.\n\n");
            }
            if (text_hasentry("game::about")) {
                EXPECT_EQ(lookup("game::about"), "Caf\xc3\xa9 game.");
            }
            EXPECT_EQ(glbTextKey.entries(), p.lost ? 1 : 2);
        }
    }
}
