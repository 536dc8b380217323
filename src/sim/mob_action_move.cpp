// Bumping and walking: sliding along walls, running, digging, breeding, automatic pick-up,
// traps and stair hints.

#include "sim/mob.h"

#include "core/dpdf.h"
#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/msg.h"
#include "world/map.h"

namespace {

// The tick of the last birth of any breeder: one value shared by every breeder.
int glbLastBreedTime = -10;

// A breeder stops dividing once its kind counts more than this on the level.
constexpr int MOB_MAXBREEDERS = 50;
// Steps in one direction before the avatar starts running.
constexpr int MOB_RUNSTEPS = 3;

// The three steps that slide a blocked unit step along a wall: the two neighbours of the
// step in random order (one draw), then the "+" neighbour once more.
struct SLIDE
{
    int dx[3];
    int dy[3];
};

SLIDE
mob_slideSteps(int dx, int dy)
{
    int ax, ay, bx, by;
    if (dx && dy) {
        ax = dx, ay = 0;
        bx = 0, by = dy;
    } else {
        ax = dx + (dx == 0 ? 1 : 0), ay = dy + (dy == 0 ? 1 : 0);
        bx = dx - (dx == 0 ? 1 : 0), by = dy - (dy == 0 ? 1 : 0);
    }
    if (rand_choice(2))
        return SLIDE{{ax, bx, ax}, {ay, by, ay}};
    return SLIDE{{bx, ax, ax}, {by, ay, ay}};
}

bool
mob_isPassable(POS pos)
{
    return pos.valid() && pos.defn()->ispassable;
}

// A meditating creature's bump moves its mind's eye; only the avatar's slides along walls.
bool
mob_moveMind(MOB *mob, int dx, int dy)
{
    POS candidate = mob->myMeditatePos.delta(dx, dy);
    if (mob_isPassable(candidate)) {
        mob->meditateMove(candidate);
        return true;
    }
    if (!mob->isAvatar())
        return false;
    SLIDE slide = mob_slideSteps(dx, dy);
    for (int i = 0; i < 3; i++) {
        POS next = mob->myMeditatePos.delta(slide.dx[i], slide.dy[i]);
        if (mob_isPassable(next)) {
            mob->meditateMove(next);
            return true;
        }
    }
    return false;
}

// A birth beside a breeder that just stepped off `from`, paced by the shared clock.
void
mob_breedOnto(MOB *mob, POS from)
{
    MAP *map = mob->getMap();
    MOB *avatar = map->myAvatar;
    if (!avatar || avatar->getHP() <= 0 || avatar->getPos().roomType() == ROOMTYPE_VILLAGE)
        return;
    MOB_NAMES kind = mob->getDefinition();
    int count = kind < map->myMobCount.entries() ? map->myMobCount(kind) : 0;
    if (count > MOB_MAXBREEDERS)
        return;
    int now = map->getTime();
    if (now - 12 <= glbLastBreedTime || rand_choice(3 * count + 3) != 0)
        return;
    mob->formatAndReport("%S <divide>!");
    MOB *child = MOB::create(kind);
    child->move(from, false);
    glbLastBreedTime = now;
}

// The avatar steps on a hidden trap.
void
mob_springTrap(MOB *mob)
{
    POS pos = mob->getPos();
    pos.setFlag(MAPFLAG_TRAP, false);
    const TRAP_DEF &trap = glb_trapdefs[rand_choice(NUM_TRAPS)];
    pos.postEvent(EVENTTYPE_NAMES(0x87), trap.symbol, ATTR_NAMES(trap.attr));
    mob->formatAndReport("%S <set> off %O!", trap.name);
    mob->stopRunning();
    if (trap.item) {
        ITEM *gift = ITEM::create(ITEM_NAMES(trap.item), 0);
        gift->setStackCount(1);
        mob->addItem(gift);
    }
    // Traps carry no damage of their own: the distribution is the point mass at 0.
    DPDF damage;
    mob->applyDamage(nullptr, damage.evaluate(), ELEMENT_NAMES(trap.element), ATTACKSTYLE_MELEE,
                     false);
}

// The step itself, once the target square lets the walker in.
bool
mob_walkOnto(MOB *mob, POS target, int dx, int dy)
{
    TILE_DEF *tile = target.defn();
    if (tile->isdiggable && !tile->ispassable && mob->defn()->candig) {
        mob->stopRunning();
        return target.digSquare();
    }

    int angle = rand_dirtoangle(dx, dy);
    if (angle != mob->myRunAngle) {
        mob->stopRunning();
        mob->myRunAngle = angle;
    }
    mob->myRunSteps++;
    if (mob->myRunSteps > MOB_RUNSTEPS && mob->isAvatar() && !mob->hasItem(ITEM_RUNNING))
        mob->addItem(ITEM::create(ITEM_RUNNING, 0));

    POS from = mob->getPos();
    mob->move(target, false);
    if (mob->defn()->breeder)
        mob_breedOnto(mob, from);

    if (!mob->isAvatar())
        return true;
    if (mob->getPos().item()) {
        mob->stopRunning();
        mob->actionPickup();
    }
    if (mob->getPos().flag() & MAPFLAG_TRAP)
        mob_springTrap(mob);
    if (mob->getHP() > 0) {
        if (mob->getPos().tile() == TILE_DOWNSTAIRS)
            msg_report("Press > to climb down.");
        else if (mob->getPos().tile() == TILE_UPSTAIRS)
            msg_report("Press < to climb up.");
    }
    return true;
}

} // namespace

bool
MOB::actionBump(int dx, int dy)
{
    if (!dx && !dy) {
        stopRunning();
        return true;
    }
    if (myMeditatePos.valid()) {
        stopRunning();
        return mob_moveMind(this, dx, dy);
    }

    POS target = myPos.delta(dx, dy);
    if (mySwallowed)
        return actionMelee(dx, dy);
    if (MOB *other = target.mob()) {
        if (!other->isFriends(this))
            return actionMelee(dx, dy);
        if (isAvatar())
            return actionChat(dx, dy);
    }
    if (target.tile() != TILE_MONOLITH)
        return actionWalk(dx, dy);
    if (dx && dy)
        return false;
    msg_report("The floor shakes and the walls groan.");
    target.rotateBlocks(dx, dy);
    stopRunning();
    return true;
}

bool
MOB::actionWalk(int dx, int dy)
{
    if (mySwallowed) {
        stopRunning();
        return false;
    }
    POS target = myPos.delta(dx, dy);
    if (MOB *other = target.mob()) {
        if (isAvatar() || other->isAvatar())
            return !isFriends(other) && actionMelee(dx, dy);
        return getMap()->requestDelayedMove(this, dx, dy);
    }
    if (canMove(target, true))
        return mob_walkOnto(this, target, dx, dy);

    if (isAvatar()) {
        SLIDE slide = mob_slideSteps(dx, dy);
        for (int i = 0; i < 3; i++) {
            if (canMoveDir(slide.dx[i], slide.dy[i], false) && actionWalk(slide.dx[i], slide.dy[i]))
                return true;
        }
    }
    stopRunning();
    formatAndReport("%S <be> blocked by %O.", target.defn()->legend);
    if (isAvatar())
        msg_newturn();
    return false;
}
