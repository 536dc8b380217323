/*
 * Pins DPDF, a probability table over the integers myMin to myMax. A table of cases builds
 * distributions through the arithmetic operators, conditioning, min and max, then compares range,
 * total and chosen probabilities with hand-counted fractions. Further tests cover percentiles, how
 * random numbers are consumed, deep copies, the stream format with damaged records, and assertions
 * on a table that no longer sums to one.
 */
#include "core/dpdf.h"

#include "core/rand.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>

namespace {

DPDF
die()
{
    return DPDF(1, 6);
}

// One row: build makes the distribution when the loop runs, and min and max must match the stored
// range exactly, not merely enclose it.
struct CASE
{
    const char *what;
    std::function<DPDF()> build;
    int min, max;
    std::vector<std::pair<int, double>> probs; // values outside the range included
};

} // namespace

TEST(DpdfTest, DistributionTable)
{
    // The fractions come from counting equal outcomes. For min(d6, d6), 11 of the 36 pairs contain
    // a 1. For max(2..3, d6), 4 of the 12 pairs have 3 as the larger value: 3 with 1, 2 or 3, and
    // 2 with 3.
    const CASE cases[] = {
        {"default", [] { return DPDF(); }, 0, 0, {{0, 1}, {1, 0}}},
        {"point 3", [] { return DPDF(3); }, 3, 3, {{3, 1}}},
        {"uniform 6..1", [] { return DPDF(6, 1); }, 1, 6, {{1, 1 / 6.}, {6, 1 / 6.}, {7, 0}}},
        {"d6 + d6",
         [] {
             DPDF d = die();
             d += die();
             return d;
         },
         2,
         12,
         {{2, 1 / 36.}, {7, 6 / 36.}, {12, 1 / 36.}}},
        {"d6 += itself",
         [] {
             // The operand is the object being changed, so its old values must be read before they
             // are overwritten. The result is two independent dice, with 7 at 6/36, not one die
             // doubled, which could give even totals only.
             DPDF d = die();
             d += d;
             return d;
         },
         2,
         12,
         {{7, 6 / 36.}}},
        {"d6 - d6",
         [] {
             // The range runs from 1 - 6 to 6 - 1, and six equal pairs give 0.
             DPDF d = die();
             d -= die();
             return d;
         },
         -5,
         5,
         {{-5, 1 / 36.}, {0, 6 / 36.}, {5, 1 / 36.}}},
        {"d6 + 10",
         [] {
             DPDF d = die();
             d += 10;
             return d;
         },
         11,
         16,
         {{11, 1 / 6.}, {16, 1 / 6.}}},
        {"-d6",
         [] {
             DPDF d = die();
             d.negate();
             return d;
         },
         -6,
         -1,
         {{-6, 1 / 6.}, {-1, 1 / 6.}}},
        {"d6 *= 0.5",
         [] {
             // Scaling acts on the chance, not on the values: each face keeps half of its 1/6, and
             // the other half of the total goes to 0, which widens the range down to 0.
             DPDF d = die();
             d *= 0.5;
             return d;
         },
         0,
         6,
         {{0, 0.5}, {1, 1 / 12.}, {6, 1 / 12.}}},
        {"d6 given > 4",
         [] {
             // Faces 1 to 4 are dropped and the rest rescaled: 1/6 divided by the remaining 2/6 is
             // 0.5.
             DPDF d = die();
             d.applyGivenGreaterThan(4);
             return d;
         },
         5,
         6,
         {{4, 0}, {5, 0.5}, {6, 0.5}}},
        {"d6 given > 9",
         [] {
             // No face exceeds 9, so there is nothing to rescale; the result is the single value
             // 10, one above the bound.
             DPDF d = die();
             d.applyGivenGreaterThan(9);
             return d;
         },
         10,
         10,
         {{10, 1}}},
        {"d6 given > 0",
         [] {
             DPDF d = die();
             d.applyGivenGreaterThan(0);
             return d;
         },
         1,
         6,
         {{1, 1 / 6.}}},
        {"min(d6, d6)",
         [] { return DPDF::min(die(), die()); },
         1,
         6,
         {{1, 11 / 36.}, {6, 1 / 36.}}},
        {"max(d6, d6)",
         [] { return DPDF::max(die(), die()); },
         1,
         6,
         {{1, 1 / 36.}, {6, 11 / 36.}}},
        {"min(5, d6)",
         [] { return DPDF::min(DPDF(5), die()); },
         1,
         5,
         {{1, 1 / 6.}, {4, 1 / 6.}, {5, 2 / 6.}}},
        {"max(2..3, d6)",
         [] { return DPDF::max(DPDF(2, 3), die()); },
         2,
         6,
         {{2, 2 / 12.}, {3, 4 / 12.}, {6, 1 / 6.}}},
        {"components 1..4",
         [] {
             // Weighted halves are added value by value, giving a mixture: 0.5 * 0.5 = 0.25 for
             // each of 1 to 4. The += operator would instead sum the two draws and give 4 to 6.
             // The total is back to one only after both halves are joined.
             DPDF a(1, 2), b(3, 4);
             a.scaleComponentWise(0.5);
             b.scaleComponentWise(0.5);
             a.addComponentWise(b);
             return a;
         },
         1,
         4,
         {{1, 0.25}, {2, 0.25}, {3, 0.25}, {4, 0.25}}},
        {"2d6+1 dice",
         [] {
             // A result of 8 needs 7 on the two dice, because 1 is added to their sum.
             return DICE{2, 6, 1}.buildDPDF();
         },
         3,
         13,
         {{8, 6 / 36.}}},
    };
    for (const CASE &c : cases) {
        DPDF d = c.build();
        EXPECT_EQ(d.myMin, c.min) << c.what;
        EXPECT_EQ(d.myMax, c.max) << c.what;
        EXPECT_NEAR(d.totalprob(), 1.0, 1e-9) << c.what;
        for (const auto &[v, p] : c.probs)
            EXPECT_NEAR(d.probability(v), p, 1e-12) << c.what << " at " << v;
    }
}

TEST(DpdfTest, Queries)
{
    DPDF d = die();
    EXPECT_DOUBLE_EQ(d.expectedValue(), 3.5);
    EXPECT_NEAR(d.probabilityGreaterThan(4), 2 / 6., 1e-12);
    EXPECT_NEAR(d.probabilityGreaterThan(-100), 1.0, 1e-12);
    EXPECT_EQ(d.probabilityGreaterThan(6), 0.0);
    EXPECT_TRUE(d.isValid(0.0001));

    // The running totals are 0.25, 0.5, 0.75 and 1. A total that merely equals the quartile moves
    // on to the next value, so the first quartile is 2 and the median 3. The top is 4, not the
    // empty 10.
    DPDF q(1, 4);
    q.expandRange(10); // a trailing value with no probability
    int lo, q1, median, q3, hi;
    q.getQuartile(lo, q1, median, q3, hi);
    EXPECT_EQ((std::vector<int>{lo, q1, median, q3, hi}), (std::vector<int>{1, 2, 3, 4, 4}));
    // With no probability left the running total can't reach the fraction, and the search ends at
    // the top of the range.
    q.zero();
    EXPECT_EQ(q.getPercentile(0.5), 10);
}

// Records what the generator gives after one double, then reseeds and checks that evaluate()
// leaves it at the same point, even when there is one possible value. Drawing more or less would
// shift later random results for a given seed.
TEST(DpdfTest, EvaluateDrawsOneDouble)
{
    DPDF three(3);
    rand_setseed(6);
    double u = rand_double();
    uint32_t next = genrand_int32();
    rand_setseed(6);
    EXPECT_EQ(three.evaluate(), 3);
    EXPECT_EQ(genrand_int32(), next);

    DPDF d = die();
    rand_setseed(6);
    // The draw u picks a face through the running total, so equal sixths map it to 1 + int(u * 6).
    EXPECT_EQ(d.evaluate(), 1 + int(u * 6));

    // About 1000 hits per face are expected, with a spread near 29, so the limits are loose; the
    // seed above makes the counts repeatable.
    int count[7] = {};
    for (int i = 0; i < 6000; i++)
        count[d.evaluate()]++;
    for (int v = 1; v <= 6; v++) {
        EXPECT_GT(count[v], 850) << v;
        EXPECT_LT(count[v], 1150) << v;
    }
}

TEST(DpdfTest, CopiesAreDeep)
{
    DPDF a = die();
    DPDF b(a);
    DPDF c;
    c = a;
    // Changes the source after copying: b and c must keep the old range. The self-assignment that
    // follows must not lose the table it is copying from.
    a += 1;
    a = a;
    EXPECT_EQ(b.myMin, 1);
    EXPECT_EQ(c.myMax, 6);
    EXPECT_EQ(a.myMin, 2);
    EXPECT_NEAR(a.probability(7), 1 / 6., 1e-12);
    EXPECT_NE(b.myProb, c.myProb);
}

TEST(DpdfTest, SaveLoadRoundTripAndDamagedRecords)
{
    DPDF d = die();
    d += die();
    std::stringstream ss;
    d.save(ss);
    // Two 4-byte range ends, then one 8-byte double for each of the 11 values 2 to 12.
    EXPECT_EQ(ss.str().size(), 8u + 11 * 8u);
    DPDF back;
    back.load(ss);
    EXPECT_TRUE(ss.good());
    EXPECT_EQ(back.myMin, 2);
    EXPECT_EQ(back.myMax, 12);
    for (int v = 2; v <= 12; v++)
        EXPECT_EQ(back.probability(v), d.probability(v));

    // Writes a record without checking that the range and the number of probabilities agree, so it
    // can produce broken ones.
    auto record = [](int32_t lo, int32_t hi, std::vector<double> probs) {
        std::string s(reinterpret_cast<const char *>(&lo), 4);
        s.append(reinterpret_cast<const char *>(&hi), 4);
        s.append(reinterpret_cast<const char *>(probs.data()), probs.size() * 8);
        return s;
    };
    const std::string full = ss.str();
    // The 40-byte cut leaves the range and four of the eleven doubles. The absurd range spans four
    // billion values, more than a 32-bit int can count.
    const std::string damaged[] = {
        full.substr(0, 5),                   // cut in the range
        full.substr(0, 40),                  // cut in the probabilities
        record(5, 1, {}),                    // reversed range
        record(-2000000000, 2000000000, {}), // absurd range
        record(1, 2, {0.3, 0.3}),            // not a distribution
    };
    for (const std::string &bytes : damaged) {
        std::istringstream is(bytes);
        // Starts from a known value: a failed load must set the fail bit and leave the target
        // untouched, unlike BUF, which becomes null.
        DPDF kept(4);
        kept.load(is);
        EXPECT_TRUE(is.fail());
        EXPECT_EQ(kept.myMin, 4);
        EXPECT_EQ(kept.myMax, 4);
        EXPECT_EQ(kept.probability(4), 1.0);
    }
}

TEST(DpdfDeathTest, InvalidResultsAreAssertions)
{
    // Zeroing leaves a total of 0 instead of 1. A death test runs its statement in a child
    // process, so broken is unchanged for the next check.
    DPDF broken(1, 2);
    broken.zero();
    EXPECT_DEATH(broken += 1, "Assertion failed: false");
    EXPECT_DEATH(broken.isValid(0.0001), "dpdf");
    EXPECT_DEATH(broken *= 0.5, "Assertion failed: false");
}
