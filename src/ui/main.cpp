// The program's entry: start-up, the first options menu and welcome, the UI loop, shut-down.
// It takes no arguments; the Windows build enters through WinMain.

#include "platform/stdfds.h"
#include "ui/keys.h"
#include "ui/menus.h"
#include "ui/startup.h"
#include "ui/uiloop.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

static UI_RESULT
play()
{
    startup_showNotices();
    if (optionsMenu())
        return UI_QUIT_SAVE;
    if (reloadLevel(true, true, glbReloadedLevel))
        return UI_QUIT_SAVE;
    return uiloop_run();
}

#ifndef _WIN32
// A closed terminal hangs up: the game then ends as on SIGTERM, whose handler (SDL's, once the
// window is open) closes the window, so that shut-down saves. raise() is safe in a handler.
static void
hangUp(int)
{
    raise(SIGTERM);
}

// Unless the hang-up is ignored already, as under nohup.
static void
catchHangUp()
{
    struct sigaction now;
    if (sigaction(SIGHUP, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
        signal(SIGHUP, hangUp);
}
#endif

static int
orb_main()
{
#ifndef _WIN32
    // Before anything is opened: the game's files must not take the numbers of stderr & co.
    stdfds_fill();
    // A write beyond a file-size limit then fails with an error the savers report, instead of
    // killing the program halfway through its shut-down; a write to a pipe whose reader has
    // gone (stderr, when the launcher has ended) fails and is ignored.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    catchHangUp();
#endif
    if (!startup_run()) {
        startup_showRefusal();
        return 1;
    }
    UI_RESULT result = play();
    return shutdownEverything(result == UI_QUIT_SAVE) ? 0 : 1;
}

#ifdef _WIN32
int WINAPI
WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return orb_main();
}
#endif

int
main()
{
    return orb_main();
}
