#pragma once
// DPDF: a discrete probability distribution over a contiguous range of integers, with an
// algebra for combining independent random values and for sampling. Every operation that
// makes a new distribution checks that its probabilities still sum to 1 (within 0.0001);
// the building blocks (zero, expandRange, scaleComponentWise, addComponentWise) do not.

#include <iosfwd>

class DPDF
{
public:
    // The point mass at 0.
    DPDF();
    // The point mass at v.
    explicit DPDF(int v);
    // Uniform over [a, b] (bounds swapped when b < a).
    DPDF(int a, int b);
    DPDF(const DPDF &other);
    DPDF &operator=(const DPDF &other);
    virtual ~DPDF();

    // Binary record: min and max (int32), then max - min + 1 doubles, machine byte order.
    void save(std::ostream &os) const;
    // Replaces the distribution by a record written by save. A damaged record (short,
    // reversed or oversized range, probabilities not summing to 1) leaves the distribution
    // unchanged and puts the stream in the fail state.
    void load(std::istream &is);

    double probability(int v) const;
    double totalprob() const;
    // True when the total is 1 within eps; otherwise a programming error (assertion).
    bool isValid(double eps) const;
    double expectedValue() const;
    double probabilityGreaterThan(int v) const;
    // A sample; consumes one rand_double.
    int evaluate() const;
    int getPercentile(double x) const;
    void getQuartile(int &lo, int &q1, int &median, int &q3, int &hi) const;

    // Building blocks, without the validity check.
    void zero();
    void expandRange(int v);
    void expandRange(int a, int b);
    void expandRange(const DPDF &d);
    void scaleComponentWise(double x);
    void addComponentWise(const DPDF &d);

    // The algebra of independent values.
    DPDF &operator+=(int n);
    DPDF &operator+=(const DPDF &d);
    DPDF &operator-=(const DPDF &d);
    // X with probability p, else 0.
    DPDF &operator*=(double p);
    void negate();
    static DPDF min(const DPDF &a, const DPDF &b);
    static DPDF max(const DPDF &a, const DPDF &b);
    // X given X > v.
    void applyGivenGreaterThan(int v);

    int myMin;
    int myMax;
    double *myProb; // myMax - myMin + 1 entries

private:
    int size() const { return myMax - myMin + 1; }
    // Replaces the range by [lo, hi] with every probability 0.
    void reset(int lo, int hi);
    double probabilityAtMost(long long v) const;
};
