#include "game/portable_math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// The method, for the next maintainer: the argument is brought into a small interval around
// zero, carrying the part lost to rounding as a second double (a "double-double" hi + lo), and a
// Taylor polynomial of enough terms is evaluated there by Horner's rule in the order written.
// The Taylor coefficients are exact fractions, rounded once by the compiler. The only library
// call is std::sqrt, which IEEE 754 rounds correctly, like a division.

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// pi/2 as three parts: the first two of 33 bits, so that n times either is exact for n < 2^20,
// and the rest to double precision; together within 1e-37 of pi/2.
constexpr double PIO2_1 = 0x1.921fb544p+0;
constexpr double PIO2_2 = 0x1.0b4611a6p-34;
constexpr double PIO2_3 = 0x1.3198a2e037073p-69;
constexpr double INV_PIO2 = 0x1.45f306dc9c883p-1; // 2/pi
constexpr double MAX_REDUCED = 1600000.0;         // n stays below 2^20
// pi/2 as the nearest double and the rest.
constexpr double PIO2_HI = 0x1.921fb54442d18p+0;
constexpr double PIO2_LO = 0x1.1a62633145c07p-54;

struct DoubleDouble {
    double hi;
    double lo;
};

// a + b exactly, as the rounded sum and its error (Knuth; any order of magnitudes).
DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a * b exactly, as the rounded product and its error (Dekker, by splitting each factor into
// two halves of 26 bits whose products are exact). |a|, |b| < 2^996.
DoubleDouble twoProduct(double a, double b) {
    constexpr double SPLIT = 134217729.0; // 2^27 + 1
    const double ta = SPLIT * a;
    const double ah = ta - (ta - a);
    const double al = a - ah;
    const double tb = SPLIT * b;
    const double bh = tb - (tb - b);
    const double bl = b - bh;
    const double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// x - n pi/2 = r.hi + r.lo with |r| <= pi/4 (a hair more where x * 2/pi rounds), for |x| <
// MAX_REDUCED. n is rounded to nearest, halves away from zero.
DoubleDouble reduceQuarterTurns(double x, int& n) {
    const double k = x * INV_PIO2;
    n = static_cast<int>(k < 0 ? k - 0.5 : k + 0.5);
    const double dn = n;
    const double t = x - dn * PIO2_1; // exact: the two are within a factor of two, or n is 0
    const DoubleDouble r = twoSum(t, -(dn * PIO2_2));
    const double lo = r.lo - dn * PIO2_3;
    const double hi = r.hi + lo;
    return {hi, (r.hi - hi) + lo};
}

// sin(h + l) for |h| <= pi/4 + a hair, |l| tiny: h + h^3 (S1 + h^2 (S2 + ...)) + l cos h.
// The first left-out term, h^19 / 19!, is below 1e-19.
DoubleDouble sinKernelParts(double h, double l) {
    constexpr double S1 = -1.0 / 6.0;
    constexpr double S2 = 1.0 / 120.0;
    constexpr double S3 = -1.0 / 5040.0;
    constexpr double S4 = 1.0 / 362880.0;
    constexpr double S5 = -1.0 / 39916800.0;
    constexpr double S6 = 1.0 / 6227020800.0;
    constexpr double S7 = -1.0 / 1307674368000.0;
    constexpr double S8 = 1.0 / 355687428096000.0;
    const double z = h * h;
    const double v = z * h;
    const double p = S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * (S6 + z * (S7 + z * S8))))));
    const double small = v * p + l * (1.0 - 0.5 * z);
    const double hi = h + small;
    return {hi, small - (hi - h)}; // |small| < |h|: the rounding of hi, exactly
}

double sinKernel(double h, double l) {
    return sinKernelParts(h, l).hi;
}

// cos(h + l) for |h| <= pi/4 + a hair: 1 - h^2/2 + h^4 (C2 + h^2 (C3 + ...)) - l sin h, with
// h^2 exact and the rounding of 1 - h^2/2 carried, as that is where the result's bits are made.
// The first left-out term, h^20 / 20!, is below 1e-20.
DoubleDouble cosKernelParts(double h, double l) {
    constexpr double C2 = 1.0 / 24.0;
    constexpr double C3 = -1.0 / 720.0;
    constexpr double C4 = 1.0 / 40320.0;
    constexpr double C5 = -1.0 / 3628800.0;
    constexpr double C6 = 1.0 / 479001600.0;
    constexpr double C7 = -1.0 / 87178291200.0;
    constexpr double C8 = 1.0 / 20922789888000.0;
    constexpr double C9 = -1.0 / 6402373705728000.0;
    const DoubleDouble z = twoProduct(h, h);
    const double half = 0.5 * z.hi;
    const double w = 1.0 - half;
    const double zz = z.hi;
    const double q =
        C2 + zz * (C3 + zz * (C4 + zz * (C5 + zz * (C6 + zz * (C7 + zz * (C8 + zz * C9))))));
    const double carried = (1.0 - w) - half; // exact: the rounding of w
    const double tail = carried + ((zz * zz * q - 0.5 * z.lo) - h * l);
    const double hi = w + tail;
    return {hi, tail - (hi - w)}; // |tail| < w: the rounding of hi, exactly
}

double cosKernel(double h, double l) {
    return cosKernelParts(h, l).hi;
}

// (a.hi + a.lo) / (b.hi + b.lo), with the quotient's own rounding corrected.
double divideParts(const DoubleDouble& a, const DoubleDouble& b) {
    const double q = a.hi / b.hi;
    const DoubleDouble qb = twoProduct(q, b.hi);
    const double rest = (((a.hi - qb.hi) - qb.lo) + a.lo) - q * b.lo;
    return q + rest / b.hi;
}

// atan(k/8) for k = 2..8 as the nearest double and the rest.
constexpr DoubleDouble ATAN_EIGHTHS[9] = {
    {0, 0},
    {0, 0}, // unused: below 3/16 the series is used directly
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// atan(u + ul) for 0 <= u <= 1, |ul| below an ulp of u, as hi + lo. Above 3/16 it is
// atan(c) + atan((u - c) / (1 + u c)) with c the nearest k/8, so the series argument stays
// within 3/16 everywhere.
DoubleDouble atanUnit(double u, double ul) {
    int k = static_cast<int>(u * 8.0 + 0.5);
    if (k == 1) k = 0;
    double vh = u;
    double vl = ul;
    if (k > 0) {
        const double c = k / 8.0;
        const double num = u - c; // exact: u lies within c +- 1/16 and c >= 1/4
        const DoubleDouble uc = twoProduct(u, c);
        const double den = 1.0 + uc.hi;
        const double denLo = ((1.0 - den) + uc.hi) + (uc.lo + ul * c);
        vh = num / den;
        const DoubleDouble q = twoProduct(vh, den);
        vl = (((num - q.hi) - q.lo) + ul - vh * denLo) / den;
    }
    // atan(v) = v - v^3/3 + v^5/5 - ...; at |v| = 3/16 the first left-out term, v^27 / 27, is
    // below 1e-21.
    constexpr double A[12] = {-1.0 / 3.0,  1.0 / 5.0,  -1.0 / 7.0,  1.0 / 9.0,
                              -1.0 / 11.0, 1.0 / 13.0, -1.0 / 15.0, 1.0 / 17.0,
                              -1.0 / 19.0, 1.0 / 21.0, -1.0 / 23.0, 1.0 / 25.0};
    const double z = vh * vh;
    double p = A[11];
    for (int i = 10; i >= 0; --i)
        p = A[i] + z * p;
    const double tail = vh * z * p + (vl - vl * z);
    const DoubleDouble s = twoSum(ATAN_EIGHTHS[k].hi, vh);
    const double lo = s.lo + (ATAN_EIGHTHS[k].lo + tail);
    const double hi = s.hi + lo;
    return {hi, (s.hi - hi) + lo};
}

// ln 2 in two parts, the first of 32 bits so that k times it is exact for |k| < 2^21.
constexpr double LN2_1 = 0x1.62e42ffp-1;
constexpr double LN2_2 = -0x1.718432a1b0e26p-35;
constexpr double INV_LN2 = 0x1.71547652b82fep+0;
constexpr double SQRT_HALF = 0x1.6a09e667f3bcdp-1;

// 2^k as a double, for -1022 <= k <= 1023.
double powerOfTwo(int k) {
    return std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

// e^(h + l) for |h| <= ln2 / 2 + a hair, |l| tiny: 1 + (h + h^2 (1/2 + h (1/6 + ...))) + l e^h.
// The first left-out term, h^15 / 15!, is below 1e-19.
double expKernel(double h, double l) {
    constexpr double E[13] = {1.0 / 2,          1.0 / 6,        1.0 / 24,        1.0 / 120,
                              1.0 / 720,        1.0 / 5040,     1.0 / 40320,     1.0 / 362880,
                              1.0 / 3628800,    1.0 / 39916800, 1.0 / 479001600, 1.0 / 6227020800,
                              1.0 / 87178291200};
    double p = E[12];
    for (int i = 11; i >= 0; --i)
        p = E[i] + h * p;
    const double small = h * h * p + l * (1.0 + h);
    const DoubleDouble one = twoSum(1.0, h);
    return one.hi + (one.lo + small);
}

// log x = hi + lo for finite x > 0: x = 2^e m with m in [sqrt(1/2), sqrt(2)), f = m - 1, and
// log(1 + f) = 2 atanh(s) with s = f / (2 + f), as f - f^2/2 + s (f^2/2 + R(s^2)).
DoubleDouble logParts(double x) {
    int e = 0;
    if (x < 0x1p-1022) { // below the normal numbers: make it one first
        x *= 0x1p54;
        e = -54;
    }
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    e += static_cast<int>(bits >> 52) - 1023;
    double m = std::bit_cast<double>((bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52));
    if (m > 2.0 * SQRT_HALF) {
        m *= 0.5;
        e += 1;
    }
    const double f = m - 1.0; // exact: m lies within a factor of two of 1
    const double s = f / (2.0 + f);
    const double z = s * s;
    // R = 2z/3 + 2z^2/5 + ...; at z = 0.0295 the first left-out term is below 1e-20.
    constexpr double L[12] = {2.0 / 3,  2.0 / 5,  2.0 / 7,  2.0 / 9,  2.0 / 11, 2.0 / 13,
                              2.0 / 15, 2.0 / 17, 2.0 / 19, 2.0 / 21, 2.0 / 23, 2.0 / 25};
    double r = L[11];
    for (int i = 10; i >= 0; --i)
        r = L[i] + z * r;
    r *= z;
    const double half = 0.5 * f * f;
    const double de = e;
    const DoubleDouble big = twoSum(de * LN2_1, f);
    const double lo = big.lo + (de * LN2_2 - (half - s * (half + r)));
    const double hi = big.hi + lo;
    return {hi, (big.hi - hi) + lo};
}

// e^(h + l), for the sum anywhere.
double expParts(double h, double l) {
    if (h != h) return h;
    if (h > 709.8) return std::numeric_limits<double>::infinity();
    if (h < -745.2) return 0.0;
    const double k = h * INV_LN2;
    const int n = static_cast<int>(k < 0 ? k - 0.5 : k + 0.5);
    const double dn = n;
    const DoubleDouble r = twoSum(h - dn * LN2_1, -(dn * LN2_2)); // the first part is exact
    const double e = expKernel(r.hi, r.lo + l);
    if (n < -1021) return e * powerOfTwo(n + 600) * powerOfTwo(-600);
    if (n > 1023) return e * powerOfTwo(n - 1) * 2.0;
    return e * powerOfTwo(n);
}

} // namespace

double portableTan(double x) {
    if (!(x > -MAX_REDUCED && x < MAX_REDUCED)) return NaN;
    int n = 0;
    const DoubleDouble r = reduceQuarterTurns(x, n);
    const DoubleDouble s = sinKernelParts(r.hi, r.lo);
    const DoubleDouble c = cosKernelParts(r.hi, r.lo);
    return n & 1 ? -divideParts(c, s) : divideParts(s, c);
}

double portableExp(double x) {
    return expParts(x, 0.0);
}

double portableLog(double x) {
    if (x != x || x < 0) return NaN;
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (x == std::numeric_limits<double>::infinity()) return x;
    const DoubleDouble l = logParts(x);
    return l.hi + l.lo;
}

double portablePow(double x, double y) {
    if (x != x || y != y || x < 0) return NaN;
    if (y == 0 || x == 1) return 1.0;
    if (x == 0) return y > 0 ? 0.0 : std::numeric_limits<double>::infinity();
    if (x == std::numeric_limits<double>::infinity()) return y > 0 ? x : 0.0;
    // x^y = e^(y log x), with y log x carried to double-double so that a large product keeps
    // its bits.
    const DoubleDouble l = logParts(x);
    const DoubleDouble t = twoProduct(y, l.hi);
    return expParts(t.hi, t.lo + y * l.lo);
}

namespace {

// sin(x + quarters pi/2): cos is sin a quarter turn on.
double sinQuarterTurnsOn(double x, int quarters) {
    if (!(x > -MAX_REDUCED && x < MAX_REDUCED)) return NaN;
    int n = 0;
    const DoubleDouble r = reduceQuarterTurns(x, n);
    switch ((n + quarters) & 3) {
    case 0:
        return sinKernel(r.hi, r.lo);
    case 1:
        return cosKernel(r.hi, r.lo);
    case 2:
        return -sinKernel(r.hi, r.lo);
    default:
        return -cosKernel(r.hi, r.lo);
    }
}

} // namespace

double portableSin(double x) {
    return sinQuarterTurnsOn(x, 0);
}

double portableCos(double x) {
    return sinQuarterTurnsOn(x, 1);
}

double portableAtan(double x) {
    if (x != x) return x;
    const bool negative = x < 0;
    const double a = negative ? -x : x;
    double result;
    if (a > 0x1p60) {
        result = PIO2_HI; // pi/2 - 1/a rounds to it
    } else if (a > 1.0) {
        // atan(a) = pi/2 - atan(1/a), with 1/a carried to double-double.
        const double u = 1.0 / a;
        const DoubleDouble ua = twoProduct(u, a);
        const double ul = ((1.0 - ua.hi) - ua.lo) / a;
        const DoubleDouble t = atanUnit(u, ul);
        const DoubleDouble s = twoSum(PIO2_HI, -t.hi);
        result = s.hi + (s.lo + (PIO2_LO - t.lo));
    } else {
        const DoubleDouble t = atanUnit(a, 0.0);
        result = t.hi + t.lo;
    }
    return negative ? -result : result;
}

float portableSinf(float x) {
    return static_cast<float>(portableSin(x));
}

float portableCosf(float x) {
    return static_cast<float>(portableCos(x));
}

float portableAcosf(float x) {
    if (!(x >= -1.0f && x <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    if (x == -1.0f) return static_cast<float>(2.0 * PIO2_HI);
    // acos x = 2 atan(sqrt((1 - x) / (1 + x))). With x a float, 1 - x and 1 + x are exact in
    // double wherever their rounding could show in a float result.
    const double d = x;
    return static_cast<float>(2.0 * portableAtan(std::sqrt((1.0 - d) / (1.0 + d))));
}
