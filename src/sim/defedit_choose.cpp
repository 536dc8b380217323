// The small choosers that the questions and the editors share, and the element list.

#include "sim/defedit.h"

#include "core/text.h"
#include "defs/deffile.h"
#include "defs/gamedef.h"
#include "sim/engine.h"

#include <iterator>

namespace {

// The value of the row answered, or the cancel value.
int
chooseRow(const char *prompt, const DEFEDIT_ROW *rows, int count, int defaultRow, int cancelled,
          bool direct)
{
    // The row that comes back indexes the table only when it isn't negative. The cancel value is
    // separate from the rows and need not match one: the range chooser cancels to 5 though its
    // rows hold 0, 3, 6 and 10.
    BUF text;
    text.reference(prompt);
    int row = defedit_askRows(text, rows, count, defaultRow, direct);
    return row < 0 ? cancelled : rows[row].value;
}

// A factor row: the factor in tenths, so that the rows stay plain integers.
float
chooseFactor(const char *prompt, const DEFEDIT_ROW *rows, int count, bool direct)
{
    // Both factor tables keep their neutral entry, 10, at index 2, and that index is the default
    // row. A cancel also yields 10, so it has the same effect as the neutral row: 1.0. Reordering
    // a table would silently move the default.
    return float(chooseRow(prompt, rows, count, 2, 10, direct)) / 10.0f;
}

// The names of elements 1 on, as rows; element 0 is never listed.
PTRLIST<BUF>
elementRows()
{
    PTRLIST<BUF> rows;
    // Element i lands on row i - 1, so callers add 1 to a row to get the element back.
    for (int i = 1; i < GAMEDEF::getNumElement(); i++) {
        BUF row;
        row.reference(GAMEDEF::elementdef(i)->name);
        rows.append(row);
    }
    return rows;
}

BUF
literal(const char *text)
{
    BUF buf;
    buf.reference(text);
    return buf;
}

void
renameElement(int element, bool direct)
{
    ELEMENT_DEF *def = GAMEDEF::elementdef(element);
    BUF prompt;
    prompt.sprintf("What should be the new name for %s?", def->name.get());
    // An answer of nothing but blanks is empty after cleaning, and the old name then stays.
    BUF name = defedit_cleanTyped(ENGINE::askQuestionText(prompt, direct));
    if (name.strlen())
        def->name = def_harden(name.buffer());
}

} // namespace

int
defedit_chooseRecharge(bool direct)
{
    static const DEFEDIT_ROW rows[] = {
        {"Instant", 0}, {"Brief", 2}, {"Normal", 5}, {"Long", 10}, {"Almost forever", 100}};
    return chooseRow("How long to recharge?", rows, int(std::size(rows)), 1, 5, direct);
}

int
defedit_chooseRange(bool direct)
{
    static const DEFEDIT_ROW rows[] = {{"None", 0}, {"Short", 3}, {"Normal", 6}, {"Long", 10}};
    return chooseRow("How long of a range?", rows, int(std::size(rows)), 2, 5, direct);
}

int
defedit_chooseAreaEffect(bool direct)
{
    static const DEFEDIT_ROW rows[] = {
        {"Single target", 1}, {"Small blast", 2}, {"Large blast", 3}, {"Huge blast", 4}};
    return chooseRow("How big of an area do you wish to affect?", rows, int(std::size(rows)), 0, 1,
                     direct);
}

float
defedit_chooseDuration(const char *prompt, bool direct)
{
    // In tenths: "Just a second" gives 0.1, "Quite a long time" 4.0 and "Almost forever" 30.0.
    static const DEFEDIT_ROW rows[] = {
        {"Just a second", 1}, {"Just a minute", 5},      {"Normal", 10},
        {"Long time", 20},    {"Quite a long time", 40}, {"Almost forever", 300}};
    return chooseFactor(prompt, rows, int(std::size(rows)), direct);
}

float
defedit_chooseAmount(const char *prompt, bool direct)
{
    static const DEFEDIT_ROW rows[] = {{"Negligible amount", 1},
                                       {"Below average", 5},
                                       {"Average", 10},
                                       {"Above average", 15},
                                       {"Huge amount", 20}};
    return chooseFactor(prompt, rows, int(std::size(rows)), direct);
}

DISTRIBUTION_NAMES
defedit_chooseDistribution(const char *prompt, DISTRIBUTION_NAMES current, bool direct)
{
    // Each row's value equals its index, which lets `current` serve as both the default row and
    // the cancel value.
    DEFEDIT_ROW rows[NUM_DISTRIBUTIONS];
    for (int i = 0; i < NUM_DISTRIBUTIONS; i++)
        rows[i] = {glb_distributiondefs[i], i};
    return DISTRIBUTION_NAMES(chooseRow(prompt, rows, NUM_DISTRIBUTIONS, current, current, direct));
}

ELEMENT_NAMES
defedit_chooseElement(ELEMENT_NAMES current, bool direct)
{
    // The rows are rebuilt on each turn, because editing may have renamed elements or added some.
    for (;;) {
        PTRLIST<BUF> rows = elementRows();
        int editRow = rows.entries();
        rows.append(literal("Edit Elements"));
        // `editRow` is also the highest element number listed. Element 3 preselects row 2; a value
        // outside the list preselects row 0.
        int defaultRow = current >= 1 && current <= editRow ? current - 1 : 0;
        int row = ENGINE::askQuestionList(text_lookup("query", "choose_element"), rows, defaultRow,
                                          direct);
        // The engine is asked directly here, without defedit_askRows, so stray answers have to be
        // caught on the spot.
        if (row < 0 || row > editRow)
            return ELEMENT_NONE;
        if (row < editRow)
            return ELEMENT_NAMES(row + 1);
        editElements(direct);
    }
}

void
editElements(bool direct)
{
    for (;;) {
        PTRLIST<BUF> rows = elementRows();
        int addRow = rows.entries();
        rows.append(literal("Add New Element"));
        rows.append(literal("Done"));
        // With elements 1 to 4, rows 0 to 3 rename, row 4 adds and row 5 is Done, the default.
        int row =
            ENGINE::askQuestionList(text_lookup("query", "edit_element"), rows, addRow + 1, direct);
        // Done is the row after `addRow`, so this one test covers Done, a cancel and any answer
        // past the end.
        if (row < 0 || row > addRow)
            return;
        // A new element only gets the placeholder name; the next turn lists it, and choosing its
        // row renames it.
        if (row == addRow)
            GAMEDEF::elementdef(GAMEDEF::createNewElementDef())->name = "phlogiston";
        else
            renameElement(row + 1, direct);
    }
}
