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

// Start-up reads the game's own files first (the word list, the room templates, the text
// entries), which creates nothing; only a start that can run then claims the player's files
// and reads them (the settings, the world file, the saved game). Every message goes through
// notice_say.

// The word list into glbWordList; false, after a message naming the file, when it gives no
// word.
bool gamefiles_loadWordList(const char *path);
// The room templates of "../rooms" and the text entries. False, after a message, when there
// is no usable template.
bool gamefiles_loadGameData();
// What comes before the player's files are read: creates "../save" when missing, takes the
// lock that lets one copy of the game run at a time (held until the process ends), then
// removes the temporaries that killed atomic writes left beside the settings, the world file
// and the saved game. False, after a message, when another copy runs or the folder cannot be
// made or locked.
bool gamefiles_claim(const char *configPath);
// The world definitions. False, after a message naming the file and the reason, when the
// saved game or the world file exists but cannot be read (or a refused world file cannot be
// moved aside): the game must not start, or its shut-down would write over the file.
bool gamefiles_loadWorld(const char *worldPath);
// Called from the UI thread. True when every write succeeded; each failure is reported on
// stderr (and kept for atomicfile_takeFailures). After a failure it may be called again.
bool gamefiles_writeAll(const char *configPath, const char *worldPath, bool saveGame);
