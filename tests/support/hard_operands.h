// Operands of the working type drawn where rounding is hard, for the
// comparisons with x87 arithmetic (extended_float_cross_check_test.cpp, and
// the recorded x87 results that tests on other processors check against).
// Random cases come from fixed seeds, so a failure repeats.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>

#include "console/numbers/extended_float.h"
#include "console/numbers/uint128.h"

// A small signed number as a 128-bit two's complement.
inline Uint128 wide_of(int v) {
  return v >= 0 ? Uint128{static_cast<std::uint64_t>(v)} : Uint128{0} - static_cast<std::uint64_t>(-v);
}

// Operands drawn where rounding is hard: significands with a tie or a near
// tie in their low bits, with few bits (exact products, ties), all ones
// (carries), next to a power of two; exponents in the program's ranges,
// across the whole format, among the subnormals and next to overflow.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t bits() { return rng_(); }
  int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  int between(int low, int high) { return low + below(high - low + 1); }

  std::uint64_t significand() {
    const std::uint64_t top = std::uint64_t{1} << 63;
    switch (below(7)) {
      case 0: {  // few significant bits
        const int length = between(1, 64);
        return ((rng_() | 1) << (64 - length)) | top;
      }
      case 1:
        return ~std::uint64_t{0} - (rng_() & 0xff);
      case 2:
        return top + (rng_() & 0xff);
      case 3: {  // a tie, or one unit beside it, at a random place
        const int place = between(1, 63);
        const std::uint64_t half = std::uint64_t{1} << (place - 1);
        const std::uint64_t low = half + static_cast<std::uint64_t>(between(-1, 1));
        return (rng_() & ~((half << 1) - 1)) | (low & ((half << 1) - 1)) | top;
      }
      case 4:
        return (rng_() & (~std::uint64_t{0} << 40)) | top;  // a single's significand
      default:
        return rng_() | top;
    }
  }

  // Unbiased exponent of the leading bit.
  int exponent() {
    switch (below(8)) {
      case 0:
        return between(-16382, 16383);
      case 1:
        return between(16370, 16383);
      case 2:
        return between(-16382 - 70, -16370);  // subnormal results and operands
      case 3:
        return between(-160, 140);  // singles' range
      default:
        return between(-25, 57);  // the program's values, 1e-7 to 1e17
    }
  }

  ExtendedFloat value() { return value(exponent(), significand()); }

  ExtendedFloat value(int exponent, std::uint64_t significand) {
    const std::uint16_t sign = below(2) ? 0x8000 : 0;
    int biased = exponent + 16383;
    if (biased >= 0x7fff) biased = 0x7ffe;
    if (biased <= 0) {  // a subnormal: the leading bit moves down
      const int shift = 1 - biased;
      significand = shift >= 64 ? 1 : significand >> shift;
      if (significand == 0) significand = 1;
      biased = 0;
    }
    return ExtendedFloat::from_bits(static_cast<std::uint16_t>(sign | biased), significand);
  }

  // An operand that meets `a` in the hard ways: exponents a few places
  // apart (alignment, ties, carries), the same value nearly (cancellation,
  // quotients beside a power of two), or anything.
  ExtendedFloat partner(ExtendedFloat a) {
    const int a_exponent = (a.sign_exponent() & 0x7fff) - 16383;
    switch (below(4)) {
      case 0: {
        const int offset = below(2) ? between(-3, 3) : between(-70, 70);
        return value(a_exponent + offset, significand());
      }
      case 1: {
        std::uint64_t m = a.significand() + static_cast<std::uint64_t>(between(-300, 300));
        if (!(m >> 63)) m = a.significand();
        return value(a_exponent + between(-1, 1), m);
      }
      default:
        return value();
    }
  }

 private:
  std::mt19937_64 rng_;
};

// x^-1 mod 2^128 for odd x, by Newton's iteration.
inline Uint128 inverse(Uint128 x) {
  Uint128 y = x;
  for (int i = 0; i < 7; ++i) y *= 2 - x * y;
  return y;
}

// Factors whose product's bits below the rounding place are a tie plus
// delta: a x b = tie + delta (mod 2^64) for the product's usual length.
inline std::pair<ExtendedFloat, ExtendedFloat> product_near_tie(Draw& d) {
  const std::uint64_t b = d.bits() | 1 | std::uint64_t{1} << 63;
  const std::uint64_t target = (std::uint64_t{1} << 63) + static_cast<std::uint64_t>(d.between(-2, 2));
  std::uint64_t a = static_cast<std::uint64_t>(target * inverse(b));
  a |= std::uint64_t{1} << 63;  // setting the top bit keeps the low 63 bits of the product
  return {d.value(d.between(-25, 57), a), d.value(d.between(-25, 57), b)};
}

// Short factors whose product has 65 significant bits: an exact tie.
inline std::pair<ExtendedFloat, ExtendedFloat> product_tie(Draw& d) {
  const int length_a = d.between(2, 63);
  const int length_b = 65 - length_a + d.below(2);
  const auto odd = [&](int length) {
    const std::uint64_t v = (d.bits() | 1 | std::uint64_t{1} << (length - 1)) & (~std::uint64_t{0} >> (64 - length));
    return v << (64 - length);
  };
  return {d.value(d.between(-25, 57), odd(length_a)), d.value(d.between(-25, 57), odd(std::min(length_b, 64)))};
}

// a / b within a few units of 2^-129 of a tie: a 2^65 = (2q + 1) b + delta.
inline std::pair<ExtendedFloat, ExtendedFloat> quotient_near_tie(Draw& d) {
  for (;;) {
    const std::uint64_t b = d.bits() | 1 | std::uint64_t{1} << 63;
    const int delta = d.between(-3, 3);
    const Uint128 mask = (Uint128{1} << 65) - 1;
    const Uint128 odd_q = (wide_of(-delta) * inverse(b)) & mask;
    if (!(odd_q >> 64) || !(odd_q & 1)) continue;
    // a = ((2q + 1) b + delta) / 2^65, computed as (q b + (b + delta) / 2) / 2^64
    // to stay within 128 bits; both divisions are exact.
    const Uint128 q = odd_q >> 1;
    const Uint128 numerator_half = q * b + (Uint128{b} + wide_of(delta)) / 2;
    const std::uint64_t a = static_cast<std::uint64_t>(numerator_half >> 64);
    if (!(a >> 63)) continue;
    return {d.value(d.between(-25, 57), a), d.value(d.between(-25, 57), b)};
  }
}

// A pair for the operation written as op ('+', '-', '*' or '/'): for a
// tenth of products and quotients one next to a tie, else any hard pair.
inline std::pair<ExtendedFloat, ExtendedFloat> hard_pair(Draw& d, char op) {
  const int kind = d.below(10);
  if (kind == 0 && op == '*') return d.below(2) ? product_near_tie(d) : product_tie(d);
  if (kind == 0 && op == '/') return quotient_near_tie(d);
  const ExtendedFloat a = d.value();
  return {a, d.partner(a)};
}

// Whole parts from zero to beyond 2^64, the fraction often a tie.
inline ExtendedFloat near_integers(Draw& d) { return d.below(4) ? d.value(d.between(-3, 66), d.significand()) : d.value(); }

// Ties and near ties at the single's rounding place, which moves down among
// the single's subnormals; singles' overflow.
inline ExtendedFloat near_singles(Draw& d) {
  const int exponent = d.below(4) ? d.between(-130, 128) : d.between(-152, -120);
  if (d.below(3)) return d.value(exponent, d.significand());
  const int place = std::min(63, 40 + std::max(0, -126 - exponent));
  const std::uint64_t half = std::uint64_t{1} << (place - 1);
  const std::uint64_t low = (half + static_cast<std::uint64_t>(d.between(-1, 1))) & ((half << 1) - 1);
  return d.value(exponent, (d.bits() & ~((half << 1) - 1)) | low | std::uint64_t{1} << 63);
}

inline ExtendedFloat near_int16(Draw& d) { return d.below(8) ? d.value(d.between(-2, 16), d.significand()) : d.value(); }
