// A working value as the x87's own 80-bit long double and back, bit for
// bit (x86 only: where long double is that format).
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "console/numbers/extended_float.h"

static_assert(LDBL_MANT_DIG == 64, "long double is not the x87 format here");

inline ExtendedFloat from_hardware(long double x) {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, &x, 8);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return ExtendedFloat::from_bits(sign_exponent, significand);
}

inline long double to_hardware(ExtendedFloat x) {
  long double out = 0;
  const std::uint64_t significand = x.significand();
  const std::uint16_t sign_exponent = x.sign_exponent();
  std::memcpy(&out, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&out) + 8, &sign_exponent, 2);
  return out;
}
