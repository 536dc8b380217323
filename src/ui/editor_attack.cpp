// The attack editor: noun, verb, damage, spread, aim, element and the extra effect of one
// attack.

#include "ui/editor.h"

#include "console/gfxengine.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "ui/defedit_ask.h"

namespace {

enum ATTACKROW_NAMES
{
    ATTACKROW_NOUN,
    ATTACKROW_VERB,
    ATTACKROW_DAMAGE,
    ATTACKROW_DISTRIBUTION,
    ATTACKROW_BONUSTOHIT,
    ATTACKROW_ELEMENT,
    ATTACKROW_EFFECT,
    ATTACKROW_DONE
};

// The level that scales an attack's extra effect: the item kind's depth wins over the
// creature's level.
int
effectLevel(MOB *mob, ITEM *item)
{
    if (item)
        return item->defn()->depth;
    return mob ? mob->getLevel() : 1;
}

// The menu's list question, answered here rather than through the engine.
int
askRow(BUF prompt, ATTACK_NAMES attack, int row)
{
    static const char *const rows[] = {"Change Noun",    "Change Verb",  "Damage",
                                       "Distribution",   "Bonus to Hit", "Element",
                                       "Special Effect", "Done"};
    ENGINE::Question q;
    q.type = QUESTION_LIST;
    q.text = prompt;
    q.text.strcat(MOB::buildAttackDescr(attack).buffer());
    for (const char *text : rows) {
        BUF choice;
        choice.reference(text);
        q.choices.append(choice);
    }
    q.defaultChoice = row;
    ENGINE::Response r = defedit_askQuestion(q);
    // Type 2: a row was chosen.
    return r.type == 2 ? r.choice : -1;
}

void
changeNoun(ATTACK_DEF *def)
{
    BUF prompt;
    prompt.sprintf("What should %s be called?", def->noun.get());
    editor_storeText(def->noun, editor_askText(prompt));
}

void
changeVerb(ATTACK_DEF *def)
{
    BUF prompt;
    prompt.sprintf("Instead of \"You %s with %s\", what verb do you wish?", def->verb.get(),
                   def->noun.get());
    editor_storeText(def->verb, editor_askText(prompt));
}

// Applies one row; false when the editor ends.
bool
applyRow(int row, MOB *mob, ITEM *item, ATTACK_NAMES attack)
{
    ATTACK_DEF *def = GAMEDEF::attackdef(attack);
    switch (row) {
    case ATTACKROW_NOUN:
        changeNoun(def);
        return true;
    case ATTACKROW_VERB:
        changeVerb(def);
        return true;
    case ATTACKROW_DAMAGE:
        defedit_editAttackDamage(mob, item, attack, true);
        return true;
    case ATTACKROW_DISTRIBUTION:
        defedit_editAttackDistribution(mob, item, attack, true);
        return true;
    case ATTACKROW_BONUSTOHIT:
        defedit_editAttackBonusToHit(mob, item, attack, true);
        return true;
    case ATTACKROW_ELEMENT: {
        ELEMENT_NAMES element = defedit_chooseElement(ELEMENT_NAMES(def->element), true);
        if (element != ELEMENT_NONE)
            def->element = element;
        return true;
    }
    case ATTACKROW_EFFECT: {
        BUF prompt;
        prompt.reference("What extra thing happens with a successful attack?");
        def->effect =
            defedit_editEffect(prompt, EFFECT_NAMES(def->effect), effectLevel(mob, item), true);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void
editAttack(BUF prompt, MOB *mob, ITEM *item, ATTACK_NAMES attack)
{
    int row = ATTACKROW_DONE;
    while (!gfx_isWindowClosed()) {
        row = askRow(prompt, attack, row);
        if (row < 0)
            return;
        // Even Done marks the attack as seen, so that it is not offered again.
        GAMEDEF::attackdef(attack)->set_special = true;
        if (!applyRow(row, mob, item, attack))
            return;
    }
}
