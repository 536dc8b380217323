// The questions about an item's kind that play raises: its name when it is first picked up,
// a potion's effect when it is first drunk, a corpse's extra effect when it is eaten.

#include "sim/item.h"

#include "defs/deffile.h"
#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "sim/engine.h"

#include <cstring>

void
ITEM::ensureNamed()
{
    ITEM_DEF *def = defn();
    if (strcmp(def->name, "unnamed"))
        return;
    setupTextVariables();
    BUF name = defedit_cleanTyped(ENGINE::askQuestionTextCanned("query", "item_name", false));
    // An answer of blanks keeps the old name.
    if (name.strlen())
        def->name = def_harden(name.buffer());
}

void
ITEM::ensurePotionEffect(ITEM_NAMES kind)
{
    ITEM_DEF *def = GAMEDEF::itemdef(kind);
    if (def->potion_effect == EFFECT_NONE)
        def->potion_effect = defedit_editEffect(EFFECT_NONE, def->depth, false);
}

void
ITEM::ensureCorpseEffect()
{
    if (myDefinition != ITEM_CORPSE || myCorpseMob == MOB_NONE)
        return;
    MOB_DEF *kind = GAMEDEF::mobdef(myCorpseMob);
    if (kind->corpse_effect != EFFECT_NONE || !defedit_coolDownDone() || kind->totalkillsever < 6)
        return;
    BUF prompt;
    // The corpse's name goes in as text, never as a format.
    prompt.sprintf("What extra thing happens when you eat %s?", getName().buffer());
    kind->corpse_effect = defedit_editEffect(prompt, EFFECT_NONE, kind->depth, false);
}
