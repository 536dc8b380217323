#pragma once
// DISPLAY: the map view. A level has no global coordinates, so every frame lays out the
// squares around the centre with a SCRPOS (following portals and turns) and draws that: what
// is in view live, the rest from a glyph memory that scrolls with the centre and shows in grey
// what was seen before. The view also takes the visual events that the engine thread posts
// (flashes, symbols, shout bubbles) and lays the bubbles out so that they never touch.
//
// Geometry: memory cell (mx, my) stands for the square at offset (mx - b - w/2, my - b - h/2)
// from the centre; view cell (i, j) is memory cell (i + b, j + b), offset (i - w/2, j - h/2),
// screen cell (x + i, y + j).
//
// Threads: posting (postEvent, requestClear) may come from any thread; everything else
// belongs to the UI thread. The bodies live by job: display.cpp (life cycle, the frame),
// display_memory.cpp (memory), display_draw.cpp (cells), display_events.cpp (events),
// display_bubbles.cpp (shout bubbles).

#include "core/ptrlist.h"
#include "defs/glbdef.h"
#include "world/pos.h"

#include <atomic>
#include <cstdint>

class SCRPOS;

typedef unsigned char u8;

// One visual event, posted by the simulation and drawn by the view until it expires.
struct EVENT
{
    // A heap copy of the text for myText (null for null), which the view frees with free().
    static char *copyText(const char *text);

    u8 mySymbol = '!';
    ATTR_NAMES myAttr = ATTR_ORCHID;
    POS myPos;
    // The creature to follow; -1 stays on myPos.
    int myUID = -1;
    // Wall-clock ms at which the view took the event; -1 while queued.
    int64_t myTime = -1;
    EVENTTYPE_NAMES myType = EVENTTYPE_NONE;
    // Owned; see copyText.
    char *myText = nullptr;
};

class DISPLAY
{
public:
    enum YELL_STATE : u8
    {
        YELLSTATE_NONE,
        YELLSTATE_CONNECTOR, // a bubble's '/' or '\'
        YELLSTATE_TEXT,      // a character of a bubble's text
        YELLSTATE_END        // the blank kept free before and after a bubble's text
    };

    // Shout and trap events live this long; the others SHORT_LIFE ms.
    static constexpr int LONG_LIFE = 2000;
    static constexpr int SHORT_LIFE = 150;
    // Remembered squares are drawn in this colour.
    static constexpr ATTR_NAMES MEMORY_ATTR = ATTR_DARKGREY2;

    DISPLAY(int x, int y, int w, int h, int b);
    ~DISPLAY();
    DISPLAY(const DISPLAY &) = delete;
    DISPLAY &operator=(const DISPLAY &) = delete;

    // One frame around the centre square.
    void display(POS centre, bool blind);
    // The square shown at screen cell (sx, sy) in the last frame; invalid without a frame.
    POS lookup(int sx, int sy) const;
    // Forgets the memory and the last frame's layout.
    void clear();
    // Moves every memory cell by (sx, sy); cells moved off are lost, the uncovered ones blank.
    void scrollMemory(int sx, int sy);
    // Turns the memory about its centre cell by quarterTurns & 3 (clockwise on screen).
    void rotateMemory(int quarterTurns);
    void fadeFromWhite();

    // Memory cells; outside the memory reads give ' ' and an invalid POS, writes do nothing.
    u8 recall(int mx, int my) const;
    POS recallPos(int mx, int my) const;
    void note(int mx, int my, u8 glyph, POS pos);

    // View cells; outside the view reads give YELLSTATE_NONE, writes do nothing.
    YELL_STATE yellFlag(int i, int j) const;
    void setYellFlag(int i, int j, YELL_STATE state);
    // False when the span of len + 2 cells centred on cx in the row touches a bubble's text.
    bool checkRoomForText(int cx, int row, int len) const;
    // Moves the anchor (cx, row) to the nearest place where a text of len fits.
    void findTextSpace(int &cx, int &row, int dy, int len) const;
    // The bubble of a speaker at view cell (i, j), leaning towards (dx, dy).
    void drawYellMessage(int i, int j, int dx, int dy, const char *text, ATTR_NAMES attr);

    // Any thread: queues an event (the view owns its text from here on) / asks the next frame
    // to forget the memory.
    void postEvent(const EVENT &event);
    void requestClear() { myForcedClear.store(true, std::memory_order_relaxed); }

    int memWidth() const { return myW + 2 * myB; }
    int memHeight() const { return myH + 2 * myB; }
    bool inMemory(int mx, int my) const
    {
        return mx >= 0 && mx < memWidth() && my >= 0 && my < memHeight();
    }
    bool inView(int i, int j) const { return i >= 0 && i < myW && j >= 0 && j < myH; }

    // The memory, row-major, memWidth() x memHeight(); the spare pair has the same size and
    // lets whole-memory moves run without allocating.
    u8 *myGlyphs = nullptr;
    POS *myPositions = nullptr;
    u8 *mySpareGlyphs = nullptr;
    POS *mySparePositions = nullptr;
    // w x h, rebuilt every frame.
    YELL_STATE *myYellFlags = nullptr;
    int myX = 0;
    int myY = 0;
    int myW = 0;
    int myH = 0;
    int myB = 0;
    int myLastMapId = -1;
    // The layout of the last frame; null before the first frame and after clear.
    SCRPOS *myScreenPos = nullptr;
    int64_t myFadeStart = 0;
    bool myFading = false;
    // Taken from the queue and still alive; UI thread only.
    PTRLIST<EVENT> myEvents;
    QUEUE<EVENT> myIncoming;
    // Set by the level after slice turns and changes of depth; cleared by the next frame.
    std::atomic<bool> myForcedClear{false};

private:
    // Blanks the spare memory / makes it the memory after a whole-memory move was built in it.
    void blankSpare();
    void swapSpare();
    void forget(int mx, int my);
    void keepConsistent(bool blind);
    void forgetStrangers(int mx, int my, POS seen);
    void drawCells(bool blind, int64_t now);
    void drawLive(int sx, int sy, int mx, int my, POS s);
    void takeEvents(int64_t now);
    void drawEvents(int64_t now, POS centre);
    void drawBubbles();
    bool eventOnScreen(const EVENT &event, int &ox, int &oy) const;
    void killEvent(int idx);
};

// The game's one view, made at start-up.
extern DISPLAY *glbDisplay;
