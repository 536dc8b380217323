#pragma once
// The editors of the definition questions that are more than one choice: each shows what can
// be changed about one record, applies the change (often through a further direct question)
// and shows the record anew until Done or a cancel. They run on the UI thread inside
// defedit_askQuestion, while the engine waits for the answer; their own questions are direct.
// They change definitions only; the creatures and items given are read, never written, and
// must outlive the editor's redraws: the engine's live ones (it waits on the question) or
// ones of a snapshot the caller holds (ui/redraw.h).

#include "core/buf.h"
#include "defs/defval.h"
#include "defs/glbdef.h"

class MOB;
class ITEM;

// One attack of a creature's kind or an item's kind; the prompt opens the menu's text.
void editAttack(BUF prompt, MOB *mob, ITEM *item, ATTACK_NAMES attack);
// The spell's look, verb, effect, mana, area and aim; the prefix (may be empty) opens the
// menu's text.
void editSpell(BUF prefix, SPELL_NAMES spell);
// The ranged attack of the creature's kind, created when the kind has none.
void editRangeAttack(MOB *mob);
// Name, symbol and colour of a thing ("spell", "range attack"): the name and the symbol are
// changed in place, the colour record directly, with the menu's header in that colour.
void editLook(const char *what, BUF &name, u8 &symbol, ATTR_NAMES colour);

// --- Shared by the editors (editor_common.cpp) ---
// Gives a thing that uses a built-in colour a private copy of it, so that editing the copy
// leaves the colour of everything else alone; a private colour is kept.
void editor_privateColour(DEFVAL<int> &attr);
// A direct text question; the answer is printable ASCII and trimmed, empty for "keep".
BUF editor_askText(BUF prompt);
// The rows as a direct list question; the row chosen or -1.
int editor_askRows(BUF prompt, const char *const *rows, int defaultRow);
// Stores a non-empty text that differs from the field's as a permanent copy (def_harden, so
// it stays reachable like every text a record holds); an empty one keeps the old text.
void editor_storeText(DEFVAL<const char *> &field, const BUF &text);
