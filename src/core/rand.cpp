/*
 * Draws random numbers from a Mersenne Twister kept per thread and turns them into ranges, dice,
 * shuffles, directions and names. A draw passes through genrand_int32(), which seeds the state if
 * need be, renews the 624 words when they are used up, and scrambles one word for output. The
 * integer helpers go through genrandom() and reduce it to their range, so adding, dropping or
 * reordering a call shifts the results that follow on that thread.
 */
#include "core/rand.h"

#include "core/dpdf.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// MT19937 as in its authors' reference implementation, in 32-bit arithmetic.
namespace {

constexpr int MT_N = 624;
constexpr int MT_M = 397;
constexpr uint32_t MT_MATRIX_A = 0x9908b0dfu;
constexpr uint32_t MT_UPPER_MASK = 0x80000000u;
constexpr uint32_t MT_LOWER_MASK = 0x7fffffffu;

struct MTSTATE
{
    uint32_t mt[MT_N];
    // The index of the next word to hand out: 0 to 623 while words remain, 624 when they are used
    // up, 625 before the first seeding.
    int mti = MT_N + 1; // never seeded
};

// Each thread's own generator; no thread ever sees another's.
thread_local MTSTATE tlsGen;

// Joins the top bit of one word to the low 31 bits of the next, shifts the result right by one,
// and mixes in the constant only when the bit shifted out was 1.
uint32_t
mt_twist(uint32_t upper, uint32_t lower, uint32_t far)
{
    uint32_t y = (upper & MT_UPPER_MASK) | (lower & MT_LOWER_MASK);
    return far ^ (y >> 1) ^ ((y & 1u) ? MT_MATRIX_A : 0u);
}

// Works in place, so the order counts. The first loop, for 0 to 226, reads words 397 ahead that
// are still old; the second, for 227 to 622, reads words 227 behind that are already new; the last
// word wraps round to the new mt[0].
void
mt_regenerate(MTSTATE &g)
{
    int kk;
    for (kk = 0; kk < MT_N - MT_M; kk++)
        g.mt[kk] = mt_twist(g.mt[kk], g.mt[kk + 1], g.mt[kk + MT_M]);
    for (; kk < MT_N - 1; kk++)
        g.mt[kk] = mt_twist(g.mt[kk], g.mt[kk + 1], g.mt[kk + (MT_M - MT_N)]);
    g.mt[MT_N - 1] = mt_twist(g.mt[MT_N - 1], g.mt[0], g.mt[MT_M - 1]);
    g.mti = 0;
}

} // namespace

void
init_genrand(uint32_t s)
{
    MTSTATE &g = tlsGen;
    g.mt[0] = s;
    for (int i = 1; i < MT_N; i++)
        g.mt[i] = 1812433253u * (g.mt[i - 1] ^ (g.mt[i - 1] >> 30)) + uint32_t(i);
    g.mti = MT_N;
}

// Needs a length of at least 1, since key[j] is read before j is compared with the length. The
// first pass runs max(624, length) steps, so each key word is used at least once and a shorter key
// is repeated.
void
init_by_array(const uint32_t *key, int length)
{
    MTSTATE &g = tlsGen;
    init_genrand(19650218u);
    int i = 1, j = 0;
    for (int k = std::max(MT_N, length); k; k--) {
        g.mt[i] =
            (g.mt[i] ^ ((g.mt[i - 1] ^ (g.mt[i - 1] >> 30)) * 1664525u)) + key[j] + uint32_t(j);
        i++;
        j++;
        if (i >= MT_N) {
            g.mt[0] = g.mt[MT_N - 1];
            i = 1;
        }
        if (j >= length)
            j = 0;
    }
    for (int k = MT_N - 1; k; k--) {
        g.mt[i] = (g.mt[i] ^ ((g.mt[i - 1] ^ (g.mt[i - 1] >> 30)) * 1566083941u)) - uint32_t(i);
        i++;
        if (i >= MT_N) {
            g.mt[0] = g.mt[MT_N - 1];
            i = 1;
        }
    }
    // A nonzero word here rules out a state of all zeros, which the generator could never leave.
    g.mt[0] = 0x80000000u;
}

uint32_t
genrand_int32()
{
    MTSTATE &g = tlsGen;
    if (g.mti >= MT_N) {
        if (g.mti == MT_N + 1)
            init_genrand(5489u);
        mt_regenerate(g);
    }
    // The scrambling works on a copy; the state keeps the raw word, which the next renewal needs.
    uint32_t y = g.mt[g.mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

int
genrand_int31()
{
    return int(genrand_int32() >> 1);
}

int
genrandom()
{
    return genrand_int31();
}

double
genrand_real1()
{
    return genrand_int32() * (1.0 / 4294967295.0);
}

double
genrand_real2()
{
    return genrand_int32() * (1.0 / 4294967296.0);
}

double
genrand_real3()
{
    return (double(genrand_int32()) + 0.5) * (1.0 / 4294967296.0);
}

double
genrand_res53()
{
    // 27 bits of the first output and 26 of the second form a 53-bit integer, a * 2^26 + b, which
    // is divided by 2^53.
    uint32_t a = genrand_int32() >> 5;
    uint32_t b = genrand_int32() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

void
rand_setseed(long seed)
{
    init_genrand(uint32_t(seed));
}

int
rand_getseed()
{
    int r = genrandom();
    init_genrand(uint32_t(r));
    return r;
}

int
rand_choice(int n)
{
    if (n <= 1)
        return 0;
    return genrandom() % n;
}

int
rand_range(int a, int b)
{
    if (b < a)
        std::swap(a, b);
    if (a == b)
        return a;
    // The span of two ints may not fit in an int.
    long long span = (long long)b - a + 1;
    // The sum is taken in long long. For -2 and 3 the span is 6, and a draw of 10 gives -2 + 4 =
    // 2.
    return int(a + genrandom() % span);
}

bool
rand_chance(int percent)
{
    return genrandom() % 100 < percent;
}

int
rand_sign()
{
    return (genrandom() & 1) ? 1 : -1;
}

double
rand_double()
{
    return genrand_res53();
}

int
rand_dice(int num, int sides, int bonus)
{
    int total = bonus;
    for (int i = 0; i < num; i++)
        total += sides >= 2 ? 1 + genrandom() % sides : 1;
    return total;
}

int
rand_roll(int num, int reroll)
{
    if (num >= -1 && num <= 1)
        return num;
    if (num < 0)
        return rand_roll(-num, reroll) + (-num) - 1;
    // Mirrors the best roll: with num 6 and reroll -1, a best of 5 from two rolls gives 7 - 5 = 2.
    if (reroll < 0)
        return num + 1 - rand_roll(num, -reroll);
    int best = 0;
    for (int i = 0; i <= reroll; i++)
        best = std::max(best, 1 + genrandom() % num);
    return best;
}

template <typename T>
static void
rand_shuffleArray(T *array, int n)
{
    for (int i = n - 1; i >= 1; i--) {
        int j = genrandom() % (i + 1);
        std::swap(array[i], array[j]);
    }
}

void
rand_shuffle(int *array, int n)
{
    rand_shuffleArray(array, n);
}

void
rand_shuffle(u8 *array, int n)
{
    rand_shuffleArray(array, n);
}

const char *
rand_string(const char **list)
{
    int count = 0;
    while (list[count])
        count++;
    if (count <= 1)
        return list[0];
    return list[genrandom() % count];
}

namespace {

// The two step tables and the names share one index, the angle, so their order must change
// together.
const int theAngleDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
const int theAngleDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const char *const theAngleNames[8] = {"East", "Southeast", "South", "Southwest",
                                      "West", "Northwest", "North", "Northeast"};
const int theDir4Dx[4] = {0, 1, 0, -1};
const int theDir4Dy[4] = {1, 0, -1, 0};

// The angle of a unit step, or -1.
int
rand_unitangle(int dx, int dy)
{
    for (int angle = 0; angle < 8; angle++) {
        if (theAngleDx[angle] == dx && theAngleDy[angle] == dy)
            return angle;
    }
    return -1;
}

} // namespace

void
rand_angletodir(int angle, int &dx, int &dy)
{
    dx = theAngleDx[angle & 7];
    dy = theAngleDy[angle & 7];
}

int
rand_dirtoangle(int dx, int dy)
{
    int angle = rand_unitangle(dx, dy);
    return angle >= 0 ? angle : genrandom() % 8;
}

const char *
rand_angletoname(int angle)
{
    return theAngleNames[angle & 7];
}

const char *
rand_dirtoname(int dx, int dy)
{
    // Tested first, because rand_dirtoangle() would answer (0, 0) with a random angle.
    if (!dx && !dy)
        return "Self";
    return theAngleNames[rand_dirtoangle(dx, dy)];
}

void
rand_getdirection(int dir, int &dx, int &dy)
{
    dx = theDir4Dx[dir & 3];
    dy = theDir4Dy[dir & 3];
}

// A diagonal goes to the first test that matches: (1, 1) gives 0 and (1, -1) gives 1. (0, 0) ends
// up as 3.
int
rand_dir4_toangle(int dx, int dy)
{
    if (dy > 0)
        return 0;
    if (dx > 0)
        return 1;
    if (dy == 0)
        return 3;
    return 2;
}

void
rand_direction(int &dx, int &dy)
{
    int r1 = genrandom();
    int step = (genrandom() & 1) ? 1 : -1;
    dx = (r1 & 1) ? step : 0;
    dy = (r1 & 1) ? 0 : step;
}

unsigned
rand_wanginthash(unsigned k)
{
    uint32_t h = k;
    h += ~(h << 16);
    h ^= h >> 5;
    h += h << 3;
    h ^= h >> 13;
    h += ~(h << 9);
    h ^= h >> 17;
    return h;
}

// rand_name: a pronounceable name built letter by letter from four classes of letters.
namespace {

enum LETTERCLASS_NAMES
{
    LETTERCLASS_VOWEL,
    LETTERCLASS_SOFT,
    LETTERCLASS_HARD,
    LETTERCLASS_RARE
};

// Indexed by LETTERCLASS_NAMES, so the order must match. Repeated letters weight the choice: "a"
// fills 3 of the 17 places in the first string.
const char *const theLetters[4] = {"aaaeeeiiiooouuyy'", "rsfhvnmz", "tpdgkbc", "qwjx"};

// A draw below `percent` of 100.
bool
rand_below(int percent)
{
    return genrandom() % 100 < percent;
}

LETTERCLASS_NAMES
rand_consonant()
{
    if (rand_below(40))
        return LETTERCLASS_SOFT;
    return rand_below(70) ? LETTERCLASS_HARD : LETTERCLASS_RARE;
}

LETTERCLASS_NAMES
rand_firstclass()
{
    if (rand_below(30))
        return LETTERCLASS_VOWEL;
    if (rand_below(40))
        return LETTERCLASS_SOFT;
    return rand_chance(70) ? LETTERCLASS_HARD : LETTERCLASS_RARE;
}

// The class after `cls`; `cluster` says whether the letter just added closed a pair, and
// becomes whether the next letter will.
LETTERCLASS_NAMES
rand_nextclass(LETTERCLASS_NAMES cls, bool &cluster)
{
    bool wasCluster = cluster;
    cluster = false;
    if (cls == LETTERCLASS_VOWEL) {
        if (!wasCluster && rand_below(10)) {
            cluster = true;
            return LETTERCLASS_VOWEL;
        }
        return rand_consonant();
    }
    // No third consonant follows a pair, and a rare letter is not paired, so a vowel is due. This
    // also brings the first vowel by the third letter, without which rand_name() could not end.
    if (wasCluster || cls == LETTERCLASS_RARE)
        return LETTERCLASS_VOWEL;
    int pairChance = cls == LETTERCLASS_SOFT ? 50 : 10;
    if (rand_below(pairChance)) {
        cluster = true;
        return cls == LETTERCLASS_SOFT ? LETTERCLASS_HARD : LETTERCLASS_SOFT;
    }
    return LETTERCLASS_VOWEL;
}

} // namespace

BUF
rand_name()
{
    BUF name;
    int len = 0;
    bool hasVowel = false;
    bool cluster = false;
    LETTERCLASS_NAMES cls = rand_firstclass();
    // The first chance to stop comes at 3 letters, with 4 * 3 + 20 = 32 percent.
    while (true) {
        const char *letters = theLetters[cls];
        name.append(letters[genrandom() % int(strlen(letters))]);
        len++;
        if (cls == LETTERCLASS_VOWEL && !cluster)
            hasVowel = true;
        // The chance to end grows with the length and reaches 100 at 20 letters.
        if (hasVowel && len > 2 && rand_below(4 * len + 20)) {
            name.uniquify();
            char *text = name.evildata();
            text[0] = char(toupper((unsigned char)text[0]));
            return name;
        }
        cls = rand_nextclass(cls, cluster);
    }
}

int
DICE::roll() const
{
    return rand_dice(myNumber, mySides, myBonus);
}

DPDF
DICE::buildDPDF() const
{
    // A count of zero or less leaves just the bonus, as it does in rand_dice().
    DPDF sum(0);
    sum += myBonus;
    // A die of fewer than two sides always shows 1, as roll() has it.
    DPDF die = mySides >= 2 ? DPDF(1, mySides) : DPDF(1);
    for (int i = 0; i < myNumber; i++)
        sum += die;
    return sum;
}
