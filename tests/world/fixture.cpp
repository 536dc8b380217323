/*
 * Sets up the shared state that levels need, turns text pictures into rooms with creatures and
 * items, and checks how rooms are linked. fix_init comes first, because building a level draws on
 * the definitions, word list and template catalogue it fills. fix_room then reads a picture cell
 * by cell, taking tiles from fix_tileOf and placing things through fix_mob and fix_item. The two
 * checkers only read a finished level; the cube check runs the general one before its own counts.
 */
#include "world/fixture.h"

#include "core/rand.h"
#include "core/wordlist.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fragment.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Nine letters each, to suit the WORDLIST(9, 9) that fix_init creates.
const char *const fix_words[] = {"education", "auctioned", "cautioned",
                                 "alligator", "dangerous", "labyrinth"};
const int fix_numWords = sizeof(fix_words) / sizeof(fix_words[0]);

void
fix_init(long seed)
{
    static bool done = false;
    if (!done) {
        done = true;
        GAMEDEF::reset(true);
        if (!glbConfig)
            glbConfig = new CONFIG;
        if (!glbWordList) {
            glbWordList = new WORDLIST(9, 9);
            for (int i = 0; i < fix_numWords; i++)
                glbWordList->addWord(fix_words[i]);
        }
        // The catalogue never frees its fragments; this one goes at exit.
        static std::unique_ptr<FRAGMENT> face;
        // Adds the blank face only to an empty list, so templates already loaded stay alone. The
        // list holds a raw pointer, hence the static owner.
        if (!MAP::theFragRooms[ROOMTYPE_CUBE].entries()) {
            face = std::make_unique<FRAGMENT>(13, 13);
            MAP::theFragRooms[ROOMTYPE_CUBE].append(face.get());
        }
        ITEM::initSystem();
    }
    // Seeding comes last and outside the guard, so a test gets the same random sequence whether or
    // not its call did the setup.
    rand_setseed(seed);
}

MAP *
fix_newCube(bool withAvatar)
{
    MOB *avatar = withAvatar ? MOB::create(MOB_AVATAR) : nullptr;
    return new MAP(1, avatar, nullptr);
}

MAP *
fix_emptyLevel()
{
    MAP *map = fix_newCube(false);
    map->deleteContents();
    return map;
}

static TILE_NAMES
fix_tileOf(char c)
{
    switch (c) {
    case '#':
        return TILE_WALL;
    case '+':
        return TILE_PROTOPORTAL;
    case 'X':
        return TILE_MONOLITH;
    case '~':
        return TILE_WATER;
    case '%':
        return TILE_SOLIDWALL;
    case ' ':
        return TILE_OUTSIDE;
    // Letters for creatures and coins end here too, which puts floor under them.
    default:
        return TILE_FLOOR;
    }
}

ROOM *
fix_room(MAP *map, std::initializer_list<const char *> rows, int depth)
{
    return fix_room(map, std::vector<std::string>(rows.begin(), rows.end()), depth);
}

ROOM *
fix_room(MAP *map, const std::vector<std::string> &rows, int depth)
{
    int h = (int)rows.size();
    // The longest row sets the width; the loop below sets no tile in the cells a shorter row
    // lacks.
    int w = 0;
    for (const std::string &row : rows)
        w = std::max(w, (int)row.size());
    ROOM *room = new ROOM;
    room->resize(w, h);
    room->setMap(map);
    room->myDepth = depth;
    room->myType = ROOMTYPE_CUBE;
    // Read before the append, so the id equals the room's index in myRooms; the portal check
    // indexes by it.
    room->myId = map->myRooms.entries();
    map->myRooms.append(room);
    int y = 0;
    for (const std::string &row : rows) {
        for (int x = 0; x < (int)row.size(); x++) {
            room->setTile(x, y, fix_tileOf(row[x]));
            // With several '@' in a picture, the last one read becomes the level's avatar.
            if (row[x] == '@')
                map->myAvatar = fix_mob(room, x, y, MOB_AVATAR);
            else if (row[x] == 'm')
                fix_mob(room, x, y, MOB_ONE);
            else if (row[x] == '$')
                fix_item(room, x, y, ITEM_GOLD);
        }
        y++;
    }
    return room;
}

MOB *
fix_mob(ROOM *room, int x, int y, MOB_NAMES kind)
{
    MOB *mob = MOB::create(kind);
    mob->setPos(room->buildPos(x, y));
    return mob;
}

ITEM *
fix_item(ROOM *room, int x, int y, ITEM_NAMES kind, int count)
{
    ITEM *item = ITEM::create(kind, 0);
    // Set before the move, so that a merge takes in the full count.
    item->myCount = count;
    POS pos = room->buildPos(x, y);
    item->move(pos);
    return pos.item();
}

bool
fix_portal(ROOM *a, int ax, int ay, int dirA, ROOM *b, int bx, int by, int dirB)
{
    return ROOM::buildPortal(a->buildPos(ax, ay), dirA, b->buildPos(bx, by), dirB, false);
}

static bool
fix_sameSquare(const POS &p, const POS &q)
{
    // Angles are left out because the callers compare them separately.
    return p.roomId() == q.roomId() && p.x() == q.x() && p.y() == q.y();
}

// For every portal p of a room: its back portal q leads from beside p's landing square to
// the square beside p's entry square. A walker there stepping onto p's entry lands on p's
// landing square turned by p's angle; the reverse step in its own frame brings it home.
void
fix_expectPortalInvariants(const MAP &map)
{
    // Squares that should carry the portal flag, by room. Both ends of a portal are entered, so
    // one room's portals also fill another room's set.
    std::vector<std::set<std::pair<int, int>>> expected(map.myRooms.entries());
    for (int r = 0; r < map.myRooms.entries(); r++) {
        const ROOM *room = map.myRooms(r);
        for (int i = 0; i < room->myPortals.entries(); i++) {
            const PORTAL &p = room->myPortals(i);
            SCOPED_TRACE("room " + std::to_string(r) + " portal " + std::to_string(i));
            ASSERT_TRUE(p.myDst.room());
            expected[r].insert({p.mySrc.x(), p.mySrc.y()});
            expected[p.myDst.roomId()].insert({p.myDst.x(), p.myDst.y()});
            const ROOM *other = p.myDst.room();
            int backs = 0;
            for (int j = 0; j < other->myPortals.entries(); j++) {
                const PORTAL &q = other->myPortals(j);
                // One step from q's landing to p's entry: entry (8, 4) and landing (7, 4) give (1,
                // 0). A diagonal sums to 2 and is skipped.
                int sx = p.mySrc.x() - q.myDst.x(), sy = p.mySrc.y() - q.myDst.y();
                int dx = q.mySrc.x() - p.myDst.x(), dy = q.mySrc.y() - p.myDst.y();
                if (q.myDst.roomId() != r || std::abs(sx) + std::abs(sy) != 1 ||
                    std::abs(dx) + std::abs(dy) != 1)
                    continue;
                backs++;
                // Angles are quarter turns modulo 4: 1 and 3 add up to 4, and 4 & 3 is 0.
                EXPECT_EQ((p.myDst.angle() + q.myDst.angle()) & 3, 0);
                POS start = q.myDst;
                // From angle 0 the step follows the room's axes, and the angle afterwards is the
                // portal's turn alone.
                start.setAngle(0);
                POS out = start.delta(sx, sy);
                EXPECT_TRUE(fix_sameSquare(out, p.myDst));
                EXPECT_EQ(out.angle(), p.myDst.angle());
                POS home = out.delta(-sx, -sy);
                EXPECT_TRUE(fix_sameSquare(home, start));
                EXPECT_EQ(home.angle(), 0);
            }
            EXPECT_EQ(backs, 1);
        }
    }
    // Needs a second pass, since a later room can still add squares to an earlier room's set.
    for (int r = 0; r < map.myRooms.entries(); r++) {
        const ROOM *room = map.myRooms(r);
        std::set<std::pair<int, int>> flagged;
        for (int y = 0; y < room->height(); y++)
            for (int x = 0; x < room->width(); x++)
                if (room->getFlag(x, y) & MAPFLAG_PORTAL)
                    flagged.insert({x, y});
        EXPECT_EQ(flagged, expected[r]) << "room " << r;
    }
}

void
fix_expectCubePortals(const MAP &map)
{
    fix_expectPortalInvariants(map);
    for (int f = 0; f < MAP::NUM_FACES; f++) {
        int portals = 0;
        for (int c = 0; c < MAP::FACE_CELLS; c++) {
            const ROOM *room = map.faceRoom(f, c);
            portals += room->myPortals.entries();
            for (int i = 0; i < room->myPortals.entries(); i++) {
                const POS &dst = room->myPortals(i).myDst;
                int g, cell;
                ASSERT_TRUE(map.findFaceCell(dst.roomId(), g, cell));
                EXPECT_EQ(g, f);
                // Cells are numbered row by row, three to a row: 4 and 5 are neighbours, but 2 and
                // 3 lie at (0, 2) and (1, 0), a distance of 3.
                EXPECT_EQ(std::abs(cell / 3 - c / 3) + std::abs(cell % 3 - c % 3), 1);
                EXPECT_EQ(dst.angle(), 0);
            }
        }
        // Twelve links times three pairs times two portals.
        EXPECT_EQ(portals, 72) << "face " << f;
    }
}
