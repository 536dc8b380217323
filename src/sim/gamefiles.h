#pragma once
// The game's own files, read at start-up and written at shut-down, with no console
// involved: the game's start-up and shut-down call these, and so does the console-less
// stand-in of the durability tests.
//
// Shut-down writes each file atomically: the settings, then the world definitions, then the
// saved game (when asked for and the avatar lives). glbEngine, when there is one, is parked
// and stopped first, because its thread changes the definitions and the level. The world
// file goes before the saved game, which may name kinds defined in this session: a kill
// between the two then leaves a world file that knows every kind.

// What comes before anything is read: creates "../save" when missing, takes the lock that
// lets one copy of the game run at a time (held until the process ends), then removes the
// temporaries that killed atomic writes left beside the settings, the world file and the
// saved game. False, after a message on stderr, when another copy runs or the lock cannot be
// had.
bool gamefiles_claim(const char *configPath);
// The word list into glbWordList; false, after a message naming the file, when it gives no
// word.
bool gamefiles_loadWordList(const char *path);
// The world definitions, then the room templates of "../rooms" and the text entries. False,
// after a message naming the file and the reason, when the saved game or the world file
// exists but cannot be read (or a refused world file cannot be moved aside): the game must
// not start, or its shut-down would write over the file.
bool gamefiles_loadWorld(const char *worldPath);
// Called from the UI thread. True when every write succeeded; each failure is reported on
// stderr (and kept for atomicfile_takeFailures). After a failure it may be called again.
bool gamefiles_writeAll(const char *configPath, const char *worldPath, bool saveGame);
