// The questions about a creature's kind and about an armour's kind: behaviour, health,
// rarity, corpses, loot, armour and special abilities.

#include "sim/defedit.h"

#include "core/assert.h"
#include "core/rand.h"
#include "core/text.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/map.h"

#include <iterator>

namespace {

// A row whose value is drawn from [lo, hi] once it is chosen.
struct RANGEROW
{
    const char *text;
    int lo;
    int hi;
};

// Asks the ranged rows; the row answered (with its drawn value), or -1 for a cancel.
int
askRange(const char *key, const RANGEROW *ranges, int count, int defaultRow, bool direct,
         int &value)
{
    // The buffer bounds the size of a ranged table: the largest one here has six rows, and one
    // with more than eight must enlarge it.
    DEFEDIT_ROW rows[8];
    ORB_ASSERT(count <= int(std::size(rows)));
    for (int i = 0; i < count; i++)
        rows[i] = {ranges[i].text, i};
    int row = defedit_askRowsCanned(key, rows, count, defaultRow, direct);
    // `value` is written only for an answered row. Callers pass an uninitialised variable, so they
    // must test the result before reading it.
    if (row >= 0)
        value = rand_range(ranges[row].lo, ranges[row].hi);
    return row;
}

// Asks the rows about the creature; the chosen row's value, or -1 for a cancel (every
// value of these tables is 0 or more).
int
askMob(MOB *mob, const char *key, const DEFEDIT_ROW *rows, int count, int defaultRow, bool direct)
{
    // The variables are registered before the prompt is looked up, so that its text can speak of
    // this creature.
    mob->setupTextVariables();
    int row = defedit_askRowsCanned(key, rows, count, defaultRow, direct);
    return row < 0 ? -1 : rows[row].value;
}

} // namespace

void
defedit_editMobAI(MOB *mob, bool direct)
{
    static const DEFEDIT_ROW rows[] = {{"Wander... Then CHARGE!", AI_CHARGE},
                                       {"Hang out at home... Then CHARGE!", AI_HOMEBODY},
                                       {"Charge! (but avoid diagonals)", AI_ORTHOGONAL},
                                       {"Track you down", AI_TRACKER},
                                       {"Try to out-flank", AI_FLANK},
                                       {"Shoot from afar", AI_RANGED},
                                       {"Run away", AI_COWARD},
                                       {"Look for friends first", AI_RAT},
                                       {"Stick to walls", AI_MOUSE},
                                       {"Peaceful", AI_PEACEFUL}};
    int ai = askMob(mob, "mob_ai", rows, int(std::size(rows)), 0, direct);
    if (ai < 0)
        return;
    // Flag and value are written together and only after an answer, so a cancelled question leaves
    // the kind undecided.
    MOB_DEF *def = mob->defn();
    def->set_ai = true;
    def->ai = ai;
}

void
defedit_editMobHP(MOB *mob, bool direct)
{
    // At level 3, b is 50: "Windshield Kill" draws from 5 to 10, "Normal Health" from 37 to 62 and
    // "Slugfest" from 150 to 250. The divisions round down.
    int b = 10 * mob->getLevel() + 20;
    const RANGEROW rows[] = {
        {"Windshield Kill", b / 10, b / 5},      {"Easy Kill", b / 4, 3 * b / 4},
        {"Normal Health", 3 * b / 4, 5 * b / 4}, {"Extra Health", b, 2 * b},
        {"Double Health", 2 * b, 3 * b},         {"Slugfest", 3 * b, 5 * b}};
    mob->setupTextVariables();
    int hp;
    // The cancel has to return here, before `hp` is read, since nothing was drawn.
    if (askRange("mob_hp", rows, int(std::size(rows)), 2, direct, hp) < 0)
        return;
    MOB_DEF *def = mob->defn();
    def->set_hp = true;
    def->max_hp = hp;
    // The kind has its new maximum by now; without a level there are just no creatures to bring up
    // to it.
    MAP *map = mob->getMap();
    if (!map)
        return;
    // One draw serves all: the kind's maximum and the amount given to each creature of the kind
    // are the same number.
    PTRLIST<MOB *> kin;
    map->getAllMobsOfType(kin, mob->getDefinition());
    for (int i = 0; i < kin.entries(); i++)
        kin(i)->gainHP(hp);
}

void
defedit_editMobRarity(MOB *mob, bool direct)
{
    // The values are stored in a u8, so a new row must not exceed 255.
    static const DEFEDIT_ROW rows[] = {
        {"Legendary", 1}, {"Rare", 10}, {"Uncommon", 50}, {"Common", 100}, {"Vermin", 200}};
    int rarity = askMob(mob, "mob_rarity", rows, int(std::size(rows)), 0, direct);
    if (rarity < 0)
        return;
    MOB_DEF *def = mob->defn();
    def->set_rarity = true;
    def->rarity = u8(rarity);
}

void
defedit_editMobCorpseChance(MOB *mob, bool direct)
{
    static const DEFEDIT_ROW rows[] = {
        {"Never", 0}, {"Sometimes", 25}, {"50-50", 50}, {"Usually", 75}, {"Always", 100}};
    int chance = askMob(mob, "mob_corpsechance", rows, int(std::size(rows)), 2, direct);
    if (chance < 0)
        return;
    MOB_DEF *def = mob->defn();
    def->set_corpsechance = true;
    def->corpsechance = u8(chance);
}

void
defedit_editMobLoot(MOB *mob, bool direct)
{
    // The values count halves of the creature's level, multiplied before the division. At level 5,
    // "A paltry sum" stores 1 * 5 / 2 = 2, "Normal" 5 and "Payday!" 25. At level 1 the paltry sum
    // rounds down to 0.
    static const DEFEDIT_ROW rows[] = {
        {"Nothing", 0}, {"A paltry sum", 1}, {"Normal", 2}, {"Double", 4}, {"Payday!", 10}};
    int loot = askMob(mob, "mob_loot", rows, int(std::size(rows)), 2, direct);
    if (loot < 0)
        return;
    // No flag: a loot of 0 or more counts as decided.
    mob->defn()->loot = loot * mob->getLevel() / 2;
}

void
defedit_editMobArmour(MOB *mob, bool direct)
{
    int a = mob->getLevel();
    // At level 5, "Minor Reduction" draws from 3 to 5, "Major Reduction" from 5 to 7 and "Massive
    // Reduction" from 7 to 10. Halving (a + 1) rounds up, so level 1 still gets 1. The first row
    // holds positive bounds too; its sign is turned after the draw.
    const RANGEROW reductions[] = {{"Takes Extra Damage", (a + 1) / 2, a},
                                   {"None", 0, 0},
                                   {"Minor Reduction", (a + 1) / 2, a},
                                   {"Major Reduction", a, a + a / 2},
                                   {"Massive Reduction", a + a / 2, 2 * a}};
    // Dodge bonuses don't grow with the level, and the negative ones stand in the table as they
    // are, with the lower bound first.
    const RANGEROW dodges[] = {{"Steps into Attack", -6, -3},
                               {"Stumbles", -2, -1},
                               {"None", 0, 0},
                               {"Slippery", 1, 2},
                               {"Leaps Lightly Away", 3, 6}};
    mob->setupTextVariables();
    MOB_DEF *def = mob->defn();
    int reduction;
    int row = askRange("mob_damagereduction", reductions, int(std::size(reductions)), 1, direct,
                       reduction);
    // Row 0 is the extra damage row: a draw of 4 is stored as -4. The test depends on that row
    // staying first.
    if (row >= 0)
        def->damagereduction = row == 0 ? -reduction : reduction;
    int dodge;
    // The second question is asked even when the first was cancelled; each answer is stored on its
    // own.
    bool dodged = askRange("mob_dodgebonus", dodges, int(std::size(dodges)), 2, direct, dodge) >= 0;
    if (dodged)
        def->dodgebonus = dodge;
    // Asked again later unless both were answered; what one answer stored stays.
    if (row >= 0 && dodged)
        def->set_damagereduction = true;
}

void
defedit_editItemArmour(ITEM *item, bool direct)
{
    ITEM_DEF *def = item->defn();
    // The item kind's depth plays the part that the level plays for creatures. At depth 4,
    // "Normal" draws from 4 to 6 and "Massive Absorbption" from 8 to 12; at depth 0 every row
    // gives 0.
    int a = def->depth;
    const RANGEROW rows[] = {{"Less than Normal", (a + 1) / 2, a},
                             {"Normal", a, a + a / 2},
                             {"Extra Absorbption", a + a / 2, 2 * a},
                             {"Massive Absorbption", 2 * a, 3 * a}};
    item->setupTextVariables();
    int reduction;
    if (askRange("item_damagereduction", rows, int(std::size(rows)), 1, direct, reduction) < 0)
        return;
    // Reached only with an answer, so a cancel leaves both the flag and the old reduction alone.
    def->set_damagereduction = true;
    def->damagereduction = reduction;
}

namespace {

// The flags that the special-abilities rows 2 .. 10 toggle, in row order.
DEFVAL<bool> MOB_DEF::*const theToggles[] = {
    &MOB_DEF::isslow,       &MOB_DEF::isfast,  &MOB_DEF::isvampire,
    &MOB_DEF::isregenerate, &MOB_DEF::candig,  &MOB_DEF::swallows,
    &MOB_DEF::breeder,      &MOB_DEF::isthief, &MOB_DEF::canleap};

// These are row indices of the special-abilities question. The rows between SPECIAL_VULNERABLE and
// SPECIAL_DONE index theToggles after subtracting 2: row 6, "Toggle dig", is entry 4, candig. A
// new toggle needs its row and its pointer at matching places, and SPECIAL_DONE moved up by one.
constexpr int SPECIAL_RESIST = 0;
constexpr int SPECIAL_VULNERABLE = 1;
constexpr int SPECIAL_DONE = 11;

BUF
specialPrompt(MOB *mob)
{
    // Built anew for each turn of the editor, so the description shows what the previous answer
    // changed.
    mob->setupTextVariables();
    BUF prompt = text_lookup("query", "mob_special");
    BUF special = MOB::buildSpecialDescr(mob->getDefinition());
    // A kind without special abilities gets the bare prompt, with no empty "Special:" line.
    if (special.strlen()) {
        prompt.strcat("Special: ");
        prompt.strcat(special.buffer());
    }
    return prompt;
}

} // namespace

void
defedit_editMobSpecial(MOB *mob, bool direct)
{
    static const DEFEDIT_ROW rows[] = {
        {"Change resistance", 0}, {"Change vulnerability", 1}, {"Toggle slow", 2},
        {"Toggle fast", 3},       {"Toggle vampiric", 4},      {"Toggle regenerate", 5},
        {"Toggle dig", 6},        {"Toggle engulf", 7},        {"Toggle breeder", 8},
        {"Toggle thief", 9},      {"Toggle jumps", 10},        {"Done", SPECIAL_DONE}};
    MOB_DEF *def = mob->defn();
    // The first turn preselects Done; later turns preselect the row answered last, so choosing it
    // again flips the same ability back.
    int row = SPECIAL_DONE;
    for (;;) {
        row = defedit_askRows(specialPrompt(mob), rows, int(std::size(rows)), row, direct);
        if (row < 0)
            return;
        // Set before the test for Done: choosing Done at once settles the kind's specials as they
        // stand, while a cancel on the first turn leaves them undecided.
        def->set_special = true;
        if (row == SPECIAL_DONE)
            return;
        // The two element rows open a chooser of their own, with the present element preselected;
        // the remaining rows flip one flag through its member pointer.
        if (row == SPECIAL_RESIST)
            def->resistance = defedit_chooseElement(ELEMENT_NAMES(def->resistance), direct);
        else if (row == SPECIAL_VULNERABLE)
            def->vulnerability = defedit_chooseElement(ELEMENT_NAMES(def->vulnerability), direct);
        else
            def->*theToggles[row - 2] = !(def->*theToggles[row - 2]);
    }
}
