// A 128-bit unsigned integer made of two 64-bit words, with the arithmetic
// of the built-in unsigned integers (wrapping modulo 2^128). Written out
// rather than taken from the compiler, since 32-bit processors have no
// 128-bit type: every target computes the same bits by the same code.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

class Uint128 {
 public:
  constexpr Uint128() = default;
  constexpr Uint128(std::uint64_t low) : low_(low) {}  // implicit: widening, as between built-in types
  static constexpr Uint128 from_words(std::uint64_t high, std::uint64_t low) {
    Uint128 x;
    x.high_ = high;
    x.low_ = low;
    return x;
  }

  constexpr std::uint64_t high() const { return high_; }
  constexpr std::uint64_t low() const { return low_; }
  constexpr explicit operator std::uint64_t() const { return low_; }
  constexpr explicit operator bool() const { return (high_ | low_) != 0; }

  // The number of significant bits: 0 for 0.
  friend constexpr int bit_length(Uint128 x) {
    return x.high_ ? 128 - std::countl_zero(x.high_) : 64 - std::countl_zero(x.low_);
  }

  friend constexpr bool operator==(Uint128, Uint128) = default;
  friend constexpr std::strong_ordering operator<=>(Uint128, Uint128) = default;

  friend constexpr Uint128 operator~(Uint128 x) { return from_words(~x.high_, ~x.low_); }
  friend constexpr Uint128 operator&(Uint128 a, Uint128 b) { return from_words(a.high_ & b.high_, a.low_ & b.low_); }
  friend constexpr Uint128 operator|(Uint128 a, Uint128 b) { return from_words(a.high_ | b.high_, a.low_ | b.low_); }

  // Shifts by 0 to 127 places, as the built-in types allow.
  friend constexpr Uint128 operator<<(Uint128 x, int places) {
    if (places == 0) return x;
    if (places >= 64) return from_words(x.low_ << (places - 64), 0);
    return from_words(x.high_ << places | x.low_ >> (64 - places), x.low_ << places);
  }
  friend constexpr Uint128 operator>>(Uint128 x, int places) {
    if (places == 0) return x;
    if (places >= 64) return Uint128(x.high_ >> (places - 64));
    return from_words(x.high_ >> places, x.low_ >> places | x.high_ << (64 - places));
  }
  constexpr Uint128& operator<<=(int places) { return *this = *this << places; }
  constexpr Uint128& operator>>=(int places) { return *this = *this >> places; }
  constexpr Uint128& operator|=(Uint128 b) { return *this = *this | b; }

  friend constexpr Uint128 operator+(Uint128 a, Uint128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return from_words(a.high_ + b.high_ + std::uint64_t{low < a.low_}, low);
  }
  friend constexpr Uint128 operator-(Uint128 a, Uint128 b) {
    return from_words(a.high_ - b.high_ - std::uint64_t{a.low_ < b.low_}, a.low_ - b.low_);
  }
  constexpr Uint128& operator++() { return *this = *this + 1; }
  constexpr Uint128& operator+=(Uint128 b) { return *this = *this + b; }

  friend constexpr Uint128 operator*(Uint128 a, Uint128 b) {
    const Uint128 low_product = full_product(a.low_, b.low_);
    return from_words(low_product.high_ + a.high_ * b.low_ + a.low_ * b.high_, low_product.low_);
  }
  constexpr Uint128& operator*=(Uint128 b) { return *this = *this * b; }

  // Division by a word only: all this type's users divide by one.
  friend constexpr Uint128 operator/(Uint128 n, std::uint64_t d) {
    const Division division = divided(n, d);
    return from_words(division.quotient_high, division.quotient_low);
  }
  friend constexpr std::uint64_t operator%(Uint128 n, std::uint64_t d) { return divided(n, d).remainder; }

  // The exact product of two words, and a double word divided by a word,
  // in half words: how this type computes where the compiler has no
  // double-word type. Public so that they are checked on every processor.
  static constexpr Uint128 product_in_half_words(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_low = a & half_mask, a_high = a >> 32;
    const std::uint64_t b_low = b & half_mask, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low, low_high = a_low * b_high;
    const std::uint64_t high_low = a_high * b_low, high_high = a_high * b_high;
    const std::uint64_t middle = (low_low >> 32) + (low_high & half_mask) + (high_low & half_mask);
    return from_words(high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
                      middle << 32 | (low_low & half_mask));
  }

  struct Division {
    std::uint64_t quotient_high, quotient_low, remainder;
  };

  // Long division in half words (Knuth's algorithm D for a two-word
  // divisor): each quotient half is estimated from the divisor's top half,
  // normalised so that its top bit is set, and corrected at most twice.
  static constexpr Division division_in_half_words(Uint128 n, std::uint64_t d) {
    const std::uint64_t high_quotient = n.high_ / d;
    const std::uint64_t upper = n.high_ % d;  // below d: the rest of the quotient fits a word
    const int shift = std::countl_zero(d);
    const std::uint64_t divisor = d << shift;
    const std::uint64_t divisor_high = divisor >> 32, divisor_low = divisor & half_mask;
    const std::uint64_t top = shift ? upper << shift | n.low_ >> (64 - shift) : upper;
    const std::uint64_t rest = n.low_ << shift;
    const std::uint64_t half = std::uint64_t{1} << 32;

    // One half word of the quotient of (partial x 2^32 + next) / divisor,
    // where partial < divisor; leaves the remainder in partial.
    const auto quotient_half = [&](std::uint64_t& partial, std::uint64_t next) {
      std::uint64_t q = partial / divisor_high;
      std::uint64_t r = partial - q * divisor_high;
      while (q >= half || q * divisor_low > (r << 32 | next)) {
        --q;
        r += divisor_high;
        if (r >= half) break;
      }
      partial = (partial << 32 | next) - q * divisor;  // exact modulo 2^64: the true value is below d
      return q;
    };
    std::uint64_t partial = top;
    const std::uint64_t q1 = quotient_half(partial, rest >> 32);
    const std::uint64_t q0 = quotient_half(partial, rest & half_mask);
    return {high_quotient, q1 << 32 | q0, partial >> shift};
  }

 private:
  static constexpr std::uint64_t half_mask = 0xffffffff;

  // Where the compiler has a double-word type, its multiply and divide (the
  // processor's own instructions on 64-bit targets): the same results, and
  // a whole calculation takes a seventh fewer instructions on x86-64.
#ifdef __SIZEOF_INT128__
  __extension__ using Builtin = unsigned __int128;
  static constexpr Uint128 from_builtin(Builtin x) {
    return from_words(static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x));
  }
  static constexpr Uint128 full_product(std::uint64_t a, std::uint64_t b) { return from_builtin(Builtin{a} * b); }
  static constexpr Division divided(Uint128 n, std::uint64_t d) {
    const Builtin x = Builtin{n.high_} << 64 | n.low_;
    const Uint128 q = from_builtin(x / d);
    return {q.high_, q.low_, static_cast<std::uint64_t>(x % d)};
  }
#else
  static constexpr Uint128 full_product(std::uint64_t a, std::uint64_t b) { return product_in_half_words(a, b); }
  static constexpr Division divided(Uint128 n, std::uint64_t d) { return division_in_half_words(n, d); }
#endif

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};
