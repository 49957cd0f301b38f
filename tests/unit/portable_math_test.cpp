// The game's own sin, cos, atan and acos: within 1 ulp of the exact result over every range the
// logic uses them on, and the same bits on every build; the datafile builder's tan, exp, log and
// pow likewise, within their bounds. The bits are held by a checksum of each
// function over a fixed set of inputs; a build that rounds one step differently (a fused
// multiply-add, x87 precision, a coefficient changed) gets other checksums. The references are
// the C library's functions one precision up, used only here.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/portable_math.h"
#include "game/world.h"

namespace {

constexpr int GRID = 1 << 17;

// Evenly spread over [lo, hi]: the same numbers on every IEEE-754 machine.
double gridPoint(double lo, double hi, int i, int n) {
    return lo + (hi - lo) * ((i + 0.5) / n);
}

// How far `got` is from the exact value `ref`, in ulps of the result's precision.
template <class T, class Ref> double ulpsOff(T got, Ref ref) {
    const T nearest = static_cast<T>(ref);
    const T next = std::nextafter(nearest, nearest < 0 ? -INFINITY : INFINITY);
    const Ref ulp = std::fabs(static_cast<Ref>(next) - static_cast<Ref>(nearest));
    return static_cast<double>(std::fabs(static_cast<Ref>(got) - ref) / ulp);
}

struct Worst {
    double ulps = 0;
    double at = 0;
    int notNearest = 0;
    int count = 0;
    template <class T, class Ref> void add(double x, T got, Ref ref) {
        const double e = ulpsOff(got, ref);
        if (e > ulps) {
            ulps = e;
            at = x;
        }
        if (got != static_cast<T>(ref)) ++notNearest;
        ++count;
    }
    void report(const char* name) const {
        std::printf("  %-6s worst %.3f ulp at %.17g; %d of %d not the nearest\n", name, ulps, at,
                    notNearest, count);
    }
};

// The aim's every input: the pointer's distance from a cannon, d_x 1..640 and d_y 0..480 pixels,
// as the float ratio the cannon divides; or those of every `step`th d_x.
template <class F> void forEveryAim(F&& f, int step = 1) {
    for (int dx = 1; dx <= 640; dx += step)
        for (int dy = 0; dy <= 480; ++dy)
            f(static_cast<float>(dy) / static_cast<float>(dx));
}

// A shell's heading for every aim, as the cannons make it: left (360 - deg), right (180 + deg).
template <class F> void forEveryShellHeading(F&& f, int step = 1) {
    forEveryAim(
        [&](float t) {
            const float deg = static_cast<float>(portableAtan(t) * RAD_TO_DEG);
            f((360 - deg) * DEG_TO_RAD);
            f((180 + deg) * DEG_TO_RAD);
        },
        step);
}

// The long double references are slow where long double is done in software (arm64's quad
// precision, and any build run under an emulator): the accuracy tests take every third d_x of the
// aims, the bits test all of them.
constexpr int REFERENCE_STEP = 3;

// Every whole-degree heading the saucers, bombs and debris start on, and the saucers' turned
// candidates around them (acos of the heading's cosine plus up to 8 turn steps either way).
std::vector<float> saucerHeadings() {
    std::vector<float> v;
    for (int deg = 0; deg <= 360; ++deg) {
        const float a = static_cast<float>(deg) * DEG_TO_RAD;
        v.push_back(a);
        const float base = portableAcosf(portableCosf(a));
        for (int i = -8; i <= 8; ++i)
            v.push_back(base + static_cast<float>(i) * 0.02182f);
    }
    return v;
}

struct Checksum {
    uint32_t h = 2166136261u;
    void add(uint64_t bits) {
        for (int i = 0; i < 8; ++i) {
            h ^= (bits >> (8 * i)) & 0xFF;
            h *= 16777619u;
        }
    }
    void add(double v) { add(std::bit_cast<uint64_t>(v)); }
    void add(float v) { add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
};

TEST(PortableMath, KnownValuesAreTheCorrectlyRoundedOnes) {
    // Exact results rounded once, worked out to 200 bits elsewhere.
    struct DoubleCase {
        double (*f)(double);
        double x;
        double expected;
    };
    const DoubleCase doubles[] = {
        {portableSin, 1.0, 0x1.aed548f090ceep-1},
        {portableCos, 1.0, 0x1.14a280fb5068cp-1},
        {portableSin, 6.0, -0x1.1e1f18ab0a2c0p-2},
        {portableCos, 6.0, 0x1.eb9b7097822f5p-1},
        {portableSin, 3.0, 0x1.210386db6d55bp-3},
        {portableAtan, 0.5, 0x1.dac670561bb4fp-2},
        {portableAtan, 1.0, 0x1.921fb54442d18p-1},
        {portableAtan, 480.0, 0x1.91972cc8ac4b6p+0},
        {portableAtan, 0.1, 0x1.983e282e2cc4dp-4},
        {portableAtan, -1.0, -0x1.921fb54442d18p-1},
        {portableSin, 0.0, 0.0},
        {portableCos, 0.0, 1.0},
        {portableAtan, 0.0, 0.0},
        {portableAtan, INFINITY, 0x1.921fb54442d18p+0},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(c.f(c.x), c.expected) << std::hexfloat << "at " << c.x;

    struct FloatCase {
        float (*f)(float);
        float x;
        float expected;
    };
    const float right = 90.0f * DEG_TO_RAD; // pi written as 3.14159: cos is not quite 0
    const float launch = 5.0f * DEG_TO_RAD;
    const FloatCase floats[] = {
        {portableCosf, right, 0x1.34442ep-20f},
        {portableSinf, right, 1.0f},
        {portableCosf, launch, 0x1.fe0d3cp-1f},
        {portableSinf, launch, 0x1.64fd5ap-4f},
        {portableAcosf, 0.0f, 0x1.921fb6p+0f},
        {portableAcosf, 0.5f, 0x1.0c1524p+0f},
        {portableAcosf, -0.75f, 0x1.359d26p+1f},
        {portableAcosf, -1.0f, 0x1.921fb6p+1f},
        {portableAcosf, 1.0f, 0.0f},
        {portableAcosf, 0x1.fffffep-1f, 0x1.6a09e6p-12f},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(c.f(c.x), c.expected) << std::hexfloat << "at " << c.x;
}

TEST(PortableMath, OutsideTheirDomainsTheyGiveNaN) {
    EXPECT_TRUE(std::isnan(portableSin(2e6)));
    EXPECT_TRUE(std::isnan(portableCos(-INFINITY)));
    EXPECT_TRUE(std::isnan(portableSin(NAN)));
    EXPECT_TRUE(std::isnan(portableAtan(NAN)));
    EXPECT_TRUE(std::isnan(portableAcosf(1.0000001f)));
    EXPECT_TRUE(std::isnan(portableAcosf(-1.0000001f)));
    EXPECT_EQ(portableAtan(-1e300), -0x1.921fb54442d18p+0);
}

TEST(PortableMath, FloatFunctionsAreWithinOneUlpWhereverTheSaucersUseThem) {
    Worst sinf, cosf, acosf;
    auto sinCos = [&](float x) {
        sinf.add(x, portableSinf(x), std::sin(static_cast<double>(x)));
        cosf.add(x, portableCosf(x), std::cos(static_cast<double>(x)));
    };
    // Headings: the launch angles (5..355 degrees) and turned courses, from -0.2 rad to a turn.
    for (int i = 0; i < GRID; ++i)
        sinCos(static_cast<float>(gridPoint(-0.5, 7.0, i, GRID)));
    for (float a : saucerHeadings())
        sinCos(a);
    // acos of a saucer's dirX: all of [-1, 1], with the floats next to the ends and to zero.
    auto acos = [&](float x) { acosf.add(x, portableAcosf(x), std::acos(static_cast<double>(x))); };
    for (int i = 0; i < GRID; ++i)
        acos(static_cast<float>(gridPoint(-1.0, 1.0, i, GRID)));
    float belowOne = 1.0f, aboveMinusOne = -1.0f, belowZero = 0.0f, aboveZero = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        acos(belowOne = std::nextafter(belowOne, 0.0f));
        acos(aboveMinusOne = std::nextafter(aboveMinusOne, 0.0f));
        acos(belowZero = std::nextafter(belowZero, -1.0f));
        acos(aboveZero = std::nextafter(aboveZero, 1.0f));
    }
    sinf.report("sinf");
    cosf.report("cosf");
    acosf.report("acosf");
    EXPECT_LE(sinf.ulps, 1.0) << "at " << sinf.at;
    EXPECT_LE(cosf.ulps, 1.0) << "at " << cosf.at;
    EXPECT_LE(acosf.ulps, 1.0) << "at " << acosf.at;
}

TEST(PortableMath, DoubleFunctionsAreWithinOneUlpWhereverShotsAndCannonsUseThem) {
    if (LDBL_MANT_DIG <= DBL_MANT_DIG)
        GTEST_SKIP() << "long double is no wider than double here, so there is no reference; "
                        "the bits test holds this build to the others";
    Worst sin, cos, atan;
    auto sinCos = [&](double x) {
        const long double lx = x;
        sin.add(x, portableSin(x), sinl(lx));
        cos.add(x, portableCos(x), cosl(lx));
    };
    for (int i = 0; i < GRID; ++i)
        sinCos(gridPoint(-0.5, 7.0, i, GRID));
    forEveryShellHeading([&](float a) { sinCos(a); }, REFERENCE_STEP);
    for (float a : saucerHeadings())
        sinCos(a);
    auto arc = [&](double x) { atan.add(x, portableAtan(x), atanl(static_cast<long double>(x))); };
    forEveryAim([&](float t) { arc(t); }, REFERENCE_STEP);
    for (int i = 0; i < GRID; ++i)
        arc(std::ldexp(gridPoint(1.0, 2.0, i, GRID), i % 80 - 40)); // 2^-40 .. 2^40
    sin.report("sin");
    cos.report("cos");
    atan.report("atan");
    EXPECT_LE(sin.ulps, 1.0) << "at " << sin.at;
    EXPECT_LE(cos.ulps, 1.0) << "at " << cos.at;
    EXPECT_LE(atan.ulps, 1.0) << "at " << atan.at;
}

// The datafile builder's: decays e^(-t/tau), the shape of a scatter u^1.5 and of a horizon
// (k/11)^1.8, a filter's tan(pi fc / rate) below a quarter turn; log only within pow.
template <class F> void forBuilderInputs(F&& f) {
    for (int i = 0; i < GRID; ++i)
        f(gridPoint(-60.0, 10.0, i, GRID),                                       // exp
          std::ldexp(gridPoint(1.0, 2.0, i, GRID), i % 80 - 40),                 // log
          gridPoint(0.0, 1.0, i, GRID), gridPoint(1.0, 2.0, i * 7 % GRID, GRID), // pow
          gridPoint(0.0, 1.5707, i, GRID));                                      // tan
}

TEST(PortableMath, BuilderFunctionsAreWithinTheirBoundsWhereTheBuilderUsesThem) {
    if (LDBL_MANT_DIG <= DBL_MANT_DIG)
        GTEST_SKIP() << "long double is no wider than double here, so there is no reference; "
                        "the bits test holds this build to the others";
    Worst exp, log, pow, tan;
    forBuilderInputs([&](double e, double l, double x, double y, double t) {
        exp.add(e, portableExp(e), expl(e));
        log.add(l, portableLog(l), logl(l));
        pow.add(x, portablePow(x, y), powl(x, y));
        tan.add(t, portableTan(t), tanl(t));
    });
    exp.report("exp");
    log.report("log");
    pow.report("pow");
    tan.report("tan");
    EXPECT_LE(exp.ulps, 1.0) << "at " << exp.at;
    EXPECT_LE(log.ulps, 1.0) << "at " << log.at;
    EXPECT_LE(pow.ulps, 2.0) << "at " << pow.at;
    EXPECT_LE(tan.ulps, 1.0) << "at " << tan.at;
    EXPECT_EQ(portableExp(0.0), 1.0);
    EXPECT_EQ(portableExp(1.0), 0x1.5bf0a8b145769p+1); // e, correctly rounded
    EXPECT_EQ(portableLog(1.0), 0.0);
    EXPECT_EQ(portablePow(2.0, 0.5), 0x1.6a09e667f3bcdp+0); // the square root of 2
    EXPECT_EQ(portablePow(0.0, 1.5), 0.0);
    EXPECT_EQ(portableExp(-800.0), 0.0);
    EXPECT_TRUE(std::isnan(portableLog(-1.0)));
}

// The bits every build must reproduce, one checksum per function over the inputs above. They
// were taken on amd64; a build that differs names itself here.
TEST(PortableMath, EveryBuildGivesTheSameBits) {
    Checksum sin, cos, atan, sinf, cosf, acosf, exp, log, pow, tan;
    for (int i = 0; i < GRID; ++i) {
        const double x = gridPoint(-0.5, 7.0, i, GRID);
        sin.add(portableSin(x));
        cos.add(portableCos(x));
        sinf.add(portableSinf(static_cast<float>(x)));
        cosf.add(portableCosf(static_cast<float>(x)));
        acosf.add(portableAcosf(static_cast<float>(gridPoint(-1.0, 1.0, i, GRID))));
        atan.add(portableAtan(std::ldexp(gridPoint(1.0, 2.0, i, GRID), i % 80 - 40)));
    }
    forEveryShellHeading([&](float a) {
        sin.add(portableSin(a));
        cos.add(portableCos(a));
    });
    forEveryAim([&](float t) { atan.add(portableAtan(t)); });
    for (float a : saucerHeadings()) {
        sinf.add(portableSinf(a));
        cosf.add(portableCosf(a));
        acosf.add(portableAcosf(portableCosf(a)));
    }
    forBuilderInputs([&](double e, double l, double x, double y, double t) {
        exp.add(portableExp(e));
        log.add(portableLog(l));
        pow.add(portablePow(x, y));
        tan.add(portableTan(t));
    });
    std::printf("  builder bits: exp %08x log %08x pow %08x tan %08x\n", exp.h, log.h, pow.h,
                tan.h);
    std::printf("  bits: sin %08x cos %08x atan %08x sinf %08x cosf %08x acosf %08x\n", sin.h,
                cos.h, atan.h, sinf.h, cosf.h, acosf.h);
    EXPECT_EQ(sin.h, 0x907d9b54u);
    EXPECT_EQ(cos.h, 0xe9035ec2u);
    EXPECT_EQ(atan.h, 0x56a932bau);
    EXPECT_EQ(sinf.h, 0xcf22b1e9u);
    EXPECT_EQ(cosf.h, 0x25447215u);
    EXPECT_EQ(acosf.h, 0xa0112bffu);
    EXPECT_EQ(exp.h, 0xf7f701e6u);
    EXPECT_EQ(log.h, 0xca65d644u);
    EXPECT_EQ(pow.h, 0x406fb110u);
    EXPECT_EQ(tan.h, 0x0f0c461cu);
}

} // namespace
