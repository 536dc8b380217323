// The look editor: a name, a symbol and a colour, the colour shown live in the menu's header
// while its channels are changed with left and right.

#include "ui/editor.h"

#include "console/chooser.h"
#include "console/gfxengine.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "ui/frame.h"
#include "ui/popups.h"
#include "ui/redraw.h"

namespace {

enum LOOKROW_NAMES
{
    LOOKROW_NAME,
    LOOKROW_SYMBOL,
    LOOKROW_FG_RED,
    LOOKROW_FG_GREEN,
    LOOKROW_FG_BLUE,
    LOOKROW_BG_RED,
    LOOKROW_BG_GREEN,
    LOOKROW_BG_BLUE,
    LOOKROW_PULSE,
    LOOKROW_DONE
};

constexpr int CHANNEL_STEP = 32;

// The channel a colour row edits, null on the other rows.
u8 *
channel(ATTR_DEF *def, int row)
{
    switch (row) {
    case LOOKROW_FG_RED:
        return &def->fg_r;
    case LOOKROW_FG_GREEN:
        return &def->fg_g;
    case LOOKROW_FG_BLUE:
        return &def->fg_b;
    case LOOKROW_BG_RED:
        return &def->bg_r;
    case LOOKROW_BG_GREEN:
        return &def->bg_g;
    case LOOKROW_BG_BLUE:
        return &def->bg_b;
    default:
        return nullptr;
    }
}

void
buildMenu(const char *what, const BUF &name, u8 symbol, ATTR_NAMES colour, int cursor)
{
    static const char *const channelRows[] = {"Foreground Red",   "Foreground Green",
                                              "Foreground Blue",  "Background Red",
                                              "Background Green", "Background Blue"};
    ATTR_DEF *def = GAMEDEF::attrdef(colour);
    glbChooserActive = false;
    glbChooser->clear();
    glbChooser->setAttr(ATTR_NAMES(31), ATTR_NAMES(54), ATTR_NAMES(55), ATTR_NAMES(56));
    // The header shows the colour being edited.
    glbChooser->myHeaderAttr = colour;
    BUF header;
    header.sprintf("The %s %s is represented by %c.", what, name.buffer() ? name.buffer() : "",
                   symbol);
    glbChooser->setPrequel(header.buffer());
    glbChooser->appendChoice("Change Name", 0);
    glbChooser->appendChoice("Change Symbol", 0);
    for (int row = LOOKROW_FG_RED; row <= LOOKROW_BG_BLUE; row++)
        glbChooser->appendChoice(channelRows[row - LOOKROW_FG_RED], *channel(def, row) * 100 / 255);
    glbChooser->appendChoice(def->pulse ? "Turn Off Pulse" : "Turn On Pulse", 0);
    glbChooser->appendChoice("Done", 0);
    glbChooser->setChoice(cursor);
    glbChooserActive = true;
}

// Asks in the popup for a new name or symbol of the thing; empty when nothing printable was
// typed.
BUF
askPopup(const char *what, const BUF &name)
{
    glbChooserActive = false;
    BUF prompt;
    prompt.sprintf("What is a good new %s for %s?", what, name.buffer() ? name.buffer() : "");
    return defedit_cleanTyped(popupQuestion(prompt));
}

void
stepChannel(ATTR_DEF *def, int row, int dx)
{
    u8 *value = channel(def, row);
    if (!value)
        return;
    int next = *value + dx * CHANNEL_STEP;
    *value = u8(next < 0 ? 0 : next > 255 ? 255 : next);
}

// What a key leads to: more keys, the menu built anew, or the end of the editor.
enum LOOKSTEP_NAMES
{
    LOOKSTEP_READON,
    LOOKSTEP_REBUILD,
    LOOKSTEP_END
};

// Enter or Space on a row.
LOOKSTEP_NAMES
pickRow(int row, BUF &name, u8 &symbol, ATTR_DEF *def)
{
    switch (row) {
    case LOOKROW_DONE:
        return LOOKSTEP_END;
    case LOOKROW_NAME: {
        BUF typed = askPopup("name", name);
        if (typed.isstring())
            name = typed;
        return LOOKSTEP_REBUILD;
    }
    case LOOKROW_SYMBOL: {
        BUF typed = askPopup("symbol", name);
        if (typed.isstring())
            symbol = u8(typed.buffer()[0]);
        return LOOKSTEP_REBUILD;
    }
    case LOOKROW_PULSE:
        def->pulse = !def->pulse;
        return LOOKSTEP_REBUILD;
    default:
        return LOOKSTEP_READON;
    }
}

// Reads keys until one changes something or ends the editor; the cursor follows the menu.
LOOKSTEP_NAMES
readKeys(int &cursor, BUF &name, u8 &symbol, ATTR_DEF *def)
{
    while (!gfx_isWindowClosed()) {
        int key = frame_key();
        glbChooser->processKey(key);
        cursor = glbChooser->getChoice();
        int dx, dy;
        if (gfx_cookDir(key, dx, dy, GFX_COOKDIR_HORIZONTAL)) {
            stepChannel(def, cursor, dx);
            return LOOKSTEP_REBUILD;
        }
        if (key == GFX_KEYESCAPE)
            return LOOKSTEP_END;
        if (key == GFX_KEYENTER || key == GFX_KEYSPACE) {
            LOOKSTEP_NAMES step = pickRow(cursor, name, symbol, def);
            if (step != LOOKSTEP_READON)
                return step;
        }
    }
    return LOOKSTEP_END;
}

} // namespace

void
editLook(const char *what, BUF &name, u8 &symbol, ATTR_NAMES colour)
{
    ATTR_DEF *def = GAMEDEF::attrdef(colour);
    int cursor = LOOKROW_DONE;
    while (!gfx_isWindowClosed()) {
        buildMenu(what, name, symbol, colour, cursor);
        if (readKeys(cursor, name, symbol, def) == LOOKSTEP_END)
            break;
    }
    glbChooser->setAttr(ATTR_NAMES(31), ATTR_NAMES(11), ATTR_NAMES(32), ATTR_NAMES(12));
    glbChooserActive = false;
}
