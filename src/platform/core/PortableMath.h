#pragma once
// PortableMath: sine, cosine, tangent and their inverses computed the same
// way on every machine and in the browser, bit for bit. PortableMath.cpp
// also defines the C library's names for them (sinf, atan2f, sincos...), so
// everything in the process that calls those, our code and the physics and
// navigation libraries alike, gets these: same seed, same game, everywhere.

#if defined(__GNUC__)
#define SR_PORTABLE_MATH_EXPORT __attribute__((visibility("default"), used))
#else
#define SR_PORTABLE_MATH_EXPORT
#endif

namespace sr::portable {

double sin(double x);
double cos(double x);
void sinCos(double x, double& s, double& c);
double tan(double x);
double atan(double x);
double atan2(double y, double x);
double asin(double x);   ///< NaN outside [-1, 1]
double acos(double x);   ///< NaN outside [-1, 1]

/// The C library names defined in PortableMath.cpp (the build exports them).
inline constexpr const char* kReplacedFunctions[] = {
    "sin", "cos", "tan", "atan", "atan2", "asin", "acos", "sincos",
    "sinf", "cosf", "tanf", "atanf", "atan2f", "asinf", "acosf", "sincosf",
};

}  // namespace sr::portable
