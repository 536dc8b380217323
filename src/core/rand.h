#pragma once
// The program's only source of randomness, and its tables of step directions.
//
// Every thread has its own MT19937 generator (thread-local state), so threads draw without
// locks and never disturb each other's sequences. A thread that draws before it was seeded
// starts from the reference default seed 5489. A "draw" is one 32-bit output shifted right
// by one: a number r in 0 .. 2^31 - 1. Each integer operation consumes the draws its comment
// states, so that sequences stay reproducible.
//
// Eight-way angles count clockwise from east on a grid whose y grows downward:
// 0 E, 1 SE, 2 S, 3 SW, 4 W, 5 NW, 6 N, 7 NE. Four-way directions are numbered differently:
// 0 south, 1 east, 2 north, 3 west.

#include "core/buf.h"

#include <cstdint>

typedef unsigned char u8;
class DPDF;

// Seeding and raw output of the calling thread's generator (the reference algorithms).
void rand_setseed(long seed); // init_genrand of the low 32 bits
// Draws r, reseeds with it and returns it, so the sequence from here on can be replayed.
int rand_getseed();
void init_genrand(uint32_t s);
void init_by_array(const uint32_t *key, int length);
uint32_t genrand_int32();
int genrand_int31();    // a draw
int genrandom();        // a draw
double genrand_real1(); // [0, 1]
double genrand_real2(); // [0, 1)
double genrand_real3(); // (0, 1)
double genrand_res53(); // [0, 1), 53-bit resolution, two outputs

// 0 .. n-1; n <= 1 gives 0 without a draw.
int rand_choice(int n);
// Uniform in [a, b] (bounds swapped when b < a); equal bounds give a without a draw. One draw
// has 2^31 values, so a wider span reaches only its lowest 2^31 values.
int rand_range(int a, int b);
// True with percent % probability; always one draw.
bool rand_chance(int percent);
// +1 or -1; one draw.
int rand_sign();
// Uniform in [0, 1); two outputs.
double rand_double();
// bonus + num dice of 1 .. sides; a die of fewer than 2 sides is 1 and draws nothing.
int rand_dice(int num, int sides, int bonus);
// The best of reroll + 1 rolls of 1 .. num (the worst, mirrored, for a negative reroll);
// num in -1 .. 1 is returned without a draw.
int rand_roll(int num, int reroll);
// Fisher-Yates from the back: n - 1 draws.
void rand_shuffle(int *array, int n);
void rand_shuffle(u8 *array, int n);
// A random entry of a null-terminated list; null for an empty list; one draw for 2 or more.
const char *rand_string(const char **list);

// The step of angle & 7; no draw.
void rand_angletodir(int angle, int &dx, int &dy);
// The angle of a unit step; any other pair, (0, 0) included, gives a random angle (one draw).
int rand_dirtoangle(int dx, int dy);
const char *rand_angletoname(int angle);
// "Self" for (0, 0); the compass name of a unit step; any other pair a random name (one draw).
const char *rand_dirtoname(int dx, int dy);
// The four-way step of dir & 3.
void rand_getdirection(int dir, int &dx, int &dy);
// The four-way number of a step: dy > 0 south, else dx > 0 east, else dy == 0 west, else north.
int rand_dir4_toangle(int dx, int dy);
// A random orthogonal unit step; two draws.
void rand_direction(int &dx, int &dy);

// Thomas Wang's 32-bit integer hash.
unsigned rand_wanginthash(unsigned k);
// A random pronounceable name with its first letter in capitals.
BUF rand_name();

class DICE
{
public:
    int roll() const;
    // The distribution of the same sum.
    DPDF buildDPDF() const;

    int myNumber = 0;
    int mySides = 0;
    int myBonus = 0;
};
