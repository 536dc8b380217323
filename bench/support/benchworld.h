#pragma once
// The world every benchmark plays in: the built-in definitions, the shipped room templates
// and word list read from the source tree, and a seeded generator. Made once per program.

void bench_setUpWorld();
