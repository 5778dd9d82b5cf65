// The two-word integer: hand-worked values on every processor, the identities
// of division on random operands, and where the compiler has a 128-bit type,
// every operation and the half-word multiply and divide (which 32-bit
// processors use) against it.
#include "console/numbers/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// All 64 bits set, 2^64 - 1: adding 1 to it carries into the high word.
constexpr std::uint64_t ones = ~std::uint64_t{0};

::testing::AssertionResult same_words(Uint128 got, std::uint64_t high, std::uint64_t low) {
  if (got.high() == high && got.low() == low) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << "got " << got.high() << ":" << got.low() << ", want " << high
                                       << ":" << low;
}

TEST(Uint128, HandWorkedValues) {
  const Uint128 top_bit = Uint128::from_words(std::uint64_t{1} << 63, 0);
  // (2^64 - 1)^2 = 2^128 - 2^65 + 1
  EXPECT_TRUE(same_words(Uint128{ones} * ones, ones - 1, 1));
  EXPECT_TRUE(same_words(Uint128{0} - 1, ones, ones));  // wraps as unsigned types do
  EXPECT_TRUE(same_words(Uint128::from_words(0, ones) + 1, 1, 0));
  EXPECT_TRUE(same_words(Uint128::from_words(1, 0) - 1, 0, ones));
  EXPECT_TRUE(same_words(Uint128{1} << 127, std::uint64_t{1} << 63, 0));
  EXPECT_TRUE(same_words(Uint128{0xabc} << 64, 0xabc, 0));
  // Shifts by 0 and by 64 are the edges of a two-word shift: moving bits between the words takes a
  // shift by 64 minus the places, and C++ leaves a shift of a 64-bit word by 64 undefined.
  EXPECT_TRUE(same_words(Uint128::from_words(0x1234, 0x5678) << 0, 0x1234, 0x5678));
  EXPECT_TRUE(same_words(top_bit >> 127, 0, 1));
  EXPECT_TRUE(same_words(Uint128::from_words(0x1234, 0x5678) >> 64, 0, 0x1234));
  EXPECT_TRUE(same_words(Uint128::from_words(0xf, 0) >> 4, 0, 0xf000000000000000));
  // 2^127 / 3 = 0x2aaa...aaa remainder 2
  EXPECT_TRUE(same_words(top_bit / 3, 0x2aaaaaaaaaaaaaaa, 0xaaaaaaaaaaaaaaaa));
  EXPECT_EQ(top_bit % 3, 2u);
  // A divisor just above 2^63: (2^64 - 1) x 2^64 = (2^63 + 1)(2^65 - 6) + 6
  const Uint128 n = Uint128::from_words(ones, 0);
  const std::uint64_t d = (std::uint64_t{1} << 63) + 1;
  // The quotient 2^65 - 6 is 2^64 + (2^64 - 6), so its high word is 1 and its low word is ones -
  // 5.
  EXPECT_TRUE(same_words(n / d, 1, ones - 5));
  EXPECT_EQ(n % d, 6u);
  EXPECT_EQ(bit_length(Uint128{}), 0);
  EXPECT_EQ(bit_length(Uint128{1}), 1);
  EXPECT_EQ(bit_length(Uint128::from_words(1, 0)), 65);
  EXPECT_EQ(bit_length(Uint128::from_words(ones, 0)), 128);
  // The high words decide first; here the low words alone would give the opposite answer.
  EXPECT_LT(Uint128::from_words(0, ones), Uint128::from_words(1, 0));
  EXPECT_GT(Uint128::from_words(2, 0), Uint128::from_words(1, ones));
  EXPECT_FALSE(Uint128{});
  EXPECT_TRUE(Uint128::from_words(1, 0));
}

// Operands of every size, with long runs of ones and zeros, where carries
// and quotient corrections happen.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : rng_(seed) {}
  std::uint64_t word() {
    const std::uint64_t w = rng_();
    switch (rng_() % 5) {
      case 0:
        // A shift by 0 to 63 leaves 64 to 1 bits, so short values turn up as often as long ones.
        return w >> (rng_() % 64);
      case 1:
        return ones - (w & 0xff);
      case 2:
        // Clears 0 to 63 low bits and then sets the top bit, so the word is at least 2^63 and
        // often ends in a run of zeros.
        return (w & (ones << (rng_() % 64))) | std::uint64_t{1} << 63;
      default:
        return w;
    }
  }
  // About a quarter of the values get a zero high word, which covers dividends that fit in one
  // word.
  Uint128 wide() { return Uint128::from_words(rng_() % 4 ? word() : 0, word()); }
  // Division by zero has no result to check, so a drawn 0 becomes 1.
  std::uint64_t divisor() {
    const std::uint64_t d = word();
    return d != 0 ? d : 1;
  }
  // Stays in 0 to 127, since shifting the compiler's 128-bit type by 128 is undefined.
  int places() { return static_cast<int>(rng_() % 128); }

 private:
  std::mt19937_64 rng_;
};

TEST(Uint128, DivisionLeavesARemainderBelowTheDivisorThatRestoresTheDividend) {
  Operands draw(2026122401);
  for (int n = 0; n < 200'000; ++n) {
    const Uint128 a = draw.wide();
    const std::uint64_t d = draw.divisor();
    const Uint128 q = a / d;
    const std::uint64_t r = a % d;
    ASSERT_LT(r, d);
    // The product is exact: q x d + r = a < 2^128.
    ASSERT_EQ(q * d + r, a) << std::hex << a.high() << ":" << a.low() << " / " << d;
  }
}

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Builtin;

Builtin builtin(Uint128 x) { return Builtin{x.high()} << 64 | x.low(); }

TEST(Uint128, EveryOperationGivesTheBitsOfTheCompilersType) {
  Operands draw(2026122402);
  for (int n = 0; n < 200'000; ++n) {
    const Uint128 a = draw.wide(), b = draw.wide();
    const std::uint64_t d = draw.divisor();
    const int places = draw.places();
    const Builtin x = builtin(a), y = builtin(b);
    // Sums, differences and products are compared modulo 2^128, so the wrapped bits must agree
    // too.
    ASSERT_EQ(builtin(a + b), x + y);
    ASSERT_EQ(builtin(a - b), x - y);
    ASSERT_EQ(builtin(a * b), x * y);
    ASSERT_EQ(builtin(a / d), x / d);
    ASSERT_EQ(a % d, static_cast<std::uint64_t>(x % d));
    ASSERT_EQ(builtin(a << places), x << places);
    ASSERT_EQ(builtin(a >> places), x >> places);
    ASSERT_EQ(builtin(a & b), (x & y));
    ASSERT_EQ(builtin(a | b), (x | y));
    ASSERT_EQ(builtin(~a), ~x);
    ASSERT_EQ(a < b, x < y);
    ASSERT_EQ(a == b, x == y);
    // One factor is widened first; otherwise the compiler would multiply in 64 bits and lose the
    // upper half.
    ASSERT_EQ(builtin(Uint128::product_in_half_words(a.low(), b.low())), Builtin{a.low()} * b.low());
    // The quotient comes in two words because a small divisor leaves it wider than 64 bits; with d
    // = 1 it is the whole dividend.
    const Uint128::Division division = Uint128::division_in_half_words(a, d);
    ASSERT_EQ(builtin(Uint128::from_words(division.quotient_high, division.quotient_low)), x / d);
    ASSERT_EQ(division.remainder, static_cast<std::uint64_t>(x % d));
  }
}
#endif

}  // namespace
