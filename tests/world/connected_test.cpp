// The rooms one portal away and the creatures a yell reaches.

#include "world/fixture.h"

#include "sim/mob.h"
#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class ConnectedTest : public ::testing::Test
{
protected:
    void SetUp() override { fix_init(5); }
};

TEST_F(ConnectedTest, FaceCentreReachesFiveRoomsOnce)
{
    std::unique_ptr<MAP> map(fix_newCube(false));
    ROOM *centre = map->faceRoom(2, 4);
    PTRLIST<ROOM *> rooms;
    // Each side is joined by several portal pairs; every neighbour is listed once.
    ASSERT_GT(centre->myPortals.entries(), 4);
    EXPECT_EQ(centre->getConnectedRooms(rooms), 4);
    std::set<ROOM *> expected = {map->faceRoom(2, 1), map->faceRoom(2, 3), map->faceRoom(2, 5),
                                 map->faceRoom(2, 7)};
    EXPECT_EQ(std::set<ROOM *>(rooms.myArray + rooms.myStart,
                               rooms.myArray + rooms.myStart + rooms.entries()),
              expected);

    // The builder may have placed monsters already; add two to the centre and one to each
    // neighbour and to a far corner.
    for (int cell : {4, 4, 1, 3, 5, 7, 0})
        fix_mob(map->faceRoom(2, cell), 6, 6, MOB_ONE);
    std::multiset<MOB *> reached;
    for (int cell : {4, 1, 3, 5, 7})
        for (int i = 0; i < map->faceRoom(2, cell)->myMobs.entries(); i++)
            reached.insert(map->faceRoom(2, cell)->myMobs(i));

    PTRLIST<MOB *> mobs;
    EXPECT_EQ(centre->buildPos(6, 6).getAllConnectedRoomMobs(mobs), (int)reached.size());
    std::multiset<MOB *> listed;
    for (int i = 0; i < mobs.entries(); i++)
        listed.insert(mobs(i));
    EXPECT_EQ(listed, reached);
    // The position's own room comes first, in list order.
    for (int i = 0; i < centre->myMobs.entries(); i++)
        EXPECT_EQ(mobs(i), centre->myMobs(i));
}

TEST_F(ConnectedTest, PortalsBackIntoTheSameRoomListNoCreatureTwice)
{
    std::unique_ptr<MAP> map(fix_emptyLevel());
    ROOM *room = fix_room(map.get(), {
                                         "#######", //
                                         "#.m.m.#", //
                                         "#######", //
                                     });
    ROOM *other = fix_room(map.get(), {
                                          "#######", //
                                          "#..m..#", //
                                          "#######", //
                                      });
    ASSERT_TRUE(fix_portal(room, 1, 1, 3, room, 5, 1, 1));
    ASSERT_TRUE(fix_portal(room, 3, 1, 2, other, 3, 1, 0));
    PTRLIST<ROOM *> rooms;
    rooms.append(other);
    // Appends only what the list lacks and returns the whole count.
    EXPECT_EQ(room->getConnectedRooms(rooms), 2);
    EXPECT_EQ(rooms(1), room);

    PTRLIST<MOB *> mobs;
    EXPECT_EQ(room->buildPos(1, 1).getAllConnectedRoomMobs(mobs), 3);
    // No room: nothing appended.
    EXPECT_EQ(POS().getAllConnectedRoomMobs(mobs), 3);
}

} // namespace
