/*
 * Checks which lines and words a WORDLIST accepts, how it reports files it cannot use, and its
 * matching and letter helpers. Text input goes through appendStream or appendFile, which add to
 * the list and keep lower case words whose length lies in the window given to the constructor. The
 * binary load differs: it replaces the contents and does not apply that window. Results are
 * compared through myWords in order, so the tests also fix the order of words and the keeping of
 * duplicates.
 */
#include "core/wordlist.h"

#include "support/tmptree.h"
#include "support/watchdog.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string>
words(const WORDLIST &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.myWords.entries(); i++)
        out.push_back(list.myWords(i));
    return out;
}

} // namespace

TEST(WordlistTest, FileFilter)
{
    // A line this long has to be dropped whole; read in pieces, it could leave a nine-letter
    // remainder that passes for a word.
    const std::string longLine(5000, 'q');
    // A carriage return before the line end is taken off, so that line is kept, while any other
    // character outside a to z rejects its line. The literal with \xC3\xA9 is split because the
    // "f" after it would be read as another hex digit.
    const std::pair<std::string, bool> lines[] = {
        {"abcdefghi", true},
        {"abcdefgh", false},
        {"abcdefghij", false},
        {"1bcdefghi", false},
        {" abcdefgh", false},
        {"abcdefghi\r", true},
        {"Abcdefghi", false},
        {"abcdEfghi", false},
        {"abcd'fghi", false},
        {"abcd\xC3\xA9"
         "fgh",
         false},
        {"", false},
        {"#abcdefgh", false},
        {longLine, false},
        {"abcdefghi", true},
        {"zyxwvutsr", true},
    };
    std::string file;
    std::vector<std::string> expect;
    for (const auto &[line, kept] : lines) {
        file += line + "\n";
        if (kept)
            expect.push_back(line.substr(0, 9));
    }
    WORDLIST list(9, 9);
    std::istringstream is(file + "lastwordx"); // the last line has no line end
    // Four lines of the table are kept, the repeated word included, and "lastwordx" makes five.
    EXPECT_EQ(list.appendStream(is), 5);
    expect.push_back("lastwordx");
    EXPECT_EQ(words(list), expect);
}

TEST(WordlistTest, LengthWindow)
{
    WORDLIST list(3, 5);
    // Lengths 2 to 6 against a window of 3 to 5 show that both bounds are inclusive.
    std::istringstream is("ab\nabc\nabcd\nabcde\nabcdef\n");
    list.appendStream(is);
    EXPECT_EQ(words(list), (std::vector<std::string>{"abc", "abcd", "abcde"}));
}

TEST(WordlistTest, FilesAndTheStartupCheck)
{
    TMPTREE tree;
    tree.write("wordlist/wordlist.txt", "alphabets\nbrotherly\n");
    WORDLIST list(9, 9);
    testing::internal::CaptureStderr();
    // An unreadable file gives -1, which differs from the 0 or more words that a readable one
    // adds.
    EXPECT_EQ(list.appendFile("../wordlist/missing.txt"), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "The word list \"../wordlist/missing.txt\" does not exist.\n");
    testing::internal::CaptureStderr();
    // The failed read added nothing, so the list is still empty and the check prints a message of
    // its own, naming the path it is given.
    EXPECT_FALSE(list.checkNotEmpty("../wordlist/missing.txt"));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"../wordlist/missing.txt\" holds no words"), std::string::npos) << err;

    testing::internal::CaptureStderr();
    EXPECT_EQ(list.appendFile("../wordlist/wordlist.txt"), 2);
    EXPECT_TRUE(list.checkNotEmpty("../wordlist/wordlist.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    list.clear();
    EXPECT_EQ(list.myWords.entries(), 0);
}

TEST(WordlistTest, AFileThatCannotBeReadSaysWhy)
{
    TMPTREE tree;
    tree.mkdir("wordlist/folder");
    std::vector<std::pair<const char *, const char *>> cases = {
        {"../wordlist/folder", "The word list \"../wordlist/folder\" is a folder.\n"},
    };
#ifndef _WIN32
    // Both devices are endless. One gives a single line that never ends, the other random bytes
    // with line ends among them, so the limit of 8388608 bytes (8 MiB) has to hold for either
    // shape.
    std::filesystem::create_symlink("/dev/zero", tree.path("wordlist/zero"));
    std::filesystem::create_symlink("/dev/urandom", tree.path("wordlist/random"));
    cases.push_back(
        {"../wordlist/zero", "The word list \"../wordlist/zero\" is larger than 8388608 bytes.\n"});
    cases.push_back({"../wordlist/random",
                     "The word list \"../wordlist/random\" is larger than 8388608 "
                     "bytes.\n"});
#endif
    for (const auto &[path, message] : cases) {
        SCOPED_TRACE(path);
        WORDLIST list(9, 9);
        testing::internal::CaptureStderr();
        EXPECT_EQ(orb_onOwnThread([&list, path = path] { return list.appendFile(path); }), -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
        // Nothing read before the limit was reached may stay in the list.
        EXPECT_EQ(list.myWords.entries(), 0);
    }
}

TEST(WordlistTest, ALeadingByteOrderMarkIsPassedOver)
{
    TMPTREE tree;
    // The literal is split because the "a" of "alphabets" is a hex digit and would extend the \xBF
    // escape.
    tree.write("wordlist/wordlist.txt", "\xEF\xBB\xBF"
                                        "alphabets\nbrotherly\n");
    WORDLIST list(9, 9);
    EXPECT_EQ(list.appendFile("../wordlist/wordlist.txt"), 2);
    EXPECT_EQ(words(list), (std::vector<std::string>{"alphabets", "brotherly"}));
}

TEST(WordlistTest, ValidWord)
{
    WORDLIST list(1, 20);
    list.addWord("alphabets");
    list.addWord("alphabets");
    list.addWord(nullptr);
    // The repeated word is stored twice and the null adds nothing, hence two entries.
    EXPECT_EQ(list.myWords.entries(), 2);
    const std::pair<const char *, bool> cases[] = {
        {"alphabets", true}, {"Alphabets", false}, {"alphabets ", false},
        {"alphabet", false}, {"", false},
    };
    for (const auto &[word, valid] : cases)
        EXPECT_EQ(list.validWord(word), valid) << "[" << word << "]";
    EXPECT_FALSE(list.validWord(nullptr));
}

TEST(WordlistTest, ScrambleMatch)
{
    struct CASE
    {
        const char *a, *b;
        bool match;
    };
    // Two words match when they hold the same characters the same number of times: "aab" and "abb"
    // have equal length and the same letters but differ in the counts. Characters other than
    // letters count too, and null matches nothing but null.
    const CASE cases[] = {
        {nullptr, nullptr, true},   {nullptr, "word", false},
        {"word", nullptr, false},   {"word", "words", false},
        {"listen", "silent", true}, {"aab", "abb", false},
        {"aab", "aba", true},       {"", "", true},
        {"abc", "abc", true},       {"a_b", "ab_", true},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(WORDLIST::scrambleMatch(c.a, c.b), c.match)
            << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
}

TEST(WordlistTest, BinaryLoad)
{
    const std::string tooLong(600, 'z');
    // The lengths 17 and 15 are given because a string built from the bare literal would end at
    // its first zero byte. They count each zero in the literal, so they have to change along with
    // the words.
    const std::string data = std::string("alpha\0Beta\0gamma\0", 17) + tooLong + '\0' +
                             std::string("delta\0\0epsilon\0", 15);
    WORDLIST list(9, 9);
    list.addWord("replaced");
    std::istringstream is(data);
    list.load(is);
    // "replaced" is gone because load starts afresh. "Beta" is dropped for its capital and the 600
    // letters for their length, without disturbing "delta" behind them. The empty word ends the
    // list, so "epsilon" is not taken.
    EXPECT_EQ(words(list), (std::vector<std::string>{"alpha", "gamma", "delta"}));

    // The last word counts even when the data ends without its closing zero byte.
    std::istringstream unterminated(std::string("one\0two", 7));
    list.load(unterminated);
    EXPECT_EQ(words(list), (std::vector<std::string>{"one", "two"}));
}

TEST(WordlistTest, LetterConversions)
{
    // The characters '`' and '{' stand directly before 'a' and after 'z' in ASCII, so they test
    // both edges of the range. '\xE9' is negative where char is signed.
    const std::pair<char, int> letters[] = {{'a', 0},  {'z', 25}, {'A', 0},  {'Q', 16},
                                            {'`', -1}, {'{', -1}, {'0', -1}, {'\xE9', -1}};
    for (const auto &[c, letter] : letters)
        EXPECT_EQ(WORDLIST::charToLetter(c), letter) << c;
    EXPECT_EQ(WORDLIST::charToChar('Q'), 'q');
    EXPECT_EQ(WORDLIST::charToChar('q'), 'q');
    // A character that is no letter becomes '`', the one before 'a', which matches counting -1
    // from 'a'.
    EXPECT_EQ(WORDLIST::charToChar('3'), '`');
    EXPECT_EQ(WORDLIST::letterToChar(25), 'z');
}

TEST(WordlistDeathTest, AddWordRefusesAnythingButLowerCase)
{
    WORDLIST list(9, 9);
    // Unlike the file readers, which skip such a line, addWord ends the program. The call runs in
    // a child process, so the list here stays as it is.
    EXPECT_DEATH(list.addWord("Capital"), "wordlist");
    EXPECT_DEATH(list.addWord("don't"), "Assertion failed");
}

// A line with a byte that no word list holds is no word: a zero byte never cuts it to the
// word before it.
TEST(WordlistTest, ADamagedLineIsNeverADifferentWord)
{
    // The zero byte marks the place of the damage and is swapped below for each byte under test.
    // Explicit lengths keep it and what follows in the string.
    const std::pair<const char *, std::string> places[] = {
        {"at the end", std::string("alphabets\0", 10)},
        {"before the line end", std::string("alphabets\0\r", 11)},
        {"in the word", std::string("alpha\0bets", 10)},
        {"after a whole word", std::string("alphabets\0xyz", 13)},
        {"at the start", std::string("\0alphabets", 10)},
    };
    TMPTREE tree;
    for (const auto &[what, line] : places) {
        for (char byte : {'\0', '\x01', '\x1b', '\x7f'}) {
            SCOPED_TRACE(std::string(what) + ", byte " + std::to_string(int(byte)));
            std::string damaged = line;
            std::replace(damaged.begin(), damaged.end(), '\0', byte);
            // The words on either side show that just the damaged line is dropped. Cut at the zero
            // byte, "alphabets\0xyz" would leave a valid nine-letter word and the count would be 3
            // instead of 2.
            tree.write("wordlist/wordlist.txt", "brotherly\n" + damaged + "\ncountless\n");
            WORDLIST list(9, 9);
            EXPECT_EQ(list.appendFile("../wordlist/wordlist.txt"), 2);
            EXPECT_EQ(words(list), (std::vector<std::string>{"brotherly", "countless"}));
        }
    }
}
