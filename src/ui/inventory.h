#pragma once
// The inventory with its per-item action menu, and the direction prompts of throwing and
// casting. They post commands to glbEngine and never wait for them. The inventory and the
// action menu hold the snapshot they show for their whole life (ui/redraw.h); the commands
// they post name the item's row in the newest snapshot, and an item gone from it is refused
// with a message.

#include "defs/glbdef.h"

class MOB;
class ITEM;

// Remembered between openings: the inventory row and the item action last chosen.
extern int glbLastItemIdx;
extern int glbLastItemAction;
extern int glbLastSpell;

// The most rows the item action menu has.
constexpr int ACTIONMENU_MAXROWS = 9;

// Fills glbChooser with the creature's items ("%s (equipped)" when worn or wielded).
void buildInventory(MOB *mob);
void inventoryMenu();
// Fills glbChooser with the actions that fit the item, and `actions` with the action of each
// row; the number of rows.
int buildAction(ITEM *item, ACTION_NAMES actions[ACTIONMENU_MAXROWS]);
// The action menu of the creature's item, both from one snapshot; true when a command was
// posted or refused, or the throw prompt ran.
bool useItem(MOB *mob, ITEM *item);
// Waits for a direction key (all directions and the step (0, 0)); false on any other key or
// a closed window.
bool awaitDirection(int &dx, int &dy);
// Asks the direction and throws the item at inventory row `index` of the live level; true
// when posted.
bool doThrow(int index);
// Casts the spell, asking a direction when it needs one; true when posted.
bool doCast(SPELL_NAMES spell = SPELL_DISARMLEVEL);
