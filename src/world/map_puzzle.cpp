// Solving a face, discovering its letters, and the change of depth.

#include "world/map.h"

#include "core/wordlist.h"
#include "sim/mob.h"
#include "world/room.h"

#include <cctype>
#include <cstring>
#include <string>

// The word list is in lower case; an answer typed in capitals is the same word.
bool
MAP::acceptSolution(int face, const char *word)
{
    if (face < 0 || face >= NUM_FACES || mySolved[face])
        return false;
    std::string lower(word);
    for (char &c : lower)
        c = char(tolower(static_cast<unsigned char>(c)));
    if (!WORDLIST::scrambleMatch(lower.c_str(), myWords[face]) ||
        !glbWordList->validWord(lower.c_str()))
        return false;
    mySolved[face] = true;
    memcpy(myKnownLetters[face], lower.c_str(), WORD_LEN + 1);
    return true;
}

// The kinds bound to a face are those whose built-in row has the face's depth (the live
// definitions may change in play). Only living creatures count, so every kill shortens the
// search; the avatar never does, were a table ever to bind its kind.
MOB *
MAP::findBoundVictim(int face) const
{
    for (int kind = 0; kind < NUM_BUILTIN_MOBS; kind++) {
        if (glb_mobdefs[kind].depth != face + 1)
            continue;
        for (int r = 0; r < myRooms.entries(); r++) {
            const PTRLIST<MOB *> &mobs = myRooms(r)->myMobs;
            for (int i = 0; i < mobs.entries(); i++) {
                MOB *mob = mobs(i);
                if (mob->getDefinition() == kind && mob != myAvatar && mob->getHP() > 0)
                    return mob;
            }
        }
    }
    return nullptr;
}

void
MAP::discoverLetter(int face, char letter)
{
    ORB_ASSERT(face >= 0 && face < NUM_FACES);
    ORB_ASSERT(letter != 0);
    if (mySolved[face])
        return;
    // A template with several monoliths a room could offer a tenth letter: it is dropped.
    size_t len = strnlen(myKnownLetters[face], WORD_LEN + 1);
    if (len >= WORD_LEN)
        return;
    myKnownLetters[face][len] = letter;
    myKnownLetters[face][len + 1] = 0;
}

void
MAP::changeDepth(int depth)
{
    MOB *avatar = myAvatar;
    ORB_ASSERT(avatar);
    DISPLAY *display = myDisplay;
    int oldDepth = myDepth;
    // Off the map, so that deleting the rooms does not delete it.
    avatar->setPos(POS());
    avatar->clearAllPos();
    deleteContents();
    rebuild(depth, avatar, display, depth > oldDepth);
}
