#pragma once
// The elementary functions of the game's logic, the same bits on every IEEE-754 machine.
//
// C libraries differ in the last bit of sin, cos, atan and acos (glibc even between CPUs with and
// without FMA, and between its own architectures), and one bit in a saucer's heading is a
// different game a few seconds later, so a recording would not replay elsewhere. These are plain
// double arithmetic in a fixed order (no C library maths, no long double, no fused operations:
// the build turns contraction off), so every build computes every step alike.
//
// Accuracy: the double functions are within 1 ulp of the exact result, nearly always the
// correctly rounded one; the float ones are computed in double and rounded once, so within 1
// ulp and nearly always correctly rounded. tests/unit/portable_math_test.cpp measures both over
// the ranges the game uses and holds the bits of a fixed sample.

// Radians, |x| < 1,600,000 (far beyond any heading the game makes); NaN outside.
double portableSin(double x);
double portableCos(double x);
// Any x; the result lies in [-pi/2, pi/2].
double portableAtan(double x);

float portableSinf(float x);
float portableCosf(float x);
// x in [-1, 1]; NaN outside. The result lies in [0, pi].
float portableAcosf(float x);

// For the datafile builder, whose pictures and sounds must be the same bytes wherever it is
// built; same method, within 2 ulp. portableTan: |x| < 1,600,000 as above. portablePow: x >= 0.
double portableTan(double x);
double portableExp(double x);
double portableLog(double x);
double portablePow(double x, double y);
