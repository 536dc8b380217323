// Firing a user portal at a wall: the refusals with their texts, and which square around the
// hit wall a shot opens.

#include "action_level.h"

#include "sim/mob.h"
#include "world/map.h"
#include "world/room.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class PortalFireTest : public ACTIONTEST
{
protected:
    // A room of type "x" whose walls can hold portals.
    ROOM *portalRoom(const std::vector<std::string> &rows)
    {
        ROOM *r = room(rows);
        r->myType = ROOMTYPE_X;
        return r;
    }

    // A floor between walls two thick, with a one-thick wall down its middle and a pool.
    ROOM *hall()
    {
        return portalRoom({
            "###########", //
            "###########", //
            "#...#.....#", //
            "#.@.#.....#", //
            "#...#..~..#", //
            "###########", //
            "###########", //
        });
    }

    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }
};

TEST_F(PortalFireTest, RefusalsSayWhyAndUseNoTurn)
{
    struct CASE
    {
        const char *what;
        int dx, dy;
        const char *text;
    };
    const CASE cases[] = {
        {"no aim", 0, 0, "You decide not to aim at yourself."},
        {"swallowed", 0, -1, "You do not have enough room inside here."},
        {"other wall", 1, 1, "The portal dissipates at water."},
        {"cube wall", 0, -1, "The walls of this area seem unable to hold portals."},
        {"thin wall", 1, 0, "The wall proved too unstable to hold a portal."},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        freshLevel();
        ROOM *r = hall();
        std::string what = c.what;
        avatar->mySwallowed = what == "swallowed";
        if (what == "cube wall")
            r->myType = ROOMTYPE_CUBE;
        if (what == "other wall")
            avatar->setPos(r->buildPos(5, 2));
        avatar->myTicksSinceHurt = 7;

        EXPECT_FALSE(avatar->actionPortalFire(c.dx, c.dy, 0));
        EXPECT_TRUE(logHas(c.text)) << log();
        EXPECT_FALSE(map->myUserPortal[0].valid());
        for (int y = 0; y < r->height(); y++) {
            for (int x = 0; x < r->width(); x++)
                EXPECT_NE(r->getTile(x, y), TILE_BLUEPORTAL) << x << "," << y;
        }
        // Only a shot that flies counts as an attack.
        bool flew = what != "no aim" && what != "swallowed";
        EXPECT_EQ(avatar->myTicksSinceHurt, flew ? 0 : 7);
    }
}

TEST_F(PortalFireTest, AGoodWallTakesThePortalOnTheHitSquare)
{
    ROOM *r = hall();
    avatar->setPos(r->buildPos(7, 3));
    avatar->myTicksSinceHurt = 7;
    EXPECT_TRUE(avatar->actionPortalFire(0, -1, 1));
    EXPECT_EQ(r->getTile(7, 1), TILE_ORANGEPORTAL);
    EXPECT_EQ(map->myUserPortalDir[1], 2);
    EXPECT_EQ(avatar->myTicksSinceHurt, 0);
    EXPECT_EQ(log(), "");
}

TEST_F(PortalFireTest, ADiagonalShotTriesTheSquaresAroundTheHitInOrder)
{
    // A shot north-east hits the corner (6, 3), which has no floor beside it. Around it,
    // west (5, 3) and south (6, 4) face the hall, north (6, 2) and east (7, 3) the pocket
    // at (7, 2). A blocking wall behind a candidate makes it unfit.
    const std::vector<std::string> rows = {
        "##########", //
        "##########", //
        "#######.##", //
        "##########", //
        "#.....####", //
        "#.....####", //
        "#.....####", //
        "##########", //
    };
    using SQUARE = std::pair<int, int>;
    struct CASE
    {
        const char *what;
        int fromX;
        std::vector<SQUARE> unfit;
        SQUARE opened;
    };
    const CASE cases[] = {
        {"the hit square itself", 1, {}, {4, 3}},
        {"back along the shot", 3, {}, {5, 3}},
        {"back across the shot", 3, {{5, 1}}, {6, 4}},
        {"on across the shot", 3, {{5, 1}, {8, 4}}, {6, 2}},
        {"on along the shot", 3, {{5, 1}, {8, 4}, {4, 1}}, {7, 3}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        freshLevel();
        std::vector<std::string> picture = rows;
        for (SQUARE s : c.unfit)
            picture[s.second][s.first] = '%';
        ROOM *r = portalRoom(picture);
        MOB *shooter = monster(r, c.fromX, 6, MOB_ONE);

        EXPECT_TRUE(shooter->actionPortalFire(1, -1, 1));
        ASSERT_TRUE(map->myUserPortal[1].valid());
        EXPECT_EQ(map->myUserPortal[1].x(), c.opened.first);
        EXPECT_EQ(map->myUserPortal[1].y(), c.opened.second);
        EXPECT_EQ(r->getTile(c.opened.first, c.opened.second), TILE_ORANGEPORTAL);
    }
}

} // namespace
