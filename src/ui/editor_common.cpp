// What the editors share: private colours, direct questions and stored names.

#include "ui/editor.h"

#include "core/ptrlist.h"
#include "defs/deffile.h"
#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "sim/engine.h"

#include <cstring>

// Calling this again on the same field does nothing, because the copy's index is no longer below
// NUM_BUILTIN_ATTRS.
void
editor_privateColour(DEFVAL<int> &attr)
{
    if (attr >= NUM_BUILTIN_ATTRS)
        return;
    int copy = GAMEDEF::createNewAttrDef();
    *GAMEDEF::attrdef(copy) = *GAMEDEF::attrdef(attr);
    attr = copy;
}

BUF
editor_askText(BUF prompt)
{
    return defedit_cleanTyped(ENGINE::askQuestionText(prompt, true));
}

// The rows array must end with a null pointer, the only thing that stops the loop.
int
editor_askRows(BUF prompt, const char *const *rows, int defaultRow)
{
    PTRLIST<BUF> choices;
    for (int i = 0; rows[i]; i++) {
        BUF row;
        row.reference(rows[i]);
        choices.append(row);
    }
    int row = ENGINE::askQuestionList(prompt, choices, defaultRow, true);
    // With three rows, 0 to 2 pass and anything else becomes -1.
    return row >= 0 && row < choices.entries() ? row : -1;
}

void
editor_storeText(DEFVAL<const char *> &field, const BUF &text)
{
    const char *typed = text.buffer();
    // The null test on the field must precede strcmp; an unchanged text makes no further permanent
    // copy.
    if (typed && *typed && (!field || std::strcmp(field, typed)))
        field = def_harden(typed);
}
