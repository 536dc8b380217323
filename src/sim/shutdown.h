#pragma once
// The files that shut-down keeps, each written atomically: the settings, then the world
// definitions, then the saved game (when asked for and the avatar lives). glbEngine, when
// there is one, is parked and stopped first, because its thread changes the definitions and
// the level. The world file goes before the saved game, which may name kinds defined in this
// session: a kill between the two then leaves a world file that knows every kind. Called
// from the UI thread; the console stays open meanwhile.

// True when every write succeeded; each failure is reported on stderr.
bool shutdown_writeFiles(const char *configPath, const char *worldPath, bool saveGame);
