// The claim on the game's files at start-up: the one-copy lock, then the stale temporaries.

#include "sim/gamefiles.h"

#include "core/atomicfile.h"
#include "core/notice.h"
#include "core/tempsweep.h"
#include "defs/worldname.h"
#include "platform/instancelock.h"

namespace {
// The folder of the player's files; the lock is on the folder itself (platform/instancelock.h).
const char *const SAVE_FOLDER = "../save";
} // namespace

bool
gamefiles_claim(const char *configPath)
{
    // Held for the rest of the process.
    static INSTANCELOCK theLock;
    if (!atomicfile_ensureSaveFolder())
        return false;
    switch (theLock.take(SAVE_FOLDER)) {
    case INSTANCELOCK_TAKEN:
        break;
    case INSTANCELOCK_HELD:
        notice_say("Orbelline is already running on these files (\"%s\" is locked); "
                   "only one copy may run at a time.",
                   theLock.myPath.c_str());
        return false;
    case INSTANCELOCK_FAILED:
        return false;
    }
    // Only now: the temporaries of a copy still running are not stale.
    tempsweep_remove(configPath);
    tempsweep_remove(worldname_path(".txt").buffer());
    tempsweep_remove(worldname_path(".txt.old").buffer());
    tempsweep_remove(worldname_path(".sav").buffer());
    return true;
}
