/*
 * Builds English phrases from names and verbs by spelling rules, small exception lists and tables
 * indexed by grammatical person. Name rules rest on one split: gram_extractofclause cuts a text in
 * place into prefix, head noun and clause, and GRAM_NAME does this on its own copy so that the
 * caller's text survives. Plurals change only the head noun and then join the parts again, while
 * the article rules test plurality, pronouns, mass nouns and capitals before they look at the
 * first letters. Counted phrases are made from these two. Verbs and plurals share the same regular
 * ending.
 */
#include "core/grammar.h"

#include "core/assert.h"

#include <cstring>
#include <string>

// This table and the four after it are indexed by VERB_PERSON, so their columns must keep the
// order of that enum; the three last entries are the three "they" persons.
const char *const glb_pronoun[NUM_VERBS] = {"I",  "you", "he",   "she",  "it",
                                            "we", "you", "they", "they", "they"};
const char *const glb_possessive[NUM_VERBS] = {"my",  "your", "his",   "her",   "its",
                                               "our", "your", "their", "their", "their"};
const char *const glb_ownership[NUM_VERBS] = {"mine", "yours", "his",    "hers",   "its",
                                              "ours", "yours", "theirs", "theirs", "theirs"};
const char *const glb_reflexive[NUM_VERBS] = {"myself",     "yourself",  "himself",    "herself",
                                              "itself",     "ourselves", "yourselves", "themselves",
                                              "themselves", "themselves"};
const char *const glb_accusative[NUM_VERBS] = {"me", "you", "him",  "her",  "it",
                                               "us", "you", "them", "them", "them"};
// The first NUM_VERBS entries are the present, the rest the past: the past for VERB_HE is index 10
// + 2, "was".
const char *const glb_verbBE[2 * NUM_VERBS] = {"am",  "are",  "is",   "is",   "is",   "are", "are",
                                               "are", "are",  "are",  "was",  "were", "was", "was",
                                               "was", "were", "were", "were", "were", "were"};

namespace {

bool
gram_isblank(char c)
{
    return buf_isspace((unsigned char)c);
}

// ASCII letters only: a byte of 128 and above is never a letter.
bool
gram_isletter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool
gram_endswith(const char *text, const char *suffix)
{
    size_t len = strlen(text), slen = strlen(suffix);
    // The length test comes first, or a suffix longer than the text would make the pointer start
    // before it.
    return len >= slen && !strcmp(text + len - slen, suffix);
}

// The letter before the last, or 0 for a text of fewer than two characters.
char
gram_beforelast(const char *text, size_t len)
{
    return len >= 2 ? text[len - 2] : 0;
}

// The regular ending shared by plurals and the third person: "es" after s, sh, ch, o, x or
// z; a final y after no vowel becomes "ies"; anything else takes "s".
std::string
gram_addregularending(const char *word)
{
    std::string result(word);
    size_t len = result.size();
    char last = len ? word[len - 1] : 0;
    char before = gram_beforelast(word, len);
    // An h counts only after s or c: "torch" gives "torches", but "moth" gives "moths".
    if (last == 's' || last == 'o' || last == 'x' || last == 'z' ||
        (last == 'h' && (before == 's' || before == 'c')))
        return result + "es";
    // "fly" gives "flies" and "key" gives "keys". For the single letter "y" before is 0, which is
    // no vowel, so it takes this branch too.
    if (last == 'y' && !gram_isvowel(before)) {
        result.pop_back();
        return result + "ies";
    }
    return result + "s";
}

// A name split into its parts; the parts point into a private copy.
class GRAM_NAME
{
public:
    explicit GRAM_NAME(const char *name) : myText(name)
    {
        // The split writes string ends into myText, so its size() still covers the whole name
        // while each part stops at its own end.
        gram_extractofclause(myText.data(), myPrefix, myNoun, myClause);
    }
    // A copied object would hold pointers into the text of the object it was copied from.
    GRAM_NAME(const GRAM_NAME &) = delete;
    GRAM_NAME &operator=(const GRAM_NAME &) = delete;

    std::string myText;
    char *myPrefix;
    char *myNoun;
    char *myClause;
};

// The order is a priority: " of " wins over an earlier " to ". The blanks on both sides make a
// marker match only as a whole word.
const char *const theClauseMarkers[3] = {" of ", " to ", " named "};

// The first occurrence of the first marker the text holds, or null. A text that begins with
// a marker has no word before the clause, so it counts as having none.
char *
gram_findmarker(char *text)
{
    for (const char *marker : theClauseMarkers) {
        if (!strncmp(text, marker, strlen(marker)))
            return nullptr;
    }
    for (const char *marker : theClauseMarkers) {
        if (char *found = strstr(text, marker))
            return found;
    }
    return nullptr;
}

// Cuts the word that ends at text[end] from what precedes it: the blank before it becomes the
// string end and the prefix is the text before that blank (none without a blank).
void
gram_cutlastword(char *text, long end, char *&prefix, char *&noun)
{
    // For "large potion" the walk stops at index 5, giving "large" and "potion". The noun runs to
    // the string end, not just to text[end], so a mark directly after the word stays with it.
    long p = end;
    while (p >= 0 && !gram_isblank(text[p]))
        p--;
    if (p < 0) {
        prefix = nullptr;
        noun = text;
        return;
    }
    text[p] = '\0';
    prefix = text;
    noun = text + p + 1;
}

// A capital counts only as the first character of a word, so "iPod" has none.
bool
gram_capitalinwords(const char *text)
{
    for (const char *p = text; *p; p++) {
        bool wordStart = p == text || gram_isblank(p[-1]);
        if (wordStart && *p >= 'A' && *p <= 'Z')
            return true;
    }
    return false;
}

bool
gram_isrealvowel(char c)
{
    return c && gram_isvowel(c);
}

// Step 6 of the article rules: by the first letters of the name.
const char *
gram_articlebyletters(const char *name)
{
    char c = name[0];
    // Capitals, digits, the empty name and v to z all leave here with "a ".
    if (c < 'a' || c > 'u')
        return "a ";
    if (!gram_isvowel(c))
        return strncmp(name, "hono", 4) ? "a " : "an ";
    // These begin with a consonant sound despite the vowel, as in "a eucalyptus".
    if (!strncmp(name, "euc", 3) || !strncmp(name, "one", 3))
        return "a ";
    if (c != 'u')
        return "an ";
    // Each index is read only when the one before it is not the string end.
    if (!name[1] || gram_isrealvowel(name[1]) || gram_isrealvowel(name[2]))
        return "a ";
    return "an ";
}

// The texts passed here are literals and table entries, which last as long as the program; strings
// built at run time go through gram_copy.
BUF
gram_literal(const char *text)
{
    BUF result;
    result.reference(text);
    return result;
}

BUF
gram_copy(const std::string &text)
{
    BUF result;
    result.strcpy(text.c_str());
    return result;
}

} // namespace

bool
gram_isvowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

bool
gram_isendsentence(char c)
{
    return c == '!' || c == '"' || c == '.' || c == '?';
}

const char *
gram_getpronoun(VERB_PERSON person)
{
    // NUM_VERBS is the number of persons, not a person, and would index past the end of the table.
    ORB_ASSERT(person >= 0 && person < NUM_VERBS);
    return glb_pronoun[person];
}

const char *
gram_getpossessive(VERB_PERSON person)
{
    ORB_ASSERT(person >= 0 && person < NUM_VERBS);
    return glb_possessive[person];
}

const char *
gram_getownership(VERB_PERSON person)
{
    ORB_ASSERT(person >= 0 && person < NUM_VERBS);
    return glb_ownership[person];
}

const char *
gram_getreflexive(VERB_PERSON person)
{
    ORB_ASSERT(person >= 0 && person < NUM_VERBS);
    return glb_reflexive[person];
}

const char *
gram_getaccusative(VERB_PERSON person)
{
    ORB_ASSERT(person >= 0 && person < NUM_VERBS);
    return glb_accusative[person];
}

bool
gram_ispronoun(const char *text)
{
    static const char *const pronouns[] = {"I", "you", "he", "she", "it", "they", "we"};
    if (!text)
        return false;
    for (const char *pronoun : pronouns) {
        if (!strcmp(text, pronoun))
            return true;
    }
    return false;
}

// A final s reads as plural except after another s ("glass") or after "pu" ("octopus"). Words
// without a final s are plural only if they end in "men" or are listed exactly, case included.
bool
gram_isplural(const char *word)
{
    if (!word)
        return false;
    size_t len = strlen(word);
    if (len && word[len - 1] == 's') {
        char before = gram_beforelast(word, len);
        if (before == 's')
            return false;
        if (before == 'u')
            return !(len >= 3 && word[len - 3] == 'p');
        return true;
    }
    if (gram_endswith(word, "men"))
        return true;
    // Because "Shaman" is listed, gram_makeplural returns it unchanged instead of applying its
    // "man" rule.
    static const char *const irregular[] = {"oxen", "children", "feet", "Shaman"};
    for (const char *plural : irregular) {
        if (!strcmp(word, plural))
            return true;
    }
    return false;
}

bool
gram_isnameplural(const char *name)
{
    if (!name)
        return false;
    GRAM_NAME split(name);
    return gram_isplural(split.myNoun);
}

void
gram_extractofclause(char *text, char *&prefix, char *&noun, char *&clause)
{
    clause = nullptr;
    if (char *marker = gram_findmarker(text)) {
        *marker = '\0';
        // Skips the blank now overwritten, so the clause begins with its own word, as in "of
        // healing". A marker is never at the start of the text, so the end index passed below is
        // at least 0.
        clause = marker + 1;
        gram_cutlastword(text, long(marker - text) - 1, prefix, noun);
        return;
    }
    // No marker: the head noun is the last word that holds a letter; blanks passed on the
    // way back to it start a tail, which becomes the clause.
    long p = long(strlen(text)) - 1;
    // Ends up at the leftmost blank after the last letter: "sword +1" gives the noun "sword" and
    // the clause "+1".
    long tail = -1;
    for (; p >= 0 && !gram_isletter(text[p]); p--) {
        if (gram_isblank(text[p]))
            tail = p;
    }
    if (tail >= 0) {
        text[tail] = '\0';
        clause = text + tail + 1;
    }
    // No letter at all: the text up to the tail is the noun, so "10 20" gives "10" with the clause
    // "20".
    if (p < 0) {
        prefix = nullptr;
        noun = text;
        return;
    }
    gram_cutlastword(text, p, prefix, noun);
}

// The result carries its own trailing blank, so a caller can put the name directly after it. The
// tests run in order and the first that applies decides; the spelling of the name matters only
// when none of them returns an empty article.
const char *
gram_getarticle(const char *name)
{
    if (!name || gram_isnameplural(name) || gram_ispronoun(name))
        return "";
    const char *lastWord = name;
    for (const char *p = name; *p; p++) {
        if (gram_isblank(*p))
            lastWord = p + 1;
    }
    static const char *const massNouns[] = {"water", "ice", "grass", "mud"};
    for (const char *mass : massNouns) {
        if (!strcmp(lastWord, mass))
            return "";
    }
    GRAM_NAME split(name);
    // Capitals mark a proper name, which takes no article. The clause is left out of the test, so
    // "potion of Zeus" still gets "a ".
    if ((split.myPrefix && gram_capitalinwords(split.myPrefix)) ||
        gram_capitalinwords(split.myNoun))
        return "";
    return gram_articlebyletters(name);
}

// Only the head noun changes: "potion of healing" is split, "potion" becomes "potions", and the
// clause is put back behind it. A name that already reads as plural is returned as it is.
BUF
gram_makeplural(const BUF &name)
{
    if (!name.isstring() || gram_isnameplural(name.buffer()))
        return name;
    GRAM_NAME split(name.buffer());
    std::string noun(split.myNoun);
    const char *word = split.myNoun;
    // The endings are cut by different lengths: "mouse" loses four letters for "mice", "knife" two
    // for "knives", "thief" one for "thieves". "house" is kept out of the first rule and becomes
    // "houses". "ox" must match the whole word, so that "fox" reaches the regular ending and gives
    // "foxes".
    if (gram_endswith(word, "ouse") && !gram_endswith(word, "house"))
        noun.replace(noun.size() - 4, 4, "ice");
    else if (gram_endswith(word, "child"))
        noun += "ren";
    else if (gram_endswith(word, "man"))
        noun.replace(noun.size() - 3, 3, "men");
    else if (gram_endswith(word, "ife"))
        noun.replace(noun.size() - 2, 2, "ves");
    else if (gram_endswith(word, "ief"))
        noun.replace(noun.size() - 1, 1, "ves");
    else if (!strcmp(word, "ox"))
        noun += "en";
    else
        noun = gram_addregularending(word);

    // Each cut of the split overwrote one blank, so adding one blank per join restores the
    // original spacing.
    std::string result;
    if (split.myPrefix)
        result = std::string(split.myPrefix) + " ";
    result += noun;
    if (split.myClause)
        result += std::string(" ") + split.myClause;
    return gram_copy(result);
}

BUF
gram_makeplural(const char *name)
{
    BUF copy;
    copy.strcpy(name);
    return gram_makeplural(copy);
}

BUF
gram_createcount(const BUF &name, int count, bool article)
{
    if (!name.isstring())
        return name;
    BUF result;
    if (count == 1) {
        if (!article)
            return name;
        result.sprintf("%s%s", gram_getarticle(name.buffer()), name.buffer());
    } else if (count == 0) {
        // The temporary plural lives until the end of this statement, so its buffer stays valid
        // while sprintf reads it.
        result.sprintf("no %s", gram_makeplural(name).buffer());
    } else {
        result.sprintf("%d %s", count, gram_makeplural(name).buffer());
    }
    return result;
}

BUF
gram_createcount(const char *name, int count, bool article)
{
    BUF copy;
    copy.strcpy(name);
    return gram_createcount(copy, count, article);
}

BUF
gram_makepossessive(const BUF &text)
{
    if (!text.isstring())
        return gram_literal("");
    // These match only when the pronoun is the whole text, with the same case; "you" gives "your",
    // anything else gets an apostrophe form.
    static const char *const owners[][2] = {{"I", "my"},      {"you", "your"}, {"it", "its"},
                                            {"he", "his"},    {"she", "her"},  {"we", "our"},
                                            {"they", "their"}};
    for (const auto &owner : owners) {
        if (!text.strcmp(owner[0]))
            return gram_literal(owner[1]);
    }
    BUF result = text;
    // Any final s takes the apostrophe alone, singular or plural: "boss" gives "boss'".
    result.strcat(text.lastchar() == 's' ? "'" : "'s");
    return result;
}

BUF
gram_makepossessive(const char *text)
{
    BUF copy;
    copy.strcpy(text);
    return gram_makepossessive(copy);
}

BUF
gram_conjugate(const char *verb, VERB_PERSON person, bool past)
{
    if (!verb)
        return gram_literal("");
    ORB_ASSERT(person >= 0 && person < NUM_VERBS);
    // Only the first word is conjugated, and the rest is appended with its leading blank: "look
    // at" for VERB_HE gives "looks at". The first word holds no blank, so the recursion goes one
    // level deep.
    const char *blank = verb;
    while (*blank && !gram_isblank(*blank))
        blank++;
    if (*blank) {
        std::string first(verb, size_t(blank - verb));
        BUF result = gram_conjugate(first.c_str(), person, past);
        result.strcat(blank);
        return result;
    }
    if (!strcmp(verb, "be"))
        return gram_literal(glb_verbBE[(past ? NUM_VERBS : 0) + person]);
    // Relies on VERB_HE, VERB_SHE and VERB_IT being adjacent in the enum.
    bool thirdSingular = person >= VERB_HE && person <= VERB_IT;
    if (!strcmp(verb, "have"))
        return gram_literal(past ? "had" : thirdSingular ? "has" : "have");
    if (past || !thirdSingular) {
        BUF result;
        result.strcpy(verb);
        return result;
    }
    return gram_copy(gram_addregularending(verb));
}

// Blanks, digits and other marks leave capitalNext as it is, so the first letter after them still
// gets the capital: "3 arrows. they" becomes "3 Arrows. They". A double quote counts as a sentence
// end, so the word after an opening quote is capitalized too.
BUF
gram_capitalize(const BUF &text)
{
    if (!text.buffer())
        return gram_literal("");
    BUF result = text;
    bool capitalNext = true;
    for (int i = 0; result.buffer()[i]; i++) {
        char c = result.buffer()[i];
        if (gram_isletter(c)) {
            if (capitalNext && c >= 'a' && c <= 'z') {
                // Runs before the write through evildata because result began as a copy of text,
                // which must stay unchanged.
                result.uniquify();
                result.evildata()[i] = char(c - 'a' + 'A');
            }
            capitalNext = false;
        } else if (gram_isendsentence(c)) {
            capitalNext = true;
        }
    }
    return result;
}

BUF
gram_capitalize(const char *text)
{
    BUF copy;
    copy.strcpy(text);
    return gram_capitalize(copy);
}

BUF
gram_createplace(int n)
{
    // Widened before the sign change, since -INT_MIN does not fit in an int.
    long long magnitude = n < 0 ? -(long long)n : n;
    int last = ((n % 10) + 10) % 10;
    int tens = int(magnitude / 10 % 10);
    const char *suffix = "th";
    // A tens digit of 1 keeps "th": 12 and 112 give "12th" and "112th", while 22 gives "22nd".
    if (tens != 1 && last >= 1 && last <= 3)
        suffix = last == 1 ? "st" : last == 2 ? "nd" : "rd";
    BUF result;
    result.sprintf("%d%s", n, suffix);
    return result;
}
