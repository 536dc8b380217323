// The shop and its price questions. Nothing fills the shop's menu yet, so the shop shows
// nothing and posts nothing; the price questions stand ready for it.

#include "ui/spare.h"

#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "ui/popups.h"
#include "world/map.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

MOB *
livingAvatar()
{
    MOB *avatar = glbMap ? glbMap->myAvatar : nullptr;
    return avatar && avatar->getHP() > 0 ? avatar : nullptr;
}

// Asks the prompt and stores the price, or cancels the command.
void
askPrice(COMMAND &command, const BUF &prompt)
{
    BUF answer = popupQuestion(prompt);
    int price = 0;
    if (!spare_parsePrice(answer.buffer(), price)) {
        command.action = ACTION_NONE;
        return;
    }
    command.dw = price;
}

} // namespace

void
buildShopMenu(MOB_NAMES kind, PTRLIST<COMMAND> &commands, PTRLIST<int> &)
{
    glbChooser->clear();
    commands.clear();
    if (!livingAvatar())
        return;
    // The built-in row's colour; kinds added since have only their definition.
    int attr =
        kind >= 0 && kind < NUM_BUILTIN_MOBS ? glb_mobdefs[kind].attr : GAMEDEF::mobdef(kind)->attr;
    glbChooser->myHeaderAttr = ATTR_NAMES(attr);
    glbChooser->clear();
    commands.clear();
}

void
runShop(int shopkeeperId)
{
    if (!glbMap || !glbMap->findMob(shopkeeperId))
        return;
    // Nothing fills the shop's lists yet: the selection returns the default at once.
    PTRLIST<COMMAND> commands;
    PTRLIST<int> keys;
    COMMAND chosen = runMenuSelection(commands, COMMAND{}, keys);
    if (chosen.action != ACTION_NONE && glbEngine)
        glbEngine->postCommand(chosen);
}

bool
spare_parsePrice(const char *text, int &price)
{
    if (!text)
        return false;
    char *end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value <= 0 || value > INT_MAX)
        return false;
    price = int(value);
    return true;
}

void
queryPurchasePrice(COMMAND &command)
{
    MOB *avatar = livingAvatar();
    MOB *shopkeeper = avatar ? glbMap->findMob(command.dy) : nullptr;
    ITEM *item = shopkeeper ? shopkeeper->getItemFromId(command.dz) : nullptr;
    if (!item) {
        command.action = ACTION_NONE;
        return;
    }
    BUF prompt;
    prompt.sprintf("You have %d gold.\nHow much will you offer for %s?\n", avatar->getGold(),
                   item->getSingleName().buffer());
    askPrice(command, prompt);
}

void
queryOfferPrice(COMMAND &command)
{
    MOB *avatar = livingAvatar();
    MOB *shopkeeper = avatar ? glbMap->findMob(command.dy) : nullptr;
    ITEM *item = shopkeeper ? avatar->getItemFromId(command.dz) : nullptr;
    if (!item) {
        command.action = ACTION_NONE;
        return;
    }
    BUF prompt;
    prompt.sprintf("You notice %s has %d gold.\nHow much will you demand for %s?\n",
                   shopkeeper->getName().buffer(), shopkeeper->getGold(),
                   item->getSingleName().buffer());
    askPrice(command, prompt);
}
