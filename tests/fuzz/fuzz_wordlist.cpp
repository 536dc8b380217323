// The word-list reader on any bytes, both as the text file of one word a line and as the
// binary list of zero-terminated words. Every word kept is lower-case a-z, of the list's
// lengths in the text form and of at most 499 letters in the binary one, and is found again;
// in the text form it is a whole line of the file, never a part cut off by a zero byte.

#include "fuzz_support.h"

#include "core/wordlist.h"

#include <cstring>
#include <set>
#include <sstream>
#include <string>

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_initGame();
    return 0;
}

static void
fuzz_checkWords(const WORDLIST &list, int minLen, int maxLen)
{
    for (int i = 0; i < list.myWords.entries(); i++) {
        const char *word = list.myWords(i);
        int len = int(strlen(word));
        fuzz_require(len >= minLen && len <= maxLen, "a word of a wrong length");
        for (const char *c = word; *c; c++)
            fuzz_require(*c >= 'a' && *c <= 'z', "a word with a character beyond a-z");
        fuzz_require(list.validWord(word), "a word kept is not found");
        fuzz_require(WORDLIST::scrambleMatch(word, word), "a word is no anagram of itself");
    }
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    WORDLIST nine(9, 9);
    std::istringstream text(bytes);
    int added = nine.appendStream(text);
    fuzz_require(added == nine.myWords.entries(), "the count of words added is wrong");
    fuzz_checkWords(nine, 9, 9);
    std::set<std::string> lines;
    std::istringstream split(bytes);
    for (std::string line; std::getline(split, line);)
        lines.insert(line.substr(0, line.find('\r')));
    for (int i = 0; i < nine.myWords.entries(); i++)
        fuzz_require(lines.count(nine.myWords(i)) ||
                         lines.count("\xEF\xBB\xBF" + std::string(nine.myWords(i))),
                     "a word is not a whole line of the file");

    std::istringstream binary(bytes);
    nine.load(binary);
    fuzz_checkWords(nine, 1, 499);
    return 0;
}
