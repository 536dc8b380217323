/*
 * Pins the behaviour of BUF, a counted, copy-on-write string handle, from plain text operations to
 * its token and binary stream formats. Small helpers build a BUF, show its text with null kept
 * apart from empty, and capture its saved bytes, so the tables can state exact results. Several
 * tests look through the handle at myBuffer, its reference count and its allocated size, because
 * sharing and growth can't be seen in the text alone. The last tests expand $(NAME) variables
 * through a callback and check that misuse ends in an assertion.
 */
#include "core/buf.h"

#include <cctype>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>

namespace {

BUF
text(const char *s)
{
    BUF b;
    b.strcpy(s);
    return b;
}

// The text of a string, with the null string shown as "<null>".
std::string
show(const BUF &b)
{
    return b.buffer() ? b.buffer() : "<null>";
}

// Captures exactly the bytes save() writes, so they can be compared with record() or fed back to
// load().
std::string
saved(const BUF &b)
{
    std::ostringstream os;
    b.save(os);
    return os.str();
}

// Builds a stream record by hand: a 4-byte size in the machine's own byte order, then the bytes.
// The size is not checked against the bytes, which lets the damage tests state one that doesn't
// match.
std::string
record(int32_t n, const std::string &bytes)
{
    return std::string(reinterpret_cast<const char *>(&n), 4) + bytes;
}

} // namespace

// A null string and an empty one both fail isstring(), yet they stay different: buffer() is null
// for the first and a real pointer for the second. Code that must tell them apart has to look at
// buffer().
TEST(BufTest, NullStringReadsAsAbsent)
{
    BUF b;
    EXPECT_EQ(b.buffer(), nullptr);
    EXPECT_FALSE(b.isstring());
    EXPECT_EQ(b.strlen(), 0);
    EXPECT_EQ(b.strcmp(nullptr), 0);
    EXPECT_EQ(b.strcmp("a"), -1);
    EXPECT_TRUE(b.startsWith(""));
    EXPECT_FALSE(b.startsWith("a"));
    EXPECT_EQ(show(b.protectWithQuotes()), "\"\"");
    EXPECT_EQ(saved(b), record(0, ""));

    BUF empty;
    empty.reference("");
    EXPECT_NE(empty.buffer(), nullptr);
    EXPECT_FALSE(empty.isstring());
}

// Copying a handle shares the body, so each modifying call has to detach first. If append() wrote
// in place, the change to b would show in a as well.
TEST(BufTest, CopyOnWriteKeepsOtherHandlesIsolated)
{
    BUF a = text("abc");
    BUF b = a;
    EXPECT_EQ(a.myBuffer, b.myBuffer);
    b.append('d');
    EXPECT_EQ(show(a), "abc");
    EXPECT_EQ(show(b), "abcd");

    // reference() attaches to text the string doesn't own. Appending must move to a private copy,
    // since writing in place would alter a const array.
    static const char literal[] = "lit";
    BUF c;
    c.reference(literal);
    c.append('!');
    EXPECT_STREQ(literal, "lit");
    EXPECT_EQ(show(c), "lit!");

    BUF d = c;
    d.truncate(1);
    d.makeFileSafe();
    EXPECT_EQ(show(c), "lit!");
    EXPECT_EQ(show(d), "l");
}

// Three handles on one text count as one body with refcnt 3. The default-constructed c adds no
// body of its own, and the self-assignment must not drop the count to zero on the way. Leaving the
// inner scope must bring the total back to where it started.
TEST(BufTest, BodiesAreCountedAndFreed)
{
    int before = buf_numbufs();
    {
        BUF a = text("x");
        BUF b = a;
        BUF c;
        c = b;
        c = c;
        EXPECT_EQ(c.myBuffer, a.myBuffer);
        EXPECT_EQ(buf_numbufs(), before + 1);
        EXPECT_EQ(a.myBuffer->refcnt(), 3);
    }
    EXPECT_EQ(buf_numbufs(), before);
}

// Two threads copy and drop handles to the same body, so the count changes concurrently; a lost
// update would leave refcnt off 1 or the body unfreed.
TEST(BufTest, HandlesToOneBodyCrossThreads)
{
    int before = buf_numbufs();
    BUF shared = text("shared text");
    auto churn = [&shared](int n) {
        BUF mine = shared;
        for (int i = 0; i < 20000; i++) {
            BUF copy = mine;
            // True 20 times per thread, at a different i for each (1, 1001, ... and 2, 1002, ...).
            // The append must detach from the shared body: 11 characters become 12 in the copy,
            // while the original text stays as it was.
            if (i % 1000 == n) {
                copy.append('x');
                EXPECT_EQ(copy.strlen(), 12);
            }
        }
    };
    std::thread t1(churn, 1), t2(churn, 2);
    t1.join();
    t2.join();
    EXPECT_EQ(shared.myBuffer->refcnt(), 1);
    EXPECT_EQ(show(shared), "shared text");
    // Drops the last handle, so the body has to be freed and the global count return to its
    // starting value.
    shared = BUF();
    EXPECT_EQ(buf_numbufs(), before);
}

TEST(BufTest, AllocatedArraysAreZeroFilled)
{
    BUF b(16);
    const char *data = b.buffer();
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(data[i], 0) << i;
}

// The text is 240 letters plus the 9 characters of "-42-x-1.5", so 249 is returned without the
// terminator. The array ends up at 400 bytes rather than the 250 needed, which pins the growth
// steps as well as the text.
TEST(BufTest, SprintfGrowsUntilTheResultFits)
{
    std::string expect = std::string(240, 'a') + "-42-x-1.5";
    BUF b;
    EXPECT_EQ(b.sprintf("%s-%d-%s-%.1f", std::string(240, 'a').c_str(), 42, "x", 1.5), 249);
    EXPECT_EQ(show(b), expect);
    EXPECT_EQ(b.myBuffer->myAllocSize, 400);

    // An argument may point into the string's own old text.
    BUF self = text("abc");
    self.sprintf("<%s>", self.buffer());
    EXPECT_EQ(show(self), "<abc>");
}

TEST(BufTest, StrcatAndAppend)
{
    BUF b;
    b.strcat("ab");
    EXPECT_EQ(show(b), "ab");
    // From null, the array is sized exactly: two characters and the terminator.
    EXPECT_EQ(b.myBuffer->myAllocSize, 3);
    b.strcat(nullptr);
    EXPECT_EQ(show(b), "ab");
    // The source is the string's own buffer, so its text must still be readable while the array
    // grows.
    b.strcat(b.buffer());
    EXPECT_EQ(show(b), "abab");
    EXPECT_EQ(b.strlen(), 4);
}

TEST(BufTest, ReadingHelpers)
{
    BUF b = text("Room.TXT");
    EXPECT_EQ(b.lastchar(0), 'T');
    // Index 8 counts back past the first of the 8 characters and gives 0 instead of reading before
    // the text.
    EXPECT_EQ(b.lastchar(8), 0);
    EXPECT_TRUE(b.extensionMatch("txt"));
    EXPECT_FALSE(text("noext").extensionMatch("txt"));
    EXPECT_TRUE(b.startsWith("Room"));
    EXPECT_TRUE(b.endsWith(".TXT"));
    EXPECT_FALSE(b.endsWith("longer than the text"));
    EXPECT_EQ(b.strcasecmp("room.txt"), 0);
    // The hash multiplies by 293 before adding the next byte, so "ab" is 97 * 293 + 98; the null
    // string hashes to 0.
    EXPECT_EQ(text("ab").hash(), 97u * 293u + 98u);
    EXPECT_EQ(BUF().hash(), 0u);

    // The slash, colon and backslash become underscores but the dot survives, which is what lets
    // stripExtension() still find ".sav" afterwards.
    BUF name = text("a/b:c\\d.sav");
    name.makeFileSafe();
    name.stripExtension();
    EXPECT_EQ(show(name), "a_b_c_d");
}

// A length past the end is cut to what is there: position 3, length 10 gives "def". An empty or
// negative selection gives the null string, not "".
TEST(BufTest, Substr)
{
    struct CASE
    {
        int pos, len;
        const char *expect;
    } cases[] = {
        {3, 10, "def"}, {0, 2, "ab"}, {6, 1, "<null>"}, {0, 0, "<null>"}, {2, -1, "<null>"}};
    BUF b = text("abcdef");
    for (const CASE &c : cases)
        EXPECT_EQ(show(b.substr(c.pos, c.len)), c.expect) << c.pos << "," << c.len;
}

// Text made only of blanks becomes "", while a null string stays null. The byte 0xa0 is not a
// blank here and is kept.
TEST(BufTest, StripWhiteSpace)
{
    struct CASE
    {
        const char *in, *expect;
    } cases[] = {{"  a b \t\n", "a b"}, {" \t ", ""}, {"x", "x"}, {"\xa0x\xa0", "\xa0x\xa0"}};
    for (const CASE &c : cases) {
        BUF b = text(c.in);
        b.stripWS();
        EXPECT_EQ(show(b), c.expect) << c.in;
    }
    BUF null;
    null.stripWS();
    EXPECT_EQ(null.buffer(), nullptr);
}

// A break replaces the space it falls on: at width 5, "aaa bbb" needs 7 columns, so the space
// turns into a newline. A word longer than the width is cut. A line that exactly fills the width
// before its own newline gets a second one, as in "abcde\n\nfg", unlike text that simply ends
// there.
TEST(BufTest, Wordwrap)
{
    struct CASE
    {
        const char *in;
        int width;
        const char *expect;
    } cases[] = {
        {"aaa bbb ccc", 5, "aaa\nbbb\nccc"},
        {"abcdefgh", 3, "abc\ndef\ngh"},
        {"abcde\nfg", 5, "abcde\n\nfg"},
        {"one two three", 7, "one two\nthree"},
        {"ab  cd", 3, "ab \ncd"},
        {"a\nbb cc", 4, "a\nbb\ncc"},
        {"fits", 4, "fits"},
        {"aaa bb", 6, "aaa bb"},
        {"", 5, "<null>"},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(show(text(c.in).wordwrap(c.width)), c.expect) << c.in << " @" << c.width;
}

// A "\r\n" or "\n\r" pair counts as one line end, but "\n\n" is two, so the first line of "\n\nx"
// is empty and comes back null. When no line end is left the whole text is returned and the rest
// becomes "", not null.
TEST(BufTest, ExtractLine)
{
    struct CASE
    {
        const char *in, *line, *rest;
    } cases[] = {
        {"one\r\ntwo", "one", "two"}, {"one\n\rtwo", "one", "two"}, {"\n\nx", "<null>", "\nx"},
        {"abc", "abc", ""},           {"a\rb", "a", "b"},           {"a\r\n\r\nb", "a", "\r\nb"},
        {"", "<null>", ""},
    };
    for (const CASE &c : cases) {
        BUF b = text(c.in);
        EXPECT_EQ(show(b.extractLine()), c.line) << c.in;
        EXPECT_EQ(show(b), c.rest) << c.in;
    }
}

TEST(BufTest, WhiteSpaceIsTheCLocaleSetOnBytes)
{
    // The expected value comes from the library's isspace(), whose answer depends on the locale,
    // so the locale is fixed first.
    setlocale(LC_CTYPE, "C");
    for (int c = 0; c < 256; c++)
        EXPECT_EQ(buf_isspace((unsigned char)c), c < 128 && isspace(c) != 0) << c;
    EXPECT_TRUE(buf_isspace((char)' '));
    // Where char is signed this value is negative, and it must still be classed as a plain byte.
    EXPECT_FALSE(buf_isspace((char)0xa0));
}

TEST(BufTest, TokenWriterEscapes)
{
    struct CASE
    {
        const char *in, *token;
    } cases[] = {
        {"two words", "\"two words\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"tab\there", "\"tab\\there\""},
        {"line\nfeed", "\"line\\nfeed\""},
        {"cr\rkept", "\"cr\rkept\""},
        {"word", "word"},
    };
    // Checks both directions: the quoted form is compared literally, then stripQuotes() must
    // restore the input. A carriage return forces quotes but is written raw, while tab and newline
    // become escapes.
    for (const CASE &c : cases) {
        BUF token = text(c.in).protectWithQuotes();
        EXPECT_EQ(show(token), c.token) << c.in;
        EXPECT_EQ(show(token.stripQuotes()), c.in) << c.in;
    }
    // A word that needs no quotes comes back as the same shared body, without a copy.
    BUF word = text("word");
    EXPECT_EQ(word.protectWithQuotes().myBuffer, word.myBuffer);
}

// Every byte survives a write and read back between two other tokens, so the writer quotes
// every byte that the reader splits on.
TEST(BufTest, TokenRoundTripForEveryByte)
{
    // Starts at 1 because a zero byte would end the C string. The byte is tried between letters
    // and as the whole token, since a quote or backslash may matter only in first place.
    for (int c = 1; c < 256; c++) {
        std::string value = std::string("a") + (char)c + "b";
        for (const std::string &in : {value, std::string(1, (char)c)}) {
            std::stringstream ss;
            ss << "first " << show(text(in.c_str()).protectWithQuotes()) << " last";
            EXPECT_EQ(show(BUF::readtoken(ss)), "first");
            EXPECT_EQ(show(BUF::readtoken(ss)), in) << "byte " << c;
            EXPECT_EQ(show(BUF::readtoken(ss)), "last") << "byte " << c;
        }
    }
}

TEST(BufTest, TokenReader)
{
    std::stringstream words("  word next");
    EXPECT_EQ(show(BUF::readtoken(words)), "word");
    EXPECT_EQ(show(BUF::readtoken(words)), "next");
    EXPECT_EQ(show(BUF::readtoken(words)), "<null>");

    // Quotes and backslashes inside a bare word are literal; they gain meaning only after an
    // opening quote. There an unknown escape such as \q yields the character itself, and a missing
    // closing quote or a trailing backslash ends the token at the end of input.
    struct CASE
    {
        const char *in, *token;
    } cases[] = {
        {"\"\"", "<null>"},
        {"", "<null>"},
        {"a\"b\\c rest", "a\"b\\c"},
        {"\"raw\nline\"", "raw\nline"},
        {"\"unterminated", "unterminated"},
        {"\"ends in \\", "ends in "},
        {"\"\\q\\\\\"", "q\\"},
    };
    for (const CASE &c : cases) {
        std::stringstream ss(c.in);
        EXPECT_EQ(show(BUF::readtoken(ss)), c.token) << c.in;
    }
    std::stringstream empty("\"\"");
    EXPECT_EQ(BUF::readtoken(empty).buffer(), nullptr);
}

// The stored size is that of the array, terminator included: "ab" takes 3 bytes, but 8 when the
// array was allocated with 8. Size 0 means null and size 1 means empty, so the difference survives
// a round trip.
TEST(BufTest, BinaryRecordGoldenBytes)
{
    BUF owned;
    owned.strcat("ab");
    BUF literal;
    literal.reference("hi");
    BUF roomy(8);
    roomy.strcat("ab");
    BUF empty;
    empty.reference("");

    EXPECT_EQ(saved(BUF()), record(0, ""));
    EXPECT_EQ(saved(owned), record(3, std::string("ab\0", 3)));
    EXPECT_EQ(saved(literal), record(3, std::string("hi\0", 3)));
    EXPECT_EQ(saved(roomy), record(8, std::string("ab\0\0\0\0\0\0", 8)));
    EXPECT_EQ(saved(empty), record(1, std::string("\0", 1)));

    for (const BUF &b : {BUF(), owned, literal, roomy, empty}) {
        std::stringstream ss(saved(b));
        BUF back = text("old");
        back.load(ss);
        // good() also shows that load() stops at the end of the record; trying to read further
        // would set the end-of-file flag.
        EXPECT_TRUE(ss.good());
        EXPECT_EQ(show(back), show(b));
    }
}

// A refused record sets the stream's fail bit and leaves the string null, so the old text is not
// kept.
TEST(BufTest, BinaryRecordRefusesDamage)
{
    struct CASE
    {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"negative size", record(-1, "abc")},
        {"oversized", record(BUF_MAXRECORD + 1, "abc")},
        {"short body", record(5, "ab")},
        {"short size", std::string("\x03\x00", 2)},
    };
    for (const CASE &c : cases) {
        std::stringstream ss(c.bytes);
        BUF b = text("old");
        b.load(ss);
        EXPECT_EQ(b.buffer(), nullptr) << c.what;
        EXPECT_TRUE(ss.fail()) << c.what;
    }

    // The three bytes hold no terminator, yet the loaded text must end after "c".
    std::stringstream unterminated(record(3, "abc"));
    BUF b;
    b.load(unterminated);
    EXPECT_EQ(show(b), "abc");
}

namespace {

// Returns null for an unknown name. The values are string literals, so they outlive this function
// and reference() can point at them after the local table is gone.
BUF
lookupVariable(const char *name, void *)
{
    struct VAR
    {
        const char *name, *value;
    } vars[] = {{"NAME", "rat"}, {"SELF", "$(SELF)"},   {"B", "NAME"},
                {"OPEN", "$("},  {"PLAYER", "$(NAME)"}, {"EMPTY", ""}};
    BUF value;
    for (const VAR &v : vars) {
        if (!strcmp(name, v.name))
            value.reference(v.value);
    }
    return value;
}

} // namespace

// Unknown and empty variables vanish, and a result with nothing left is null. Names may be nested:
// $($(B)) first becomes $(NAME), then "rat". Substituted text is otherwise not scanned again, so
// SELF doesn't loop and OPEN can't start a new variable.
TEST(BufTest, EvaluateVariables)
{
    struct CASE
    {
        const char *in, *expect;
    } cases[] = {
        {"Hello $(NAME)!", "Hello rat!"},
        {"$$(NAME)", "$rat"},
        {"$(NAME", "$(NAME"},
        {"abc$(", "abc$("},
        {"$(NAME) and $(NAME", "rat and $(NAME"},
        {"a$(X)b", "ab"},
        {"$(X)", "<null>"},
        {"$(EMPTY)", "<null>"},
        {"$($(B))", "rat"},
        {"I am $(SELF).", "I am $(SELF)."},
        {"$(PLAYER)", "$(NAME)"},
        {"$(OPEN)NAME)", "$(NAME)"},
        {"no variables", "no variables"},
    };
    for (const CASE &c : cases) {
        BUF b = text(c.in);
        b.evaluateVariables(lookupVariable, nullptr);
        EXPECT_EQ(show(b), c.expect) << c.in;
    }
}

TEST(BufDeathTest, ProgrammingErrorsAreAssertions)
{
    BUF b = text("abc");
    EXPECT_DEATH(b.truncate(4), "strlen\\(\\) >= len");
    BUF null;
    EXPECT_DEATH(null.evildata(), "myBuffer");
    // The second handle raises refcnt to 2, and evildata() demands an unshared body because writes
    // through its pointer would reach both handles.
    BUF shared = b;
    EXPECT_DEATH(b.evildata(), "myBuffer->refcnt\\(\\) <= 1");
}
