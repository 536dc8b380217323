// The carvers of the builder room types other than the cube face: one large hall, a maze of
// small cells, a cave dug by random walks, and rectangular rooms joined by corridors.

#include "world/builder.h"

#include "core/assert.h"
#include "core/ptrlist.h"
#include "core/rand.h"

#include <vector>

namespace {

// The wall between maze cell (x, y) and its east neighbour (vertical) or its south one.
struct WALLCUT
{
    int x;
    int y;
    bool vertical;
};

// A rogue level gives up after this many fresh starts and carves one hall instead: small
// grids cannot hold four rooms that do not touch.
constexpr int ROGUE_MAXTRIES = 64;
constexpr int ROGUE_MAXROOMS = 30;
constexpr int ROGUE_MAXPLACEMENTS = 50;
constexpr int MAZE_SPARECUTS = 8;
constexpr int CAVE_WALKSTEPS = 15;

// The union-find root of a maze cell, compressing the path on the way back.
int
findClass(int cell, PTRLIST<int> &classes)
{
    if (cell < 0)
        return cell;
    int entry = classes(cell);
    if (entry == cell || entry < 0)
        return entry;
    int root = findClass(entry, classes);
    classes(cell) = root;
    return root;
}

void
cutWall(BUILDER &b, const WALLCUT &wall)
{
    int r = rand_choice(5);
    int x0, y0, x1, y1;
    if (wall.vertical) {
        x0 = x1 = 3 * wall.x + 4;
        y0 = 3 * wall.y + 2;
        y1 = y0 + 1;
    } else {
        y0 = y1 = 3 * wall.y + 4;
        x0 = 3 * wall.x + 2;
        x1 = x0 + 1;
    }
    if (r == 0) {
        if (rand_choice(2) == 0)
            b.set(x0, y0, 'x');
        else
            b.set(x1, y1, 'x');
        return;
    }
    b.set(x0, y0, '.');
    b.set(x1, y1, '.');
}

bool
spansMeet(int a, int alen, int b, int blen)
{
    return a <= b + blen && b <= a + alen;
}

} // namespace

void
BUILDER::buildBigRoom()
{
    clear(0, 0, myW, myH, '#');
    for (int y = 3; y <= myH - 4; y++)
        for (int x = 3; x <= myW - 4; x++)
            set(x, y, '.');
    dressLevel();
}

void
BUILDER::buildMaze()
{
    clear(0, 0, myW, myH, '#');
    int cx = (myW - 4) / 3, cy = (myH - 4) / 3;
    PTRLIST<WALLCUT> walls;
    for (int m = 0; m < cy; m++) {
        for (int c = 0; c < cx; c++) {
            clear(3 * c + 2, 3 * m + 2, 2, 2, '.');
            if (c < cx - 1)
                walls.append({c, m, true});
            if (m < cy - 1)
                walls.append({c, m, false});
        }
    }
    PTRLIST<int> classes;
    for (int cell = 0; cell < cx * cy; cell++)
        classes.append(cell);

    walls.shuffle();
    PTRLIST<WALLCUT> spare;
    for (int i = 0; i < walls.entries(); i++) {
        const WALLCUT &wall = walls(i);
        int first = wall.x + wall.y * cx;
        int second = wall.vertical ? first + 1 : first + cx;
        int rootA = findClass(first, classes), rootB = findClass(second, classes);
        if (rootA == rootB) {
            spare.append(wall);
            continue;
        }
        cutWall(*this, wall);
        classes(rootB) = rootA;
    }
    spare.shuffle();
    for (int i = 0; i < spare.entries() && i < MAZE_SPARECUTS; i++)
        cutWall(*this, spare(i));
    dressLevel();
}

// The floor squares of the cave's inner window that still border rock.
static void
caveFrontier(const BUILDER &b, std::vector<int> &frontier)
{
    frontier.clear();
    for (int y = 2; y <= b.height() - 4; y++) {
        for (int x = 2; x <= b.width() - 4; x++) {
            if (b.get(x, y) != '.')
                continue;
            for (int dir = 0; dir < 4; dir++) {
                int dx, dy;
                rand_getdirection(dir, dx, dy);
                if (b.isValid(x + dx, y + dy) && b.get(x + dx, y + dy) == '#') {
                    frontier.push_back(x + y * b.width());
                    break;
                }
            }
        }
    }
}

// A random walk from (x, y); the number of rock squares it turned into floor.
static int
caveWalk(BUILDER &b, int x, int y)
{
    int dug = 0;
    for (int step = 0; step < CAVE_WALKSTEPS; step++) {
        int dx, dy;
        rand_direction(dx, dy);
        x += dx;
        y += dy;
        if (!b.isValid(x, y) || b.get(x, y) == ' ')
            break;
        if (b.get(x, y) == '#')
            dug++;
        b.set(x, y, '.');
    }
    return dug;
}

void
BUILDER::buildCave()
{
    clear(0, 0, myW, myH, ' ');
    clear(1, 1, myW - 2, myH - 2, '#');
    set(myW / 2, myH / 2, '.');
    int target = (myH - 2) * (myW - 2) / 3, dug = 1;
    std::vector<int> frontier;
    while (target >= 2 && dug < target) {
        caveFrontier(*this, frontier);
        // Only grids too small for the inner window leave it empty: stop digging there.
        if (frontier.empty())
            break;
        for (int walk = 0; walk < 2; walk++) {
            int start = frontier[rand_choice(int(frontier.size()))];
            dug += caveWalk(*this, start % myW, start / myW);
        }
    }
    replace(' ', '#');
    dressLevel();
}

// Places rooms that do not touch; false when there are too few to make a level.
static bool
rogueRooms(const BUILDER &b, PTRLIST<RCT> &rooms)
{
    rooms.clear();
    while (rooms.entries() < ROGUE_MAXROOMS) {
        int w = rand_range(6, 8) + rand_choice(4) + rand_choice(3);
        int h = rand_range(6, 7) + rand_choice(3);
        bool placed = false;
        for (int tries = 0; tries < ROGUE_MAXPLACEMENTS && !placed; tries++) {
            int x = rand_range(1, b.width() - w - 1), y = rand_range(1, b.height() - h - 1);
            // A room larger than the grid has no valid position.
            bool fits = x >= 1 && y >= 1 && x + w <= b.width() - 1 && y + h <= b.height() - 1;
            bool free = fits;
            for (int i = 0; i < rooms.entries() && free; i++) {
                const RCT &r = rooms(i);
                if (spansMeet(x, w, r.x, r.w) && spansMeet(y, h, r.y, r.h))
                    free = false;
            }
            if (free) {
                rooms.append({x, y, w, h});
                placed = true;
            }
        }
        if (!placed)
            break;
    }
    return rooms.entries() > 3;
}

// One attempt of the rogue carver; false when it has to start over.
static bool
rogueAttempt(BUILDER &b)
{
    b.clear(0, 0, b.width(), b.height(), ' ');
    PTRLIST<RCT> rooms;
    if (!rogueRooms(b, rooms))
        return false;
    for (int i = 0; i < rooms.entries(); i++) {
        const RCT &r = rooms(i);
        b.clear(r.x, r.y, r.w - 1, r.h - 1, '#');
        b.clear(r.x + 1, r.y + 1, r.w - 3, r.h - 3, '.');
    }
    rooms.shuffle();
    for (int k = 1; k < rooms.entries(); k++) {
        const RCT &a = rooms(rand_choice(k));
        const RCT &r = rooms(k);
        if (!b.connectRooms({a.x, a.y, a.w - 1, a.h - 1}, {r.x, r.y, r.w - 1, r.h - 1}))
            return false;
    }
    return true;
}

void
BUILDER::buildRogue()
{
    for (int tries = 0; tries < ROGUE_MAXTRIES; tries++) {
        if (rogueAttempt(*this)) {
            dressLevel();
            return;
        }
    }
    buildBigRoom();
}

// The door squares of a wall rectangle: top and bottom rows, then the side columns.
static void
doorCandidates(const RCT &r, std::vector<int> &xs, std::vector<int> &ys)
{
    xs.clear();
    ys.clear();
    for (int i = 1; i <= r.w - 2; i++) {
        xs.insert(xs.end(), {r.x + i, r.x + i});
        ys.insert(ys.end(), {r.y, r.y + r.h - 1});
    }
    for (int i = 1; i <= r.h - 2; i++) {
        xs.insert(xs.end(), {r.x, r.x + r.w - 1});
        ys.insert(ys.end(), {r.y + i, r.y + i});
    }
}

// A door drawn uniformly from the rectangle's candidates, then opened.
static void
pickDoor(const RCT &r, int &x, int &y)
{
    std::vector<int> xs, ys;
    doorCandidates(r, xs, ys);
    ORB_ASSERT(!xs.empty());
    int pick = rand_choice(int(xs.size()));
    x = xs[pick];
    y = ys[pick];
}

// Costs of reaching every open square from (x, y); -1 where nothing reached.
static void
floodCosts(const BUILDER &b, int x, int y, std::vector<int> &cost)
{
    int w = b.width();
    cost.assign(w * b.height(), -1);
    cost[x + y * w] = 0;
    std::vector<int> queue{x + y * w};
    for (size_t head = 0; head < queue.size(); head++) {
        int cx = queue[head] % w, cy = queue[head] / w;
        int d = cost[queue[head]];
        int v = rand_choice(4);
        for (int dir = 0; dir < 4; dir++) {
            int dx, dy;
            rand_getdirection(dir, dx, dy);
            int nx = cx + dx, ny = cy + dy;
            if (!b.isValid(nx, ny))
                continue;
            u8 glyph = b.get(nx, ny);
            if (glyph != ',' && glyph != ' ' && glyph != 'x')
                continue;
            int next = d + v + (glyph == ',' ? 1 : 2);
            int &old = cost[nx + ny * w];
            if (old < 0 || old > next) {
                old = next;
                queue.push_back(nx + ny * w);
            }
        }
    }
}

bool
BUILDER::connectRooms(const RCT &a, const RCT &b)
{
    int ax, ay, bx, by;
    pickDoor(a, ax, ay);
    pickDoor(b, bx, by);
    set(ax, ay, rand_choice(4) == 0 ? '.' : 'x');
    set(bx, by, rand_choice(4) == 0 ? '.' : 'x');

    std::vector<int> cost;
    floodCosts(*this, bx, by, cost);
    auto costAt = [&](int x, int y) { return isValid(x, y) ? cost[x + y * myW] : -1; };
    int x = ax, y = ay;
    if (costAt(x, y) < 0)
        return false;
    int dir = 0;
    for (int limit = 2 * costAt(x, y) + 4; limit > 0; limit--) {
        if (x == bx && y == by)
            return true;
        int here = costAt(x, y), dx, dy;
        rand_getdirection(dir, dx, dy);
        int ahead = costAt(x + dx, y + dy);
        if (rand_choice(5) == 0 || ahead < 0 || ahead >= here) {
            int start = rand_choice(4);
            bool found = false;
            for (int i = 0; i < 4 && !found; i++) {
                rand_getdirection((start + i) & 3, dx, dy);
                int c = costAt(x + dx, y + dy);
                if (c >= 0 && c < here) {
                    dir = (start + i) & 3;
                    found = true;
                }
            }
            if (!found)
                return false;
        }
        rand_getdirection(dir, dx, dy);
        x += dx;
        y += dy;
        if (costAt(x, y) != 0)
            set(x, y, ',');
    }
    return true;
}
