// The monster-kind editor: a list of the kind's properties, each opening its direct question.

#include "ui/spare.h"

#include "core/grammar.h"
#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "sim/mob.h"
#include "ui/defedit_ask.h"
#include "world/map.h"

namespace {

enum EDITMOB_ROWS
{
    ROW_BEHAVIOUR,
    ROW_ABUNDANCE,
    ROW_HEALTH,
    ROW_ARMOUR,
    ROW_MELEE,
    ROW_RANGE,
    ROW_CORPSECHANCE,
    ROW_CORPSEEFFECT,
    ROW_LOOT,
    ROW_SPECIAL,
    ROW_DONE
};

const char *const EDITMOB_TEXTS[] = {
    "Behaviour",     "Abundance",     "Health", "Natural Armour", "Melee Attack", "Range Attack",
    "Corpse Chance", "Corpse Effect", "Loot",   "Special",        "Done",
};

// The health question also gives every creature of the kind its new hit points. The
// creature edited comes from a snapshot, which must stay as published: the change goes to
// the engine's live level (the engine is parked), or only to the kind when the creature has
// no live counterpart.
void
editHealth(MOB *mob)
{
    MOB *live = mob;
    if (glbEngine)
        live = glbEngine->myMap ? glbEngine->myMap->findMob(mob->getUID()) : nullptr;
    if (live) {
        defedit_editMobHP(live, true);
        return;
    }
    MOB standIn;
    standIn.myDefinition = mob->getDefinition();
    standIn.myLevel = mob->getLevel();
    standIn.myName = mob->myName;
    defedit_editMobHP(&standIn, true);
}

void
editCorpseEffect(MOB *mob)
{
    BUF name = mob->getName();
    BUF prompt;
    prompt.sprintf("What extra thing happens when you eat %s%s?", gram_getarticle(name.buffer()),
                   name.buffer());
    MOB_DEF *def = mob->defn();
    def->corpse_effect =
        defedit_editEffect(prompt, EFFECT_NAMES(def->corpse_effect), mob->getLevel(), true);
}

void
editRow(MOB *mob, int row)
{
    switch (row) {
    case ROW_BEHAVIOUR:
        return defedit_editMobAI(mob, true);
    case ROW_ABUNDANCE:
        return defedit_editMobRarity(mob, true);
    case ROW_HEALTH:
        return editHealth(mob);
    case ROW_ARMOUR:
        return defedit_editMobArmour(mob, true);
    case ROW_MELEE:
        return defedit_editAttack(mob, nullptr, ATTACK_NAMES(mob->defn()->melee_attack), true);
    case ROW_RANGE:
        return defedit_editRangeAttack(mob, true);
    case ROW_CORPSECHANCE:
        return defedit_editMobCorpseChance(mob, true);
    case ROW_CORPSEEFFECT:
        return editCorpseEffect(mob);
    case ROW_LOOT:
        return defedit_editMobLoot(mob, true);
    case ROW_SPECIAL:
        return defedit_editMobSpecial(mob, true);
    default:
        return;
    }
}

} // namespace

void
editMob(MOB *mob)
{
    if (!mob)
        return;
    // Taken before the park, which may answer questions and so redraw: every redraw renews
    // glbMap and would otherwise drop the creature's snapshot.
    SNAPSHOTHOLD hold(mob->getMap());
    if (!spare_parkEngine())
        return;
    ENGINE::Question q;
    q.type = QUESTION_LIST;
    q.text.sprintf("Adjust which properties of %s?", mob->getName().buffer());
    for (const char *text : EDITMOB_TEXTS) {
        BUF row;
        row.reference(text);
        q.choices.append(row);
    }
    q.defaultChoice = ROW_DONE;
    for (;;) {
        ENGINE::Response r = defedit_askQuestion(q);
        if (r.type != 2 || r.choice == ROW_DONE)
            return;
        q.defaultChoice = r.choice;
        editRow(mob, r.choice);
    }
}
