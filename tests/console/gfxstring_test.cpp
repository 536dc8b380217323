/*
 * Drives the line editor gfx_getString with keys queued on the fixture's feed, and checks the text
 * it returns, the cells it leaves on screen and how it draws and flushes while it waits. The table
 * of cases and the screen tests go through edit, which closes the feed first, so a script without
 * an ending key still ends. The last tests count passes, one per key: first with a plain redraw
 * callback, then with a program's own pass that takes over drawing and flushing.
 */
#include "console_fixture.h"

#include <cstring>
#include <functional>

namespace {
class GFXSTRING : public CONSOLETEST
{
protected:
    // Runs the editor at (10, 3) on the queued keys; the window closes when they run out.
    std::string edit(int length)
    {
        // Closing does not discard the keys already queued: the editor still reads them all and
        // stops when none are left.
        myFeed.close();
        char buffer[64];
        // Filled without a terminator, so the end of the text can only come from the editor.
        std::memset(buffer, 'X', sizeof(buffer));
        gfx_getString(10, 3, ATTR_HILITE, buffer, length);
        EXPECT_LE(std::strlen(buffer), size_t(std::max(length, 0)));
        return buffer;
    }
};

struct EDITCASE
{
    const char *name;
    std::function<void(GFX_FEED &)> keys;
    int length;
    const char *result;
};
} // namespace

TEST_F(GFXSTRING, EditsByTheKeysTyped)
{
    const EDITCASE cases[] = {
        {"enter ends",
         [](GFX_FEED &f) {
             f.type("abc");
             f.pushKey(TCODK_ENTER);
             f.type("d");
         },
         10, "abc"},
        {"escape keeps the text",
         [](GFX_FEED &f) {
             f.type("ab");
             f.pushKey(TCODK_ESCAPE);
         },
         10, "ab"},
        {"keypad enter ends",
         [](GFX_FEED &f) {
             f.type("x");
             f.pushKey(TCODK_KPENTER);
         },
         10, "x"},
        {"closed window ends", [](GFX_FEED &f) { f.type("Hi There"); }, 20, "Hi There"},
        {"backspace",
         [](GFX_FEED &f) {
             f.type("ab");
             f.pushKey(TCODK_BACKSPACE);
             f.type("c");
         },
         10, "ac"},
        {"backspace on empty",
         [](GFX_FEED &f) {
             f.pushKey(TCODK_BACKSPACE);
             f.pushKey(TCODK_BACKSPACE);
             f.type("q");
         },
         10, "q"},
        {"last cell takes the overflow", [](GFX_FEED &f) { f.type("abcdef"); }, 3, "abf"},
        {"backspace after overflow",
         [](GFX_FEED &f) {
             // With length 3, d replaces c in the last cell, backspace leaves ab, x fills the cell
             // again and y replaces it: aby.
             f.type("abcd");
             f.pushKey(TCODK_BACKSPACE);
             f.type("xy");
         },
         3, "aby"},
        {"length one", [](GFX_FEED &f) { f.type("abc"); }, 1, "c"},
        {"tab, cursor and function keys are ignored",
         [](GFX_FEED &f) {
             f.pushKey(TCODK_TAB);
             f.pushKey(TCODK_LEFT);
             f.pushKey(TCODK_PAGEUP);
             f.pushKey(TCODK_F5);
             f.pushKey(TCODK_DELETE);
             f.type("ok");
         },
         10, "ok"},
        {"keypad, insert and space type once",
         [](GFX_FEED &f) {
             // A keypad character arrives twice, on the key-down and as text, but must be typed
             // once. Insert has no text event here and still gives the 0 of the result.
             f.pushKeyDown(TCODK_KP7, '7');
             f.pushText("7");
             f.pushKeyDown(TCODK_KPMUL, '*');
             f.pushText("*");
             f.pushKey(TCODK_INSERT);
             f.type(" !");
         },
         10, "7*0 !"},
        {"only printable ASCII",
         [](GFX_FEED &f) {
             f.pushText("\xc3\xa9");
             f.type("e");
         },
         10, "e"},
        {"zero length returns at once", [](GFX_FEED &f) { f.type("abc"); }, 0, ""},
        {"negative length returns at once", [](GFX_FEED &f) { f.type("abc"); }, -4, ""},
    };
    for (const EDITCASE &c : cases) {
        // A case of length 0 or less leaves its keys unread, and edit leaves the feed closed, so
        // both are reset before the next script is queued.
        myFeed.myEvents.clear();
        myFeed.myClosing = false;
        c.keys(myFeed);
        EXPECT_EQ(edit(c.length), c.result) << c.name;
    }
}

TEST_F(GFXSTRING, NonPositiveLengthReadsNoKeys)
{
    myFeed.type("abc");
    // One byte is enough for length 0: the terminator is written even when no key is read, so a
    // buffer needs length + 1 bytes.
    char buffer[1] = {'X'};
    gfx_getString(0, 0, ATTR_NORMAL, buffer, 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(myFeed.myFlushes, 0);
    // Three characters at two events each, key-down and text, all still queued.
    EXPECT_EQ(myFeed.myEvents.size(), 6u);
}

TEST_F(GFXSTRING, ShowsTheTextAndBlanksErasedCells)
{
    myFeed.type("abc");
    myFeed.pushKey(TCODK_BACKSPACE);
    edit(10);
    EXPECT_EQ(row(3), "          ab");
    EXPECT_TRUE(hasAttr(10, 3, ATTR_HILITE));
    // Column 12 held the erased c: it is blank again but keeps the field's colours.
    EXPECT_TRUE(hasAttr(12, 3, ATTR_HILITE));
}

namespace {
int glbRedraws = 0;
void
countRedraw()
{
    glbRedraws++;
}
} // namespace

TEST_F(GFXSTRING, RedrawsTheScreenAndFlushesTwiceEachPass)
{
    glbRedraws = 0;
    gfx_setRedraw(countRedraw);
    myFeed.type("ab");
    myFeed.pushKey(TCODK_ENTER);
    edit(5);
    // Each key is one pass: the key-down and TEXT of a character are read together.
    EXPECT_EQ(glbRedraws, 3);
    EXPECT_EQ(myFeed.myFlushes, 6);
}

namespace {
// A program's pass: draws nothing of its own, so what shows is the line editor's overlay.
int glbPasses = 0;
int
programPass(const GFX_OVERLAY &overlay)
{
    glbPasses++;
    // This pass draws nothing else, so without this call the typed text would not reach the
    // screen.
    if (overlay)
        overlay();
    return gfx_pollKey();
}
} // namespace

TEST_F(GFXSTRING, EachPassIsTheProgramsWhenItSetOne)
{
    glbPasses = 0;
    glbRedraws = 0;
    gfx_setRedraw(countRedraw);
    gfx_setFrameKey(programPass);
    myFeed.type("ab");
    myFeed.pushKey(TCODK_ENTER);
    EXPECT_EQ(edit(5), "ab");
    // Uninstalled before the checks, so that a later test does not run its keys through this pass.
    gfx_setFrameKey(nullptr);
    // The program's pass decides what to draw and flush: the plain pass's redraw and flushes
    // are not made.
    EXPECT_EQ(glbPasses, 3);
    EXPECT_EQ(glbRedraws, 0);
    EXPECT_EQ(myFeed.myFlushes, 0);
    EXPECT_EQ(row(3), "          ab");
}
