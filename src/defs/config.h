#pragma once
// CONFIG: the player's settings, kept in "../orbelline.cfg" in libtcod's configuration
// syntax. One instance, glbConfig, made at start-up. The UI thread loads, saves and toggles
// the settings; the engine thread reads them while it runs, so each is atomic.

#include "core/buf.h"

#include <atomic>

class CONFIG
{
public:
    CONFIG() = default;
    CONFIG(const CONFIG &) = delete;
    CONFIG &operator=(const CONFIG &) = delete;

    // Reads the settings file. A missing file, or one that lacks a mandatory setting, gives
    // the defaults (coins.dynamic true, everything else false, 0 or empty) for the settings
    // it does not give, with a notice. A file that exists but is not used (unreadable, a
    // folder, too large or too short, damaged, declaring a setting, or failing to parse)
    // gives the defaults for every setting, with a notice, and is left as it is: myLeaveFile.
    void load(const char *path);
    // Writes the 24 lines of the settings file atomically; false (with a note on stderr)
    // when that failed, in which case the old file is unchanged. Writes nothing, and is
    // true, when the file was left as it is.
    bool save(const char *path) const;

    // Whether the game skips the avatar's loss of a hit point each tick and the room
    // carver's monster square: game.debug in the Linux build, game.easymode in Windows.
    bool relaxedRules() const;

    std::atomic<bool> myCoinsDynamic{true};
    std::atomic<bool> myDebug{false};
    std::atomic<bool> myColorBlind{false};
    std::atomic<bool> myEasyMode{false};
    std::atomic<int> myMusicVolume{0};
    std::atomic<bool> myMusicEnable{false};
    BUF myMusicFile; // the UI thread's own copy
    std::atomic<bool> myFullScreen{false};
    // The file exists but its contents were not used: it is never written over.
    bool myLeaveFile = false;
};

extern CONFIG *glbConfig;
