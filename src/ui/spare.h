#pragma once
// Screens and small operations that nothing in the game reaches yet: the world chooser, the
// shop with its price questions, the spell list and a cast command for any spell, the
// monster-kind editor, a duration formatter and the music hooks. They follow the modal-loop
// conventions of the menus (frame_key, the shared glbChooser, commands posted to
// glbEngine). UI thread only.

#include "console/chooser.h"
#include "console/gfxengine.h"
#include "console/gfxwindow.h"
#include "core/buf.h"
#include "core/ptrlist.h"
#include "defs/glbdef.h"
#include "sim/engine.h"
#include "ui/frame.h"
#include "ui/redraw.h"

class MOB;

// Long enough for a save under way; an idle engine parks at once.
constexpr int SPARE_PARK_TIMEOUT_MS = 10000;
// Waits until the engine has done every queued command and waits (answering its questions
// meanwhile), so that definitions may be read and replaced; true at once without a running
// engine, false when it did not park in time.
bool spare_parkEngine();

// The world chooser: true when a world was chosen and loaded; false for Escape, a closed
// window, or an engine that could not be parked (nothing changed then).
bool selectWorld();

// The shop: its menu lists are empty, so it never shows a menu and never posts anything.
void runShop(int shopkeeperId);
// Clears the chooser and the commands; adds no row.
void buildShopMenu(MOB_NAMES kind, PTRLIST<COMMAND> &commands, PTRLIST<int> &keys);

// A positive price typed by the player: strtol's decimal value when it fits an int and is
// above 0; false for anything else (no number, 0, negative, out of range).
bool spare_parsePrice(const char *text, int &price);
// Ask what to offer for the shopkeeper's item (dy the shopkeeper's id, dz the item's) and
// store it in dw; the action becomes ACTION_NONE when there is nothing to buy or no price.
void queryPurchasePrice(COMMAND &command);
// The same for one of the avatar's own items.
void queryOfferPrice(COMMAND &command);

// Fills the chooser with the spells the creature can cast and `spells` with the spell of
// each row (0 for the rows that cast nothing); the chooser becomes active.
void buildZapList(MOB *mob, PTRLIST<SPELL_NAMES> &spells);
// Casts spell 1 when the snapshot has an avatar.
void zapMenu();
// Asks a direction when the spell needs one, then posts the cast; the engine casts for the
// avatar, whatever the caster.
void castSpell(MOB *caster, SPELL_NAMES spell);

// The property editor of the creature's kind. The engine is parked for the edit; the health
// edit goes to the engine's live level, never into the snapshot the creature came from.
void editMob(MOB *mob);

// "1m1.234s", "5.007s", "0.042s".
BUF mstotime(int ms);

// Nothing plays: the music settings are kept but unused.
void startMusic();
void stopMusic(bool fade);
void setMusicVolume(int volume);
void endOfMusic();

// Modal choice of one command among the chooser's rows (filled by the caller, one row per
// command): Enter or Space the selected row, a key of `keys` its parallel command, Escape or
// a closed window the default. An empty list returns the default at once.
template <typename COMMAND_T>
COMMAND_T
runMenuSelection(const PTRLIST<COMMAND_T> &commands, COMMAND_T defaultCommand,
                 const PTRLIST<int> &keys)
{
    if (!commands.entries())
        return defaultCommand;
    COMMAND_T result = defaultCommand;
    glbChooserActive = true;
    while (!gfx_isWindowClosed()) {
        int key = frame_key();
        glbChooser->processKey(key);
        if (key == GFX_KEYENTER || key == GFX_KEYSPACE) {
            result = commands(glbChooser->getChoice());
            break;
        }
        if (key == GFX_KEYESCAPE)
            break;
        int index = -1;
        for (int i = 0; key && i < keys.entries() && index < 0; i++)
            if (keys(i) == key)
                index = i;
        if (index >= 0) {
            result = commands(index);
            break;
        }
    }
    glbChooserActive = false;
    return result;
}
