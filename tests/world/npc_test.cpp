// Creature turns: the resolution of postponed steps (queues, swaps, rotations, blocked steps,
// shoves beside the avatar, circular shoves, creatures killed meanwhile), the turn itself,
// and the level's invariants after turns of random crowds.

#include "world/fixture.h"

#include "core/rand.h"
#include "core/speed.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "world/map.h"
#include "world/map_npc.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A monster kind whose questions are all answered: no loot, no corpse, a sure hit.
MOB_NAMES
npc_newKind(AI_NAMES ai, int hp = 5)
{
    MOB_NAMES kind = MOB_NAMES(GAMEDEF::createNewMobDef());
    MOB_DEF *def = GAMEDEF::mobdef(kind);
    def->name = "newt";
    def->symbol = 'n';
    def->max_hp = hp;
    def->ai = ai;
    ATTACK_NAMES attack = ATTACK_NAMES(GAMEDEF::createNewAttackDef());
    ATTACK_DEF *adef = GAMEDEF::attackdef(attack);
    adef->damage = 1;
    adef->distribution = DISTRIBUTION_CONSTANT;
    adef->chancebonus = 30;
    adef->set_special = true;
    def->melee_attack = attack;
    def->loot = 0;
    def->corpsechance = 0;
    def->set_hp = def->set_damagereduction = def->set_rarity = def->set_ai = true;
    def->set_corpsechance = def->set_special = def->set_range = true;
    return kind;
}

class NpcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fix_init(5);
        GAMEDEF::reset(true);
        GAMEDEF::mobdef(MOB_AVATAR)->set_hp = true;
        spd_init();
        msg_registerpanel(nullptr);
        map.reset(fix_emptyLevel());
    }

    // The room of the picture; each letter a-z is a creature of the kind on floor.
    ROOM *drawRoom(const std::vector<std::string> &rows, MOB_NAMES kind)
    {
        std::vector<std::string> floor = rows;
        for (std::string &row : floor) {
            for (char &c : row) {
                if (c >= 'a' && c <= 'z')
                    c = '.';
            }
        }
        ROOM *room = fix_room(map.get(), floor);
        for (int y = 0; y < (int)rows.size(); y++) {
            for (int x = 0; x < (int)rows[y].size(); x++) {
                char c = rows[y][x];
                if (c >= 'a' && c <= 'z')
                    letters[c] = fix_mob(room, x, y, kind);
            }
        }
        if (MOB *avatar = map->myAvatar)
            avatar->myHP = 1000;
        return room;
    }

    // The picture of the room with the lettered creatures where they stand now.
    std::vector<std::string> picture(const ROOM *room, const std::vector<std::string> &rows)
    {
        std::vector<std::string> out = rows;
        for (std::string &row : out) {
            for (char &c : row) {
                if (c >= 'a' && c <= 'z')
                    c = '.';
            }
        }
        for (const auto &[letter, mob] : letters) {
            POS p = mob->getPos();
            if (p.roomId() == room->getId() && p.valid())
                out[p.y()][p.x()] = letter;
        }
        return out;
    }

    std::unique_ptr<MAP> map;
    std::map<char, MOB *> letters;
};

// Each creature stands in exactly one room's list, on its own square inside that room, and
// no two creatures that are not swallowed share a square.
void
npc_expectInvariants(const MAP &map)
{
    std::set<const MOB *> seen;
    std::set<std::tuple<int, int, int>> squares;
    for (int r = 0; r < map.myRooms.entries(); r++) {
        const ROOM *room = map.myRooms(r);
        for (int i = 0; i < room->myMobs.entries(); i++) {
            const MOB *mob = room->myMobs(i);
            EXPECT_TRUE(seen.insert(mob).second) << "a creature listed twice";
            POS p = mob->getPos();
            EXPECT_EQ(p.roomId(), r);
            EXPECT_TRUE(p.valid());
            EXPECT_GT(mob->getHP(), 0);
            if (!mob->isSwallowed()) {
                EXPECT_TRUE(squares.insert({r, p.x(), p.y()}).second)
                    << "two creatures on " << r << ":" << p.x() << "," << p.y();
            }
        }
    }
}

struct NPC_STEP
{
    char who;
    int dx, dy;
};

struct NPC_SCENARIO
{
    const char *name;
    std::vector<std::string> before;
    std::vector<NPC_STEP> steps;
    // Creatures killed after their steps were queued.
    std::string killed;
    std::vector<std::string> after;
    // Creatures that lose their next acting tick.
    std::string skipped;
    int failed;
    // Joins the east end of row 1 to its west end: a ring corridor.
    bool ring = false;
};

TEST_F(NpcTest, BatchesOfPostponedSteps)
{
    const NPC_SCENARIO scenarios[] = {
        {"a queue behind a free front monster moves as a body, front first",
         {"#######", "#abc..#", "#######"},
         {{'a', 1, 0}, {'b', 1, 0}, {'c', 1, 0}},
         "",
         {"#######", "#.abc.#", "#######"},
         "",
         0},
        {"two monsters stepping into each other swap",
         {"#####", "#ab.#", "#####"},
         {{'a', 1, 0}, {'b', -1, 0}},
         "",
         {"#####", "#ba.#", "#####"},
         "",
         0},
        {"a 2 by 2 block stepping clockwise rotates",
         {"####", "#ab#", "#dc#", "####"},
         {{'a', 1, 0}, {'b', 0, 1}, {'c', -1, 0}, {'d', 0, -1}},
         "",
         {"####", "#da#", "#cb#", "####"},
         "",
         0},
        {"a step onto a monster that stays, far from the avatar, fails",
         {"########", "#ab....#", "#......#", "#.....@#", "########"},
         {{'a', 1, 0}},
         "",
         {"########", "#ab....#", "#......#", "#.....@#", "########"},
         "",
         1},
        {"a blocked front fails the whole queue behind it",
         {"#######", "#abc#.#", "#######"},
         {{'a', 1, 0}, {'b', 1, 0}, {'c', 1, 0}},
         "",
         {"#######", "#abc#.#", "#######"},
         "",
         3},
        {"beside the avatar the monster in the way is shoved forward",
         {"######", "#@ab.#", "######"},
         {{'a', 1, 0}},
         "",
         {"######", "#@.ab#", "######"},
         "b",
         0},
        {"a shove prefers a free side square to a crowded one",
         {"#######", "#@abc.#", "####..#", "#######"},
         {{'a', 1, 0}},
         "",
         {"#######", "#@.ac.#", "####b.#", "#######"},
         "b",
         0},
        {"a shove whose chain would come round to the pusher fails",
         {"#####", "#abc#", "#@###"},
         {{'a', 1, 0}},
         "",
         {"#####", "#abc#", "#@###"},
         "",
         1,
         true},
        {"a monster killed after queuing frees its square for the one behind",
         {"######", "#ab..#", "######"},
         {{'a', 1, 0}, {'b', 1, 0}},
         "b",
         {"######", "#.a..#", "######"},
         "",
         0},
    };
    MOB_NAMES kind = npc_newKind(AI_NONE);
    for (const NPC_SCENARIO &s : scenarios) {
        SCOPED_TRACE(s.name);
        map.reset(fix_emptyLevel());
        letters.clear();
        ROOM *room = drawRoom(s.before, kind);
        if (s.ring) {
            ASSERT_TRUE(fix_portal(room, 3, 1, 1, room, 1, 1, 3));
        }
        PTRLIST<MOB *> all;
        PTRLIST<MOBDELAY> moves;
        for (const auto &[letter, mob] : letters)
            all.append(mob);
        for (const NPC_STEP &step : s.steps)
            moves.append(MOBDELAY{letters[step.who], step.dx, step.dy});
        for (char letter : s.killed)
            letters[letter]->kill(nullptr);
        mapReduceList(all, moves);

        EXPECT_EQ(picture(room, s.before), s.after);
        EXPECT_EQ(moves.entries(), s.failed);
        for (const auto &[letter, mob] : letters) {
            if (s.killed.find(letter) != std::string::npos)
                continue;
            EXPECT_EQ(mob->mySkipTurn, s.skipped.find(letter) != std::string::npos) << letter;
            EXPECT_FALSE(mob->myDelayPending) << letter;
            EXPECT_EQ(mob->myDelayIndex, -1) << letter;
        }
        EXPECT_EQ(map->myDeadMobs.entries(), (int)s.killed.size());
        npc_expectInvariants(*map);
        map->reapMobs();
        EXPECT_EQ(map->myDeadMobs.entries(), 0);
    }
}

TEST_F(NpcTest, RotationCarriesWhatAMonsterSwallowed)
{
    MOB_NAMES kind = npc_newKind(AI_NONE);
    ROOM *room = drawRoom({"#####", "#ab.#", "#####"}, kind);
    MOB *inside = fix_mob(room, 1, 1, kind);
    inside->mySwallowed = true;
    PTRLIST<MOB *> all;
    all.append(letters['a']);
    all.append(letters['b']);
    all.append(inside);
    PTRLIST<MOBDELAY> moves;
    moves.append(MOBDELAY{letters['a'], 1, 0});
    moves.append(MOBDELAY{letters['b'], -1, 0});
    mapReduceList(all, moves);
    EXPECT_EQ(letters['a']->getPos().x(), 2);
    EXPECT_EQ(inside->getPos().x(), 2);
    EXPECT_EQ(letters['b']->getPos().x(), 1);
    EXPECT_EQ(room->getMob(2, 1), letters['a']);
}

TEST_F(NpcTest, DelayedStepsAreCollectedOnlyDuringTheMonstersTurn)
{
    MOB_NAMES kind = npc_newKind(AI_NONE);
    drawRoom({"#####", "#ab.#", "#####"}, kind);
    EXPECT_FALSE(map->requestDelayedMove(letters['a'], 1, 0));
    EXPECT_EQ(map->myDelayedMoves.entries(), 0);
    // A monster walking into another outside the turn is simply refused.
    EXPECT_FALSE(letters['a']->actionWalk(1, 0));
    EXPECT_EQ(letters['a']->getPos().x(), 1);
    map->doMoveNPC();
    EXPECT_FALSE(map->myAllowDelay);
    EXPECT_EQ(map->myDelayedMoves.entries(), 0);
}

// Trackers in a corridor, the avatar at its end: the first steps into the avatar (an
// attack), the others queue behind it and, finding no way, decide once more without
// postponing. Nobody ends on another's square.
TEST_F(NpcTest, QueuedTrackersBehindABlockedFrontDecideAgain)
{
    MOB_NAMES tracker = npc_newKind(AI_TRACKER);
    ROOM *room = drawRoom({"#######", "#@abc.#", "#######"}, tracker);
    MOB *avatar = map->myAvatar;
    for (int turn = 0; turn < 5; turn++) {
        map->doMoveNPC();
        map->doHeartbeat();
        npc_expectInvariants(*map);
    }
    EXPECT_LT(avatar->getHP(), 1000);
    EXPECT_EQ(picture(room, {"#######", "#@abc.#", "#######"})[1].substr(1, 2), "@a");
}

// A monster killed during the turn (by an enraged neighbour) stays allocated while the
// rest of the turn runs, and is freed at its end.
TEST_F(NpcTest, MonsterKilledDuringTheTurnIsFreedAtItsEnd)
{
    MOB_NAMES walker = npc_newKind(AI_STRAIGHTLINE);
    MOB_NAMES victim = npc_newKind(AI_NONE, 1);
    ROOM *room = drawRoom({"####", "#a.#", "####"}, walker);
    MOB *target = fix_mob(room, 2, 1, victim);
    target->giftItem(ITEM_ENRAGED);
    letters['a']->myAIDirection = 0;
    int before = map->getNumMobs();
    for (int turn = 0; turn < 20 && map->getNumMobs() == before; turn++) {
        map->doMoveNPC();
        map->doHeartbeat();
    }
    EXPECT_EQ(map->getNumMobs(), before - 1);
    EXPECT_EQ(map->myDeadMobs.entries(), 0);
    npc_expectInvariants(*map);
}

// Crowds of every kind of walker, some enraged and some swallowing, in rooms joined by
// portals around the avatar: the invariants hold after every turn.
TEST_F(NpcTest, RandomCrowdsKeepTheLevelConsistent)
{
    const AI_NAMES kinds[] = {AI_CHARGE,   AI_TRACKER,    AI_STRAIGHTLINE, AI_MOUSE,
                              AI_PEACEFUL, AI_RAT,        AI_FLANK,        AI_HOMEBODY,
                              AI_COWARD,   AI_ORTHOGONAL, AI_RANGED};
    std::vector<MOB_NAMES> made;
    for (AI_NAMES ai : kinds)
        made.push_back(npc_newKind(ai, 3));
    GAMEDEF::mobdef(made[8])->swallows = true;
    GAMEDEF::mobdef(made[2])->isfriendly = true;
    GAMEDEF::mobdef(made[7])->isfriendly = true;
    // A few orcs: each follows its own distance map to the nearest friendly creature.
    MOB_NAMES orc = npc_newKind(AI_ORC, 3);
    const std::vector<std::string> hall = {
        "##########", "#........#", "#..#..#..#", "#........#", "#...##...#",
        "#........#", "#..#..#..#", "#........#", "##########",
    };
    for (long seed = 1; seed <= 5; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        rand_setseed(seed);
        map.reset(fix_emptyLevel());
        letters.clear();
        std::vector<std::string> withAvatar = hall;
        withAvatar[4][1] = '@';
        ROOM *a = drawRoom(withAvatar, made[0]);
        ROOM *b = drawRoom(hall, made[0]);
        ROOM *c = drawRoom(hall, made[0]);
        ASSERT_TRUE(fix_portal(a, 8, 3, 1, b, 1, 3, 3));
        ASSERT_TRUE(fix_portal(b, 4, 1, 2, c, 5, 7, 0));
        ASSERT_TRUE(fix_portal(c, 8, 5, 1, a, 5, 1, 2));
        for (ROOM *room : {a, b, c})
            room->setAllFlags(MAPFLAG_FOV, true);
        int placed = 0;
        while (placed < 80) {
            ROOM *room = map->myRooms(rand_choice(3));
            int x = rand_range(1, 8), y = rand_range(1, 7);
            if (!room->buildPos(x, y).defn()->ispassable || room->getMob(x, y))
                continue;
            MOB_NAMES kind = placed < 3 ? orc : made[rand_choice((int)made.size())];
            MOB *mob = fix_mob(room, x, y, kind);
            mob->myAIDirection = rand_choice(8);
            if (rand_chance(15))
                mob->giftItem(ITEM_ENRAGED);
            placed++;
        }
        for (int turn = 0; turn < 40; turn++) {
            map->doMoveNPC();
            map->doHeartbeat();
            npc_expectInvariants(*map);
            EXPECT_EQ(map->myDeadMobs.entries(), 0);
            if (HasFailure())
                return;
        }
    }
}

// Random steps of a dense crowd around the avatar, resolved batch after batch: queues,
// rings, shoves and failures mixed. Every batch leaves the level consistent, and a creature
// that nobody shoved moves at most one square.
TEST_F(NpcTest, RandomBatchesKeepTheLevelConsistent)
{
    MOB_NAMES kind = npc_newKind(AI_NONE);
    const std::vector<std::string> yard = {
        "#########", "#.......#", "#.......#", "#..#....#", "#...@...#",
        "#....#..#", "#.......#", "#.......#", "#########",
    };
    int shoved = 0, blocked = 0;
    for (long seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        rand_setseed(seed);
        map.reset(fix_emptyLevel());
        letters.clear();
        ROOM *room = drawRoom(yard, kind);
        PTRLIST<MOB *> all;
        for (int y = 1; y < 8; y++) {
            for (int x = 1; x < 8; x++) {
                if (room->buildPos(x, y).defn()->ispassable && !room->getMob(x, y) &&
                    rand_chance(70))
                    all.append(fix_mob(room, x, y, kind));
            }
        }
        for (int round = 0; round < 10; round++) {
            PTRLIST<MOBDELAY> moves;
            PTRLIST<POS> from;
            for (int i = 0; i < all.entries(); i++) {
                all(i)->mySkipTurn = false;
                from.append(all(i)->getPos());
                int dx, dy;
                rand_angletodir(rand_choice(8), dx, dy);
                if (rand_chance(80))
                    moves.append(MOBDELAY{all(i), dx, dy});
            }
            mapReduceList(all, moves);
            blocked += moves.entries();
            npc_expectInvariants(*map);
            for (int i = 0; i < all.entries(); i++) {
                if (!all(i)->mySkipTurn) {
                    EXPECT_LE(from(i).dist(all(i)->getPos()), 1);
                }
                EXPECT_FALSE(all(i)->myDelayPending);
                shoved += all(i)->mySkipTurn;
            }
            if (HasFailure())
                return;
        }
    }
    // The crowd is dense enough that every kind of outcome happened.
    EXPECT_GT(shoved, 0);
    EXPECT_GT(blocked, 0);
}

} // namespace
