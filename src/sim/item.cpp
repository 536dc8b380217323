// The item object: creation, copies, placement, stacking and timers; the unique-id counter.

#include "sim/item.h"

#include "core/assert.h"
#include "defs/gamedef.h"

#include <cstdint>

// Builds items from the definition tables and keeps their positions in step with the squares'
// lists. create() copies the starting count, timer and broken state out of the ITEM_DEF, while
// looks, ranges and class are read through defn() at each call and so follow later changes to the
// definition. Copies carry a position without being listed on its square; move() is what lists an
// item. The id counter is atomic, so ids can be drawn and reported from several threads.
std::atomic<int> glbUniqueId{0};

int
glb_allocUID()
{
    return glbUniqueId.fetch_add(1);
}

void
glb_reportUID(int id)
{
    // A failed exchange reloads next, so the loop ends as soon as another thread has raised the
    // counter past id. With the counter at 5, id 9 raises it to 10 and id 3 leaves it alone.
    int next = glbUniqueId.load();
    while (id >= next && !glbUniqueId.compare_exchange_weak(next, id + 1)) {
    }
}

ITEM::ITEM()
    : myDefinition(ITEM_NONE), myElement(ELEMENT_NONE), myCorpseMob(MOB_NONE), myCount(1),
      myTimer(-1), myUID(-1), myReserved(-1), myBroken(false), myEquipped(false)
{
}

ITEM::~ITEM()
{
    myPos.removeItem(this);
}

ITEM *
ITEM::create(ITEM_NAMES item, int)
{
    ORB_ASSERT(item >= ITEM_NONE && item < GAMEDEF::getNumItem());
    ITEM_DEF *def = GAMEDEF::itemdef(item);
    ITEM *result = new ITEM;
    result->myDefinition = item;
    result->myCount = def->startstack;
    result->myTimer = def->timer;
    result->myBroken = def->startsbroken;
    result->myUID = glb_allocUID();
    return result;
}

ITEM *
ITEM::copy() const
{
    ITEM *item = new ITEM;
    item->copyFrom(*this);
    return item;
}

void
ITEM::copyFrom(const ITEM &src)
{
    *this = src;
}

ITEM *
ITEM::createCopy() const
{
    ITEM *item = copy();
    item->myUID = glb_allocUID();
    return item;
}

void
ITEM::move(POS pos)
{
    // The old square must be left before myPos is overwritten, as myPos is the only record of it.
    // addItem comes last because it may delete this item.
    myPos.removeItem(this);
    myPos = pos;
    myPos.addItem(this);
}

void
ITEM::clearAllPos()
{
    // Leaves the square's list untouched: the destructor would then ask the blank position, not
    // that square, to remove the item.
    myPos = POS();
}

ITEM_DEF *
ITEM::defn() const
{
    return GAMEDEF::itemdef(myDefinition);
}

ITEMCLASS_NAMES
ITEM::getItemClass() const
{
    return ITEMCLASS_NAMES(defn()->itemclass);
}

bool
ITEM::isFlag() const
{
    return defn()->isflag;
}

void
ITEM::getLook(u8 &symbol, ATTR_NAMES &attr) const
{
    ITEM_DEF *def = defn();
    symbol = def->symbol;
    attr = ATTR_NAMES(def->attr);
}

void
ITEM::getRangeStats(int &range, int &power, int &consistency, int &area) const
{
    ITEM_DEF *def = defn();
    range = def->range_range;
    power = def->range_power;
    consistency = def->range_consistency;
    area = def->range_area;
}

int
ITEM::getRangeArea() const
{
    return defn()->range_area;
}

int
ITEM::getRangeRange() const
{
    return defn()->range_range;
}

EFFECT_NAMES
ITEM::corpseEffect() const
{
    if (myDefinition != ITEM_CORPSE || myCorpseMob == MOB_NONE)
        return EFFECT_NONE;
    return EFFECT_NAMES(GAMEDEF::mobdef(myCorpseMob)->corpse_effect);
}

bool
ITEM::canStackWith(const ITEM *other) const
{
    // Reading unstackable from this item is enough, since both share one definition by then.
    return myDefinition == other->myDefinition && myCorpseMob == other->myCorpseMob &&
           myBroken == other->myBroken && !defn()->unstackable;
}

// A timed item adds the other's turns, an untimed one its count. Partners that the game never
// makes keep the item sound: an untimed partner of a timed item adds nothing, and a count
// that would drop below zero stays at zero.
void
ITEM::combineItem(const ITEM *other)
{
    if (myTimer < 0) {
        // Summed in 64 bits, so two large counts stop at INT32_MAX instead of overflowing.
        long long count = (long long)myCount + other->myCount;
        myCount = count < 0 ? 0 : count > INT32_MAX ? INT32_MAX : (int)count;
    } else if (other->myTimer > 0) {
        long long timer = (long long)myTimer + other->myTimer;
        myTimer = timer > INT32_MAX ? INT32_MAX : (int)timer;
    }
}

bool
ITEM::runHeartbeat()
{
    // A timer of 2 goes to 1, then 0, and the third call reports expiry; it stays at 0, so further
    // calls report it again.
    if (myTimer < 0)
        return false;
    if (myTimer == 0)
        return true;
    myTimer--;
    return false;
}
