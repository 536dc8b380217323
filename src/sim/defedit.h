#pragma once
// The questions that define content while the game is played, as the simulation asks them:
// each builder registers the text variables of its prompt, asks one question (or a short
// series) through ENGINE's question functions and writes the answer into the definition
// records. A cancelled question writes nothing (a series keeps what its earlier steps wrote).
//
// Every operation takes `direct` last and passes it on: false on the engine thread (the
// question is queued and the engine blocks until the UI answers), true inside the editors
// that already run on the UI thread (answered at once there).
//
// a is the level of the thing asked about (a creature's level, an item kind's "depth") and
// b = 10 a + 20. The bodies live by job: defedit_mob.cpp (creature and armour questions),
// defedit_attack.cpp (attack questions), defedit_effect.cpp (the effect editor),
// defedit_choose.cpp (the small choosers and the elements), defedit_ask.cpp (shared pieces).

#include "core/buf.h"
#include "defs/glbdef.h"

class MOB;
class ITEM;

// --- Creature and item kinds: nothing is returned; the kind is changed when answered ---
void defedit_editMobAI(MOB *mob, bool direct);
// Also gives every creature of the kind on the asker's level the hit points drawn.
void defedit_editMobHP(MOB *mob, bool direct);
void defedit_editMobRarity(MOB *mob, bool direct);
void defedit_editMobCorpseChance(MOB *mob, bool direct);
void defedit_editMobLoot(MOB *mob, bool direct);
// Damage reduction, then dodge bonus; "set_damagereduction" only when both were answered.
void defedit_editMobArmour(MOB *mob, bool direct);
// Repeated until Done or cancelled; each answer marks the kind's specials as set.
void defedit_editMobSpecial(MOB *mob, bool direct);
void defedit_editItemArmour(ITEM *item, bool direct);

// --- Attacks, of a creature's kind or of an item's kind (whichever is given) ---
// Creates the attack when `attack` is ATTACK_NONE and an answer came.
void defedit_editAttackDamage(MOB *mob, ITEM *item, ATTACK_NAMES attack, bool direct);
void defedit_editAttackDistribution(MOB *mob, ITEM *item, ATTACK_NAMES attack, bool direct);
void defedit_editAttackBonusToHit(MOB *mob, ITEM *item, ATTACK_NAMES attack, bool direct);
// Creates the attack when it is ATTACK_NONE, then hands it to the attack editor.
void defedit_editAttack(MOB *mob, ITEM *item, ATTACK_NAMES attack, bool direct);
// Hands the creature's kind to the range-attack editor.
void defedit_editRangeAttack(MOB *mob, bool direct);

// --- The effect editor: repeated until Done or cancelled. The result is the effect, created
// when EFFECT_NONE was passed and a row other than Done was answered. The prefix (may be
// empty) opens the prompt. ---
EFFECT_NAMES defedit_editEffect(BUF prefix, EFFECT_NAMES effect, int level, bool direct);
EFFECT_NAMES defedit_editEffect(EFFECT_NAMES effect, int level, bool direct);

// --- Small choosers: the value of the row chosen, or the value given for a cancel ---
// ELEMENT_NONE when cancelled; "Edit Elements" opens editElements and asks again.
ELEMENT_NAMES defedit_chooseElement(ELEMENT_NAMES current, bool direct);
// Renames elements and appends new ones ("phlogiston") until Done or cancelled.
void editElements(bool direct);
// The current value when cancelled.
DISTRIBUTION_NAMES defedit_chooseDistribution(const char *prompt, DISTRIBUTION_NAMES current,
                                              bool direct);
// Factors; 1.0 when cancelled.
float defedit_chooseDuration(const char *prompt, bool direct);
float defedit_chooseAmount(const char *prompt, bool direct);
// 5, 5 and 1 when cancelled.
int defedit_chooseRecharge(bool direct);
int defedit_chooseRange(bool direct);
int defedit_chooseAreaEffect(bool direct);

// --- Shared by the questions ---
// One row of a list question and the value it stands for.
struct DEFEDIT_ROW
{
    const char *text;
    int value;
};
// Asks the rows; the row index answered, or -1 for a cancel.
int defedit_askRows(BUF prompt, const DEFEDIT_ROW *rows, int count, int defaultRow, bool direct);
// The same with the prompt text_lookup("query", key).
int defedit_askRowsCanned(const char *key, const DEFEDIT_ROW *rows, int count, int defaultRow,
                          bool direct);
// A typed answer made fit to store: printable ASCII only, blanks trimmed at both ends. Empty
// (never null) when nothing is left, which callers take as "keep the old text".
BUF defedit_cleanTyped(BUF typed);
// True when the question cool-down has run out: the optional questions may be asked. False
// when there is no engine to ask.
bool defedit_coolDownDone();
