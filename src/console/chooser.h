#pragma once
// CHOOSER: the menu widget. Header lines (the "prequel") above a list of choices, one of them
// selected, each with its own colour and an optional percentage bar; placed around an anchor
// and scrolled with "^" and "V" rows when the list is longer than the box. It reads no keys
// itself: the screen loop passes them to processKey. UI thread only.

#include "console/gfxengine.h"
#include "core/ptrlist.h"

class CHOOSER
{
public:
    enum Justify
    {
        JUSTIFY_LEFT = 0,
        JUSTIFY_CENTER = 1,
        JUSTIFY_RIGHT = 2
    };

    CHOOSER();
    virtual ~CHOOSER();
    CHOOSER(const CHOOSER &) = delete;
    CHOOSER &operator=(const CHOOSER &) = delete;

    void clear();
    // Returns the new choice's index.
    int appendChoice(const char *text, int percent = 0);
    // Replaces the header lines by the text cut at its line ends; null means none.
    void setPrequel(const char *text);
    int getChoice() const { return myChoice; }
    void setChoice(int choice);
    void setNoChoice() { myChoice = -1; }
    void move(int x, int y, Justify h, Justify v);
    void setBorder(bool on, u8 symbol, ATTR_NAMES attr);
    // The header colour becomes the normal one too.
    void setAttr(ATTR_NAMES normal, ATTR_NAMES selected, ATTR_NAMES bar, ATTR_NAMES selectedBar);
    void setIndent(int indent) { myIndent = indent; }
    void setRigthMargin(int margin) { myRightMargin = margin; }
    // The box's left column and top row.
    int getX() const;
    int getY() const;
    // Moves the selection for a navigation key; a used key becomes 0 and gives true.
    bool processKey(int &key);
    void redraw();

    int myX, myY;
    int myWidth;
    int myHeight;
    int myScroll;
    int myMinWidth;
    Justify myJustifyH, myJustifyV;
    int myIndent;
    int myRightMargin;
    bool myBorder;
    ATTR_NAMES myBorderAttr;
    u8 myBorderSymbol;
    ATTR_NAMES myNormalAttr;
    ATTR_NAMES mySelectedAttr;
    ATTR_NAMES myBarAttr;
    ATTR_NAMES myHeaderAttr;
    ATTR_NAMES mySelectedBarAttr;
    int myChoice;
    PTRLIST<char *> myPrequel;
    PTRLIST<char *> myChoices;
    PTRLIST<int> myPercents;
    PTRLIST<ATTR_NAMES> myChoiceAttrs;

private:
    void clearPrequel();
    void widen(const char *text);
    int clampChoice(int choice) const;
    void updateScroll();
    void paintText(int left, int y, const char *text, ATTR_NAMES attr, ATTR_NAMES barAttr,
                   int barCells);
    void paintRow(int left, int y, u8 symbol, ATTR_NAMES attr);
};
