// Exact views of working values and singles for comparisons: the 80 bits of
// a working value as "seee:ssssssssssssssss" (sign and exponent, significand,
// in hex), which names the value when a comparison fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "console/numbers/extended_float.h"

inline std::string hex_bits(ExtendedFloat x) {
  char text[24];
  std::snprintf(text, sizeof text, "%04x:%016llx", x.sign_exponent(), static_cast<unsigned long long>(x.significand()));
  return text;
}

// A single's 32 bits (memcpy: not every platform's library has std::bit_cast).
inline std::uint32_t single_bits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Lets the test framework print a working value by its bits.
inline void PrintTo(const ExtendedFloat& x, std::ostream* out) { *out << hex_bits(x); }
