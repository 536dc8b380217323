#pragma once
// The world every benchmark plays in: the built-in definitions, the shipped room templates
// and word list read from the source tree, and a seeded generator. Made once per program.

void bench_setUpWorld();
// Moves the working directory one level below a fresh temporary folder, so that the saved
// game (in ../save) is the benchmark's own: none until it writes one. Once per program.
void bench_enterScratchFolder();
// One new level of depth 1 with its avatar, built once in that world and shared.
class MAP;
MAP *bench_sharedLevel();
