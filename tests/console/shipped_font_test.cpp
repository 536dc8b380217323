// The shipped font, loaded the way the game loads it: characters in columns, greyscale, the
// grid size taken from the picture. Every code page 437 character must have its own glyph in
// its own cell.

#include "support/tmptree.h"

#include <gtest/gtest.h>
#include <libtcod.h>

#include <set>
#include <vector>

namespace {

// One tile reduced to ink or no ink a pixel, so that glyphs can be compared as masks whatever
// their shading.
struct GLYPH
{
    int myWidth = 0;
    int myHeight = 0;
    std::vector<bool> myInk; // row-major

    bool ink(int x, int y) const { return myInk[x + y * myWidth]; }
    bool anyInk() const
    {
        for (bool b : myInk)
            if (b)
                return true;
        return false;
    }
    bool fullRow() const
    {
        // A row counts when x runs to the width without meeting a gap; one such row is enough.
        for (int y = 0; y < myHeight; y++) {
            int x = 0;
            while (x < myWidth && ink(x, y))
                x++;
            if (x == myWidth)
                return true;
        }
        return false;
    }
    bool fullColumn() const
    {
        for (int x = 0; x < myWidth; x++) {
            int y = 0;
            while (y < myHeight && ink(x, y))
                y++;
            if (y == myHeight)
                return true;
        }
        return false;
    }
};

class ShippedFontTest : public ::testing::Test
{
protected:
    // Loads the font once for the suite. The pointer is null when no tileset was made, so a test
    // must assert it before it calls glyph().
    static void SetUpTestSuite()
    {
        // The game's flags (5) and grid size (0, 0: taken from the picture).
        TCOD_console_set_custom_font(orb_sourcePath("terminal.png").c_str(),
                                     TCOD_FONT_LAYOUT_ASCII_INCOL | TCOD_FONT_TYPE_GREYSCALE, 0, 0);
        theTileset = TCOD_get_default_tileset();
    }

    static GLYPH glyph(int code)
    {
        GLYPH g;
        g.myWidth = TCOD_tileset_get_tile_width_(theTileset);
        g.myHeight = TCOD_tileset_get_tile_height_(theTileset);
        std::vector<TCOD_ColorRGBA> pixels(g.myWidth * g.myHeight);
        // glyph() returns a value, so a fatal ASSERT cannot be used here; the failure is recorded
        // and the test goes on.
        if (TCOD_tileset_get_tile_(theTileset, code, pixels.data()) < 0)
            ADD_FAILURE() << "no tile for code " << code;
        // More than half opaque counts as ink: alpha 128 does, 127 does not.
        for (const TCOD_ColorRGBA &p : pixels)
            g.myInk.push_back(p.a > 127);
        return g;
    }

    static inline TCOD_Tileset *theTileset = nullptr;
};

} // namespace

TEST_F(ShippedFontTest, LoadsWithALegibleGlyphSize)
{
    ASSERT_NE(theTileset, nullptr) << TCOD_get_error();
    EXPECT_GE(TCOD_tileset_get_tile_width_(theTileset), 12);
    EXPECT_GE(TCOD_tileset_get_tile_height_(theTileset), 24);
}

TEST_F(ShippedFontTest, EveryCodeHasItsOwnGlyph)
{
    ASSERT_NE(theTileset, nullptr);
    std::set<std::vector<bool>> seen;
    for (int code = 0; code < 256; code++) {
        SCOPED_TRACE(code);
        GLYPH g = glyph(code);
        // These three codes share the empty mask, so they are kept out of the set, where a second
        // one would count as a duplicate.
        bool blank = code == 0 || code == ' ' || code == 255;
        EXPECT_EQ(g.anyInk(), !blank);
        if (!blank) {
            EXPECT_TRUE(seen.insert(g.myInk).second) << "the same glyph as an earlier code";
        }
    }
}

TEST_F(ShippedFontTest, GlyphsSitInColumnOrder)
{
    ASSERT_NE(theTileset, nullptr);
    // Code page 437 has the full block at 219 and the single box lines at 196 and 179. A grid read
    // by rows would put other glyphs there.
    GLYPH block = glyph(219), horizontal = glyph(196), vertical = glyph(179);
    for (bool b : block.myInk)
        EXPECT_TRUE(b) << "the full block fills its cell";
    // Box lines reach the cell edges, so that walls drawn with them join up.
    EXPECT_TRUE(horizontal.fullRow());
    // The full block would pass both line checks, so each line must also fail the other direction.
    EXPECT_FALSE(horizontal.fullColumn());
    EXPECT_TRUE(vertical.fullColumn());
    EXPECT_FALSE(vertical.fullRow());
    GLYPH underscore = glyph('_');
    // At a height of 24 this is rows 0 to 11.
    for (int y = 0; y < underscore.myHeight / 2; y++)
        for (int x = 0; x < underscore.myWidth; x++)
            EXPECT_FALSE(underscore.ink(x, y)) << "'_' is drawn low";
}
