// The 80-bit extended floating-point format, computed in software so that
// every compiler and processor gives the same bits: a sign, a 15-bit
// exponent and a 64-bit significand with an explicit leading bit. Every
// operation rounds its exact result once, to nearest with ties to even,
// with gradual underflow to subnormals and overflow to infinity.
//
// Zeros keep their sign as IEEE says (x + -x is +0, products and quotients
// take the sign of both operands). Invalid operations (inf - inf, 0 x inf,
// 0 / 0, inf / inf) and any NaN operand give the one quiet NaN this type
// produces. Bit patterns the format never produces (a leading bit that does
// not match the exponent) read as NaN.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string_view>

#include "console/numbers/uint128.h"

class ExtendedFloat {
 public:
  constexpr ExtendedFloat() = default;  // +0

  // Exact conversions: every 64-bit integer, single and double fits.
  template <std::integral Integer>
  ExtendedFloat(Integer value) : ExtendedFloat(from_integer(value < 0, magnitude_of(value))) {}
  ExtendedFloat(float value);
  ExtendedFloat(double value);

  // digits x 10^-decimals, correctly rounded. digits holds only "0"-"9"
  // (none gives 0) and may be of any length.
  static ExtendedFloat from_decimal(std::string_view digits, std::int64_t decimals);

  // The format's own 80 bits: sign and biased exponent, then the significand.
  static constexpr ExtendedFloat from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
    ExtendedFloat x;
    x.sign_exponent_ = sign_exponent;
    x.significand_ = significand;
    return x;
  }
  std::uint16_t sign_exponent() const { return sign_exponent_; }
  std::uint64_t significand() const { return significand_; }

  static ExtendedFloat infinity() { return from_bits(0x7fff, std::uint64_t{1} << 63); }
  static ExtendedFloat quiet_nan() { return from_bits(0x7fff, std::uint64_t{3} << 62); }

  bool is_nan() const;
  bool sign_bit() const { return sign_exponent_ >> 15; }

  ExtendedFloat operator-() const { return from_bits(sign_exponent_ ^ 0x8000, significand_); }
  friend ExtendedFloat operator+(ExtendedFloat a, ExtendedFloat b);
  friend ExtendedFloat operator-(ExtendedFloat a, ExtendedFloat b) { return a + -b; }
  friend ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b);
  friend ExtendedFloat operator/(ExtendedFloat a, ExtendedFloat b);
  ExtendedFloat& operator-=(ExtendedFloat b) { return *this = *this - b; }

  // NaN is unordered, and -0 equals +0.
  friend bool operator==(ExtendedFloat a, ExtendedFloat b);
  friend std::partial_ordering operator<=>(ExtendedFloat a, ExtendedFloat b);

  // The largest integer not greater than x, and the nearest integer with
  // ties to even; both exact, both keep the sign of a zero result's operand
  // (floor(-0.5) is -1, nearest_integer(-0.5) is -0). Infinities and NaN
  // come back unchanged.
  friend ExtendedFloat floor(ExtendedFloat x);
  friend ExtendedFloat nearest_integer(ExtendedFloat x);

  // The nearest single, ties to even, subnormals included; beyond the
  // single range an infinity. NaN gives a quiet NaN.
  float to_single() const;

  // The nearest integer, ties to even, clamped to [low, high]; NaN gives 0.
  std::int64_t to_integer_clamped(std::int64_t low, std::int64_t high) const;

 private:
  // 128 bits hold the exact product of two significands.
  using Wide = Uint128;

  template <std::integral Integer>
  static constexpr std::uint64_t magnitude_of(Integer value) {
    // Negating in unsigned arithmetic keeps the most negative value exact.
    const auto as_unsigned = static_cast<std::uint64_t>(value);
    return value < 0 ? std::uint64_t{0} - as_unsigned : as_unsigned;
  }
  static ExtendedFloat from_integer(bool negative, std::uint64_t magnitude);
  static ExtendedFloat from_ieee(std::uint64_t bits, int fraction_bits, int exponent_bits);
  // (m + e) x 2^exponent rounded into the format, where 0 < e < 1 when
  // inexact_above is set; m then needs at least 66 bits, so that everything
  // below the rounding place is either a known bit or that remainder.
  static ExtendedFloat rounded(bool negative, Wide m, int exponent, bool inexact_above);

  std::uint16_t sign_exponent_ = 0;
  std::uint64_t significand_ = 0;
};
