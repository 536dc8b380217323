/*
 * Holds one weight for each integer from myMin to myMax in a heap array that the object owns,
 * entry i belonging to the value myMin + i. Sums, minima and maxima treat their operands as
 * independent, fill a fresh zeroed range made by reset, and check the total afterwards. Sampling
 * and percentiles walk the running sum of the weights from the bottom. Code that calls reset must
 * first save the old weights it still needs, because reset frees them.
 */
#include "core/dpdf.h"

#include "core/assert.h"
#include "core/rand.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <istream>
#include <ostream>

namespace {

// Largest range a distribution may span: far beyond any the game builds, small enough that a
// damaged record cannot make us allocate without bound.
constexpr long long DPDF_MAXRANGE = 1 << 20;

constexpr double DPDF_EPS = 0.0001;

// Widened before subtracting: INT_MIN to INT_MAX spans 4294967296 values, which an int cannot
// hold.
long long
dpdf_span(int lo, int hi)
{
    return (long long)hi - lo + 1;
}

} // namespace

DPDF::DPDF() : DPDF(0) {}

DPDF::DPDF(int v) : myMin(v), myMax(v), myProb(new double[1])
{
    myProb[0] = 1.0;
}

DPDF::DPDF(int a, int b) : myMin(std::min(a, b)), myMax(std::max(a, b)), myProb(nullptr)
{
    // Checked before size(), which subtracts in int.
    ORB_ASSERT(dpdf_span(myMin, myMax) <= DPDF_MAXRANGE);
    myProb = new double[size()];
    std::fill(myProb, myProb + size(), 1.0 / size());
    isValid(DPDF_EPS);
}

DPDF::DPDF(const DPDF &other)
    : myMin(other.myMin), myMax(other.myMax), myProb(new double[other.size()])
{
    std::copy(other.myProb, other.myProb + size(), myProb);
}

DPDF &
DPDF::operator=(const DPDF &other)
{
    if (this == &other)
        return *this;
    // The new array exists before the old one is freed, so a failed allocation leaves this
    // distribution unchanged.
    double *prob = new double[other.size()];
    std::copy(other.myProb, other.myProb + other.size(), prob);
    delete[] myProb;
    myProb = prob;
    myMin = other.myMin;
    myMax = other.myMax;
    return *this;
}

DPDF::~DPDF()
{
    delete[] myProb;
}

void
DPDF::reset(int lo, int hi)
{
    ORB_ASSERT(lo <= hi && dpdf_span(lo, hi) <= DPDF_MAXRANGE);
    delete[] myProb;
    myMin = lo;
    myMax = hi;
    myProb = new double[size()]();
}

void
DPDF::save(std::ostream &os) const
{
    int32_t range[2] = {myMin, myMax};
    os.write(reinterpret_cast<const char *>(range), sizeof(range));
    os.write(reinterpret_cast<const char *>(myProb), std::streamsize(sizeof(double) * size()));
}

void
DPDF::load(std::istream &is)
{
    int32_t range[2];
    if (!is.read(reinterpret_cast<char *>(range), sizeof(range)) || range[1] < range[0] ||
        dpdf_span(range[0], range[1]) > DPDF_MAXRANGE) {
        is.setstate(std::ios::failbit);
        return;
    }
    // Read into a temporary, so that a short record or a bad total leaves the current weights
    // untouched.
    DPDF loaded;
    loaded.reset(range[0], range[1]);
    is.read(reinterpret_cast<char *>(loaded.myProb),
            std::streamsize(sizeof(double) * loaded.size()));
    double total = loaded.totalprob();
    // A negated range test, so that a NaN total is refused too.
    if (!is || !(total >= 1 - DPDF_EPS && total <= 1 + DPDF_EPS)) {
        is.setstate(std::ios::failbit);
        return;
    }
    *this = loaded;
}

double
DPDF::probability(int v) const
{
    if (v < myMin || v > myMax)
        return 0.0;
    return myProb[v - myMin];
}

double
DPDF::totalprob() const
{
    double total = 0.0;
    for (int i = 0; i < size(); i++)
        total += myProb[i];
    return total;
}

bool
DPDF::isValid(double eps) const
{
    double total = totalprob();
    if (!(total >= 1 - eps && total <= 1 + eps))
        ORB_ASSERT(false);
    return true;
}

double
DPDF::expectedValue() const
{
    double sum = 0.0;
    for (int i = 0; i < size(); i++)
        sum += double(myMin + i) * myProb[i];
    return sum;
}

double
DPDF::probabilityGreaterThan(int v) const
{
    double sum = 0.0;
    // The first index above v: for 1..6 and v = 4 it is 4, the entry of value 5.
    for (int i = std::max(0LL, (long long)v - myMin + 1); i < size(); i++)
        sum += myProb[i];
    return sum;
}

double
DPDF::probabilityAtMost(long long v) const
{
    double sum = 0.0;
    // A v below myMin makes end zero or negative, so the sum stays 0.
    long long end = std::min((long long)size(), v - myMin + 1);
    for (int i = 0; i < end; i++)
        sum += myProb[i];
    return sum;
}

int
DPDF::evaluate() const
{
    double u = rand_double();
    double sum = 0.0;
    for (int i = 0; i < size(); i++) {
        sum += myProb[i];
        if (u < sum)
            return myMin + i;
    }
    // Reached when rounding leaves the total at or below u.
    return myMax;
}

// The strict comparison makes x = 0.0 give the lowest value with a positive weight. For uniform
// 1..4, x = 0.5 gives 3, since the sum at 2 only equals 0.5. When the sum never exceeds x, as for
// x = 1.0 there, the last value with a nonzero weight is returned.
int
DPDF::getPercentile(double x) const
{
    double sum = 0.0;
    int lastNonZero = -1;
    for (int i = 0; i < size(); i++) {
        sum += myProb[i];
        if (sum > x)
            return myMin + i;
        if (myProb[i] != 0.0)
            lastNonZero = i;
    }
    return lastNonZero >= 0 ? myMin + lastNonZero : myMax;
}

void
DPDF::getQuartile(int &lo, int &q1, int &median, int &q3, int &hi) const
{
    lo = getPercentile(0.0);
    q1 = getPercentile(0.25);
    median = getPercentile(0.5);
    q3 = getPercentile(0.75);
    hi = getPercentile(1.0);
}

void
DPDF::zero()
{
    std::fill(myProb, myProb + size(), 0.0);
}

void
DPDF::expandRange(int v)
{
    if (v >= myMin && v <= myMax)
        return;
    // The saved weights go back at their shifted index: 2..4 extended to 0 becomes 0..4 with the
    // old weights from index 2 on. The total does not change.
    DPDF old(*this);
    reset(std::min(v, myMin), std::max(v, myMax));
    std::copy(old.myProb, old.myProb + old.size(), myProb + (old.myMin - myMin));
}

void
DPDF::expandRange(int a, int b)
{
    expandRange(a);
    expandRange(b);
}

void
DPDF::expandRange(const DPDF &d)
{
    expandRange(d.myMin, d.myMax);
}

void
DPDF::scaleComponentWise(double x)
{
    for (int i = 0; i < size(); i++)
        myProb[i] *= x;
}

void
DPDF::addComponentWise(const DPDF &d)
{
    // Must come first: it gives each value of d an index inside this array.
    expandRange(d);
    for (int v = d.myMin; v <= d.myMax; v++)
        myProb[v - myMin] += d.myProb[v - d.myMin];
}

DPDF &
DPDF::operator+=(int n)
{
    ORB_ASSERT((long long)myMin + n >= INT_MIN && (long long)myMax + n <= INT_MAX);
    myMin += n;
    myMax += n;
    isValid(DPDF_EPS);
    return *this;
}

// P(X + Y = v) is the sum over i of P(X = v - i) * P(Y = i), summed in increasing i.
DPDF &
DPDF::operator+=(const DPDF &d)
{
    isValid(DPDF_EPS);
    DPDF x(*this), y(d);
    DPDF acc;
    // Index 0 stands for the sum of both minima. Two 1..6 dice give 2..12, where 7 collects six
    // products of 1/36.
    acc.reset(x.myMin + y.myMin, x.myMax + y.myMax);
    for (int i = y.myMin; i <= y.myMax; i++) {
        double py = y.probability(i);
        for (int k = 0; k < x.size(); k++)
            acc.myProb[k + i - y.myMin] += x.myProb[k] * py;
    }
    *this = acc;
    isValid(DPDF_EPS);
    return *this;
}

void
DPDF::negate()
{
    DPDF old(*this);
    reset(-old.myMax, -old.myMin);
    for (int i = 0; i < size(); i++)
        myProb[i] = old.myProb[old.size() - 1 - i];
    isValid(DPDF_EPS);
}

DPDF &
DPDF::operator-=(const DPDF &d)
{
    DPDF neg(d);
    neg.negate();
    return *this += neg;
}

DPDF &
DPDF::operator*=(double p)
{
    // The value 0 needs an entry before it can take the leftover 1 - p. With 2..3 at 0.5 each and
    // p = 0.25, the result is 0..3 with 0.75, 0, 0.125, 0.125.
    expandRange(0);
    scaleComponentWise(p);
    myProb[0 - myMin] += 1.0 - p;
    isValid(DPDF_EPS);
    return *this;
}

DPDF
DPDF::min(const DPDF &a, const DPDF &b)
{
    DPDF result;
    result.reset(std::min(a.myMin, b.myMin), std::min(a.myMax, b.myMax));
    // Either a is v and b is above it, or b is v and a is at least v, so a tie counts once. For
    // two uniform 1..2, v = 1 gets 0.25 + 0.5 = 0.75.
    for (int v = result.myMin; v <= result.myMax; v++) {
        result.myProb[v - result.myMin] =
            a.probability(v) * b.probabilityGreaterThan(v) +
            (a.probability(v) + a.probabilityGreaterThan(v)) * b.probability(v);
    }
    result.isValid(DPDF_EPS);
    return result;
}

DPDF
DPDF::max(const DPDF &a, const DPDF &b)
{
    DPDF result;
    result.reset(std::max(a.myMin, b.myMin), std::max(a.myMax, b.myMax));
    // A tie counts only in the first product. The 1LL keeps v - 1 from underflowing when v is
    // INT_MIN.
    for (int v = result.myMin; v <= result.myMax; v++) {
        result.myProb[v - result.myMin] = a.probability(v) * b.probabilityAtMost(v) +
                                          a.probabilityAtMost(v - 1LL) * b.probability(v);
    }
    result.isValid(DPDF_EPS);
    return result;
}

void
DPDF::applyGivenGreaterThan(int v)
{
    if (v < myMin)
        return;
    // Dividing by s brings the surviving weights back to a total of 1: 1..6 with v = 4 leaves 5
    // and 6 at 1/2 each. If no weight lies above v, the result is the point mass at v + 1.
    double s = probabilityGreaterThan(v);
    if (s > 0.0) {
        DPDF old(*this);
        reset(v + 1, old.myMax);
        for (int i = 0; i < size(); i++)
            myProb[i] = old.probability(myMin + i) / s;
    } else {
        *this = DPDF(v + 1);
    }
    isValid(DPDF_EPS);
}
