#pragma once
// PANEL: a scrolling text window of w x h cells at a screen position. Text is appended at a
// cursor with word wrap, each cell in its own colour. It can pause with "-- MORE --" when one
// append fills it, draw a border ring, keep the rows that scroll off its top and read a typed
// line at its cursor. Every operation takes the panel's lock, so another thread may append
// while the UI thread draws.

#include "console/gfxengine.h"
#include "core/ptrlist.h"
#include "core/thread.h"

class PANEL
{
public:
    // A w x h panel at (0, 0); w >= 1, h >= 0.
    PANEL(int w, int h, bool keepHistory);
    virtual ~PANEL();
    PANEL(const PANEL &) = delete;
    PANEL &operator=(const PANEL &) = delete;

    void move(int x, int y);
    void setIndent(int indent);
    void setRigthMargin(int margin);
    void setBorder(bool on, u8 symbol, ATTR_NAMES attr);
    // Recolours every cell and makes the attribute current.
    void setAttr(ATTR_NAMES attr);

    // Appends at the cursor with word wrap; null does nothing. Callers pass 0 lines.
    void appendText(const char *text, int linesSoFar = 0);
    void newLine();
    void clear();
    // Empties the cursor row and writes the text from its start.
    void setCurrentLine(const char *text);

    void redraw();
    // Paints the rectangle (and the ring, when on) as blanks in attribute 31.
    void erase();
    // Colours a sub-rectangle in panel cells, clipped to the panel.
    void fillRect(int x, int y, int w, int h, ATTR_NAMES attr);
    void resize(int w, int h);
    // Cuts the rows from the cursor row down and moves down by half the rows removed. The
    // cursor then stands below the last row: grow the panel before appending again.
    void shrinkToFit();

    // Appends the prompt, lets the player type at the cursor, appends the answer and a new line.
    // `buffer` holds length + 1 bytes.
    void getString(const char *prompt, char *buffer, int length);
    // With myMore on: appends "-- MORE --" and waits for a key or a closed window.
    void awaitKey();

    void scrollUp();
    void scrollDown();
    // The number of kept rows plus the cursor row: a position in the whole text.
    int getHistoryLine();
    void scrollToHistoryLine(int line);
    void clearHistory();
    void deleteData();

    char **myLines;
    int myX, myY;
    int myWidth, myHeight;
    int myCursorLine, myCursorColumn;
    int myIndent;
    int myRightMargin;
    ATTR_NAMES **myAttrs;
    LOCK myLock;
    bool myMore;
    bool myBorder;
    ATTR_NAMES myBorderAttr;
    u8 myBorderSymbol;
    bool myNoPadding;
    ATTR_NAMES myCurrentAttr;
    bool myKeepHistory;
    PTRLIST<char *> myHistory;

private:
    void allocate(int w, int h);
    void clearRow(int row);
    // Appends text; returns the lines counted for the pause.
    int appendLocked(const char *text, int lines, bool mayPause);
    void writeChar(char c);
    // Ends the full cursor row by word wrap; returns where the text goes on, on the next row.
    const char *wrapRow(const char *p, int start);
    // The column where word wrap ends a row: at least one cell after the indent.
    int wrapColumn() const;
    int indentColumns() const;
    // Counts one more line; pauses when they fill the panel. Returns the new count.
    int pauseCheck(int lines, bool mayPause);
    void scrollIntoRows();
    void paintRow(int row);
};
