// The game's own trigonometry: as exact as the C library's (checked against
// the long double functions, which it does not replace) over the arguments a
// game uses, with C's answers at the edges, and the float names rounding the
// double result once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/PortableMath.h"

namespace {

namespace p = sr::portable;

/// Arguments spread over [lo, hi] by a fixed sequence (no library random).
template <class F>
void forArguments(double lo, double hi, F check) {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        check(lo + (hi - lo) * (static_cast<double>(s >> 11) * 0x1.0p-53));
    }
}

double relativeError(double got, long double want) {
    const long double scale = std::fabs(want) > 1e-300L ? std::fabs(want) : 1.0L;
    return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / scale);
}

TEST(PortableMath, AsExactAsTheLibraryOverAGamesArguments) {
    double worstSin = 0, worstCos = 0, worstTan = 0, worstAtan = 0, worstAtan2 = 0, worstAsin = 0, worstAcos = 0;
    forArguments(-2000.0, 2000.0, [&](double x) {
        worstSin = std::max(worstSin, std::fabs(p::sin(x) - static_cast<double>(sinl(x))));
        worstCos = std::max(worstCos, std::fabs(p::cos(x) - static_cast<double>(cosl(x))));
        if (std::fabs(cosl(x)) > 1e-3L) worstTan = std::max(worstTan, relativeError(p::tan(x), tanl(x)));
        worstAtan = std::max(worstAtan, relativeError(p::atan(x), atanl(x)));
        worstAtan2 = std::max(worstAtan2, relativeError(p::atan2(x, x * 0.37 - 11.0), atan2l(x, x * 0.37L - 11.0L)));
    });
    forArguments(-1.0, 1.0, [&](double x) {
        worstAsin = std::max(worstAsin, relativeError(p::asin(x), asinl(x)));
        worstAcos = std::max(worstAcos, relativeError(p::acos(x), acosl(x)));
    });
    EXPECT_LT(worstSin, 1e-15);
    EXPECT_LT(worstCos, 1e-15);
    EXPECT_LT(worstTan, 1e-14);
    EXPECT_LT(worstAtan, 1e-15);
    EXPECT_LT(worstAtan2, 1e-15);
    EXPECT_LT(worstAsin, 1e-13);  // near ±1 the square root's argument loses digits
    EXPECT_LT(worstAcos, 1e-13);
}

TEST(PortableMath, EdgesAnswerAsC) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(p::sin(inf)));
    EXPECT_TRUE(std::isnan(p::cos(-inf)));
    EXPECT_TRUE(std::isnan(p::sin(std::nan(""))));
    EXPECT_TRUE(std::isnan(p::asin(1.5)));
    EXPECT_TRUE(std::isnan(p::acos(-1.0000001)));
    EXPECT_EQ(p::sin(0.0), 0.0);
    EXPECT_TRUE(std::signbit(p::sin(-0.0)));
    EXPECT_EQ(p::cos(0.0), 1.0);
    EXPECT_DOUBLE_EQ(p::atan2(0.0, -1.0), M_PI);
    EXPECT_DOUBLE_EQ(p::atan2(-0.0, -1.0), -M_PI);
    EXPECT_TRUE(std::signbit(p::atan2(-0.0, 1.0)));
    EXPECT_DOUBLE_EQ(p::atan2(1.0, 0.0), M_PI / 2);
    EXPECT_DOUBLE_EQ(p::atan2(-inf, inf), -M_PI / 4);
    EXPECT_DOUBLE_EQ(p::atan2(inf, -inf), 3 * M_PI / 4);
    EXPECT_DOUBLE_EQ(p::atan(inf), M_PI / 2);
    EXPECT_DOUBLE_EQ(p::acos(-1.0), M_PI);
    EXPECT_DOUBLE_EQ(p::asin(1.0), M_PI / 2);
}

TEST(PortableMath, TheProgramCallsTheseUnderTheLibrarysNames) {
    // Through a volatile argument so the call is made, not folded.
    volatile float angle = 0.7f;
    volatile double wide = 0.7;
    EXPECT_EQ(sinf(angle), static_cast<float>(p::sin(0.7f)));
    EXPECT_EQ(atan2f(angle, 1.3f), static_cast<float>(p::atan2(0.7f, 1.3f)));
    EXPECT_EQ(std::cos(wide), p::cos(0.7));
    float s = 0, c = 0;
    sincosf(angle, &s, &c);
    EXPECT_EQ(s, static_cast<float>(p::sin(0.7f)));
    EXPECT_EQ(c, static_cast<float>(p::cos(0.7f)));
}

}  // namespace
