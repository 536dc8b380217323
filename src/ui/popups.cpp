// The text popup and the question popup.

#include "ui/popups.h"

#include "console/panel.h"
#include "core/text.h"
#include "core/wallclock.h"
#include "ui/frame.h"
#include "ui/redraw.h"

#include <algorithm>
#include <cstring>

namespace {
// Where the popup rests between uses; that geometry is never drawn.
void
closePopup(int w, int h, int x, int y)
{
    // The flag is cleared before the redraw below, so that this last redraw already shows the
    // screen without the popup.
    glbPopUpActive = false;
    glbPopUp->erase();
    glbPopUp->resize(w, h);
    glbPopUp->move(x, y);
    redrawWorld();
}

// Lays the text out in a 50 by 23 panel first and shrinks it last, when all the text is in place
// to be measured. The leading line end leaves an empty row at the top.
void
openPopup(int x, int y, const char *text, const char *after)
{
    glbPopUp->clear();
    glbPopUp->resize(50, 23);
    glbPopUp->move(x, y);
    glbPopUp->appendText("\n");
    glbPopUp->appendText(text);
    glbPopUp->appendText(after);
    glbPopUpActive = true;
    glbPopUp->erase();
    glbPopUp->shrinkToFit();
}

void
drawProgress(int64_t start, int minMs)
{
    // The clamp keeps the bar full once the time is over. With minMs 2000, 500 ms elapsed and a
    // width of 40, f is 0.25 and int(10.5) fills 10 cells.
    float f = std::clamp(float(wallclock_millis() - start) / float(minMs), 0.0f, 1.0f);
    int cells = int(float(glbPopUp->myWidth) * f + 0.5f);
    glbPopUp->fillRect(0, glbPopUp->myHeight - 1, cells, 1, ATTR_SILVER_ON_MAROON2);
}
} // namespace

int
popupText(const char *text, int minMs)
{
    int64_t start = wallclock_millis();
    // The popup shrinks to the rows above its cursor: a last line without its line end
    // would be cut off.
    size_t len = strlen(text);
    // Testing len first keeps an empty text from reading the byte before its start; it gets a line
    // end too.
    openPopup(10, 1, text, len && text[len - 1] == '\n' ? "" : "\n");
    int key = 0;
    while (!gfx_isWindowClosed()) {
        // This test also keeps drawProgress from dividing by zero.
        if (minMs > 0)
            drawProgress(start, minMs);
        key = frame_key();
        // Measured after frame_key returns, so the time spent in that call counts towards minMs.
        bool early = minMs > 0 && wallclock_millis() - start < minMs;
        if (key && !early)
            break;
    }
    closePopup(50, 15, 15, 5);
    return key;
}

int
popupText(BUF text, int minMs)
{
    return popupText(text.isstring() ? text.buffer() : "", minMs);
}

BUF
popupQuestion(const char *prompt)
{
    openPopup(15, 1, prompt, "\n");
    // At least 52 columns, for the two characters of "> " and 50 typed ones, and three more rows
    // for the input below the prompt.
    glbPopUp->resize(std::max(glbPopUp->myWidth, POPUP_ANSWER_MAX + 2), glbPopUp->myHeight + 3);
    redrawWorld();
    // One byte more than the longest answer, for the terminator; the zero fill makes the answer
    // empty if nothing is typed.
    char buffer[POPUP_ANSWER_MAX + 1] = {};
    glbPopUp->getString("\n> ", buffer, POPUP_ANSWER_MAX);
    BUF answer;
    answer.strcpy(buffer);
    closePopup(50, 30, 15, 10);
    return answer;
}

BUF
popupQuestion(BUF prompt)
{
    return popupQuestion(prompt.isstring() ? prompt.buffer() : "");
}

int
popupEntry(const char *group, const char *key)
{
    return popupText(text_lookup(group, key), 0);
}

int
welcomeText(const char *key)
{
    return popupEntry("welcome", key);
}
