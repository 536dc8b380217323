#pragma once
// The world every benchmark plays in: the built-in definitions, the shipped room templates
// and word list read from the source tree, and a seeded generator. Made once per program.

void bench_setUpWorld();
// One new level of depth 1 with its avatar, built once in that world and shared.
class MAP;
MAP *bench_sharedLevel();
