// The examine cursor and the detail screens.

#include "ui/examine.h"

#include "console/chooser.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "ui/display.h"
#include "ui/frame.h"
#include "ui/redraw.h"
#include "world/map.h"

#include <algorithm>

namespace {
// The long description as the header of a screen with the one row "Done".
void
showDetails(BUF description)
{
    glbChooser->clear();
    glbChooser->myNormalAttr = ATTR_NORMAL;
    glbChooser->myHeaderAttr = ATTR_WHITE2;
    BUF text = description.wordwrap(65);
    text.stripWS();
    // Trailing white space is stripped first, so that one blank line separates the text from the
    // "Done" row whatever the description ended with.
    text.strcat("\n\n");
    glbChooser->setPrequel(text.buffer());
    glbChooser->appendChoice("Done");
    glbChooser->setChoice(0);
    glbChooserActive = true;
    while (!gfx_isWindowClosed()) {
        // frame_key draws a frame and returns 0 when no key is waiting, so this loop turns once
        // per frame.
        int key = frame_key();
        glbChooser->processKey(key);
        if (key == GFX_KEYESCAPE)
            break;
        if ((key == GFX_KEYENTER || key == GFX_KEYSPACE) && glbChooser->getChoice() == 0)
            break;
    }
    glbChooserActive = false;
}

// The square shown in the cursor's cell.
POS
cursorSquare()
{
    return glbDisplay ? glbDisplay->lookup(glbInvertX, glbInvertY) : POS();
}

// The detail screen of what stands or lies under the cursor, if anything.
void
examineSquare()
{
    // A creature hides an item on the same square: the item's screen opens only when no creature
    // stands there.
    POS pos = cursorSquare();
    if (MOB *mob = pos.mob())
        displayMob(mob);
    else if (ITEM *item = pos.item())
        displayItem(item);
}

void
lookAtSquare(bool quiet)
{
    POS pos = cursorSquare();
    // Only squares in the field of view are described, but the message turn is ended for the
    // others too.
    if (pos.tile() != 0 && (pos.flag() & MAPFLAG_FOV))
        pos.describeSquare(quiet);
    msg_newturn();
}
} // namespace

void
examine_moveCursor(int &x, int &y, int dx, int dy)
{
    int left = glbDisplay ? glbDisplay->myX : 0;
    int top = glbDisplay ? glbDisplay->myY : 0;
    int w = glbDisplay ? glbDisplay->myW : 1;
    int h = glbDisplay ? glbDisplay->myH : 1;
    // The last cell inside is left + w - 1: with left 10 and w 40, x stays within 10 to 49.
    // Without a display the rectangle is the single cell 0, 0. The width and height must be at
    // least 1, since std::clamp needs ordered bounds.
    x = std::clamp(x + dx, left, left + w - 1);
    y = std::clamp(y + dy, top, top + h - 1);
}

void
doExamine()
{
    glbInvertX = glbDisplay ? glbDisplay->myX + glbDisplay->myW / 2 : 0;
    glbInvertY = glbDisplay ? glbDisplay->myY + glbDisplay->myH / 2 : 0;
    MOB *avatar = glbMap ? glbMap->myAvatar : nullptr;
    bool quiet = avatar && avatar->hasItem(ITEM_BLINDED);
    while (!gfx_isWindowClosed()) {
        int key = frame_key();
        if (key == GFX_KEYSPACE || key == GFX_KEYENTER || key == 'x') {
            // Runs while the cursor is still set, because cursorSquare reads its position from the
            // globals.
            examineSquare();
            break;
        }
        int dx = 0, dy = 0;
        if (gfx_cookDir(key, dx, dy, GFX_COOKDIR_ALL)) {
            // The centre direction ends examining without opening a detail screen.
            if (!dx && !dy)
                break;
            examine_moveCursor(glbInvertX, glbInvertY, dx, dy);
            lookAtSquare(quiet);
            continue;
        }
        // Any other key ends the mode; 0 only means that no key came this frame.
        if (key)
            break;
    }
    // Each way out of the loop ends here, so the cursor is switched off after the detail screen
    // too.
    glbInvertX = glbInvertY = -1;
}

void
displayMob(MOB *mob)
{
    showDetails(mob->getLongDescription());
}

void
displayItem(ITEM *item)
{
    showDetails(item->getLongDescription());
}
