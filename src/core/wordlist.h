#pragma once
// WORDLIST: the dictionary behind the puzzle cube, words of lower-case a-z only. Filled once
// at start-up from a text file of one word a line, then only read (no lock).

#include "core/ptrlist.h"

#include <iosfwd>

class WORDLIST
{
public:
    // An empty list keeping words of minLen .. maxLen letters.
    WORDLIST(int minLen, int maxLen);
    virtual ~WORDLIST();
    WORDLIST(const WORDLIST &) = delete;
    WORDLIST &operator=(const WORDLIST &) = delete;

    // Adds every line whose length lies in the window and which is lower-case a-z only;
    // other lines are skipped, and a leading byte-order mark is passed over. Returns the
    // number of words added; -1, after a message on stderr naming the file and the reason,
    // when the file is missing, cannot be read or is larger than 8 MB.
    int appendFile(const char *path);
    int appendStream(std::istream &is);
    // Start-up check: false, after a message on stderr naming `path`, when the list is empty.
    bool checkNotEmpty(const char *path) const;
    // Appends a copy; anything but lower-case a-z is a programming error. Null: nothing.
    void addWord(const char *word);
    // Exact, case-sensitive membership.
    bool validWord(const char *word) const;
    // Whether a uses exactly the letters of b, each as often; two nulls match.
    static bool scrambleMatch(const char *a, const char *b);
    void clear();
    // Replaces the list by zero-terminated words read from a binary stream, up to an empty
    // word or the end; words that are not lower-case a-z are skipped.
    void load(std::istream &is);

    static char letterToChar(int letter);
    // 0 .. 25 for an ASCII letter of either case, else -1.
    static int charToLetter(char c);
    // The lower-case form of an ASCII letter, else '`'.
    static char charToChar(char c);

    int myMinLen;
    int myMaxLen;
    PTRLIST<const char *> myWords; // malloc'ed copies, owned
};

// The game's list of nine-letter words, made at start-up.
extern WORDLIST *glbWordList;
