#pragma once
// A restless random player for long engine runs: commands as a player (and a few impossible
// ones) would send them, and answers to any question the engine asks.

#include "sim/engine.h"

#include <random>

// A number in [lo, hi].
int rplay_pick(std::mt19937 &rng, int lo, int hi);
// Texts, rows, cancels, and editors that changed nothing.
ENGINE::Response rplay_answer(std::mt19937 &rng, const ENGINE::Question &q);
// Any command the UI could post, saves and restarts among them, and codes it never posts.
COMMAND rplay_command(std::mt19937 &rng);
