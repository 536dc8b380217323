// The failed-save screen.

#include "ui/savefailed.h"

#include "console/chooser.h"
#include "console/gfxengine.h"
#include "core/buf.h"
#include "ui/frame.h"
#include "ui/redraw.h"

#include <SDL2/SDL.h>

#include <atomic>

namespace {
// The values are row numbers in glbChooser, so their order must match the appendChoice calls in
// fillChooser.
enum SAVEFAILED_NAMES
{
    SAVEFAILED_TRYAGAIN,
    SAVEFAILED_QUIT
};

constexpr int WRAP_COLUMNS = 65;

// libtcod keeps only that the window was closed; the quit events that SDL posts for a later
// close or SIGTERM are counted here.
std::atomic<int> theQuitEvents{0};

// SDL may call a watch on the thread that posts the event, hence the atomic counter. The return
// value of a watch is ignored, so the event still reaches the queue.
int SDLCALL
countQuitEvents(void *, SDL_Event *event)
{
    if (event->type == SDL_QUIT)
        theQuitEvents.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

void
fillChooser(const char *reasons)
{
    BUF text;
    text.sprintf("Saving failed:\n%s\nA file that failed keeps what it held before. Try again "
                 "once the cause is mended, or quit and lose what was not saved.",
                 reasons);
    BUF header = text.wordwrap(WRAP_COLUMNS);
    // Stripping first makes the gap between the text and the rows the same whatever line ends
    // `reasons` finishes with.
    header.stripWS();
    header.strcat("\n\n");
    glbChooser->clear();
    glbChooser->myNormalAttr = ATTR_NORMAL;
    glbChooser->setPrequel(header.buffer());
    glbChooser->appendChoice("Try again");
    glbChooser->appendChoice("Quit without saving");
    glbChooser->setChoice(SAVEFAILED_TRYAGAIN);
}
} // namespace

bool
savefailed_askTryAgain(const char *reasons)
{
    fillChooser(reasons);
    // If the window is closed already, its flag cannot show a further close; then only the event
    // counter can.
    bool closedBefore = gfx_isWindowClosed();
    // The counter is never reset, so a later quit shows as a difference from this value, taken
    // before the watch starts.
    int quitsBefore = theQuitEvents.load(std::memory_order_relaxed);
    SDL_AddEventWatch(countQuitEvents, nullptr);
    glbChooserActive = true;
    // Leaving the loop by a close keeps this value and so returns false.
    int choice = SAVEFAILED_QUIT;
    for (;;) {
        int key = frame_key();
        bool closedNow = !closedBefore && gfx_isWindowClosed();
        // Tested before the key is used, so a close wins over an Enter from the same pass.
        if (closedNow || theQuitEvents.load(std::memory_order_relaxed) != quitsBefore)
            break;
        glbChooser->processKey(key);
        if (key == GFX_KEYENTER || key == GFX_KEYSPACE) {
            choice = glbChooser->getChoice();
            break;
        }
    }
    SDL_DelEventWatch(countQuitEvents, nullptr);
    glbChooserActive = false;
    return choice == SAVEFAILED_TRYAGAIN;
}
