// The spell list and the cast command for any spell.

#include "ui/spare.h"

#include "defs/gamedef.h"
#include "sim/mob.h"
#include "ui/inventory.h"
#include "world/map.h"

// Fills the global chooser and the spell list in step, so a chosen row's number indexes its spell;
// a row that is only a message pairs with SPELL_NONE. Both casting functions forward to doCast.
// zapMenu first requires a map with an avatar, while castSpell ignores its mob.
void
buildZapList(MOB *mob, PTRLIST<SPELL_NAMES> &spells)
{
    glbChooser->clear();
    spells.clear();
    glbChooser->myNormalAttr = ATTR_NAMES(31);
    if (!mob) {
        glbChooser->appendChoice("The dead can cast nothing.");
        spells.append(SPELL_NONE);
    } else {
        int selected = 0;
        for (int s = 1; s < GAMEDEF::getNumSpell(); s++) {
            const SPELL_DEF *def = GAMEDEF::spelldef(s);
            if (def->item && !mob->hasItem(ITEM_NAMES(def->item)))
                continue;
            BUF row;
            row.sprintf("Cast %s", def->name.get());
            // Taken before the append, the count is this spell's own row: 2 when two rows precede
            // it.
            if (s == glbLastSpell)
                selected = spells.entries();
            glbChooser->appendChoice(row.buffer());
            spells.append(SPELL_NAMES(s));
        }
        if (!spells.entries()) {
            glbChooser->appendChoice("You know no magic spells.");
            spells.append(SPELL_NONE);
        }
        glbChooser->setChoice(selected);
    }
    glbChooserActive = true;
}

void
zapMenu()
{
    if (glbMap && glbMap->myAvatar)
        doCast();
}

void
castSpell(MOB *, SPELL_NAMES spell)
{
    doCast(spell);
}
