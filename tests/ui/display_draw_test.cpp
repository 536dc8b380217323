// The drawing pass: a frame of a small level cell by cell, room letters and face colours,
// the colour-blind wall glyphs, and the fade from white.

#include "display_fixture.h"

#include "defs/config.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/room.h"

#include <memory>

namespace {

class DisplayDrawTest : public DISPLAYTEST
{
protected:
    void SetUp() override
    {
        DISPLAYTEST::SetUp();
        myMap.reset(fix_emptyLevel());
    }

    std::unique_ptr<MAP> myMap;
    DISPLAY myView{0, 0, 11, 5, 3};
};

TEST_F(DisplayDrawTest, FrameOfAFixtureLevel)
{
    ROOM *room = fix_room(myMap.get(),
                          {
                              "#########", //
                              "#..X..~.#", //
                              "#.$.@...#", //
                              "#...m...#", //
                              "#########", //
                          },
                          2);
    room->mySymbol = 'Q';
    see(room);
    myView.display(room->buildPos(4, 2), false);
    u8 monster = GAMEDEF::mobdef(MOB_ONE)->symbol;
    u8 water = GAMEDEF::tiledef(TILE_WATER)->symbol;
    std::string want = " ######### \n"
                       " #..Q..~.# \n"
                       " #.$.@...# \n"
                       " #...m...# \n"
                       " ######### \n";
    want[3 * 12 + 5] = char(monster);
    want[1 * 12 + 7] = char(water);
    EXPECT_EQ(block(0, 0, 11, 5), want);

    // Walls and floor in the face's colour, the monolith inverted, the rest as defined.
    EXPECT_TRUE(hasAttr(1, 0, glb_facecolor[2]));
    EXPECT_TRUE(hasAttr(2, 2, glb_facecolor[2]));
    EXPECT_TRUE(hasAttr(4, 1, glb_invfacecolor[2]));
    EXPECT_TRUE(hasAttr(7, 1, ATTR_NAMES(GAMEDEF::tiledef(TILE_WATER)->attr)));
    EXPECT_TRUE(hasAttr(3, 2, ATTR_NAMES(GAMEDEF::itemdef(ITEM_GOLD)->attr)));
    EXPECT_TRUE(hasAttr(5, 3, ATTR_NAMES(GAMEDEF::mobdef(MOB_ONE)->attr)));
    // Outside every room: blank memory in grey.
    EXPECT_TRUE(isMemoryGrey(0, 2));

    // Remembered: the plain tile glyphs, the item's symbol, floor under creatures.
    see(room, false);
    myView.display(room->buildPos(4, 2), false);
    EXPECT_EQ(block(0, 0, 11, 5), " ######### \n"
                                  " #..X..~.# \n"
                                  " #.$.....# \n"
                                  " #.......# \n"
                                  " ######### \n");
    for (int i = 1; i < 10; i++)
        EXPECT_TRUE(isMemoryGrey(i, 1)) << i;
}

TEST_F(DisplayDrawTest, ColourBlindWallsShowTheirFace)
{
    glbConfig->myColorBlind = true;
    for (int face = 0; face < MAP::NUM_FACES; face++) {
        SCOPED_TRACE(face);
        std::unique_ptr<MAP> map(fix_emptyLevel());
        ROOM *room = fix_room(map.get(), {"###", "#.#", "###"}, face);
        see(room);
        DISPLAY view(0, 0, 3, 3, 1);
        view.display(room->buildPos(1, 1), false);
        EXPECT_EQ(myScreen.getChar(0, 0), "#%&*O+"[face]);
        EXPECT_TRUE(hasAttr(0, 0, glb_facecolor[face]));
        EXPECT_EQ(myScreen.getChar(1, 1), '.');
        see(room, false);
        view.display(room->buildPos(1, 1), false);
        EXPECT_EQ(myScreen.getChar(0, 0), '#');
        EXPECT_TRUE(isMemoryGrey(0, 0));
    }
}

TEST_F(DisplayDrawTest, FadeFromWhiteRunsTenSeconds)
{
    ROOM *room = fix_room(myMap.get(), {"...", "...", "..."});
    see(room);
    POS centre = room->buildPos(1, 1);
    myView.fadeFromWhite();
    myView.display(centre, false);
    EXPECT_EQ(myScreen.getCharForeground(5, 2), TCODColor(255, 255, 255));
    EXPECT_EQ(myScreen.getCharBackground(5, 2), TCODColor(255, 255, 255));
    theTime += 2500;
    myView.display(centre, false);
    EXPECT_TRUE(myView.myFading);
    // A quarter of the way: the black background is still light grey.
    TCODColor early = myScreen.getCharBackground(5, 2);
    EXPECT_GT(early.r, 64);
    EXPECT_LT(early.r, 192);
    theTime += 7501;
    myView.display(centre, false);
    // Past its end: this frame shows the cell's own colours and the fade is over.
    EXPECT_FALSE(myView.myFading);
    EXPECT_TRUE(hasAttr(5, 2, glb_facecolor[0]));
}

} // namespace
