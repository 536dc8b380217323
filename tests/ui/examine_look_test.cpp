// The look report of the examine cursor: what is seen in each square the cursor moves onto.

#include "keys_fixture.h"

#include "console/panel.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "ui/examine.h"
#include "ui/redraw.h"
#include "world/room.h"

namespace {

class ExamineLookTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        myLevel = fix_emptyLevel();
        myRoom = fix_room(myLevel, {
                                       "#######", //
                                       "#.....#", //
                                       "#..@$m#", //
                                       "#.....#", //
                                       "#######", //
                                   });
        myLevel->myAvatar->myHP = 40;
        publish(myLevel);
    }

    // Runs the examine cursor over the keys (ended by '5') and returns the log it wrote.
    std::string look(const char *keys)
    {
        type(keys);
        type("5");
        doExamine();
        return log();
    }

    ROOM *myRoom = nullptr;
};

TEST_F(ExamineLookTest, EachStepReportsWhatIsSeenThere)
{
    // The cursor starts on the avatar, in the centre of the view; the gold lies east of it,
    // the monster (kind "one") two squares east, then the wall, then nothing.
    const char *const GOLD = "You see a floor. You see a gold coin. > ";
    const char *const MONSTER = "You see a floor. You see a one. > ";
    struct CASE
    {
        const char *keys;
        bool inView, blind;
        std::string report;
    } cases[] = {
        {"l", true, false, GOLD},
        {"ll", true, false, std::string(GOLD) + MONSTER},
        {"hy", true, false, "You see a floor. > You see a floor. > "},
        // Beyond the wall the cell shows no square: nothing to report.
        {"llll", true, false, std::string(GOLD) + MONSTER + "You see a wall. > "},
        {"ll", false, false, ""},
        {"ll", true, true, ""},
    };
    for (const CASE &c : cases) {
        see(myRoom, c.inView);
        MOB *avatar = myLevel->myAvatar;
        if (c.blind)
            avatar->giftItem(ITEM_BLINDED);
        msg_newturn();
        glbMessagePanel->clear();
        std::string got = look(c.keys);
        if (c.blind) {
            // Blind, the cursor still moves but nothing is seen.
            EXPECT_EQ(got.find("You see"), std::string::npos) << got;
            ITEM *blinded = avatar->lookupItem(ITEM_BLINDED);
            avatar->removeItem(blinded, true);
            delete blinded;
        } else {
            EXPECT_EQ(got, c.report) << c.keys << (c.inView ? " in view" : " out of view");
        }
    }
}

} // namespace
