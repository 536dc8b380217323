#pragma once
// The world every benchmark plays in: the built-in definitions, the shipped room templates
// and word list read from the source tree, and a seeded generator. Made once per program.

void bench_setUpWorld();
// A fresh folder in the system's temporary folder, made at the first call; it is removed with
// everything in it when the program ends (atexit: whatever the program made after the first
// call and still uses at exit must end before it).
const char *bench_tempFolder();
// Moves the working directory one level below bench_tempFolder, so that the saved game (in
// ../save) is the benchmark's own: none until it writes one. Once per program.
void bench_enterScratchFolder();
// One new level of depth 1 with its avatar, built once in that world and shared.
class MAP;
MAP *bench_sharedLevel();
