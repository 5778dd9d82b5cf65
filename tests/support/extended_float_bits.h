// The 80 bits of a working value as "seee:ssssssssssssssss" (sign and
// exponent, significand, in hex), for exact comparisons that name the value
// when they fail.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include "console/extended_float.h"

inline std::string hex_bits(ExtendedFloat x) {
  char text[24];
  std::snprintf(text, sizeof text, "%04x:%016llx", x.sign_exponent(), static_cast<unsigned long long>(x.significand()));
  return text;
}

// Lets the test framework print a working value by its bits.
inline void PrintTo(const ExtendedFloat& x, std::ostream* out) { *out << hex_bits(x); }
