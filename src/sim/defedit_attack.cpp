// The questions about an attack of a creature's kind or of an item's kind: its damage, how
// it varies, its aim, and the hand-over to the attack and range-attack editors.

#include "sim/defedit.h"

#include "core/rand.h"
#include "core/text.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "sim/item.h"
#include "sim/mob.h"

#include <iterator>

namespace {

void
setupVariables(MOB *mob, ITEM *item)
{
    if (mob)
        mob->setupTextVariables();
    if (item)
        item->setupTextVariables();
}

// A new attack, stored as the melee attack of the kinds given.
ATTACK_NAMES
createAttack(MOB *mob, ITEM *item)
{
    ATTACK_NAMES attack = ATTACK_NAMES(GAMEDEF::createNewAttackDef());
    // The attack goes into the kind's definition, so it applies to the whole kind and not just to
    // the creature or item asked about.
    if (mob)
        mob->defn()->melee_attack = attack;
    if (item)
        item->defn()->melee_attack = attack;
    return attack;
}

// Asks about the attack named by the variable ATTACKNAME; the row's value, or the cancel
// value.
int
askAboutAttack(ATTACK_NAMES attack, const char *key, const DEFEDIT_ROW *rows, int count,
               int defaultRow, bool direct, bool &answered)
{
    // The noun is read before the question is asked, so the caller must pass an existing attack:
    // this path creates none, unlike defedit_editAttackDamage.
    text_registervariable("ATTACKNAME", GAMEDEF::attackdef(attack)->noun);
    int row = defedit_askRowsCanned(key, rows, count, defaultRow, direct);
    // A cancel is reported apart from the value, because 0 and -1 are genuine answers for the
    // bonus to hit.
    answered = row >= 0;
    return answered ? rows[row].value : 0;
}

} // namespace

void
defedit_editAttackDamage(MOB *mob, ITEM *item, ATTACK_NAMES attack, bool direct)
{
    static const DEFEDIT_ROW rows[] = {
        {"Pitiful", 0}, {"Weak", 1}, {"Normal", 2}, {"Strong", 3}, {"Insta-kill", 4}};
    // The divisor's range by row, and its further divisor for an item.
    static const int lo[] = {25, 15, 10, 8, 5};
    // A smaller divisor means more damage, so the ranges fall from row to row while the damage
    // rises.
    static const int hi[] = {30, 20, 15, 12, 8};
    static const float itemDivisor[] = {6, 5, 5, 5, 4};

    setupVariables(mob, item);
    int a = mob ? mob->getLevel() : 1;
    // When both are given, the item's depth replaces the creature's level, while the prompt is
    // still the creature's.
    if (item)
        a = item->defn()->depth;
    int row = defedit_askRowsCanned(mob ? "mob_attackdamage" : "item_attackdamage", rows,
                                    int(std::size(rows)), 2, direct);
    if (row < 0)
        return;
    // Created only after the cancel test, so a cancelled question leaves no new attack behind.
    if (attack == ATTACK_NONE)
        attack = createAttack(mob, item);
    float r = float(rand_range(lo[row], hi[row]));
    if (item) {
        // At level 3 the dividend is 50. A Normal draw of 12 gives a creature int(4.17 + 0.5) = 4;
        // an item divides by 12 / 5 = 2.4 and gets 21; a ranged item is multiplied back to 12 and
        // gets 4 again.
        r /= itemDivisor[row];
        if (item->isRanged())
            r *= 5;
    }
    int damage = int(float(10 * a + 20) / r + 0.5f);
    GAMEDEF::attackdef(attack)->damage = damage > 1 ? damage : 1;
}

void
defedit_editAttackDistribution(MOB *, ITEM *, ATTACK_NAMES attack, bool direct)
{
    DEFEDIT_ROW rows[NUM_DISTRIBUTIONS];
    // Each row's value is its own index, so the row answered is the distribution number to store.
    for (int i = 0; i < NUM_DISTRIBUTIONS; i++)
        rows[i] = {glb_distributiondefs[i], i};
    bool answered;
    int distribution =
        askAboutAttack(attack, "attack_distribution", rows, NUM_DISTRIBUTIONS, 2, direct, answered);
    if (answered)
        GAMEDEF::attackdef(attack)->distribution = distribution;
}

void
defedit_editAttackBonusToHit(MOB *, ITEM *, ATTACK_NAMES attack, bool direct)
{
    static const DEFEDIT_ROW rows[] = {{"Misses wildly", -3},
                                       {"Slighlty off balance", -1},
                                       {"Normal", 0},
                                       {"Well balanced", 1},
                                       {"Heat seeking", 3}};
    bool answered;
    int bonus = askAboutAttack(attack, "attack_bonustohit", rows, int(std::size(rows)), 2, direct,
                               answered);
    if (answered)
        GAMEDEF::attackdef(attack)->chancebonus = bonus;
}

void
defedit_editAttack(MOB *mob, ITEM *item, ATTACK_NAMES attack, bool direct)
{
    // The question carries the attack by index, so the record must exist before it is asked and
    // stays with the kind whatever the answer. The text variables are registered afterwards, when
    // the kind already holds the new attack.
    if (attack == ATTACK_NONE)
        attack = createAttack(mob, item);
    setupVariables(mob, item);
    ENGINE::Question q;
    q.type = QUESTION_ATTACK;
    q.text = text_lookup("query", mob ? "mob_attackedit" : "item_attackedit");
    q.index = attack;
    q.mob = mob;
    q.item = item;
    ENGINE::askQuestion(q, direct);
}

void
defedit_editRangeAttack(MOB *mob, bool direct)
{
    ENGINE::Question q;
    q.type = QUESTION_RANGEATTACK;
    q.mob = mob;
    ENGINE::askQuestion(q, direct);
}
