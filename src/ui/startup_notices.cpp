// The notices of a start in the window: those kept while the game started (core/notice.h)
// each in a popup, or, when the start is refused, all of them in a message box.

#include "ui/startup.h"

#include "core/notice.h"
#include "ui/popups.h"

#include <SDL2/SDL.h>
#include <libtcod.hpp>

#include <filesystem>
#include <string>
#include <system_error>

// Where the game finds its own files; the first that is missing names the folder it needs.
static const char *const OWN_FILES[] = {STARTUP_WORDLIST, STARTUP_FONT, "../rooms", "../text.txt"};

void
startup_sayWhereToRun()
{
    for (const char *path : OWN_FILES) {
        std::error_code error;
        if (std::filesystem::exists(path, error) || error)
            continue;
        std::string here = std::filesystem::current_path(error).string();
        notice_say("orbelline: the game runs with its working directory one level below its "
                   "own folder (its build folder, build/, where ./play.sh starts it); it was "
                   "started in \"%s\", where \"%s\" does not exist.",
                   here.c_str(), path);
        return;
    }
}

void
startup_showNotices()
{
    for (const std::string &line : notice_take())
        popupText(line.c_str(), 0);
}

std::string
startup_refusalText()
{
    std::string text;
    for (const std::string &line : notice_take())
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

void
startup_showRefusal()
{
    TCOD_quit();
    std::string text = startup_refusalText();
    // Without a display the box fails at once: stderr said it all.
    if (!text.empty())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, STARTUP_REFUSED_TITLE, text.c_str(),
                                 nullptr);
}
