// The world chooser: save the current world, pick or name another, load it.

#include "ui/spare.h"

#include "defs/gamedef.h"
#include "platform/dircontrol.h"
#include "ui/defedit_ask.h"
#include "ui/display.h"
#include "ui/popups.h"
#include "ui/startup.h"

namespace {

const char *const SAVE_FOLDER = "../save";
// "Create New World" and the worlds of the save folder; `names` parallels the rows, with
// an empty entry for the first.
void
fillWorldRows(PTRLIST<BUF> &names)
{
    glbChooser->clear();
    glbChooser->myNormalAttr = ATTR_NAMES(31);
    glbChooser->appendChoice("Create New World");
    names.append(BUF());
    DIRECTORY dir;
    if (dir.opendir(SAVE_FOLDER) == 0) {
        while (const char *entry = dir.readdir()) {
            BUF name;
            name.strcpy(entry);
            if (!name.extensionMatch("txt"))
                continue;
            name.stripExtension();
            glbChooser->appendChoice(name.buffer());
            names.append(name);
        }
    }
    glbChooser->setChoice(0);
    glbChooserActive = true;
}

// The new world's name, file-safe; empty when none was given.
BUF
askNewName()
{
    BUF name = popupQuestion("What do you wish to name your world?");
    if (name.strlen() > 0)
        name.makeFileSafe();
    return name;
}

// The chosen world's name, or the null string for Escape and a closed window.
BUF
chooseWorld(const PTRLIST<BUF> &names)
{
    while (!gfx_isWindowClosed()) {
        int key = frame_key();
        glbChooser->processKey(key);
        if (key == GFX_KEYESCAPE)
            break;
        if (key != GFX_KEYENTER && key != GFX_KEYSPACE)
            continue;
        int row = glbChooser->getChoice();
        if (row > 0)
            return names(row);
        BUF name = askNewName();
        if (name.strlen() > 0)
            return name;
        // The popup has closed: back to the list.
        glbChooserActive = true;
    }
    return BUF();
}

} // namespace

bool
spare_parkEngine()
{
    if (!glbEngine || !glbEngine->isRunning())
        return true;
    return glbEngine->park(defedit_askQuestion, SPARE_PARK_TIMEOUT_MS);
}

bool
selectWorld()
{
    if (!spare_parkEngine())
        return false;
    GAMEDEF::save(startup_worldFile());
    PTRLIST<BUF> names;
    fillWorldRows(names);
    BUF chosen = chooseWorld(names);
    glbChooserActive = false;
    if (!chosen.isstring())
        return false;
    // Kept for the rest of the program: every later file name uses it.
    char *worldName = glb_strdup(chosen.buffer());

    bool engineRuns = glbEngine && glbEngine->isRunning();
    if (engineRuns) {
        glbEngine->postCommand(COMMAND{ACTION_SAVE, 0, 0, 0, 0});
        glbEngine->awaitSave(true);
        if (!spare_parkEngine())
            return false;
    }
    GAMEDEF::save(startup_worldFile());
    if (glbDisplay)
        glbDisplay->clear();
    redraw_releaseSnapshot();

    glbWorldName = worldName;
    GAMEDEF::load(startup_worldFile());
    if (engineRuns) {
        glbEngine->postCommand(COMMAND{ACTION_RESTART, 1, 0, 0, 0});
        glbReloadedLevel = glbEngine->awaitRebuild(false);
    }
    return true;
}
