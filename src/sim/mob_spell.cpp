// Spells: the mana, the caster's own hit, and then either the word that disarms the face or
// a bolt whose area receives the spell's effect.

#include "sim/mob.h"

#include "core/buf.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "sim/msg.h"
#include "sim/rangedop.h"
#include "world/map.h"

#include <algorithm>

void
SPELL_OP::apply(POS, MOB *target) const
{
    target->applyEffect(myCaster, EFFECT_NAMES(GAMEDEF::spelldef(mySpell)->effect),
                        ATTACKSTYLE_RANGED);
}

namespace {

// Asks for the word of the caster's face and hands it to the level.
void
mob_disarmLevel(MOB *caster)
{
    int face = caster->getPos().getRoomDepth();
    BUF prompt;
    prompt.sprintf("What nine letter word will disable level %d?  ", face + 1);
    BUF answer = ENGINE::askQuestionText(prompt, false);
    const char *word = answer.buffer() ? answer.buffer() : "";
    MAP *map = caster->getMap();
    if (map && map->attemptSolution(face, word))
        caster->formatAndReport(
            "A bright glow spreads from your spoken words and bathes the level.");
    else
        caster->formatAndReport("Nothing happens.");
}

} // namespace

bool
MOB::actionCast(SPELL_NAMES spell, int dx, int dy)
{
    stopRunning();
    ensureSpell(spell);
    SPELL_DEF *def = GAMEDEF::spelldef(spell);
    if (myMP < def->mana) {
        formatAndReport("Without more mana, %S cannot cast %O!", def->name);
        msg_newturn();
        return false;
    }
    formatAndReport("%S <cast> %O.", def->name);
    // Casting is exertion: it ends a rest and counts as being hurt.
    if (applyDamage(this, 0, ELEMENT_NONE, ATTACKSTYLE_SELF, false))
        return true;
    myMP = std::min(getMaxMP(), myMP - def->mana);

    if (spell == SPELL_DISARMLEVEL) {
        mob_disarmLevel(this);
        return true;
    }
    SPELL_OP op{spell, this};
    doRangedAttack(10, def->radius, dx, dy, def->symbol, ATTR_NAMES(def->attr), def->verb, op);
    return true;
}
