#pragma once
// The small amount of English the game's generated sentences need: articles, plurals,
// counted phrases, possessives, verb agreement, pronouns and sentence capitals. Names are
// often typed by the player, so every rule accepts any text and has a fixed fallback. All
// functions are pure and may be called from any thread. The const char* forms copy their
// argument into a BUF and behave exactly like the BUF forms.

#include "core/buf.h"

// The grammatical person by which verbs are conjugated and pronouns chosen.
enum VERB_PERSON
{
    VERB_I,
    VERB_YOU,
    VERB_HE,
    VERB_SHE,
    VERB_IT,
    VERB_WE,
    VERB_YALL,
    VERB_THEY_M,
    VERB_THEY_F,
    VERB_THEY,
    NUM_VERBS
};

extern const char *const glb_pronoun[NUM_VERBS];
extern const char *const glb_possessive[NUM_VERBS];
extern const char *const glb_ownership[NUM_VERBS];
extern const char *const glb_reflexive[NUM_VERBS];
extern const char *const glb_accusative[NUM_VERBS];
// The forms of "be": index past * 10 + person.
extern const char *const glb_verbBE[2 * NUM_VERBS];

// Lower-case a, e, i, o, u only.
bool gram_isvowel(char c);
// ! " . ?
bool gram_isendsentence(char c);

const char *gram_getpronoun(VERB_PERSON person);
const char *gram_getpossessive(VERB_PERSON person);
const char *gram_getownership(VERB_PERSON person);
const char *gram_getreflexive(VERB_PERSON person);
const char *gram_getaccusative(VERB_PERSON person);

// Exactly "I", "you", "he", "she", "it", "they" or "we".
bool gram_ispronoun(const char *text);
// Whether one word reads as plural.
bool gram_isplural(const char *word);
// Whether the head noun of a name reads as plural.
bool gram_isnameplural(const char *name);
// Splits a name in place into prefix, head noun and clause ("large", "potion", "of healing");
// prefix and clause are null when absent. Split a private copy.
void gram_extractofclause(char *text, char *&prefix, char *&noun, char *&clause);
// "a ", "an " or "".
const char *gram_getarticle(const char *name);

BUF gram_makeplural(const BUF &name);
BUF gram_makeplural(const char *name);
// "an arrow" / "arrow" for 1 (with or without the article), "no arrows", "3 arrows".
BUF gram_createcount(const BUF &name, int count, bool article);
BUF gram_createcount(const char *name, int count, bool article);
BUF gram_makepossessive(const BUF &text);
BUF gram_makepossessive(const char *text);
// The verb phrase, written in the base form ("hit", "look at"), agreeing with the person.
BUF gram_conjugate(const char *verb, VERB_PERSON person, bool past);
// Capitals at the start of the text and after every sentence end.
BUF gram_capitalize(const BUF &text);
BUF gram_capitalize(const char *text);
// "1st", "12th", "22nd".
BUF gram_createplace(int n);
