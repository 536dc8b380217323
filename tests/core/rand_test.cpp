/*
 * Checks the random number functions against published generator outputs, the standard library's
 * mt19937 and formulas repeated in the tests. Most tests seed the generator, draw raw numbers to
 * work out the expected answer, then seed again with the same value and call the function under
 * test. The generator state belongs to the calling thread, so a test that needs an unseeded one
 * runs its draws on a new thread. How many outputs a function consumes is tested as well, since
 * one extra draw would shift everything that follows in a seeded sequence.
 */
#include "core/rand.h"

#include "core/dpdf.h"
#include "support/watchdog.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs `job` on a thread of its own (whose generator was never seeded) and returns its
// result; aborts instead of hanging should the thread never finish.
template <typename T>
T
onFreshThread(std::function<T()> job)
{
    return orb_onOwnThread(job);
}

std::vector<uint32_t>
outputs(int n)
{
    std::vector<uint32_t> out(n);
    for (uint32_t &v : out)
        v = genrand_int32();
    return out;
}

// How many raw 32-bit outputs `op` consumed: where the sequence resumes after it.
int
outputsUsed(const std::function<void()> &op)
{
    // Compares the output that follows `op` with the first 16 of the same seed. If `op` takes two,
    // the next output equals ref[2] and the answer is 2. An `op` that takes 16 or more, or
    // reseeds, gives -1 unless a value happens to match.
    rand_setseed(777);
    std::vector<uint32_t> ref = outputs(16);
    rand_setseed(777);
    op();
    uint32_t next = genrand_int32();
    for (int k = 0; k < 16; k++) {
        if (ref[k] == next)
            return k;
    }
    return -1;
}

} // namespace

TEST(RandTest, UnseededThreadGivesTheReferenceSequenceOf5489)
{
    std::vector<uint32_t> seq = onFreshThread<std::vector<uint32_t>>([] { return outputs(2000); });
    EXPECT_EQ(seq[0], 3499211612u);
    EXPECT_EQ(seq[1], 581869302u);
    EXPECT_EQ(seq[2], 3890346734u);
    // The standard library's mt19937 is the same generator; 2000 outputs cross two refills.
    std::mt19937 standard;
    for (int i = 0; i < 2000; i++)
        ASSERT_EQ(seq[i], standard()) << "output " << i;

    // The draw drops the lowest bit before taking the remainder: 3499211612 >> 1 is 1749605806,
    // and modulo 100 that is 6. The raw output would have given 12.
    EXPECT_EQ(onFreshThread<int>([] { return rand_choice(100); }), 6);
}

TEST(RandTest, SeedingUsesTheLow32BitsAndInitByArrayMatchesTheReference)
{
    rand_setseed(5489);
    std::vector<uint32_t> a = outputs(3);
    // Adding 2^32 leaves the low 32 bits at 5489. Where long has only 32 bits, the cast already
    // yields 5489.
    rand_setseed((long)(0x100000000LL + 5489));
    EXPECT_EQ(outputs(3), a);

    rand_setseed(1234);
    std::mt19937 standard(1234);
    // The generator makes 624 outputs per refill, so 700 also cover the first refill after
    // seeding.
    for (int i = 0; i < 700; i++)
        ASSERT_EQ(genrand_int32(), standard());

    const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
    // The key and the expected values belong to the reference implementation's own test. Output
    // 1000 lies in the second block, so the refill after this kind of seeding is covered too.
    init_by_array(key, 4);
    std::vector<uint32_t> seq = outputs(1000);
    EXPECT_EQ(
        std::vector<uint32_t>(seq.begin(), seq.begin() + 5),
        (std::vector<uint32_t>{1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}));
    EXPECT_EQ(seq[999], 3460025646u);
}

TEST(RandTest, RealOutputsFollowTheReferenceFormulas)
{
    rand_setseed(5489);
    double res53 = genrand_res53();
    // Takes 27 bits from the first output and 26 from the second. Multiplying by 2^26 makes room
    // for the lower part, and dividing by 2^53 brings the result below 1.
    EXPECT_EQ(res53, ((3499211612u >> 5) * 67108864.0 + (581869302u >> 6)) / 9007199254740992.0);
    rand_setseed(5489);
    // The three calls use successive outputs, so their order matters. Dividing by 2^32 excludes 1,
    // dividing by 2^32 - 1 includes it, and adding one half first excludes both 0 and 1.
    EXPECT_EQ(genrand_real2(), 3499211612u / 4294967296.0);
    EXPECT_EQ(genrand_real1(), 581869302u / 4294967295.0);
    EXPECT_EQ(genrand_real3(), (3890346734u + 0.5) / 4294967296.0);
    rand_setseed(5489);
    EXPECT_EQ(genrand_int31(), int(3499211612u >> 1));
    EXPECT_EQ(genrandom(), int(581869302u >> 1));
    for (int i = 0; i < 1000; i++) {
        double d = rand_double();
        ASSERT_TRUE(d >= 0.0 && d < 1.0);
    }
}

TEST(RandTest, ThreadsHaveIndependentSequences)
{
    rand_setseed(99);
    std::vector<uint32_t> mine = outputs(10);
    rand_setseed(99);
    std::vector<uint32_t> first = outputs(5);
    // Another thread seeds and draws; this thread's sequence goes on undisturbed.
    std::vector<uint32_t> other = onFreshThread<std::vector<uint32_t>>([] {
        rand_setseed(99);
        // 700 draws force a refill in the other thread, so a state array shared between threads
        // would be overwritten and `rest` would no longer continue `first`.
        outputs(700);
        return outputs(1);
    });
    std::vector<uint32_t> rest = outputs(5);
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_EQ(first, mine);
    std::mt19937 standard(99);
    standard.discard(700);
    EXPECT_EQ(other[0], standard());
}

TEST(RandTest, GetseedReturnsTheSeedOfTheSequenceThatFollows)
{
    rand_setseed(42);
    int seed = rand_getseed();
    std::vector<uint32_t> after = outputs(4);
    rand_setseed(seed);
    EXPECT_EQ(outputs(4), after);
    rand_setseed(42);
    // The seed returned is the next 31-bit draw of the old sequence, and the generator is
    // restarted from it. That makes the sequence after the call repeatable from the returned value
    // alone.
    EXPECT_EQ(seed, genrandom());
}

TEST(RandTest, OutputsConsumedAtTheEdges)
{
    int five[5] = {1, 2, 3, 4, 5};
    u8 bytes[5] = {1, 2, 3, 4, 5};
    const char *none[] = {nullptr};
    const char *one[] = {"a", nullptr};
    const char *three[] = {"a", "b", "c", nullptr};
    int dx, dy;
    struct CASE
    {
        const char *what;
        std::function<void()> op;
        int outputs;
    };
    // A choice among fewer than two takes no output, nor do dice with one side. A shuffle takes
    // one less than its length. A roll takes one output plus one for each extra die in either
    // direction, so roll(-6, 2) takes three.
    const CASE cases[] = {
        {"choice(1)", [] { rand_choice(1); }, 0},
        {"choice(0)", [] { rand_choice(0); }, 0},
        {"choice(-5)", [] { rand_choice(-5); }, 0},
        {"choice(2)", [] { rand_choice(2); }, 1},
        {"range(4, 4)", [] { rand_range(4, 4); }, 0},
        {"range(7, 3)", [] { rand_range(7, 3); }, 1},
        {"range(INT_MIN, INT_MAX)", [] { rand_range(INT_MIN, INT_MAX); }, 1},
        {"chance(0)", [] { rand_chance(0); }, 1},
        {"chance(100)", [] { rand_chance(100); }, 1},
        {"sign", [] { rand_sign(); }, 1},
        {"double", [] { rand_double(); }, 2},
        {"dice(3, 6)", [] { rand_dice(3, 6, 0); }, 3},
        {"dice(3, 1)", [] { rand_dice(3, 1, 0); }, 0},
        {"roll(1, 5)", [] { rand_roll(1, 5); }, 0},
        {"roll(0, 5)", [] { rand_roll(0, 5); }, 0},
        {"roll(-1, 5)", [] { rand_roll(-1, 5); }, 0},
        {"roll(6, 0)", [] { rand_roll(6, 0); }, 1},
        {"roll(6, 1)", [] { rand_roll(6, 1); }, 2},
        {"roll(6, -1)", [] { rand_roll(6, -1); }, 2},
        {"roll(-6, 2)", [] { rand_roll(-6, 2); }, 3},
        {"shuffle(int, 0)", [&] { rand_shuffle(five, 0); }, 0},
        {"shuffle(int, 1)", [&] { rand_shuffle(five, 1); }, 0},
        {"shuffle(int, 5)", [&] { rand_shuffle(five, 5); }, 4},
        {"shuffle(u8, 5)", [&] { rand_shuffle(bytes, 5); }, 4},
        {"string(empty)", [&] { rand_string(none); }, 0},
        {"string(one)", [&] { rand_string(one); }, 0},
        {"string(three)", [&] { rand_string(three); }, 1},
        {"angletodir", [&] { rand_angletodir(3, dx, dy); }, 0},
        {"dirtoangle(unit)", [] { rand_dirtoangle(1, -1); }, 0},
        {"dirtoangle(0, 0)", [] { rand_dirtoangle(0, 0); }, 1},
        {"dirtoname(0, 0)", [] { rand_dirtoname(0, 0); }, 0},
        {"dirtoname(2, 0)", [] { rand_dirtoname(2, 0); }, 1},
        {"direction", [&] { rand_direction(dx, dy); }, 2},
        {"DICE(2d4).roll",
         [] {
             DICE{2, 4, 1}.roll();
         },
         2},
        {"DICE.buildDPDF",
         [] {
             DICE{2, 4, 1}.buildDPDF();
         },
         0},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(outputsUsed(c.op), c.outputs) << c.what;
}

TEST(RandTest, IntegerDrawsStayInTheirRanges)
{
    rand_setseed(3);
    // Collects the values drawn with the bounds reversed. All five from 3 to 7 must turn up, which
    // shows that both ends are included.
    std::set<int> seen;
    for (int i = 0; i < 2000; i++) {
        int v = rand_range(7, 3);
        ASSERT_TRUE(v >= 3 && v <= 7);
        seen.insert(v);
        ASSERT_LT(rand_choice(6), 6);
        ASSERT_GE(rand_choice(6), 0);
        int sign = rand_sign();
        ASSERT_TRUE(sign == 1 || sign == -1);
        // Any int is in range here; the sanitizer builds check that nothing overflows.
        rand_range(INT_MIN, INT_MAX);
        ASSERT_GE(rand_range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
        int neg = rand_range(-3, -1);
        ASSERT_TRUE(neg >= -3 && neg <= -1);
        // Two dice give 2 to 12, and the bonus of 3 shifts that to 5 to 15.
        int dice = rand_dice(2, 6, 3);
        ASSERT_TRUE(dice >= 5 && dice <= 15);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(rand_range(4, 4), 4);
    EXPECT_EQ(rand_dice(3, 1, 2), 5);
    EXPECT_FALSE(rand_chance(0));
    EXPECT_TRUE(rand_chance(100));
}

TEST(RandTest, RollTakesTheBestOrTheWorstOfItsDice)
{
    EXPECT_EQ(rand_roll(1, 5), 1);
    EXPECT_EQ(rand_roll(0, 5), 0);
    EXPECT_EQ(rand_roll(-1, 5), -1);
    for (int seed = 1; seed <= 50; seed++) {
        rand_setseed(seed);
        // Initialisers in one declaration are evaluated from left to right, so r1 is the first
        // draw and r2 the second.
        int r1 = 1 + genrandom() % 6, r2 = 1 + genrandom() % 6;
        rand_setseed(seed);
        EXPECT_EQ(rand_roll(6, 0), r1);
        rand_setseed(seed);
        EXPECT_EQ(rand_roll(6, 1), std::max(r1, r2));
        rand_setseed(seed);
        // The worst roll is the best one mirrored, not the smaller of the two dice. With r1 = 3
        // and r2 = 5 the result is 7 - 5 = 2, while the minimum would be 3. Both ways give the
        // same distribution.
        EXPECT_EQ(rand_roll(6, -1), 7 - std::max(r1, r2));
        rand_setseed(seed);
        EXPECT_EQ(rand_roll(-6, 0), r1 + 5);
    }
}

TEST(RandTest, ShuffleIsFisherYatesFromTheBack)
{
    rand_setseed(11);
    std::vector<int> expect = {0, 1, 2, 3, 4, 5};
    // Goes from the last slot down to slot 1 and swaps with a slot at or below the current one.
    // The moduli are 6, 5, 4, 3 and 2, so a different direction or range would change the result
    // for this seed.
    for (int i = 5; i >= 1; i--)
        std::swap(expect[i], expect[genrandom() % (i + 1)]);
    rand_setseed(11);
    int values[6] = {0, 1, 2, 3, 4, 5};
    rand_shuffle(values, 6);
    EXPECT_EQ(std::vector<int>(values, values + 6), expect);
}

TEST(RandTest, StringPicksAnEntry)
{
    const char *none[] = {nullptr};
    const char *one[] = {"only", nullptr};
    const char *three[] = {"a", "b", "c", nullptr};
    // The arrays end in a null pointer. One that holds nothing else gives null back.
    EXPECT_EQ(rand_string(none), nullptr);
    EXPECT_STREQ(rand_string(one), "only");
    rand_setseed(5);
    int r = genrandom();
    rand_setseed(5);
    EXPECT_STREQ(rand_string(three), three[r % 3]);
}

TEST(RandTest, EightWayAnglesAndTheirInverse)
{
    struct CASE
    {
        int dx, dy;
        const char *name;
    };
    // Indexed by angle, starting at east and going clockwise with dy growing to the south.
    const CASE table[8] = {{1, 0, "East"},       {1, 1, "Southeast"}, {0, 1, "South"},
                           {-1, 1, "Southwest"}, {-1, 0, "West"},     {-1, -1, "Northwest"},
                           {0, -1, "North"},     {1, -1, "Northeast"}};
    for (int angle = -16; angle < 24; angle++) {
        // In C++ the remainder of a negative number is negative or zero. For angle -3 it is -3,
        // adding 8 gives 5, and the entry is Northwest.
        const CASE &c = table[((angle % 8) + 8) % 8];
        int dx, dy;
        rand_angletodir(angle, dx, dy);
        EXPECT_EQ(dx, c.dx) << angle;
        EXPECT_EQ(dy, c.dy) << angle;
        EXPECT_STREQ(rand_angletoname(angle), c.name) << angle;
        EXPECT_EQ(rand_dirtoangle(dx, dy), ((angle % 8) + 8) % 8) << angle;
        EXPECT_STREQ(rand_dirtoname(dx, dy), c.name) << angle;
    }
    EXPECT_STREQ(rand_dirtoname(0, 0), "Self");

    rand_setseed(8);
    int r = genrandom();
    rand_setseed(8);
    // No direction belongs to the zero step, so one draw modulo 8 picks an angle. rand_dirtoname
    // answers "Self" for that step instead.
    EXPECT_EQ(rand_dirtoangle(0, 0), r % 8);
    rand_setseed(8);
    // (2, 0) points east but is not a unit step, so its name is drawn at random as well.
    EXPECT_STREQ(rand_dirtoname(2, 0), table[r % 8].name);
}

TEST(RandTest, FourWayDirectionsAndTheirInverse)
{
    const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int dir = -8; dir < 8; dir++) {
        int dx, dy;
        rand_getdirection(dir, dx, dy);
        // Masking with 3 wraps negative directions too: -1 & 3 is 3, the step (-1, 0).
        EXPECT_EQ(dx, steps[dir & 3][0]) << dir;
        EXPECT_EQ(dy, steps[dir & 3][1]) << dir;
        EXPECT_EQ(rand_dir4_toangle(dx, dy), dir & 3) << dir;
    }
    // Not the eight-way numbering: direction 0 is south, angle 0 east.
    int dx, dy;
    rand_angletodir(0, dx, dy);
    // Packs both parts into one number: 10 means dx = 1 and dy = 0.
    EXPECT_EQ(dx * 10 + dy, 10);
    // Columns are dx, dy and the expected direction. The results fit a fixed order of tests: dy
    // above 0 gives 0, then dx above 0 gives 1, then dy below 0 gives 2, and what is left gives 3.
    // So (1, -1) gives 1.
    const int others[][3] = {{0, 0, 3}, {1, 1, 0}, {-1, 1, 0}, {1, -1, 1}, {-1, -1, 2}};
    for (const auto &o : others)
        EXPECT_EQ(rand_dir4_toangle(o[0], o[1]), o[2]) << o[0] << "," << o[1];
}

TEST(RandTest, DirectionIsAnOrthogonalStepChosenByTwoDraws)
{
    for (int seed = 1; seed <= 40; seed++) {
        rand_setseed(seed);
        int r1 = genrandom(), r2 = genrandom();
        rand_setseed(seed);
        int dx, dy;
        rand_direction(dx, dy);
        // The low bit of the second draw sets the sign, and that of the first picks the axis. An
        // odd r1 with an even r2 gives (-1, 0).
        int step = (r2 & 1) ? 1 : -1;
        EXPECT_EQ(dx, (r1 & 1) ? step : 0);
        EXPECT_EQ(dy, (r1 & 1) ? 0 : step);
    }
}

TEST(RandTest, WangHashIn32BitArithmetic)
{
    // Values computed independently in 32-bit unsigned arithmetic.
    EXPECT_EQ(rand_wanginthash(0), 0xac85e9bdu);
    EXPECT_EQ(rand_wanginthash(1), 0x9d1ca0cau);
    EXPECT_EQ(rand_wanginthash(0xffffffffu), 0xee985707u);
}

TEST(RandTest, NamesArePronounceableAndCapitalised)
{
    rand_setseed(2024);
    // The characters a name may contain after its first one. There is no l among them, so a name
    // with an l fails.
    const std::string letters = "aeiouy'rsfhvnmztpdgkbcqwjx";
    for (int i = 0; i < 500; i++) {
        BUF name = rand_name();
        std::string text = name.buffer();
        ASSERT_GE(text.size(), 3u) << text;
        ASSERT_LE(text.size(), 20u) << text;
        // A name may begin with an apostrophe, which has no capital form. The vowel check below
        // accepts it as a vowel.
        ASSERT_TRUE(text[0] == '\'' || (text[0] >= 'A' && text[0] <= 'Z')) << text;
        for (size_t k = 1; k < text.size(); k++)
            ASSERT_NE(letters.find(text[k]), std::string::npos) << text;
        ASSERT_NE(text.find_first_of("aeiouyAEIOUY'"), std::string::npos) << text;
    }
    rand_setseed(7);
    BUF a = rand_name();
    rand_setseed(7);
    EXPECT_STREQ(rand_name().buffer(), a.buffer());
}

TEST(RandTest, DiceRollAndDistributionAgree)
{
    DICE dice{2, 6, 1};
    DPDF d = dice.buildDPDF();
    EXPECT_EQ(d.myMin, 3);
    EXPECT_EQ(d.myMax, 13);
    // A total of 8 needs 7 from the dice once the bonus of 1 is taken off, and 6 of the 36 pairs
    // give 7.
    EXPECT_NEAR(d.probability(8), 6.0 / 36, 1e-12);
    rand_setseed(4);
    int a = genrandom() % 6 + 1, b = genrandom() % 6 + 1;
    rand_setseed(4);
    EXPECT_EQ(dice.roll(), a + b + 1);
    // A die of fewer than two sides always shows 1, in both forms.
    DPDF ones = DICE{3, 1, 0}.buildDPDF();
    EXPECT_EQ(ones.myMin, 3);
    EXPECT_EQ(ones.myMax, 3);
    DICE ones3{3, 1, 0};
    EXPECT_EQ(ones3.roll(), 3);
}
