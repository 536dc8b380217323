// Effects of attacks, potions, food, spells and traps on the creature that receives them.

#include "sim/mob.h"

#include "defs/gamedef.h"
#include "sim/item.h"

#include <algorithm>
#include <string>

namespace {

// A status that lasts the effect's duration; a new item has no element.
void
mob_giveStatus(MOB *mob, ITEM_NAMES kind, int duration, ELEMENT_NAMES element = ELEMENT_NONE)
{
    ITEM *status = ITEM::create(kind, 0);
    // Timer and element must be set before addItem, which may merge the status into a held stack
    // and delete it.
    status->setTimer(duration);
    status->setElement(element);
    mob->addItem(status);
}

// Reports a message with the amount between its two halves.
void
mob_reportAmount(MOB *mob, const char *before, int amount, const char *after)
{
    std::string fmt = before + std::to_string(amount) + after;
    mob->formatAndReport(fmt.c_str());
}

} // namespace

// True means the creature died of the effect, which only the damage class can cause. actionMelee
// relies on this to stop before swallowing or robbing the victim.
bool
MOB::applyEffect(MOB *source, EFFECT_NAMES effect, ATTACKSTYLE_NAMES style)
{
    if (effect == EFFECT_NONE)
        return false;
    const EFFECT_DEF *def = GAMEDEF::effectdef(effect);
    if (def->type <= EFFECTCLASS_NONE || def->type > EFFECTCLASS_VULNERABLE)
        return false;
    // Rolled for every class, though poison, resist and vulnerable ignore it and use the duration,
    // and a cure uses neither.
    int amount = evaluateDistribution(def->amount, DISTRIBUTION_NAMES(def->distribution));
    int x;
    switch (def->type) {
    case EFFECTCLASS_HEAL:
        // Negative when the hit points lie above the maximum: healing caps them.
        x = std::min(amount, getMaxHP() - myHP);
        // With 15 hit points, a maximum of 10 and a roll of 4, x is -5, and the message shows that
        // number too. Vampirism in actionMelee can raise hit points that far.
        gainHP(x);
        mob_reportAmount(this, "%S <heal> ", x, " damage.");
        break;
    case EFFECTCLASS_GAINMANA:
        x = std::min(amount, getMaxMP() - myMP);
        gainMP(x);
        mob_reportAmount(this, "%S <regain> ", x, " mana.");
        break;
    case EFFECTCLASS_LOSEMANA:
        // The drain is limited to what is there: a roll of 8 against 5 mana passes -5 to gainMP
        // and reports 5.
        x = std::min(amount, myMP);
        gainMP(-x);
        mob_reportAmount(this, "%S <be> drained of ", x, " mana.");
        break;
    case EFFECTCLASS_GAINFOOD:
        x = std::min(amount, getMaxFood() - myFood);
        myFood += x;
        mob_reportAmount(this, "%S <gain> ", x, " food.");
        break;
    case EFFECTCLASS_LOSEFOOD:
        x = std::min(amount, myFood);
        myFood = std::max(myFood - x, 0);
        mob_reportAmount(this, "%S <be> drained of ", x, " food.");
        break;
    case EFFECTCLASS_POISON:
        mob_giveStatus(this, ITEM_POISONED, def->duration);
        break;
    case EFFECTCLASS_CUREPOISON:
        // Cures one poison status per call, the first in the pack. removeItem only detaches it, so
        // it is deleted here.
        if (ITEM *poison = lookupItem(ITEM_POISONED)) {
            removeItem(poison, false);
            delete poison;
        } else {
            formatAndReport("%S <feel> healthy.");
        }
        break;
    case EFFECTCLASS_DAMAGE:
        formatAndReport("%S <be> damaged.");
        // The roll is not yet the final loss: applyDamage still applies immunities, element
        // multipliers and armour, and its result tells whether the creature died.
        return applyDamage(source, amount, ELEMENT_NAMES(def->element), style, false);
    case EFFECTCLASS_RESIST:
        // The element matters: mob_elementMultiplier halves damage only for a matching one, and
        // repeated statuses multiply, so two separate ones leave a quarter.
        mob_giveStatus(this, ITEM_RESIST, def->duration, ELEMENT_NAMES(def->element));
        break;
    case EFFECTCLASS_VULNERABLE:
        mob_giveStatus(this, ITEM_VULNERABLE, def->duration, ELEMENT_NAMES(def->element));
        break;
    }
    return false;
}
