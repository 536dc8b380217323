// The pieces that the definition questions share: asking a list of rows, cleaning what the
// player typed, and the gate of the optional questions.

#include "sim/defedit.h"

#include "core/ptrlist.h"
#include "core/text.h"
#include "sim/engine.h"

#include <string>

int
defedit_askRows(BUF prompt, const DEFEDIT_ROW *rows, int count, int defaultRow, bool direct)
{
    PTRLIST<BUF> choices;
    for (int i = 0; i < count; i++) {
        BUF row;
        row.reference(rows[i].text);
        choices.append(row);
    }
    int answer = ENGINE::askQuestionList(prompt, choices, defaultRow, direct);
    // An answerer that strays outside the rows counts as a cancel.
    return answer >= 0 && answer < count ? answer : -1;
}

int
defedit_askRowsCanned(const char *key, const DEFEDIT_ROW *rows, int count, int defaultRow,
                      bool direct)
{
    return defedit_askRows(text_lookup("query", key), rows, count, defaultRow, direct);
}

BUF
defedit_cleanTyped(BUF typed)
{
    std::string kept;
    for (const char *c = typed.buffer(); c && *c; c++) {
        if (*c >= ' ' && *c <= '~')
            kept += *c;
    }
    size_t first = kept.find_first_not_of(' ');
    size_t last = kept.find_last_not_of(' ');
    BUF clean;
    clean.strcpy(first == std::string::npos ? "" : kept.substr(first, last - first + 1).c_str());
    return clean;
}

bool
defedit_coolDownDone()
{
    return glbEngine && glbEngine->myQuestionCoolDown == 0;
}
