// The item question that needs no editor: naming a new kind when it is first picked up.

#include "sim/item.h"

#include "defs/gamedef.h"
#include "sim/engine.h"

#include <cstring>

void
ITEM::ensureNamed()
{
    ITEM_DEF *def = defn();
    if (strcmp(def->name, "unnamed"))
        return;
    setupTextVariables();
    BUF answer = ENGINE::askQuestionTextCanned("query", "item_name", false);
    if (answer.isstring() && answer.strlen())
        def->name = glb_harden(answer.buffer());
}
