// The whole-screen redraw: the snapshot reference, the coin stack's target, the highlights,
// the status panel and the victory notice.

#include "keys_fixture.h"

#include "console/panel.h"
#include "defs/config.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "ui/firefly.h"
#include "ui/redraw.h"

#include <cstring>

namespace {

// Checks a redraw by what it leaves behind: a case publishes a room, alters the avatar, the level
// or a global, redraws, then reads the globals, the status panel or the screen. Since glbMap
// becomes the published level itself and not a copy, edits made through myLevel or the avatar
// after publishing show in the next frame. Globals such as glbCoinStack, glbInvertX and glbEngine
// are shared by the tests, so a case that sets one puts it back before it ends.
class RedrawTest : public UITEST
{
protected:
    // The status panel's rows, joined by '\n', trailing blanks cut.
    static std::string status()
    {
        std::string text;
        for (int row = 0; row < glbStatusPanel->myHeight; row++) {
            std::string line = glbStatusPanel->myLines[row];
            // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
            // row is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            text += line + '\n';
        }
        return text;
    }
};

TEST(RedrawCoinTarget, HalfTheHitPointsCapped)
{
    struct CASE
    {
        int hp;
        int count;
        // The count is half the hit points, at most 550, and the ratio is count / 460, at most 1.
        // So 1300 gives 650, cut to 550 with ratio 1, and 921 gives 460, the lowest count with a
        // full ratio.
        float ratio;
    } cases[] = {{1300, 550, 1.0f}, {100, 50, 50.0f / 460}, {0, 0, 0.0f},
                 {-1, 0, 0.0f},     {921, 460, 1.0f},       {3, 1, 1.0f / 460}};
    for (const CASE &c : cases) {
        COINTARGET t = redraw_coinTarget(c.hp);
        EXPECT_EQ(t.count, c.count) << c.hp;
        EXPECT_FLOAT_EQ(t.ratio, c.ratio) << c.hp;
    }
}

TEST_F(RedrawTest, EveryFrameSetsTheCoinTarget)
{
    FIREFLY coins(0, 20, 25, FIRECURVE_COIN, false, false);
    glbCoinStack = &coins;
    MOB *avatar = publishRoom();
    for (int hp : {1300, 100, 0, -1}) {
        avatar->myHP = hp;
        // Both fields start with values the redraw must overwrite, so a frame that skips the coin
        // stack fails. The last two hit points, 0 and -1, share the target 0, yet the changed flag
        // is still expected.
        coins.myCountChanged = false;
        coins.myLeadCount = 5;
        redrawWorldNoFlush();
        COINTARGET want = redraw_coinTarget(hp);
        EXPECT_EQ(coins.myTargetCount.load(), want.count) << hp;
        EXPECT_FLOAT_EQ(coins.myRatioLiving.load(), want.ratio) << hp;
        EXPECT_TRUE(coins.myCountChanged.load());
        EXPECT_EQ(coins.myLeadCount.load(), 0);
    }
    // The stack is a local of this test, so the global must not outlive it.
    glbCoinStack = nullptr;
}

TEST_F(RedrawTest, OneSnapshotReferenceAcrossFrames)
{
    publishRoom();
    MAP *first = myLevel;
    first->incRef(); // the test's own, to watch the count
    redrawWorldNoFlush();
    EXPECT_EQ(glbMap, first);
    // The engine's, the test's, glbMap's and the remembered centre's.
    int held = first->myRefCnt.load();
    EXPECT_EQ(held, 4);
    // One reference kept per frame would raise the count by 20 here.
    for (int i = 0; i < 20; i++)
        redrawWorld();
    EXPECT_EQ(first->myRefCnt.load(), held);

    // A new publication: the next frame lets go of the old level entirely.
    publishRoom();
    redrawWorldNoFlush();
    EXPECT_EQ(glbMap, myLevel);
    // Only the test's own reference is left, so glbMap and the remembered centre have both moved
    // on to the new level.
    EXPECT_EQ(first->myRefCnt.load(), 1);
    first->decRef();
}

TEST_F(RedrawTest, WithoutEngineOrLevelNothingFails)
{
    glbEngine = nullptr;
    redrawWorldNoFlush();
    EXPECT_EQ(glbMap, nullptr);
    // Without a level every row is blank, which status() turns into one newline per row.
    EXPECT_EQ(status(), std::string(glbStatusPanel->myHeight, '\n'));
    glbEngine = myEngine;
    // The engine is back but nothing was published to it, the second way to have no level.
    redrawWorldNoFlush();
    EXPECT_EQ(glbMap, nullptr);
}

TEST_F(RedrawTest, MeditationHighlightsTheCentreOnlyWhileAlive)
{
    MOB *avatar = publishRoom();
    avatar->myMeditatePos = avatar->getPos();
    redrawWorldNoFlush();
    EXPECT_EQ(glbMeditateX, 40);
    EXPECT_EQ(glbMeditateY, 10);
    const ATTR_DEF *sky = GAMEDEF::attrdef(ATTR_BLACK_ON_SKY);
    EXPECT_EQ(myScreen.getCharBackground(40, 10), TCODColor(sky->bg_r, sky->bg_g, sky->bg_b));
    // The meditation position stays set, so only the avatar's death can clear the highlight.
    avatar->myHP = 0;
    redrawWorldNoFlush();
    EXPECT_EQ(glbMeditateX, -1);
    EXPECT_EQ(glbMeditateY, -1);
}

TEST_F(RedrawTest, ExamineCursorIsInverted)
{
    publishRoom();
    glbInvertX = 3;
    glbInvertY = 4;
    redrawWorldNoFlush();
    EXPECT_TRUE(hasAttr(3, 4, ATTR_HILITE));
    glbInvertX = glbInvertY = -1;
}

TEST_F(RedrawTest, StatusPanelShowsDepthStatesAndLetters)
{
    MOB *avatar = publishRoom();
    // Faces 2 and 4 are filled and the others left empty, to show that an empty face still takes
    // up a row.
    strcpy(myLevel->myKnownLetters[2], "ab");
    strcpy(myLevel->myWords[4], "education");
    strcpy(myLevel->myKnownLetters[4], "education");
    myLevel->mySolved[4] = true;
    avatar->mySwallowed = true;
    redrawWorldNoFlush();
    std::string text = status();
    // "Swallowed!" takes a row of its own, so the heading is on row 4 and the faces start on row
    // 5: face 2 is on row 7 and face 4 on row 9, the rows checked below.
    EXPECT_NE(text.find("\nDepth: 1\nSwallowed!\n\nDiscoveries:\n\n\n ab\n\n*education*\n\n"),
              std::string::npos)
        << text;
    // The lines of faces 2 and 4 in their face colours.
    EXPECT_EQ(glbStatusPanel->myAttrs[7][1], MAP::depthColor(2, false));
    EXPECT_EQ(glbStatusPanel->myAttrs[9][0], MAP::depthColor(4, false));
    EXPECT_NE(screen().find(" ab"), std::string::npos);
}

TEST_F(RedrawTest, VictoryNoticeOnlyWhenEveryFaceIsSolved)
{
    publishRoom();
    // Five of the six faces are solved first, so the notice must wait for the last one.
    for (int face = 0; face < 5; face++)
        myLevel->mySolved[face] = true;
    redrawWorldNoFlush();
    EXPECT_EQ(screen().find("Morvane's Tesseract is"), std::string::npos);
    myLevel->mySolved[5] = true;
    redrawWorldNoFlush();
    // The notice wraps in its 26 columns.
    EXPECT_NE(screen().find("Morvane's Tesseract is"), std::string::npos) << screen();
    EXPECT_NE(screen().find("solved!"), std::string::npos);
    EXPECT_NE(screen().find("Press [V] to finish."), std::string::npos);
}

// The map view spans all 80 columns of rows 0-19, and what comes after it paints over it only
// where it paints: the coin stack gives the leftmost 20 columns their backgrounds and keeps the
// map's characters, and the status panel (no padding) writes only its own text.
TEST_F(RedrawTest, TheMapSpansTheWholeWidthUnderTheCoinStackAndThePanel)
{
    FIREFLY coins(0, 20, 25, FIRECURVE_COIN, false, false);
    glbCoinStack = &coins;
    myLevel = fix_emptyLevel();
    std::vector<std::string> rows(21, std::string(99, '.'));
    rows[10][49] = '@';
    fix_room(myLevel, rows);
    myLevel->myAvatar->myHP = 40;
    myLevel->rebuildFOV();
    publish(myLevel);
    redrawWorldNoFlush();
    for (int x : {0, 17, 18, 19})
        EXPECT_EQ(myScreen.getChar(x, 10), '.') << x;
    EXPECT_EQ(myScreen.getChar(40, 10), '@');
    // "Depth: 1" on row 1 from column 65, the map's floor right after it and at the edge.
    EXPECT_EQ(myScreen.getChar(65, 1), 'D');
    EXPECT_EQ(myScreen.getChar(72, 1), '1');
    EXPECT_EQ(myScreen.getChar(73, 1), '.');
    EXPECT_EQ(myScreen.getChar(79, 10), '.');
    // The message log's rows are below the view.
    EXPECT_EQ(myScreen.getChar(40, 20), ' ');
    glbCoinStack = nullptr;
}

} // namespace
