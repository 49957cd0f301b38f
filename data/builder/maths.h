#pragma once
// The builder's sin, cos, tan, exp, pow and hypot: the game's portable functions, so that every
// picture and sound is the same bytes wherever the datafile is built (C libraries differ in
// their last bits, and a bit can move a pixel or a sample). The overloads pick float or double
// as the standard ones do.
#include <cmath>
#include <type_traits>

#include "game/portable_math.h"

namespace maths {

inline float sin(float x) {
    return portableSinf(x);
}
inline double sin(double x) {
    return portableSin(x);
}
inline float cos(float x) {
    return portableCosf(x);
}
inline double cos(double x) {
    return portableCos(x);
}
inline double tan(double x) {
    return portableTan(x);
}
inline float exp(float x) {
    return static_cast<float>(portableExp(x));
}
inline double exp(double x) {
    return portableExp(x);
}
inline float pow(float x, float y) {
    return static_cast<float>(portablePow(x, y));
}
// Any other mix, as std::pow does it: in double.
template <class X, class Y>
requires std::is_arithmetic_v<X> && std::is_arithmetic_v<Y> &&
    (!std::is_same_v<X, float> || !std::is_same_v<Y, float>)double pow(X x, Y y) {
    return portablePow(static_cast<double>(x), static_cast<double>(y));
}
// Squares of floats are exact in double, and IEEE 754 rounds the square root correctly.
inline float hypot(float x, float y) {
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

} // namespace maths
