// The range-attack editor of a creature's kind: the look of the missile, its range, its
// recharge and the attack it carries.

#include "ui/editor.h"

#include "core/text.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "sim/mob.h"

namespace {

// The values are positions in the rows table of editRangeAttack, so the two lists must change
// together: row 2, "Change Recharge", is RANGEROW_RECHARGE.
enum RANGEROW_NAMES
{
    RANGEROW_LOOK,
    RANGEROW_RANGE,
    RANGEROW_RECHARGE,
    RANGEROW_ATTACK,
    RANGEROW_DONE
};

BUF
menuText(MOB *mob, const MOB_DEF *kind)
{
    mob->setupTextVariables();
    BUF text = text_lookup("query", "mob_editrange");
    // A range of 0 means no ranged attack, so the recharge and the attack's description are left
    // out.
    if (!kind->range_range) {
        text.strcat("No Ranged Attack");
        return text;
    }
    BUF line;
    line.sprintf("Range: %d; Recharge: %d\n", kind->range_range.get(), kind->range_recharge.get());
    text.strcat(line.buffer());
    BUF descr = MOB::buildAttackDescr(ATTACK_NAMES(kind->range_attack));
    if (descr.isstring()) {
        text.strcat("\n");
        text.strcat(descr.buffer());
    }
    return text;
}

void
editMissileLook(MOB_DEF *kind)
{
    // Comes first because editLook writes the colour channels straight into the definition
    // range_attr names; range_attr is read for editLook only afterwards.
    editor_privateColour(kind->range_attr);
    ATTACK_DEF *attack = GAMEDEF::attackdef(kind->range_attack);
    BUF name;
    name.reference(attack->noun);
    // The symbol and name are edited as locals and stored once editLook returns, also after
    // Escape, which undoes nothing.
    u8 symbol = kind->range_symbol;
    editLook("range attack", name, symbol, ATTR_NAMES(kind->range_attr));
    editor_storeText(attack->noun, name);
    kind->range_symbol = symbol;
}

} // namespace

void
editRangeAttack(MOB *mob)
{
    static const char *const rows[] = {"Edit Look",     "Change Range", "Change Recharge",
                                       "Change Attack", "Done",         nullptr};
    MOB_DEF *kind = mob->defn();
    // The menu text and the look editor both use range_attack, so a kind without one gets a new
    // attack before the first menu, even if the player then picks Done.
    if (kind->range_attack == ATTACK_NONE)
        kind->range_attack = GAMEDEF::createNewAttackDef();
    int row = RANGEROW_DONE;
    for (;;) {
        // The last answer goes back in as the starting row, so the menu reopens where the player
        // was; the first time that is Done.
        row = editor_askRows(menuText(mob, kind), rows, row);
        if (row < 0)
            return;
        kind->set_range = true;
        switch (row) {
        case RANGEROW_LOOK:
            editMissileLook(kind);
            break;
        case RANGEROW_RANGE:
            kind->range_range = defedit_chooseRange(true);
            // Kept in step with the range: choosing 0 clears it, choosing 5 sets it.
            kind->range_valid = kind->range_range != 0;
            break;
        case RANGEROW_RECHARGE:
            kind->range_recharge = defedit_chooseRecharge(true);
            break;
        case RANGEROW_ATTACK:
            // The attack editor, on the ranged attack, for this creature and no item.
            defedit_editAttack(mob, nullptr, ATTACK_NAMES(kind->range_attack), true);
            break;
        default:
            return;
        }
    }
}
