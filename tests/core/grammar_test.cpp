/*
 * Pins the English grammar helpers that turn item and creature names into text: articles, plurals,
 * counts, possessives, verb forms, capitals and ordinals. Tables pair an input with its exact
 * result, and show() makes a null result visible so it isn't confused with an empty string. The
 * cases share one idea of a name: a noun, perhaps with words before it and a clause such as "of
 * healing" after it, where the noun decides the grammar. The last test feeds odd names to many of
 * the functions and asks mainly that they return a string.
 */
#include "core/grammar.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// A null result reads as "(null)" so that tables can say which part is absent.
std::string
show(const char *text)
{
    return text ? text : "(null)";
}

std::string
show(const BUF &text)
{
    return show(text.buffer());
}

} // namespace

TEST(GrammarTest, CharacterClassesAndPronouns)
{
    for (char c : std::string("aeiou"))
        EXPECT_TRUE(gram_isvowel(c)) << c;
    // Letters outside the five lower-case vowels fail, including "y" and capitals, so callers must
    // pass lower case.
    for (char c : std::string("yAEbz \xE0"))
        EXPECT_FALSE(gram_isvowel(c)) << c;
    for (char c : std::string("!\".?"))
        EXPECT_TRUE(gram_isendsentence(c)) << c;
    for (char c : std::string(",;:' a"))
        EXPECT_FALSE(gram_isendsentence(c)) << c;

    for (const char *p : {"I", "you", "he", "she", "it", "they", "we"})
        EXPECT_TRUE(gram_ispronoun(p)) << p;
    // Pronouns are matched with their exact spelling: "I" counts but "i" doesn't, and "you" counts
    // but "You" doesn't. Object forms such as "them" are not in the set.
    for (const char *p : {"You", "them", "its", "", "i"})
        EXPECT_FALSE(gram_ispronoun(p)) << p;
    EXPECT_FALSE(gram_ispronoun(nullptr));

    struct CASE
    {
        VERB_PERSON person;
        const char *pronoun, *possessive, *ownership, *reflexive, *accusative, *be, *was;
    };
    // Both second persons share most forms and differ in the reflexive, "yourself" against
    // "yourselves", so they need separate rows.
    const CASE cases[] = {
        {VERB_I, "I", "my", "mine", "myself", "me", "am", "was"},
        {VERB_YOU, "you", "your", "yours", "yourself", "you", "are", "were"},
        {VERB_SHE, "she", "her", "hers", "herself", "her", "is", "was"},
        {VERB_IT, "it", "its", "its", "itself", "it", "is", "was"},
        {VERB_YALL, "you", "your", "yours", "yourselves", "you", "are", "were"},
        {VERB_THEY, "they", "their", "theirs", "themselves", "them", "are", "were"},
    };
    for (const CASE &c : cases) {
        EXPECT_STREQ(gram_getpronoun(c.person), c.pronoun);
        EXPECT_STREQ(gram_getpossessive(c.person), c.possessive);
        EXPECT_STREQ(gram_getownership(c.person), c.ownership);
        EXPECT_STREQ(gram_getreflexive(c.person), c.reflexive);
        EXPECT_STREQ(gram_getaccusative(c.person), c.accusative);
        EXPECT_STREQ(glb_verbBE[c.person], c.be);
        // glb_verbBE holds the past forms ten places after the present ones, so a person code must
        // stay below 10 or a present lookup would land in the past half.
        EXPECT_STREQ(glb_verbBE[10 + c.person], c.was);
    }
}

// The answer follows word endings and letter case, not a dictionary: "cactus" reads as plural
// while "pus" and "glass" do not. The article and plural helpers are expected to agree with this,
// so a change here can alter their tables too.
TEST(GrammarTest, IsPlural)
{
    const std::pair<const char *, bool> cases[] = {
        {"glass", false}, {"cactus", true},   {"octopus", false}, {"men", true},
        {"feet", true},   {"Shaman", true},   {"shaman", false},  {"fish", false},
        {"oxen", true},   {"children", true}, {"swords", true},   {"s", true},
        {"us", true},     {"ss", false},      {"pus", false},     {"", false},
        {"9", false},     {"\xE9s", true},    {"women", true},    {"ox", false},
    };
    for (const auto &[word, plural] : cases)
        EXPECT_EQ(gram_isplural(word), plural) << word;
    EXPECT_FALSE(gram_isplural(nullptr));

    // The noun decides, not the last word: "potions of healing" is plural although "healing"
    // isn't, and "potion of swords" is singular although "swords" is plural.
    EXPECT_TRUE(gram_isnameplural("potions of healing"));
    EXPECT_FALSE(gram_isnameplural("potion of swords"));
    EXPECT_TRUE(gram_isnameplural("pair boots"));
    EXPECT_FALSE(gram_isnameplural("boots +1x"));
    EXPECT_FALSE(gram_isnameplural(nullptr));
}

// An absent prefix or clause is null, while an empty one is "": "red sword " has a clause of ""
// because of its trailing space. The marker " of " wins even over an earlier " to ", so "old king
// to be of note" has the noun "be". A trailing number such as "+1" counts as a clause.
TEST(GrammarTest, ExtractOfClause)
{
    struct CASE
    {
        const char *name, *prefix, *noun, *clause;
    };
    const CASE cases[] = {
        {"large potion of healing", "large", "potion", "of healing"},
        {"potion of healing", "(null)", "potion", "of healing"},
        {"letter to the king", "(null)", "letter", "to the king"},
        {"wand of fire named Zap", "(null)", "wand", "of fire named Zap"},
        {"big wand named Zap", "big", "wand", "named Zap"},
        {"old king to be of note", "old king to", "be", "of note"},
        {"red sword ", "red", "sword", ""},
        {"sword +1", "(null)", "sword", "+1"},
        {"big red sword", "big red", "sword", "(null)"},
        // A marker at the very start has no word before it: the name has no marker.
        {" of doom", " of", "doom", "(null)"},
        {" named Bob to go", " named Bob to", "go", "(null)"},
        {" to", "", "to", "(null)"},
        {"  of x", "", "", "of x"},
        {"", "(null)", "", "(null)"},
        {"s", "(null)", "s", "(null)"},
        {"42", "(null)", "42", "(null)"},
        {"4 2", "(null)", "4", "2"},
        {"\xE9\xE8", "(null)", "\xE9\xE8", "(null)"},
    };
    for (const CASE &c : cases) {
        // The function takes a mutable char pointer, so each row works on its own std::string
        // instead of a literal. That string must stay alive until the three results have been
        // compared.
        std::string text = c.name;
        char *prefix, *noun, *clause;
        gram_extractofclause(text.data(), prefix, noun, clause);
        EXPECT_EQ(show(prefix), c.prefix) << "[" << c.name << "]";
        EXPECT_EQ(show(noun), c.noun) << "[" << c.name << "]";
        EXPECT_EQ(show(clause), c.clause) << "[" << c.name << "]";
    }
}

// The article carries its trailing space, so it can be put straight before the name, and "" means
// that none belongs there. Plurals, pronouns, names with a capitalised noun and uncountable words
// such as "water" get none. A capital inside the clause doesn't count, so "potion of Healing"
// still takes "a ". Sound matters more than spelling in some rows: "honour" takes "an " and
// "unicorn" takes "a ".
TEST(GrammarTest, Article)
{
    const std::pair<const char *, const char *> cases[] = {
        {"apple", "an "},
        {"hat", "a "},
        {"honour", "an "},
        {"unicorn", "a "},
        {"useful tool", "a "},
        {"umbrella", "an "},
        {"urn", "an "},
        {"u", "a "},
        {"ux", "an "},
        {"one-eyed rat", "a "},
        // "eucalyptus" alone ends in "us", which reads as plural and takes no article.
        {"eucalyptus leaf", "a "},
        {"eucalyptus", ""},
        {"elf", "an "},
        {"zombie", "a "},
        {"yak", "a "},
        {"water", ""},
        {"muddy water", ""},
        {"ice", ""},
        {"icicle", "an "},
        {"arrows", ""},
        {"Excalibur", ""},
        {"old Excalibur", ""},
        {"potion of Healing", "a "},
        {"it", ""},
        {"3 orc", "a "},
        {"", "a "},
        {"\xE9lan", "a "},
        {" of doom", "a "},
    };
    for (const auto &[name, article] : cases)
        EXPECT_STREQ(gram_getarticle(name), article) << "[" << name << "]";
    // Null gives no article, whereas an empty name gives "a ".
    EXPECT_STREQ(gram_getarticle(nullptr), "");
}

// Only the noun changes, and the words around it are put back as they were: "wand of fire named
// Zap" becomes "wands of fire named Zap". A final y turns to "ies" after a consonant, as in
// "flies", but takes a plain s after a vowel, as in "keys". A noun that already reads as plural is
// left alone.
TEST(GrammarTest, MakePlural)
{
    const std::pair<const char *, const char *> cases[] = {
        {"house", "houses"},
        {"mouse", "mice"},
        {"large mouse", "large mice"},
        {"louse", "lice"},
        {"child", "children"},
        {"woman", "women"},
        {"human", "humen"},
        {"knife", "knives"},
        {"thief", "thieves"},
        {"ox", "oxen"},
        {"box", "boxes"},
        {"witch", "witches"},
        {"bush", "bushes"},
        {"potato", "potatoes"},
        {"fly", "flies"},
        {"key", "keys"},
        {"potion of healing", "potions of healing"},
        {"wand of fire named Zap", "wands of fire named Zap"},
        {"arrows", "arrows"},
        {"red sword ", "red swords "},
        {"y", "ies"},
        {"", ""},
    };
    for (const auto &[name, plural] : cases) {
        EXPECT_EQ(show(gram_makeplural(name)), plural) << "[" << name << "]";
        // The same names go through the BUF overload, which must give the same text as the one for
        // plain C strings.
        BUF buf;
        buf.strcpy(name);
        EXPECT_EQ(show(gram_makeplural(buf)), plural) << "[" << name << "]";
    }
    // A null BUF stays null here, while an empty name gave "" above.
    EXPECT_EQ(gram_makeplural(BUF()).buffer(), nullptr);
}

// The article flag matters for a count of 1, where it chooses between "an arrow" and "arrow".
// Other counts use the plural, with "no" standing for 0 and the sign kept for negatives, so -2
// gives "-2 arrows". A proper name gets no article even when one is asked for, and an empty name
// stays empty whatever the count.
TEST(GrammarTest, CreateCount)
{
    struct CASE
    {
        const char *name;
        int count;
        bool article;
        const char *result;
    };
    const CASE cases[] = {
        {"arrow", 1, true, "an arrow"},   {"arrow", 1, false, "arrow"},
        {"arrow", 0, true, "no arrows"},  {"arrow", 3, false, "3 arrows"},
        {"arrow", -2, true, "-2 arrows"}, {"Excalibur", 1, true, "Excalibur"},
        {"mouse", 2, true, "2 mice"},     {"", 5, true, ""},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(show(gram_createcount(c.name, c.count, c.article)), c.result) << c.name;
    EXPECT_EQ(gram_createcount(BUF(), 3, true).buffer(), nullptr);
}

// Pronouns have their own forms. Other text gets "'s", or a bare apostrophe when it already ends
// in s, whether plural like "boots" or singular like "moss".
TEST(GrammarTest, MakePossessive)
{
    const std::pair<const char *, const char *> cases[] = {
        {"you", "your"},  {"I", "my"},         {"it", "its"},     {"he", "his"},
        {"she", "her"},   {"we", "our"},       {"they", "their"}, {"moss", "moss'"},
        {"orc", "orc's"}, {"boots", "boots'"}, {"", ""},
    };
    for (const auto &[text, possessive] : cases)
        EXPECT_EQ(show(gram_makepossessive(text)), possessive) << text;
    // Unlike the plural of a null BUF, a null pointer here gives an empty string.
    EXPECT_EQ(show(gram_makepossessive(nullptr)), "");
}

// Only the first word is inflected and the rest follows unchanged: "look at" becomes "looks at"
// and "be hit" becomes "is hit". In the present, he, she and it add an ending, which is "es" after
// sounds like those in "push" and "buzz" and "ies" for "fly". The verbs "be" and "have" use their
// own forms, chosen by person and tense.
TEST(GrammarTest, Conjugate)
{
    struct CASE
    {
        const char *verb;
        VERB_PERSON person;
        bool past;
        const char *result;
    };
    const CASE cases[] = {
        {"be", VERB_YOU, false, "are"},
        {"be", VERB_IT, true, "was"},
        {"be", VERB_I, false, "am"},
        {"be", VERB_THEY, true, "were"},
        {"have", VERB_THEY, false, "have"},
        {"have", VERB_HE, false, "has"},
        {"have", VERB_YOU, true, "had"},
        {"miss", VERB_IT, false, "misses"},
        {"hit", VERB_IT, true, "hit"},
        {"hit", VERB_YOU, false, "hit"},
        {"fly", VERB_IT, false, "flies"},
        {"play", VERB_IT, false, "plays"},
        {"push", VERB_SHE, false, "pushes"},
        {"catch", VERB_IT, false, "catches"},
        {"go", VERB_IT, false, "goes"},
        {"buzz", VERB_IT, false, "buzzes"},
        {"look at", VERB_IT, false, "looks at"},
        {"be hit", VERB_IT, false, "is hit"},
        {"be hit", VERB_YOU, true, "were hit"},
        {"hit", VERB_WE, false, "hit"},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(show(gram_conjugate(c.verb, c.person, c.past)), c.result)
            << c.verb << " " << c.person;
    EXPECT_EQ(show(gram_conjugate(nullptr, VERB_IT, false)), "");
}

TEST(GrammarDeathTest, PersonOutsideTheTableIsAnAssertion)
{
    // Ten is the offset of the past forms in glb_verbBE, so without the check a wrong person could
    // yield a plausible word instead of an error.
    EXPECT_DEATH(gram_conjugate("hit", VERB_PERSON(10), false), "person");
    EXPECT_DEATH(gram_getpronoun(VERB_PERSON(-1)), "person");
}

// A capital stays due until a letter arrives, so the digit and space in "3 orcs" are passed over.
// A quotation mark counts as a sentence end, which is why "he" is raised after the quoted word. A
// byte above 127 is not treated as a letter: it is kept, and the "t" after it takes the capital.
TEST(GrammarTest, Capitalize)
{
    const std::pair<const char *, const char *> cases[] = {
        {"3 orcs", "3 Orcs"},
        {"it dies.  you win.", "It dies.  You win."},
        {"\"hi\" he said", "\"Hi\" He said"},
        {"what? no!", "What? No!"},
        {"\xE9t\xE9", "\xE9T\xE9"},
        {"", ""},
        {"...", "..."},
    };
    for (const auto &[text, result] : cases)
        EXPECT_EQ(show(gram_capitalize(text)), result) << text;
    // A null BUF comes back as an empty string, not as null.
    EXPECT_EQ(show(gram_capitalize(BUF())), "");

    BUF fine;
    fine.strcpy("Already fine.");
    // Text that needs no change must return the same body, which spares a copy.
    EXPECT_EQ(gram_capitalize(fine).myBuffer, fine.myBuffer);
    BUF lower;
    lower.strcpy("lower");
    // When a letter does change, the work must happen on a separate body, because the caller's
    // string still holds the old text.
    BUF upper = gram_capitalize(lower);
    EXPECT_STREQ(lower.buffer(), "lower");
    EXPECT_STREQ(upper.buffer(), "Lower");
}

// The last digit chooses the suffix, except that 11, 12 and 13 take "th", also above a hundred:
// 101 gives "101st" but 111 gives "111th". A negative number takes "th" too.
TEST(GrammarTest, CreatePlace)
{
    const std::pair<int, const char *> cases[] = {
        {0, "0th"},   {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},
        {11, "11th"}, {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},
        {23, "23rd"}, {101, "101st"}, {111, "111th"}, {113, "113th"}, {-1, "-1th"},
    };
    for (const auto &[n, place] : cases)
        EXPECT_EQ(show(gram_createplace(n)), place) << n;
}

// Odd names typed by a player: every function stays inside the text (the address
// sanitizer build checks the reads) and gives a string.
TEST(GrammarTest, OddInputsStayInsideTheText)
{
    // Covers the edges where a scan could leave the text: no characters, a single one, blanks
    // alone, a marker with nothing before or after it, and bytes above 127, which are negative
    // where char is signed.
    const char *odd[] = {"",     "s",       "u",    "y",    "9",         "99 of", " of ",
                         " to ", " named ", "a of", "\x80", "\xFF\xFEs", " ",     "   ",
                         "'s",   "of",      "x to", "\"",   "men"};
    for (const char *name : odd) {
        EXPECT_NE(gram_makeplural(name).buffer(), nullptr) << name;
        EXPECT_NE(gram_createcount(name, 2, true).buffer(), nullptr) << name;
        EXPECT_NE(gram_makepossessive(name).buffer(), nullptr) << name;
        EXPECT_NE(gram_capitalize(name).buffer(), nullptr) << name;
        EXPECT_NE(gram_conjugate(name, VERB_IT, false).buffer(), nullptr) << name;
        const char *article = gram_getarticle(name);
        // Callers paste the article in as it is, so it must be one of these three strings,
        // whatever the name.
        EXPECT_TRUE(!strcmp(article, "") || !strcmp(article, "a ") || !strcmp(article, "an "));
        // The result is ignored because either answer is acceptable; the call is made for its
        // reads.
        gram_isnameplural(name);
    }
}
