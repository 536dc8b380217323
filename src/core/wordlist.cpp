#include "core/wordlist.h"

#include "core/assert.h"
#include "core/notice.h"
#include "core/readfile.h"
#include "core/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <sstream>
#include <string>

WORDLIST *glbWordList = nullptr;

namespace {

// Longest word the binary reader accepts; longer ones are skipped whole.
constexpr size_t WORDLIST_MAXWORD = 499;
// Ours is some 100 KB; a whole dictionary of English is a few megabytes.
constexpr size_t WORDLIST_MAXFILESIZE = 8 << 20;

bool
wordlist_islower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool
wordlist_isletter(char c)
{
    return WORDLIST::charToLetter(c) >= 0;
}

bool
wordlist_allLower(const char *word)
{
    for (const char *p = word; *p; p++) {
        if (!wordlist_islower(*p))
            return false;
    }
    return true;
}

bool
wordlist_allLower(const char *word, int len)
{
    return std::all_of(word, word + len, wordlist_islower);
}

// Reads bytes up to a zero byte or the end, keeping at most WORDLIST_MAXWORD of them.
// False for an empty word, which ends a binary list.
bool
wordlist_readword(std::istream &is, std::string &word, bool &tooLong)
{
    word.clear();
    tooLong = false;
    int c;
    while ((c = is.get()) != EOF && c != 0) {
        // Bytes past the limit are still consumed, so the next call starts at the next word and
        // not inside this one.
        if (word.size() < WORDLIST_MAXWORD)
            word += char(c);
        else
            tooLong = true;
    }
    return !word.empty();
}

} // namespace

WORDLIST::WORDLIST(int minLen, int maxLen) : myMinLen(minLen), myMaxLen(maxLen) {}

WORDLIST::~WORDLIST()
{
    clear();
}

int
WORDLIST::appendFile(const char *path)
{
    READFILE file = readfile_read(path, WORDLIST_MAXFILESIZE);
    if (!file.ok()) {
        notice_say("The word list \"%s\" %s.", path, file.reason().buffer());
        return -1;
    }
    std::istringstream is(file.myBytes);
    return appendStream(is);
}

int
WORDLIST::appendStream(std::istream &is)
{
    int added = 0;
    std::string line;
    for (bool first = true; std::getline(is, line); first = false) {
        // The whole line counts, so that a zero byte in it cannot cut it to a shorter word.
        line.resize(std::min(line.find('\r'), line.size()));
        size_t from = first ? readfile_bomLength(line.c_str()) : 0;
        const char *word = line.c_str() + from;
        int len = int(line.size() - from);
        // Capitals, apostrophes and the like never reach addWord, which refuses them.
        if (!wordlist_isletter(word[0]) || len < myMinLen || len > myMaxLen ||
            !wordlist_allLower(word, len))
            continue;
        addWord(word);
        added++;
    }
    return added;
}

bool
WORDLIST::checkNotEmpty(const char *path) const
{
    if (myWords.entries())
        return true;
    if (myMinLen == myMaxLen)
        notice_say("The word list \"%s\" holds no words of %d letters a-z.", path, myMinLen);
    else
        notice_say("The word list \"%s\" holds no words of %d to %d letters a-z.", path, myMinLen,
                   myMaxLen);
    return false;
}

void
WORDLIST::addWord(const char *word)
{
    if (!word)
        return;
    ORB_ASSERT(wordlist_allLower(word));
    myWords.append(strdup(word));
}

bool
WORDLIST::validWord(const char *word) const
{
    if (!word)
        return false;
    for (int i = 0; i < myWords.entries(); i++) {
        if (!strcmp(myWords(i), word))
            return true;
    }
    return false;
}

bool
WORDLIST::scrambleMatch(const char *a, const char *b)
{
    if (!a || !b)
        return !a && !b;
    if (strlen(a) != strlen(b))
        return false;
    // Each letter of a strikes out one equal letter in this copy of b. With a = "aab" and b =
    // "abb" the first a leaves "_bb" and the second finds none, so the result is false. Equal
    // lengths mean that nothing is left over when the loop ends.
    std::string unused(b);
    for (const char *p = a; *p; p++) {
        size_t at = unused.find(*p);
        if (at == std::string::npos)
            return false;
        unused[at] = '_';
    }
    return true;
}

void
WORDLIST::clear()
{
    // The copies come from strdup, so free releases them; this must come before the list is
    // emptied, while the pointers are still there.
    for (int i = 0; i < myWords.entries(); i++)
        free(const_cast<char *>(myWords(i)));
    myWords.clear();
}

void
WORDLIST::load(std::istream &is)
{
    clear();
    std::string word;
    bool tooLong;
    while (wordlist_readword(is, word, tooLong)) {
        if (!tooLong && wordlist_allLower(word.c_str()))
            addWord(word.c_str());
    }
}

char
WORDLIST::letterToChar(int letter)
{
    return char('a' + letter);
}

int
WORDLIST::charToLetter(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

char
WORDLIST::charToChar(char c)
{
    int letter = charToLetter(c);
    // The backquote stands just before 'a' in ASCII, so it cannot be mistaken for a letter.
    return letter < 0 ? '`' : letterToChar(letter);
}
