// The new-snapshot seam.

#include "snapshot_seam.h"

#include "defs/config.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "ui/defedit_ask.h"
#include "ui/inventory.h"
#include "ui/redraw.h"
#include "world/map.h"

#include <map>

// Puts a fresh snapshot under the screen before each key event it reads. SetUp makes mySeam the
// window, and its pollKey calls renew, which copies the newest level, lets myChange alter the copy
// and publishes it. A test queues its keys with script before it opens a screen, then compares
// myRenewals with myQueued to see that the screen read them all.
bool
SEAMFEED::pollKey(TCOD_key_t &key)
{
    // A poll that finds no event publishes nothing, which keeps renewals equal to events read.
    if (!myEvents.empty() && myBeforeKey)
        myBeforeKey();
    return EDITORFEED::pollKey(key);
}

void
SEAMTEST::SetUp()
{
    UITEST::SetUp();
    publishRoom();
    mySeam.myFlushLimit = myFeed.myFlushLimit;
    mySeam.myScreen = &myScreen;
    mySeam.myBeforeKey = [this] { renew(); };
    gfx_setWindow(&mySeam);
    ENGINE::setDirectAnswerer(defedit_askQuestion);
    glbLastItemIdx = 0;
    glbLastItemAction = 0;
    glbConfig->myEasyMode = false;
    avatar();
}

void
SEAMTEST::TearDown()
{
    ENGINE::setDirectAnswerer(nullptr);
    UITEST::TearDown();
    // The cases add kinds and edit definitions.
    GAMEDEF::reset(true);
    // Runs after the definitions are reset, so that the item system starts from the restored ones.
    ITEM::initSystem();
}

void
SEAMTEST::renew()
{
    MAP *newest = myEngine->copyMap();
    if (!newest)
        return;
    MAP *next = new MAP(*newest);
    // The change comes before publishing, so no frame shows the level without it.
    if (myChange)
        myChange(next);
    publish(next);
    // copyMap handed over a reference; if it were kept, the old snapshot would stay alive and a
    // stale pointer would go unnoticed.
    newest->decRef();
    myRenewals++;
}

void
SEAMTEST::script(const std::string &keys)
{
    static const std::map<std::string, TCOD_keycode_t> named = {
        {"<down>", TCODK_DOWN}, {"<up>", TCODK_UP},       {"<home>", TCODK_HOME},
        {"<end>", TCODK_END},   {"<right>", TCODK_RIGHT}, {"<enter>", TCODK_ENTER},
        {"<esc>", TCODK_ESCAPE}};
    size_t before = mySeam.myEvents.size();
    for (size_t i = 0; i < keys.size();) {
        size_t end = keys[i] == '<' ? keys.find('>', i) : std::string::npos;
        // Only a known name in brackets is a key press; a '<' without '>' or with another name is
        // typed as it stands.
        auto key = end == std::string::npos ? named.end() : named.find(keys.substr(i, end - i + 1));
        if (key != named.end()) {
            mySeam.pushKey(key->second);
            i = end + 1;
            continue;
        }
        mySeam.type(keys.substr(i, 1).c_str());
        i++;
    }
    // Counts the events the feed gained, not the characters of the script.
    myQueued += int(mySeam.myEvents.size() - before);
}

bool
SEAMTEST::shown(const std::string &text) const
{
    for (const std::string &frame : mySeam.myFrames)
        if (frame.find(text) != std::string::npos)
            return true;
    return false;
}

ITEM *
SEAMTEST::give(ITEM_NAMES kind)
{
    ITEM *item = ITEM::create(kind, 1);
    myLevel->myAvatar->addItem(item);
    return item;
}

ITEM_NAMES
SEAMTEST::newKind(ITEMCLASS_NAMES itemclass)
{
    int kind = GAMEDEF::createNewItemDef();
    GAMEDEF::itemdef(kind)->itemclass = itemclass;
    return ITEM_NAMES(kind);
}
