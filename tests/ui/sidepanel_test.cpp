// The side status panel of a whole cube: the discoveries of each face, and in debug mode the
// unfolded cube, cell by cell.

#include "keys_fixture.h"

#include "console/panel.h"
#include "defs/config.h"
#include "ui/redraw.h"
#include "world/room.h"

#include <cstring>
#include <string>

namespace {

class SidePanelTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        myLevel = fix_newCube(true);
        publish(myLevel);
    }

    void TearDown() override
    {
        glbConfig->myDebug = false;
        UITEST::TearDown();
    }

    // A row of the status panel, trailing blanks cut.
    static std::string row(int r)
    {
        std::string line = glbStatusPanel->myLines[r];
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }

    // Gives the face a word whose letters the rooms show, read from the north row down.
    void spell(int face, const char *word)
    {
        strcpy(myLevel->myWords[face], word);
        for (int r = 0; r < 3; r++)
            for (int col = 0; col < 3; col++)
                myLevel->faceRoom(face, (2 - r) * 3 + col)->mySymbol = word[r * 3 + col];
    }
};

// The rows of the faces under "Discoveries:" (rows 4 to 9: a blank first row, the depth, a
// blank row and the heading come first).
constexpr int FIRST_FACE_ROW = 4;

TEST_F(SidePanelTest, DiscoveriesShowTheLettersTheAvatarFoundOrGave)
{
    // "cautioned" and "auctioned" are anagrams of "education" in the word list.
    struct CASE
    {
        int face;
        const char *hidden;
        const char *given; // null: not solved
        const char *found; // the letters seen so far, when not solved
        const char *shown;
    } cases[] = {
        {0, "education", "cautioned", nullptr, "*cautioned*"},
        {1, "education", "education", nullptr, "*education*"},
        {2, "auctioned", "education", nullptr, "*education*"},
        {3, "education", nullptr, "eud", " eud"},
        {4, "education", "educatino", "ca", " ca"}, // not a word: refused
        {5, "dangerous", nullptr, "", ""},
    };
    for (const CASE &c : cases) {
        strcpy(myLevel->myWords[c.face], c.hidden);
        if (c.found)
            strcpy(myLevel->myKnownLetters[c.face], c.found);
        if (c.given) {
            EXPECT_EQ(myLevel->attemptSolution(c.face, c.given), c.found == nullptr) << c.face;
        }
    }
    redrawWorldNoFlush();
    EXPECT_EQ(row(FIRST_FACE_ROW - 1), "Discoveries:");
    for (const CASE &c : cases) {
        EXPECT_EQ(row(FIRST_FACE_ROW + c.face), c.shown) << "face " << c.face;
        EXPECT_EQ(glbStatusPanel->myAttrs[FIRST_FACE_ROW + c.face][0],
                  MAP::depthColor(c.face, false));
    }
}

TEST_F(SidePanelTest, DebugModeDrawsTheUnfoldedCubeCellByCell)
{
    spell(0, "education");
    spell(1, "auctioned");
    spell(2, "cautioned");
    spell(3, "alligator");
    spell(4, "dangerous");
    spell(5, "labyrinth");
    // A room carried to another face keeps its letter and the colour of its home face.
    std::swap(myLevel->myFaceRooms[0][4], myLevel->myFaceRooms[4][4]);
    redrawWorldNoFlush();
    int cubeRow = FIRST_FACE_ROW + MAP::NUM_FACES;
    EXPECT_EQ(row(cubeRow), "");
    glbConfig->myDebug = true;
    redrawWorldNoFlush();

    // Face 0 on top, faces 3, 4, 2 and 5 in the band, face 1 below; the north rows first.
    static const char *const glyphs[] = {
        "   edu",       //
        "   cet",       //
        "   ion",       //
        "alldancaulab", //
        "igagartioyri", //
        "torousnednth", //
        "   auc",       //
        "   tio",       //
        "   ned",       //
    };
    // The home face of the room in each cell; blanks are in the normal attribute.
    static const char *const faces[] = {
        "   000",       //
        "   040",       //
        "   000",       //
        "333444222555", //
        "333404222555", //
        "333444222555", //
        "   111",       //
        "   111",       //
        "   111",       //
    };
    for (int r = 0; r < 9; r++) {
        EXPECT_EQ(row(cubeRow + r), glyphs[r]) << "cube row " << r;
        for (int x = 0; faces[r][x]; x++) {
            char face = faces[r][x];
            ATTR_NAMES want = face == ' ' ? ATTR_NORMAL : MAP::depthColor(face - '0', false);
            EXPECT_EQ(glbStatusPanel->myAttrs[cubeRow + r][x], want)
                << "cube row " << r << " column " << x;
        }
    }
    EXPECT_EQ(row(cubeRow + 9), "");
    // The discoveries above the cube are the same as without debug mode.
    EXPECT_EQ(row(FIRST_FACE_ROW - 1), "Discoveries:");
}

} // namespace
