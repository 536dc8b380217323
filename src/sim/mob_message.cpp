// What the avatar sees of a creature: its messages, its visual events and the enemies in view.

#include "sim/mob.h"

#include "core/rand.h"
#include "sim/item.h"
#include "sim/msg.h"
#include "ui/display.h"
#include "world/map.h"

#include <cstring>

bool
MOB::isVisibleToAvatar() const
{
    return isAvatar() || (myPos.flag() & MAPFLAG_FOV);
}

void
MOB::formatAndReport(const char *fmt)
{
    if (isVisibleToAvatar())
        msg_format(fmt, this);
}

void
MOB::formatAndReport(const char *fmt, const char *objectText)
{
    if (isVisibleToAvatar())
        msg_format(fmt, this, objectText);
}

void
MOB::formatAndReport(const char *fmt, MOB *object)
{
    if (isVisibleToAvatar())
        msg_format(fmt, this, object);
}

void
MOB::formatAndReport(const char *fmt, ITEM *object)
{
    if (isVisibleToAvatar())
        msg_format(fmt, this, object);
}

void
MOB::formatAndReport(BUF fmt)
{
    formatAndReport(fmt.buffer());
}

void
MOB::getVisibleEnemies(PTRLIST<MOB *> &list) const
{
    MAP *map = getMap();
    if (!map || isAvatar() || hasItem(ITEM_BLINDED))
        return;
    MOB *avatar = map->myAvatar;
    if (!avatar || avatar->getHP() <= 0 || isFriends(avatar))
        return;
    if ((myPos.flag() & MAPFLAG_FOV) && (avatar->getPos().flag() & MAPFLAG_FOV))
        list.append(avatar);
}

bool
MOB::hasVisibleEnemies() const
{
    PTRLIST<MOB *> list;
    getVisibleEnemies(list);
    return list.entries() > 0;
}

int
MOB::numberMeleeHostiles() const
{
    int count = 0;
    for (int angle = 0; angle < 8; angle++) {
        int dx, dy;
        rand_angletodir(angle, dx, dy);
        MOB *other = myPos.delta(dx, dy).mob();
        if (other && !isFriends(other))
            count++;
    }
    return count;
}

// The view belongs to the front end, which this library does not link: its incoming queue
// (a template with its own lock) is reached directly.
void
MOB::postEvent(EVENTTYPE_NAMES type, u8 symbol, ATTR_NAMES attr, const char *text)
{
    MAP *map = getMap();
    DISPLAY *display = map ? map->myDisplay : nullptr;
    if (!display)
        return;
    EVENT event;
    event.mySymbol = symbol;
    event.myAttr = attr;
    event.myUID = myUID;
    event.myTime = -1;
    event.myType = type;
    // The view frees the text with free().
    event.myText = text ? strdup(text) : nullptr;
    display->myIncoming.append(event);
}
