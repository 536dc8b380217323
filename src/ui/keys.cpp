// The main loop's key table.

#include "ui/keys.h"

#include "console/gfxengine.h"
#include "sim/engine.h"
#include "sim/mob.h"
#include "ui/examine.h"
#include "ui/inventory.h"
#include "ui/menus.h"
#include "ui/popups.h"
#include "ui/redraw.h"
#include "ui/uiloop.h"
#include "world/map.h"

namespace {
// Reads glbMap, the snapshot the last composed frame took, not the engine's live level. An avatar
// with 0 or fewer hit points counts as none, so escape then goes straight to the options menu.
MOB *
livingAvatar()
{
    MOB *avatar = glbMap ? glbMap->myAvatar : nullptr;
    return avatar && avatar->getHP() > 0 ? avatar : nullptr;
}

UI_RESULT
options()
{
    return optionsMenu() ? UI_QUIT_SAVE : UI_CONTINUE;
}

// Escape ends meditation, then resting, and otherwise opens the options menu.
UI_RESULT
escape()
{
    MOB *avatar = livingAvatar();
    // One press posts at most one command: an avatar that both meditates and rests gets
    // ACTION_MEDITATE first, and its rest is left for a later press.
    if (avatar && avatar->myMeditatePos.valid())
        ui_post(ACTION_MEDITATE);
    else if (avatar && avatar->myResting)
        ui_post(ACTION_STOPREST);
    else
        return options();
    return UI_CONTINUE;
}

// Unlike livingAvatar this accepts an avatar without hit points; it only keeps the cast and
// victory keys from acting with no level or no avatar.
bool
hasAvatar()
{
    return glbMap && glbMap->myAvatar;
}
} // namespace

void
ui_post(int action, int dx, int dy, int dz)
{
    // Without an engine the command is dropped silently, so callers need no test of their own.
    if (glbEngine)
        glbEngine->postCommand(COMMAND{action, dx, dy, dz, 0});
}

UI_RESULT
keys_handle(int key)
{
    int dx = 0, dy = 0;
    // Directions are tested before the table, so a key that gfx_cookDir accepts never reaches the
    // switch below.
    if (gfx_cookDir(key, dx, dy, GFX_COOKDIR_ALL)) {
        ui_post(ACTION_BUMP, dx, dy);
        return UI_CONTINUE;
    }
    switch (key) {
    case GFX_KEYESCAPE:
        return escape();
    case 'O':
        return options();
    case 'z':
    case '+':
        if (hasAvatar())
            doCast();
        break;
    case '<':
    case '>':
        ui_post(ACTION_CLIMB);
        break;
    case '?':
    case GFX_KEYF1:
        popupEntry("game", "help");
        break;
    case 'P':
        menus_toggleFullScreen();
        break;
    case 'Q':
        return UI_QUIT_SAVE;
    case 'R':
        // True from reloadLevel means the player chose to leave, as in the start-up sequence.
        return reloadLevel(false, false, false) ? UI_QUIT_SAVE : UI_CONTINUE;
    case 'W':
        welcomeText("You1");
        break;
    case 'a':
        popupEntry("game", "about");
        break;
    case 'i':
        inventoryMenu();
        break;
    case 's':
        ui_post(ACTION_SEARCH);
        break;
    case 'v':
        if (hasAvatar())
            return victoryClaim();
        break;
    case 'w':
        ui_post(ACTION_REST);
        break;
    case 'x':
        doExamine();
        break;
    default:
        break;
    }
    return UI_CONTINUE;
}
