// Shouting: yells that those within earshot hear (the murder yell enrages them), and the
// emotes of friendly creatures, paced across all creatures by game ticks and real time.

#include "sim/mob.h"

#include "core/assert.h"
#include "core/rand.h"
#include "core/wallclock.h"
#include "sim/item.h"
#include "sim/msg.h"
#include "sim/yell.h"
#include "world/map.h"

#include <cstdint>

namespace {

const char *theKeepOut[] = {"Keep out!", "Away!", "Leave!", "No Farther!", nullptr};
const char *theMurderer[] = {"Killer!", "Murderer!", nullptr};
const char *theInvader[] = {"Invader!", "ALARM!", "ALARM!", "Code Yellow!", nullptr};
const char *theKill[] = {"Kill it now!", "Code Gold!", "Kill!", "Eviscerate It!",
                         "Kill!",        "Kill!",      nullptr};
const char *theHunt[] = {"No Mercy!", "Code Blood!", "Hunt It Down!", nullptr};
const char *theLocated[] = {"It's here!", "Foe Sighted!", "Over here!", "I see it!", nullptr};
const char *theLocatedFar[] = {"It's there!", "Foe Located!", "Over there!", nullptr};
const char *theTaunt[] = {"Coward!", "You Flea!", "Mendicant!", "Wimp!",
                          "Fool!",   "Urchin!",   nullptr};
const char *theVictory[] = {"Victory!", "The @ is dead!", "Huzzah!", "Hooray!", "Gold!", nullptr};
const char *theRanged[] = {"Far Threat!", "Code Bow!", "Incoming!", "Archers!", nullptr};

// Indexed by YELL_NAMES, so the lists must stand in the order of that enumeration. Leaving one out
// still compiles, but shifts the later ones and puts a null at the end.
const char **const theYells[NUM_YELLS] = {theKeepOut, theMurderer, theInvader,    theKill,
                                          theHunt,    theLocated,  theLocatedFar, theTaunt,
                                          theVictory, theRanged};

// The yell fills %o as object text, so its own characters are not read as markup and it gets no
// article.
const char *theYellFormats[] = {"%S <yell>: \"%o\"", "%S <shout>: \"%o\"", "%S <curse>: \"%o\"",
                                nullptr};

// Both limits must be exceeded, not just met: after an emote at tick 100, tick 115 is refused and
// 116 passes; likewise 10000 ms is refused and 10001 passes.
constexpr int SPEAK_TICKS = 15;
constexpr int64_t SPEAK_MILLIS = 10000;

} // namespace

// One record serves all creatures, so a cough from one holds back the others too.
SPEECH_PACING glbSpeechPacing;

const char *
getYellMessage(YELL_NAMES kind)
{
    if (kind < 0 || kind >= NUM_YELLS)
        return nullptr;
    return rand_string(theYells[kind]);
}

bool
MOB::actionYell(YELL_NAMES kind)
{
    // The range matters beyond the text: kind also indexes the listeners' flag arrays below, where
    // nothing checks it.
    ORB_ASSERT(kind >= 0 && kind < NUM_YELLS);
    stopRunning();
    const char *text = getYellMessage(kind);
    PTRLIST<MOB *> listeners;
    myPos.getAllConnectedRoomMobs(listeners);
    MAP *map = getMap();
    for (int i = 0; i < listeners.entries(); i++) {
        MOB *listener = listeners(i);
        // Tested before the yeller is skipped, so that the avatar's own yell is reported as well.
        // The shout event is posted on the yeller, not on the listener.
        if (map && listener == map->myAvatar) {
            msg_format(rand_string(theYellFormats), this, text);
            doShout(text);
        }
        if (listener == this)
            continue;
        listener->myHeardYell[kind] = true;
        if (listener->getPos().roomId() == myPos.roomId())
            listener->myHeardYellInRoom[kind] = true;
    }
    return true;
}

void
MOB::doShout(const char *text)
{
    // postEvent duplicates the text, so the caller keeps its own copy.
    postEvent(EVENTTYPE_NAMES(EVENTTYPE_SHOUT | EVENTTYPE_LONG), ' ', ATTR_LIGHTGREEN, text);
}

void
MOB::doEmote(const char *text)
{
    postEvent(EVENTTYPE_NAMES(EVENTTYPE_SHOUT | EVENTTYPE_LONG), ' ', ATTR_LIGHTORANGE, text);
}

void
MOB::aiTrySpeaking()
{
    MAP *map = getMap();
    MOB *avatar = map ? map->myAvatar : nullptr;
    if (!avatar || avatar == this || avatar->getHP() <= 0)
        return;
    if (!(myPos.flag() & MAPFLAG_FOV) || !isFriends(avatar))
        return;
    int tick = map->getTime();
    if (tick - SPEAK_TICKS <= glbSpeechPacing.myTick)
        return;
    // In 64 bits from the start value, so that no clock value can wrap the difference.
    int64_t now = wallclock_millis();
    if (now - glbSpeechPacing.myMillis <= SPEAK_MILLIS)
        return;
    // The roll comes first, so a creature without ITEM_SICK uses up a random number too. The
    // pacing record is stamped only once both tests pass, so a failed roll delays nobody.
    if (!rand_chance(10) || !hasItem(ITEM_SICK))
        return;
    glbSpeechPacing.myTick = tick;
    glbSpeechPacing.myMillis = now;
    doEmote("*cough*");
}
