#pragma once
// The wall clock: milliseconds since the program started, from a steady clock. Everything that
// paces itself by real time (pulsing colours, joystick repeat, speech) reads it here, so that
// tests can put a clock of their own in its place.

#include <cstdint>

typedef int64_t (*WALLCLOCK_SOURCE)();

// Milliseconds since start; safe to call from any thread.
int64_t wallclock_millis();
// Replaces the clock; null restores the steady clock.
void wallclock_setSource(WALLCLOCK_SOURCE source);
