// The world whose saved game the engine tests write and read. The name belongs to the
// program's start-up, which the creature tests do not link.

static char theWorldName[] = "Default";
char *glbWorldName = theWorldName;
