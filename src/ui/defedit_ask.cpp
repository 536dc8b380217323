// Answering the definition questions on the UI thread.

#include "ui/defedit_ask.h"

#include "console/chooser.h"
#include "console/gfxengine.h"
#include "core/assert.h"
#include "sim/defedit.h"
#include "ui/editor.h"
#include "ui/frame.h"
#include "ui/popups.h"
#include "ui/redraw.h"

namespace {

constexpr int WRAP_COLUMNS = 65;

ENGINE::Response
askText(const ENGINE::Question &q)
{
    BUF prompt = q.text;
    prompt.stripWS();
    BUF typed = popupQuestion(prompt);
    // Stays empty unless the window is still open after the popup returns.
    ENGINE::Response r;
    // A window closed while typing is no answer.
    if (gfx_isWindowClosed())
        return r;
    // Type 1 is set even when the cleaned text is empty, so an empty entry still differs from a
    // closed window.
    r.type = 1;
    r.text = defedit_cleanTyped(typed);
    return r;
}

// An attack question's editor asks its own list questions through defedit_askQuestion, so the
// shared menu is rebuilt from nothing for each list.
void
fillMenu(const ENGINE::Question &q)
{
    glbChooser->clear();
    glbChooser->myNormalAttr = ATTR_NAMES(31);
    BUF header = q.text.wordwrap(WRAP_COLUMNS);
    header.stripWS();
    header.strcat("\n\n");
    glbChooser->setPrequel(header.buffer());
    glbChooser->myHeaderAttr = ATTR_NAMES(34);
    for (int i = 0; i < q.choices.entries(); i++) {
        // A choice with a null buffer still gets a row; skipping it would shift later rows away
        // from their indexes in q.choices.
        const char *row = q.choices(i).buffer();
        glbChooser->appendChoice(row ? row : "", 0);
    }
    glbChooser->setChoice(q.defaultChoice);
}

// The row chosen, or -1 for Escape or a closed window.
int
runMenu(int rows)
{
    glbChooserActive = true;
    int answer = -1;
    while (!gfx_isWindowClosed()) {
        int key = frame_key();
        // The menu handles the key before the tests below, so getChoice reads the selection as
        // this key left it.
        glbChooser->processKey(key);
        if (key == GFX_KEYESCAPE)
            break;
        // A list without rows can only be cancelled.
        if ((key == GFX_KEYENTER || key == GFX_KEYSPACE) && rows > 0) {
            answer = glbChooser->getChoice();
            break;
        }
    }
    glbChooserActive = false;
    return answer;
}

ENGINE::Response
askList(const ENGINE::Question &q)
{
    fillMenu(q);
    int answer = runMenu(q.choices.entries());
    ENGINE::Response r;
    // Row 0 is a real answer; only -1 leaves the response empty.
    if (answer >= 0) {
        r.type = 2;
        r.choice = answer;
    }
    return r;
}

// The editor has already written its changes into the definitions, so the response carries just
// the question's type.
ENGINE::Response
ranEditor(int type)
{
    ENGINE::Response r;
    r.type = type;
    return r;
}

} // namespace

bool
defedit_engineHeld()
{
    if (ENGINE::isEngineThread())
        return false;
    // Without a running engine thread, nothing there can be reading the definitions.
    if (!glbEngine || !glbEngine->isRunning())
        return true;
    {
        // The count of owed answers is read under the response queue's lock, which the block
        // releases before isParked is called.
        AUTOLOCK hold(glbEngine->myResponseQueue.myLock);
        if (glbEngine->myAnswersOwed > 0)
            return true;
    }
    return glbEngine->isParked();
}

ENGINE::Response
defedit_askQuestion(const ENGINE::Question &q)
{
    // The answers go straight into the definitions, which the engine reads without a lock.
    ORB_ASSERT(defedit_engineHeld());
    switch (q.type) {
    case QUESTION_TEXT:
        return askText(q);
    case QUESTION_LIST:
        return askList(q);
    case QUESTION_ATTACK:
        editAttack(q.text, q.mob, q.item, ATTACK_NAMES(q.index));
        return ranEditor(QUESTION_ATTACK);
    case QUESTION_SPELL:
        editSpell(q.text, SPELL_NAMES(q.index));
        return ranEditor(QUESTION_SPELL);
    case QUESTION_RANGEATTACK:
        editRangeAttack(q.mob);
        return ranEditor(QUESTION_RANGEATTACK);
    default:
        return ENGINE::Response();
    }
}
