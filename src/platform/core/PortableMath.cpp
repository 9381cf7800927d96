// The trigonometric functions of the whole process, in plain IEEE double
// arithmetic (add, multiply, divide, square root: exact the same way on
// every machine), so the same seed plays the same game natively and in the
// browser. The C libraries of the two builds each compute sinf, atan2f and
// the rest their own way and disagree in the last bit of a few percent of
// results; a herd walking for a minute on those bits ends up centimetres
// apart, and an aim that grazes one animal hits its neighbour.
//
// These definitions take the place of the C library's: in the browser the
// static link takes ours first, natively the game exports them (see
// cmake/SavannaRider.cmake) so the navigation and physics libraries call
// them too. Each float function is its double counterpart rounded once.
//
// Accuracy: below 1e-15 relative in double for the arguments a game uses
// (|x| < 2^19 for the periodic functions; beyond that the argument is
// reduced less exactly, the same way everywhere). Edge cases follow C:
// NaN in, NaN out; sin(±inf) is NaN; atan2 of zeros keeps the signs.
#include "platform/core/PortableMath.h"

#include <cmath>
#include <limits>

namespace sr::portable {
namespace {

constexpr double kPiOver2 = 1.57079632679489661923;
constexpr double kPiOver4 = 0.78539816339744830962;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPiOver6 = 0.52359877559829887308;
constexpr double kSqrt3 = 1.73205080756887729353;
constexpr double kTanPiOver12 = 0.26794919243112270647;
constexpr double kTwoOverPi = 0.63661977236758134308;
// π/2 in three parts of 33 bits each, so that k times a part is exact for
// every k below 2^20 (Cody and Waite's reduction).
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
constexpr double kPiOver2Mid = 6.07710050630396597660e-11;
constexpr double kPiOver2Lo = 2.02226624871116645580e-21;
constexpr double kPiOver2Tail = 8.47842766036889956997e-32;

/// The argument reduced to [-π/4, π/4] and its quadrant (0..3).
double reduce(double x, int& quadrant) {
    const double k = std::nearbyint(x * kTwoOverPi);
    double r = x - k * kPiOver2Hi;
    r -= k * kPiOver2Mid;
    r -= k * kPiOver2Lo;
    r -= k * kPiOver2Tail;
    const double kq = k - 4.0 * std::floor(k * 0.25);
    quadrant = static_cast<int>(kq);
    return r;
}

/// sin r for |r| <= π/4: its Taylor series to the r^17 term, by Horner.
double sinKernel(double r) {
    if (std::fabs(r) < 0x1p-27) return r;  // r^3/6 is below r's last bit; keeps -0
    const double r2 = r * r;
    double p = 1.0 / 355687428096000.0;          // 1/17!
    p = p * r2 - 1.0 / 1307674368000.0;          // 1/15!
    p = p * r2 + 1.0 / 6227020800.0;             // 1/13!
    p = p * r2 - 1.0 / 39916800.0;               // 1/11!
    p = p * r2 + 1.0 / 362880.0;                 // 1/9!
    p = p * r2 - 1.0 / 5040.0;                   // 1/7!
    p = p * r2 + 1.0 / 120.0;                    // 1/5!
    p = p * r2 - 1.0 / 6.0;                      // 1/3!
    return r + r * r2 * p;
}

/// cos r for |r| <= π/4: its Taylor series to the r^18 term.
double cosKernel(double r) {
    const double r2 = r * r;
    double p = 1.0 / 6402373705728000.0;         // 1/18!
    p = p * r2 - 1.0 / 20922789888000.0;         // 1/16!
    p = p * r2 + 1.0 / 87178291200.0;            // 1/14!
    p = p * r2 - 1.0 / 479001600.0;              // 1/12!
    p = p * r2 + 1.0 / 3628800.0;                // 1/10!
    p = p * r2 - 1.0 / 40320.0;                  // 1/8!
    p = p * r2 + 1.0 / 720.0;                    // 1/6!
    p = p * r2 - 1.0 / 24.0;                     // 1/4!
    p = p * r2 + 0.5;                            // 1/2!
    return 1.0 - r2 * p;
}

/// atan t for |t| <= tan(π/12): its series to the t^31 term.
double atanKernel(double t) {
    if (std::fabs(t) < 0x1p-27) return t;
    const double t2 = t * t;
    double p = 0.0;
    for (int n = 31; n >= 3; n -= 2) p = p * t2 + ((n % 4 == 1) ? 1.0 : -1.0) / n;
    return t + t * t2 * p;
}

}  // namespace

void sinCos(double x, double& s, double& c) {
    if (!std::isfinite(x)) {
        s = c = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    if (std::fabs(x) <= kPiOver4) {
        s = sinKernel(x);
        c = cosKernel(x);
        return;
    }
    int quadrant = 0;
    const double r = reduce(x, quadrant);
    const double sr = sinKernel(r), cr = cosKernel(r);
    switch (quadrant) {
        case 0: s = sr; c = cr; break;
        case 1: s = cr; c = -sr; break;
        case 2: s = -sr; c = -cr; break;
        default: s = -cr; c = sr; break;
    }
}

double sin(double x) {
    double s, c;
    sinCos(x, s, c);
    return s;
}

double cos(double x) {
    double s, c;
    sinCos(x, s, c);
    return c;
}

double tan(double x) {
    double s, c;
    sinCos(x, s, c);
    return s / c;
}

double atan(double x) {
    if (std::isnan(x)) return x;
    const bool negative = std::signbit(x);
    double a = std::fabs(x);
    double base = 0.0;
    bool inverted = false;
    if (a > 1.0) {
        a = 1.0 / a;  // atan x = π/2 - atan(1/x)
        inverted = true;
    }
    if (a > kTanPiOver12) {
        base = kPiOver6;  // atan a = π/6 + atan((a√3 - 1) / (√3 + a))
        a = (a * kSqrt3 - 1.0) / (kSqrt3 + a);
    }
    double result = base + atanKernel(a);
    if (inverted) result = kPiOver2 - result;
    return negative ? -result : result;
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (y == 0.0) {
        if (std::signbit(x)) return std::copysign(kPi, y);
        return y;  // ±0 keeps its sign
    }
    if (x == 0.0) return std::copysign(kPiOver2, y);
    if (std::isinf(x)) {
        if (std::isinf(y)) return std::copysign(x > 0 ? kPiOver4 : 3.0 * kPiOver4, y);
        return x > 0 ? std::copysign(0.0, y) : std::copysign(kPi, y);
    }
    if (std::isinf(y)) return std::copysign(kPiOver2, y);
    const double t = atan(std::fabs(y / x));
    const double angle = x > 0 ? t : kPi - t;
    return std::copysign(angle, y);
}

double asin(double x) {
    if (std::isnan(x) || std::fabs(x) > 1.0) return std::numeric_limits<double>::quiet_NaN();
    return atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double acos(double x) {
    if (std::isnan(x) || std::fabs(x) > 1.0) return std::numeric_limits<double>::quiet_NaN();
    return atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

}  // namespace sr::portable

// --- the C library's names --------------------------------------------------------
// Defined here, these are the ones the whole program (and, natively, the
// shared libraries it loads) calls.
namespace p = sr::portable;
extern "C" {
SR_PORTABLE_MATH_EXPORT double sin(double x) { return p::sin(x); }
SR_PORTABLE_MATH_EXPORT double cos(double x) { return p::cos(x); }
SR_PORTABLE_MATH_EXPORT double tan(double x) { return p::tan(x); }
SR_PORTABLE_MATH_EXPORT double atan(double x) { return p::atan(x); }
SR_PORTABLE_MATH_EXPORT double atan2(double y, double x) { return p::atan2(y, x); }
SR_PORTABLE_MATH_EXPORT double asin(double x) { return p::asin(x); }
SR_PORTABLE_MATH_EXPORT double acos(double x) { return p::acos(x); }
SR_PORTABLE_MATH_EXPORT void sincos(double x, double* s, double* c) { p::sinCos(x, *s, *c); }
SR_PORTABLE_MATH_EXPORT float sinf(float x) { return static_cast<float>(p::sin(x)); }
SR_PORTABLE_MATH_EXPORT float cosf(float x) { return static_cast<float>(p::cos(x)); }
SR_PORTABLE_MATH_EXPORT float tanf(float x) { return static_cast<float>(p::tan(x)); }
SR_PORTABLE_MATH_EXPORT float atanf(float x) { return static_cast<float>(p::atan(x)); }
SR_PORTABLE_MATH_EXPORT float atan2f(float y, float x) { return static_cast<float>(p::atan2(y, x)); }
SR_PORTABLE_MATH_EXPORT float asinf(float x) { return static_cast<float>(p::asin(x)); }
SR_PORTABLE_MATH_EXPORT float acosf(float x) { return static_cast<float>(p::acos(x)); }
SR_PORTABLE_MATH_EXPORT void sincosf(float x, float* s, float* c) {
    double sd, cd;
    p::sinCos(x, sd, cd);
    *s = static_cast<float>(sd);
    *c = static_cast<float>(cd);
}
}
