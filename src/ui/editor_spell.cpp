// The spell editor: look, verb, effect, mana use, area and aim of one spell.

#include "ui/editor.h"

#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "sim/mob.h"

namespace {

// Edits one spell through a menu that comes back after each change until Done is picked or the
// question gives no row. The menu text is rebuilt from the spell's definition on every pass, and
// the row picked is applied directly to that same definition. Row values double as indexes into
// the list of labels, so the two must be kept in step.
enum SPELLROW_NAMES
{
    SPELLROW_LOOK,
    SPELLROW_VERB,
    SPELLROW_EFFECT,
    SPELLROW_MANA,
    SPELLROW_AREA,
    SPELLROW_DIRECTED,
    SPELLROW_DONE
};

BUF
menuText(const BUF &prefix, SPELL_NAMES spell)
{
    BUF text;
    // The caller's prefix and its blank line appear only when there is a prefix.
    if (prefix.isstring()) {
        text = prefix;
        text.strcat("\n\n");
    }
    text.strcat("What should happen when casting ");
    text.strcat(GAMEDEF::spelldef(spell)->name);
    text.strcat("?\n");
    BUF descr = MOB::buildSpellDescr(spell);
    if (descr.isstring()) {
        text.strcat("\n");
        text.strcat(descr.buffer());
    }
    return text;
}

void
editSpellLook(SPELL_DEF *def)
{
    // Needed before the look editor runs, since it writes the channels of the colour it is given.
    editor_privateColour(def->attr);
    BUF name;
    name.reference(def->name);
    u8 symbol = def->symbol;
    editLook("spell", name, symbol, ATTR_NAMES(def->attr));
    editor_storeText(def->name, name);
    def->symbol = symbol;
}

void
changeVerb(SPELL_DEF *def)
{
    BUF prompt;
    prompt.reference("What verb should be used when creatures are hit with this spell?");
    // A blank answer leaves the old verb in place, as the storing helper ignores empty text.
    editor_storeText(def->verb, editor_askText(prompt));
}

// Mana from the amount factor, scaled by the book's level; at least 1.
void
changeMana(SPELL_DEF *def, int level)
{
    float x = defedit_chooseAmount("How much mana should this spell use?", true);
    // At level 4 the base is 10 * 4 + 20 = 60, so a factor of 1.5 gives 60 * 0.5 = 30 mana and a
    // factor of 3 the full 60. The cast drops any fraction.
    int mana = int(double(10 * level + 20) * (double(x) / 3.0));
    def->mana = mana > 1 ? mana : 1;
}

void
applyRow(int row, SPELL_NAMES spell, int level)
{
    SPELL_DEF *def = GAMEDEF::spelldef(spell);
    switch (row) {
    case SPELLROW_LOOK:
        editSpellLook(def);
        break;
    case SPELLROW_VERB:
        changeVerb(def);
        break;
    case SPELLROW_EFFECT:
        def->effect = defedit_editEffect(BUF(), EFFECT_NAMES(def->effect), level, true);
        break;
    case SPELLROW_MANA:
        changeMana(def, level);
        break;
    case SPELLROW_AREA:
        def->radius = defedit_chooseAreaEffect(true);
        break;
    case SPELLROW_DIRECTED:
        def->needsdir = !def->needsdir;
        break;
    }
}

} // namespace

void
editSpell(BUF prefix, SPELL_NAMES spell)
{
    static const char *const rows[] = {
        "Edit Look",          "Change Verb",     "Change Effect", "Change Mana Use",
        "Change Area Effect", "Toggle Directed", "Done",          nullptr};
    // The spell's strength follows the depth of its book.
    int level = GAMEDEF::itemdef(GAMEDEF::spelldef(spell)->item)->depth;
    int row = SPELLROW_DONE;
    for (;;) {
        row = editor_askRows(menuText(prefix, spell), rows, row);
        // Done is caught here, which is why the switch in applyRow has no case for it.
        if (row < 0 || row == SPELLROW_DONE)
            return;
        applyRow(row, spell, level);
    }
}
