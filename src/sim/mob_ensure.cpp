// The questions about a creature's kind that play raises when it first needs an answer. Each
// gate asks only while its kind is undecided; the optional ones also wait for the question
// cool-down and for enough deaths of the kind ("totalkillsever").

#include "sim/mob.h"

#include "core/rand.h"
#include "defs/deffile.h"
#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "sim/engine.h"
#include "sim/item.h"

#include <cstring>

namespace {

int
kills(const MOB *mob)
{
    return mob->defn()->totalkillsever;
}

} // namespace

void
MOB::ensureNamed()
{
    MOB_DEF *def = defn();
    if (strcmp(def->name, "unnamed"))
        return;
    setupTextVariables();
    BUF name = defedit_cleanTyped(ENGINE::askQuestionTextCanned("query", "mob_name", false));
    // An answer of blanks keeps the old name.
    if (!name.strlen())
        return;
    def->name = def_harden(name.buffer());
    def->symbol = u8(def->name[0]);
}

void
MOB::ensureAI()
{
    if (defedit_coolDownDone() && !defn()->set_ai && kills(this) > 4)
        defedit_editMobAI(this, false);
}

void
MOB::ensureRarity()
{
    if (defedit_coolDownDone() && !defn()->set_rarity && kills(this) > 11)
        defedit_editMobRarity(this, false);
}

void
MOB::ensureHitPoints()
{
    if (!defn()->set_hp)
        defedit_editMobHP(this, false);
}

void
MOB::ensureDamageReduction()
{
    if (defedit_coolDownDone() && !defn()->set_damagereduction && kills(this) > 6)
        defedit_editMobArmour(this, false);
    ITEM *armour = lookupArmour();
    if (armour && !armour->defn()->set_damagereduction)
        defedit_editItemArmour(armour, false);
}

void
MOB::ensureSpecial()
{
    if (defedit_coolDownDone() && !defn()->set_special && kills(this) > 9)
        defedit_editMobSpecial(this, false);
}

void
MOB::ensureLoot()
{
    if (defedit_coolDownDone() && kills(this) > 3 && defn()->loot < 0)
        defedit_editMobLoot(this, false);
}

void
MOB::ensureCorpseChance()
{
    if (!defn()->set_corpsechance)
        defedit_editMobCorpseChance(this, false);
}

void
MOB::ensureMeleeAttack()
{
    if (ITEM *weapon = lookupWeapon()) {
        ATTACK_NAMES attack = ATTACK_NAMES(weapon->defn()->melee_attack);
        if (attack == ATTACK_NONE) {
            defedit_editAttackDamage(nullptr, weapon, ATTACK_NONE, false);
            return;
        }
        // Now and then, while the attack's details are open.
        if (defedit_coolDownDone() && !GAMEDEF::attackdef(attack)->set_special &&
            rand_choice(20) == 0)
            defedit_editAttack(nullptr, weapon, attack, false);
        return;
    }
    if (defn()->melee_attack == ATTACK_NONE)
        defedit_editAttackDamage(this, nullptr, ATTACK_NONE, false);
    // A question just asked has set the cool-down, so this waits for a later attack; an
    // attack still missing (no answer could be had) is not created behind the player's back.
    ATTACK_NAMES attack = ATTACK_NAMES(defn()->melee_attack);
    if (attack == ATTACK_NONE)
        return;
    if (defedit_coolDownDone() && !GAMEDEF::attackdef(attack)->set_special && kills(this) > 3)
        defedit_editAttack(this, nullptr, attack, false);
}

void
MOB::ensureRange()
{
    if (defedit_coolDownDone() && !defn()->set_range && kills(this) > 4)
        defedit_editRangeAttack(this, false);
}

void
MOB::ensureSpell(SPELL_NAMES spell)
{
    if (GAMEDEF::spelldef(spell)->effect != EFFECT_NONE)
        return;
    ENGINE::Question q;
    q.type = QUESTION_SPELL;
    q.index = spell;
    ENGINE::askQuestion(q, false);
}
