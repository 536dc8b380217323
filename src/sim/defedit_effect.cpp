// The effect editor: what a potion, a corpse, an attack or a spell does, chosen row by row
// until Done.

#include "sim/defedit.h"

#include "core/text.h"
#include "defs/gamedef.h"
#include "sim/mob.h"

#include <iterator>

namespace {

// What one row of the editor makes of the effect, and the sub-questions it asks.
struct EFFECTROW
{
    const char *text;
    EFFECTCLASS_NAMES type;
    // "amount" = int(p * x * amountScale), without p unless perLevel; none without a prompt.
    const char *amountPrompt;
    // Asked only together with amountPrompt, so a row without an amount leaves the distribution
    // alone.
    const char *consistencyPrompt;
    double amountScale;
    bool perLevel;
    // "duration" = int(d * durationScale); no duration without a prompt.
    const char *durationPrompt;
    int durationScale;
    bool asksElement;
};

// A row's position is the answer that selects it, and Done takes the number after the last one.
// Rows can be added or moved here without touching the editor loop.
const EFFECTROW theRows[] = {
    {"Nothing", EFFECTCLASS_NONE, nullptr, nullptr, 0, false, nullptr, 0, false},
    {"Heal", EFFECTCLASS_HEAL, "How much will this heal?", "How consistent are these heals?", 0.5,
     true, nullptr, 0, false},
    {"Damage", EFFECTCLASS_DAMAGE, "How much will this hurt?", "How consistent is the damage?", 0.2,
     true, nullptr, 0, true},
    {"Gain mana", EFFECTCLASS_GAINMANA, "How much mana will this restore?",
     "How consistent is the restoration?", 0.5, true, nullptr, 0, false},
    {"Lose mana", EFFECTCLASS_LOSEMANA, "How much mana will this drain?",
     "How consistent is the draining?", 0.2, true, nullptr, 0, false},
    {"Gain food", EFFECTCLASS_GAINFOOD, "How much food will this create?",
     "How consistent is the creation?", 100, false, nullptr, 0, false},
    {"Lose food", EFFECTCLASS_LOSEFOOD, "How much food will this consume?",
     "How consistent is the consumption?", 100, false, nullptr, 0, false},
    {"Poison", EFFECTCLASS_POISON, nullptr, nullptr, 0, false, "How long will the poison last?", 10,
     false},
    {"Cure", EFFECTCLASS_CUREPOISON, nullptr, nullptr, 0, false, nullptr, 0, false},
    {"Resist element", EFFECTCLASS_RESIST, nullptr, nullptr, 0, false,
     "How long will the resistance last?", 50, true},
    {"Vulnerable to element", EFFECTCLASS_VULNERABLE, nullptr, nullptr, 0, false,
     "How long will the vulnerability last?", 50, true},
};
constexpr int NUM_EFFECTROWS = int(std::size(theRows));
// The row after the effect rows.
constexpr int EFFECT_DONE = NUM_EFFECTROWS;

BUF
effectPrompt(const BUF &prefix, EFFECT_NAMES effect)
{
    BUF prompt;
    // Gives the buffer a string to append to even when the prefix is null and the block below is
    // skipped.
    prompt.strcpy("");
    if (prefix.isstring()) {
        prompt.strcat(prefix.buffer());
        prompt.strcat("\n\n");
    }
    prompt.strcat(text_lookup("query", "edit_effect").buffer());
    prompt.strcat("Current Effect: ");
    BUF current = MOB::buildEffectDescr(effect);
    prompt.strcat(current.strlen() ? current.buffer() : "None");
    return prompt;
}

void
applyRow(const EFFECTROW &row, EFFECT_DEF *def, int p, bool direct)
{
    // Only the fields that the new row asks about are rewritten. Amount, duration and element from
    // an earlier row stay in the record when the type changes to one that doesn't ask for them.
    def->type = row.type;
    if (row.amountPrompt) {
        double x = defedit_chooseAmount(row.amountPrompt, direct);
        double base = row.perLevel ? p : 1;
        // At level 3, p is 50: an average Heal gives 50 * 1.0 * 0.5 = 25 and a huge Damage gives
        // 50 * 2.0 * 0.2 = 20. Food ignores the level, so average is 100. The fraction is cut off:
        // a negligible Heal of 2.5 becomes 2, and a negligible Damage at level 0 (0.4) becomes 0.
        def->amount = int(base * x * row.amountScale);
        // The present distribution is passed in, so a cancel keeps it; a cancelled amount counts
        // as average instead.
        def->distribution = defedit_chooseDistribution(
            row.consistencyPrompt, DISTRIBUTION_NAMES(def->distribution), direct);
    }
    if (row.durationPrompt) {
        double d = defedit_chooseDuration(row.durationPrompt, direct);
        // Normal poison lasts 1.0 * 10 = 10, and the longest resistance 30.0 * 50 = 1500.
        def->duration = int(d * row.durationScale);
    }
    // Unlike the distribution, the old element does not survive a cancel: the chooser then returns
    // ELEMENT_NONE, and that is stored.
    if (row.asksElement)
        def->element = defedit_chooseElement(ELEMENT_NAMES(def->element), direct);
}

} // namespace

// The caller must store the result, since an effect created here is known to it only through the
// return value. Changes to an existing effect go straight into its record, so a cancel ends the
// editing but undoes nothing.
EFFECT_NAMES
defedit_editEffect(BUF prefix, EFFECT_NAMES effect, int level, bool direct)
{
    DEFEDIT_ROW rows[NUM_EFFECTROWS + 1];
    for (int i = 0; i < NUM_EFFECTROWS; i++)
        rows[i] = {theRows[i].text, i};
    rows[EFFECT_DONE] = {"Done", EFFECT_DONE};

    int p = 10 * level + 20;
    int row = EFFECT_DONE;
    for (;;) {
        // The prompt is rebuilt to show the effect as changed so far. Passing the previous row as
        // the default keeps the cursor where it was; the first pass starts on Done.
        row = defedit_askRows(effectPrompt(prefix, effect), rows, EFFECT_DONE + 1, row, direct);
        if (row < 0 || row == EFFECT_DONE)
            return effect;
        // The first answered row creates the record, even if that row is Nothing. Later passes
        // find effect set and change the same record.
        if (effect == EFFECT_NONE)
            effect = EFFECT_NAMES(GAMEDEF::createNewEffectDef());
        applyRow(theRows[row], GAMEDEF::effectdef(effect), p, direct);
    }
}

EFFECT_NAMES
defedit_editEffect(EFFECT_NAMES effect, int level, bool direct)
{
    return defedit_editEffect(BUF(), effect, level, direct);
}
