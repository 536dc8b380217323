// The UI loop and the ends of a game.

#include "ui/uiloop.h"

#include "console/panel.h"
#include "core/text.h"
#include "core/wallclock.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "ui/defedit_ask.h"
#include "ui/frame.h"
#include "ui/menus.h"
#include "ui/popups.h"
#include "ui/redraw.h"
#include "ui/startup.h"
#include "world/map.h"

namespace {
// The death fade: its length, and one world turn per step of it.
constexpr int FADE_MS = 2000;
constexpr int FADE_TURN_MS = 200;

// True when a popup was shown.
bool
showEnginePopups()
{
    bool shown = false;
    // An empty text also ends the loop, leaving later popups for the next pass.
    for (BUF text = glbEngine->getNextPopup(); text.isstring() && text.strlen();
         text = glbEngine->getNextPopup()) {
        popupText(text, 1000);
        shown = true;
    }
    return shown;
}

// True when a question was answered.
bool
answerQuestions()
{
    bool answered = false;
    ENGINE::Question q;
    while (glbEngine->getQuestion(q)) {
        glbEngine->answerQuestion(defedit_askQuestion(q));
        answered = true;
    }
    return answered;
}

// The avatar of the newest snapshot; a pointer taken before a redraw may be gone after it.
MOB *
currentAvatar()
{
    return glbMap ? glbMap->myAvatar : nullptr;
}

UI_RESULT
endWithText(const char *key)
{
    // The avatar is read again because the death fade redraws, and GOLD is registered before the
    // entry that may name it.
    uiloop_setGold(currentAvatar());
    popupEntry("game", key);
    return uiloop_afterEnding();
}
} // namespace

void
uiloop_setGold(MOB *avatar)
{
    ITEM *gold = avatar ? avatar->lookupItem(ITEM_GOLD) : nullptr;
    BUF text;
    if (gold)
        text = gold->getName();
    else
        text.sprintf("lack of %s", GAMEDEF::itemdef(ITEM_GOLD)->name.get());
    text_registervariable("GOLD", text.buffer());
}

UI_RESULT
uiloop_afterEnding()
{
    // Quitting here skips the save; reloadLevel returns true only for a closed window, which does
    // save.
    if (optionsMenu())
        return UI_QUIT_NOSAVE;
    return reloadLevel(false, false, false) ? UI_QUIT_SAVE : UI_CONTINUE;
}

UI_RESULT
uiloop_endOfGame()
{
    if (!glbMap)
        return UI_CONTINUE;
    MOB *avatar = glbMap->myAvatar;
    if (!avatar)
        return uiloop_afterEnding();
    if (avatar->getHP() <= 0) {
        deathCoolDown();
        return endWithText("lose");
    }
    if (avatar->myEscaped)
        return endWithText("victory");
    return UI_CONTINUE;
}

UI_RESULT
victoryClaim()
{
    MOB *avatar = currentAvatar();
    if (avatar && avatar->getHP() > 0 && redraw_allSolved(glbMap))
        return endWithText("victory");
    msg_report("You haven't achieved victory conditions.  ");
    return UI_CONTINUE;
}

void
deathCoolDown()
{
    int64_t start = wallclock_millis();
    int64_t last = start;
    for (;;) {
        int64_t now = wallclock_millis();
        // Advancing by fixed steps makes up for slow frames: 450 ms after the last turn two turns
        // are posted, and the remaining 50 ms count towards the next.
        for (; last + FADE_TURN_MS < now; last += FADE_TURN_MS)
            ui_post(ACTION_PASSTIME);
        double fade = 1.0 - double(now - start) / FADE_MS;
        // At 500 ms the fade is 0.75, so 191 of 255. Once it is negative, or the window closes, 0
        // replaces it before the cast to uint8_t, and one black frame is drawn before the loop
        // ends.
        bool done = fade < 0 || gfx_isWindowClosed();
        TCOD_console_set_fade(done ? 0 : uint8_t(fade * 255), TCOD_black);
        redrawWorld();
        if (done)
            break;
    }
    // Keys pressed during the fade are dropped, so they cannot answer the popup or menu that
    // follows.
    gfx_clearKeyBuf();
    TCOD_console_set_fade(255, TCOD_black);
}

bool
reloadLevel(bool noPost, bool noWait, bool loaded)
{
    // Leaves before the restart is posted, so the finished game is not replaced while the program
    // ends.
    if (gfx_isWindowClosed())
        return true;
    glbLevel = 1;
    msg_newturn();
    {
        // The block releases the message lock before the wait for the engine below.
        AUTOLOCK hold(glbMsgLock);
        glbMessagePanel->clear();
        glbMessagePanel->appendText("> ");
    }
    if (!noPost)
        ui_post(ACTION_RESTART, glbLevel);
    // The engine's answer replaces the caller's value, which counts only without a wait or an
    // engine.
    if (!noWait && glbEngine)
        loaded = glbEngine->awaitRebuild(true);
    welcomeText(loaded ? "Back" : "You1");
    redrawWorld();
    return false;
}

UI_RESULT
uiloop_pass()
{
    bool flushed = frame_show() == FRAME_FLUSHED;
    bool modal = false;
    if (glbEngine) {
        modal = showEnginePopups();
        // The call stands left of || so that questions are answered even after a popup.
        modal = answerQuestions() || modal;
    }
    // Judged before a key is read, so an ending leaves this pass's key unpolled.
    UI_RESULT result = uiloop_endOfGame();
    if (result != UI_CONTINUE)
        return result;
    if (!modal)
        frame_wait(flushed);
    int key = gfx_pollKey();
    // A popup, an editor or whatever the key opens may leave what the frame cannot see.
    if (modal || key)
        frame_invalidate();
    return keys_handle(key);
}

UI_RESULT
uiloop_run()
{
    while (!gfx_isWindowClosed()) {
        UI_RESULT result = uiloop_pass();
        if (result != UI_CONTINUE)
            return result;
    }
    return UI_QUIT_SAVE;
}
