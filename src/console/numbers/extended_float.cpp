#include "console/numbers/extended_float.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr int exponent_bias = 16383;
constexpr std::uint16_t sign_mask = 0x8000;
constexpr std::uint16_t exponent_mask = 0x7fff;
constexpr std::uint64_t leading_bit = std::uint64_t{1} << 63;

// A binary format as far as rounding into it goes: significand bits, the
// place of the lowest bit of a subnormal, the largest exponent of the
// leading bit.
struct Format {
  int precision;
  int min_exponent;
  int max_exponent;
};
constexpr Format extended_format{64, 1 - exponent_bias - 63, exponent_bias};
constexpr Format single_format{24, -149, 127};
// Rounding to an integer is rounding with no bit below 2^0.
constexpr Format integer_format{64, 0, std::numeric_limits<int>::max()};

// The object representation of one type read as another of its size (the
// standard library of some platforms has no std::bit_cast yet).
template <typename To, typename From>
To same_bits_as(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// significand x 2^exponent; the significand is below 2^precision.
struct Rounded {
  std::uint64_t significand;
  int exponent;
  bool overflow;
};

// Rounds (m + e) x 2^exponent, 0 < e < 1 if inexact_above, else e = 0, to
// nearest with ties to even.
Rounded round_into(Format format, Uint128 m, int exponent, bool inexact_above) {
  const int length = bit_length(m);
  const int drop = std::max(length - format.precision, format.min_exponent - exponent);
  Uint128 kept;
  if (drop <= 0) {
    // Exact: move the leading bit to the top, or as high as a subnormal may.
    const int up = std::min(format.precision - length, exponent - format.min_exponent);
    kept = m << up;
    exponent -= up;
  } else {
    kept = drop < 128 ? m >> drop : 0;
    const bool round_bit = drop <= 128 && ((m >> (drop - 1)) & 1);
    const Uint128 below_mask = drop - 1 < 128 ? (Uint128{1} << (drop - 1)) - 1 : ~Uint128{0};
    const bool sticky = inexact_above || (m & below_mask) != 0;
    if (round_bit && (sticky || (kept & 1))) ++kept;
    exponent += drop;
    if (kept >> format.precision) {  // carried out: a power of two
      kept >>= 1;
      ++exponent;
    }
  }
  const bool overflow = kept != 0 && exponent + bit_length(kept) - 1 > format.max_exponent;
  return {static_cast<std::uint64_t>(kept), exponent, overflow};
}

enum class Kind { zero, finite, infinite, nan };

// A value taken apart; a finite one is significand x 2^exponent with the
// significand's bit 63 set (subnormals are normalised here).
struct Parts {
  Kind kind;
  bool negative;
  std::uint64_t significand;
  int exponent;
};

Parts parts_of(ExtendedFloat x) {
  const bool negative = x.sign_bit();
  const int biased = x.sign_exponent() & exponent_mask;
  std::uint64_t m = x.significand();
  if (biased == exponent_mask) return {m == leading_bit ? Kind::infinite : Kind::nan, negative, m, 0};
  if ((biased != 0) != ((m & leading_bit) != 0)) return {Kind::nan, negative, m, 0};
  if (biased == 0) {
    if (m == 0) return {Kind::zero, negative, 0, 0};
    const int shift = std::countl_zero(m);
    return {Kind::finite, negative, m << shift, extended_format.min_exponent - shift};
  }
  return {Kind::finite, negative, m, biased - exponent_bias - 63};
}

ExtendedFloat signed_zero(bool negative) { return ExtendedFloat::from_bits(negative ? sign_mask : 0, 0); }
ExtendedFloat signed_infinity(bool negative) {
  return negative ? -ExtendedFloat::infinity() : ExtendedFloat::infinity();
}

// Orders magnitudes of ordered values: for the patterns that read as
// numbers, exponent field and significand rise together.
Uint128 magnitude_key(ExtendedFloat x) {
  return Uint128{static_cast<std::uint16_t>(x.sign_exponent() & exponent_mask)} << 64 | x.significand();
}

}  // namespace

ExtendedFloat ExtendedFloat::rounded(bool negative, Uint128 m, int exponent, bool inexact_above) {
  const Rounded r = round_into(extended_format, m, exponent, inexact_above);
  if (r.overflow) return signed_infinity(negative);
  if (r.significand == 0) return signed_zero(negative);
  const int biased = (r.significand & leading_bit) ? r.exponent + 63 + exponent_bias : 0;
  return from_bits(static_cast<std::uint16_t>((negative ? sign_mask : 0) | biased), r.significand);
}

ExtendedFloat ExtendedFloat::from_integer(bool negative, std::uint64_t magnitude) {
  return magnitude == 0 ? ExtendedFloat() : rounded(negative, magnitude, 0, false);
}

ExtendedFloat ExtendedFloat::from_ieee(std::uint64_t bits, int fraction_bits, int exponent_bits) {
  const bool negative = (bits >> (fraction_bits + exponent_bits)) & 1;
  const int max_biased = (1 << exponent_bits) - 1;
  const int bias = max_biased / 2;
  const int biased = static_cast<int>((bits >> fraction_bits) & static_cast<std::uint64_t>(max_biased));
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << fraction_bits) - 1);
  if (biased == max_biased) return fraction ? quiet_nan() : signed_infinity(negative);
  if (biased == 0) {
    if (fraction == 0) return signed_zero(negative);
    return rounded(negative, fraction, 1 - bias - fraction_bits, false);
  }
  return rounded(negative, fraction | std::uint64_t{1} << fraction_bits, biased - bias - fraction_bits, false);
}

ExtendedFloat::ExtendedFloat(float value) : ExtendedFloat(from_ieee(same_bits_as<std::uint32_t>(value), 23, 8)) {}

ExtendedFloat::ExtendedFloat(double value) : ExtendedFloat(from_ieee(same_bits_as<std::uint64_t>(value), 52, 11)) {}

bool ExtendedFloat::is_nan() const { return parts_of(*this).kind == Kind::nan; }

ExtendedFloat operator+(ExtendedFloat a, ExtendedFloat b) {
  Parts x = parts_of(a), y = parts_of(b);
  if (x.kind == Kind::nan || y.kind == Kind::nan) return ExtendedFloat::quiet_nan();
  if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
    if (x.kind == y.kind && x.negative != y.negative) return ExtendedFloat::quiet_nan();
    return x.kind == Kind::infinite ? a : b;
  }
  if (x.kind == Kind::zero && y.kind == Kind::zero) return signed_zero(x.negative && y.negative);
  if (x.kind == Kind::zero) return b;
  if (y.kind == Kind::zero) return a;

  if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) std::swap(x, y);
  // 62 spare bits below both significands keep every bit of an alignment by
  // up to 62 places; what falls off beyond is only a remainder.
  const Uint128 larger = Uint128{x.significand} << 62;
  Uint128 smaller = Uint128{y.significand} << 62;
  const int shift = x.exponent - y.exponent;
  bool inexact = false;
  if (shift >= 128) {
    inexact = true;
    smaller = 0;
  } else if (shift > 0) {
    inexact = (smaller & ((Uint128{1} << shift) - 1)) != 0;
    smaller >>= shift;
  }
  const int exponent = x.exponent - 62;
  if (x.negative == y.negative) return ExtendedFloat::rounded(x.negative, larger + smaller, exponent, inexact);
  // With a remainder the smaller operand lies strictly between smaller and
  // smaller + 1, so the difference lies strictly above larger - smaller - 1.
  const Uint128 difference = larger - smaller - (inexact ? 1 : 0);
  if (difference == 0) return ExtendedFloat();  // exact cancellation gives +0
  return ExtendedFloat::rounded(x.negative, difference, exponent, inexact);
}

ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b) {
  const Parts x = parts_of(a), y = parts_of(b);
  const bool negative = x.negative != y.negative;
  if (x.kind == Kind::nan || y.kind == Kind::nan) return ExtendedFloat::quiet_nan();
  if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
    if (x.kind == Kind::zero || y.kind == Kind::zero) return ExtendedFloat::quiet_nan();
    return signed_infinity(negative);
  }
  if (x.kind == Kind::zero || y.kind == Kind::zero) return signed_zero(negative);
  return ExtendedFloat::rounded(negative, Uint128{x.significand} * y.significand, x.exponent + y.exponent, false);
}

ExtendedFloat operator/(ExtendedFloat a, ExtendedFloat b) {
  const Parts x = parts_of(a), y = parts_of(b);
  const bool negative = x.negative != y.negative;
  if (x.kind == Kind::nan || y.kind == Kind::nan) return ExtendedFloat::quiet_nan();
  if (x.kind == y.kind && (x.kind == Kind::infinite || x.kind == Kind::zero)) return ExtendedFloat::quiet_nan();
  if (x.kind == Kind::infinite || y.kind == Kind::zero) return signed_infinity(negative);
  if (x.kind == Kind::zero || y.kind == Kind::infinite) return signed_zero(negative);
  // 64 quotient bits from the first division, two more from the remainder:
  // at least 66 in all, since the significands' ratio lies between 1/2 and 2.
  const Uint128 numerator = Uint128{x.significand} << 64;
  Uint128 quotient = numerator / y.significand;
  Uint128 remainder = numerator % y.significand;
  quotient = quotient << 2 | (remainder << 2) / y.significand;
  remainder = (remainder << 2) % y.significand;
  return ExtendedFloat::rounded(negative, quotient, x.exponent - y.exponent - 66, remainder != 0);
}

bool operator==(ExtendedFloat a, ExtendedFloat b) { return (a <=> b) == 0; }

std::partial_ordering operator<=>(ExtendedFloat a, ExtendedFloat b) {
  if (a.is_nan() || b.is_nan()) return std::partial_ordering::unordered;
  const Uint128 ka = magnitude_key(a), kb = magnitude_key(b);
  if (ka == 0 && kb == 0) return std::partial_ordering::equivalent;
  if (a.sign_bit() != b.sign_bit()) return a.sign_bit() ? std::partial_ordering::less : std::partial_ordering::greater;
  return a.sign_bit() ? kb <=> ka : ka <=> kb;
}

ExtendedFloat floor(ExtendedFloat x) {
  const Parts p = parts_of(x);
  if (p.kind != Kind::finite || p.exponent >= 0) return x;
  if (p.exponent <= -64) return p.negative ? ExtendedFloat(-1) : ExtendedFloat();
  const std::uint64_t fraction_mask = (std::uint64_t{1} << -p.exponent) - 1;
  Uint128 whole = p.significand & ~fraction_mask;
  if (p.negative && (p.significand & fraction_mask)) whole += Uint128{1} << -p.exponent;
  if (whole == 0) return ExtendedFloat();
  return ExtendedFloat::rounded(p.negative, whole, p.exponent, false);
}

ExtendedFloat nearest_integer(ExtendedFloat x) {
  const Parts p = parts_of(x);
  if (p.kind != Kind::finite || p.exponent >= 0) return x;
  const Rounded r = round_into(integer_format, p.significand, p.exponent, false);
  return ExtendedFloat::rounded(p.negative, r.significand, r.exponent, false);
}

float ExtendedFloat::to_single() const {
  const Parts p = parts_of(*this);
  const std::uint32_t sign = p.negative ? 0x80000000u : 0;
  const float infinity = std::numeric_limits<float>::infinity();
  switch (p.kind) {
    case Kind::nan:
      return std::numeric_limits<float>::quiet_NaN();
    case Kind::infinite:
      return p.negative ? -infinity : infinity;
    case Kind::zero:
      return same_bits_as<float>(sign);
    case Kind::finite:
      break;
  }
  const Rounded r = round_into(single_format, p.significand, p.exponent, false);
  if (r.overflow) return p.negative ? -infinity : infinity;
  const auto m = static_cast<std::uint32_t>(r.significand);
  const std::uint32_t biased = (m >> 23) ? static_cast<std::uint32_t>(r.exponent + 23 + 127) : 0;
  return same_bits_as<float>(sign | biased << 23 | (m & 0x7fffffu));
}

std::int64_t ExtendedFloat::to_integer_clamped(std::int64_t low, std::int64_t high) const {
  if (is_nan()) return 0;
  const ExtendedFloat whole = nearest_integer(*this);
  if (whole <= low) return low;
  if (whole >= high) return high;
  // Strictly between two 64-bit integers, so below 2^63 in magnitude.
  const Parts p = parts_of(whole);
  if (p.kind == Kind::zero) return 0;
  const std::uint64_t magnitude = p.significand >> -p.exponent;
  return p.negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}
