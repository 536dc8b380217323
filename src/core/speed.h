#pragma once
// The game clock: a count of ticks and the speed phase (0 .. 3) of the current tick. There is
// one clock for the whole program; only the engine thread touches it during play.

extern int glbGameMoves;
extern int glbCurPhase;
// The phase of a tick whose count mod 5 is the index.
extern const int glbPhaseOrder[5];

// Tick 1, phase 0.
void spd_init();
void spd_inctime();
int spd_gettime();
// Sets the count (from a saved game) and its phase.
void spd_settime(int moves);
int spd_getphase();
