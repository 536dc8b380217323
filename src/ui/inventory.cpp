// The inventory, the item action menu, and the throw and cast prompts.

#include "ui/inventory.h"

#include "console/chooser.h"
#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "ui/examine.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/redraw.h"
#include "world/map.h"

int glbLastItemIdx = 0;
int glbLastItemAction = 0;
int glbLastSpell = 0;

namespace {
void
reportCancel()
{
    msg_report("Cancelled.  ");
    msg_newturn();
}

// The item of an inventory row, null for a row that is no item.
ITEM *
itemAt(MOB *mob, int row)
{
    if (!mob || row < 0 || row >= mob->myInventory.entries())
        return nullptr;
    return mob->myInventory(row);
}

// The command of an item letter (either case), ACTION_NONE for any other key.
ACTION_NAMES
letterAction(int key)
{
    switch (key) {
    case 'B':
    case 'b':
        return ACTION_BREAK;
    case 'D':
    case 'd':
        return ACTION_DROP;
    case 'E':
    case 'e':
        return ACTION_EAT;
    case 'Q':
    case 'q':
        return ACTION_QUAFF;
    case 'W':
    case 'w':
        return ACTION_WEAR;
    case 'T':
    case 't':
        return ACTION_THROW;
    case 'X':
    case 'x':
        return ACTION_EXAMINE;
    default:
        return ACTION_NONE;
    }
}

bool
postsItemCommand(int action)
{
    switch (action) {
    case ACTION_DROP:
    case ACTION_BREAK:
    case ACTION_QUAFF:
    case ACTION_EAT:
    case ACTION_WEAR:
    case ACTION_MEDITATE:
    case ACTION_SEARCH:
        return true;
    default:
        return false;
    }
}

// The row a command names for the item: its row in the pack of the newest snapshot's avatar,
// which is what the engine will look it up in; -1, with a message to the player, when the
// avatar there no longer carries it.
int
postableRow(int uid)
{
    MOB *avatar = glbMap ? glbMap->myAvatar : nullptr;
    for (int i = 0; avatar && i < avatar->myInventory.entries(); i++)
        if (avatar->myInventory(i)->getUID() == uid)
            return i;
    msg_report("You no longer carry that.  ");
    msg_newturn();
    return -1;
}

// Asks the direction of a throw; false, reported as cancelled, for none or the centre.
bool
askThrowDirection(int &dx, int &dy)
{
    msg_report("Throw in which direction?  ");
    if (!awaitDirection(dx, dy) || (!dx && !dy)) {
        reportCancel();
        return false;
    }
    msg_report(rand_dirtoname(dx, dy));
    msg_newturn();
    return true;
}

// Asks the direction and posts the throw: of the item with the id when `uid` is 0 or more,
// its row looked up once the direction is known; else of inventory row `index` as given.
bool
postThrow(int uid, int index)
{
    int dx = 0, dy = 0;
    if (!askThrowDirection(dx, dy))
        return false;
    if (uid >= 0)
        index = postableRow(uid);
    if (uid >= 0 && index < 0)
        return false;
    ui_post(ACTION_THROW, dx, dy, index);
    return true;
}

// The item's id is taken before the prompt's redraws.
bool
throwItem(const ITEM *item)
{
    return postThrow(item->getUID(), -1);
}

// Performs an item action the way the action menu does; true when the menu closes.
bool
performItemAction(int action, ITEM *item)
{
    if (postsItemCommand(action)) {
        int row = postableRow(item->getUID());
        if (row >= 0)
            ui_post(action, row);
        return true;
    }
    if (action == ACTION_THROW) {
        throwItem(item);
        return true;
    }
    if (action == ACTION_EXAMINE)
        displayItem(item);
    return false;
}

int
addRow(int rows, ACTION_NAMES actions[ACTIONMENU_MAXROWS], const char *text, ACTION_NAMES action)
{
    glbChooser->appendChoice(text);
    actions[rows] = action;
    return rows + 1;
}

} // namespace

void
buildInventory(MOB *mob)
{
    glbChooser->clear();
    glbChooser->myNormalAttr = ATTR_NORMAL;
    if (!mob)
        glbChooser->appendChoice("The dead own nothing.");
    else if (!mob->myInventory.entries())
        glbChooser->appendChoice("nothing");
    for (int i = 0; mob && i < mob->myInventory.entries(); i++) {
        ITEM *item = mob->myInventory(i);
        BUF name = item->getName();
        if (item->isEquipped()) {
            BUF equipped;
            equipped.sprintf("%s (equipped)", name.buffer());
            name = equipped;
        }
        glbChooser->appendChoice(name.buffer());
    }
    glbChooser->setChoice(glbLastItemIdx);
    glbChooserActive = true;
}

void
inventoryMenu()
{
    // The rows and their items come from this snapshot for the menu's whole life.
    SNAPSHOTHOLD shown(glbMap);
    MOB *mob = shown.avatar();
    buildInventory(mob);
    // The inventory row; the chooser shows other rows while an item's screens are open.
    int row = glbChooser->getChoice();
    while (!gfx_isWindowClosed()) {
        int key = frame_key();
        glbChooser->processKey(key);
        row = glbChooser->getChoice();
        if (!key)
            continue;
        ITEM *item = itemAt(mob, row);
        if (key == GFX_KEYENTER || key == GFX_KEYSPACE) {
            glbLastItemIdx = row;
            if (!item || useItem(mob, item))
                break;
            buildInventory(mob);
            continue;
        }
        if (key == GFX_KEYESCAPE || key == 'i')
            break;
        int action = item ? letterAction(key) : ACTION_NONE;
        if (action == ACTION_THROW) {
            glbLastItemIdx = row;
            glbChooserActive = false;
            throwItem(item);
            return;
        }
        if (action != ACTION_NONE) {
            performItemAction(action, item);
            break;
        }
    }
    glbLastItemIdx = row;
    glbChooserActive = false;
}

int
buildAction(ITEM *item, ACTION_NAMES actions[ACTIONMENU_MAXROWS])
{
    glbChooser->clear();
    glbChooser->myNormalAttr = ATTR_NORMAL;
    int rows = 0;
    if (!item) {
        rows = addRow(rows, actions, "Nothing to do with nothing.", ACTION_NONE);
    } else {
        rows = addRow(rows, actions, "[ ] Do nothing", ACTION_NONE);
        rows = addRow(rows, actions, "[X] Examine", ACTION_EXAMINE);
        if (item->isRanged())
            rows = addRow(rows, actions, "[B] Break", ACTION_BREAK);
        if (item->isPotion()) {
            rows = addRow(rows, actions, "[Q] Quaff", ACTION_QUAFF);
            rows = addRow(rows, actions, "[T] Throw", ACTION_THROW);
        }
        if (item->isFood())
            rows = addRow(rows, actions, "[E] Eat", ACTION_EAT);
        if (item->isMelee())
            rows = addRow(rows, actions, "[W] Wield", ACTION_WEAR);
        else if (item->isRing() || item->isArmour())
            rows = addRow(rows, actions, "[W] Wear", ACTION_WEAR);
        if (!item->isFlag())
            rows = addRow(rows, actions, "[D] Drop", ACTION_DROP);
    }
    int selected = 0;
    for (int i = 0; i < rows; i++)
        if (actions[i] == glbLastItemAction)
            selected = i;
    glbChooser->setChoice(selected);
    glbChooserActive = true;
    return rows;
}

bool
useItem(MOB *mob, ITEM *item)
{
    // The item's snapshot, for the menu and the screens it opens.
    SNAPSHOTHOLD shown(mob ? mob->getMap() : nullptr);
    ACTION_NAMES actions[ACTIONMENU_MAXROWS] = {};
    buildAction(item, actions);
    bool done = false;
    while (!gfx_isWindowClosed()) {
        int key = frame_key();
        glbChooser->processKey(key);
        if (key == GFX_KEYESCAPE)
            break;
        if (key == GFX_KEYENTER || key == GFX_KEYSPACE) {
            glbLastItemAction = actions[glbChooser->getChoice()];
            done = item && performItemAction(glbLastItemAction, item);
            break;
        }
        int action = item ? letterAction(key) : ACTION_NONE;
        if (action != ACTION_NONE) {
            done = performItemAction(action, item);
            break;
        }
    }
    glbChooserActive = false;
    return done;
}

bool
awaitDirection(int &dx, int &dy)
{
    while (!gfx_isWindowClosed()) {
        int key = frame_key();
        if (gfx_cookDir(key, dx, dy, GFX_COOKDIR_ALL))
            return true;
        if (key)
            return false;
    }
    return false;
}

bool
doThrow(int index)
{
    return postThrow(-1, index);
}

bool
doCast(SPELL_NAMES spell)
{
    int dx = 0, dy = 0;
    if (GAMEDEF::spelldef(spell)->needsdir) {
        msg_report("Cast in which direction?  ");
        if (!awaitDirection(dx, dy)) {
            reportCancel();
            return false;
        }
        msg_report(rand_dirtoname(dx, dy));
        msg_newturn();
    }
    glbLastSpell = spell;
    ui_post(ACTION_CAST, dx, dy, spell);
    return true;
}
