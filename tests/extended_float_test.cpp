// The working-value type on its own, with expected bits written out, so that
// these checks mean the same on every platform (they run as WebAssembly too).
// The bits are those the x87 gives for the same operations.
#include "console/numbers/extended_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "support/extended_float_bits.h"

namespace {

// The top bit of sign_exponent is the sign and the low 15 bits are the exponent with a bias of
// 0x3fff. The significand holds its leading bit explicitly, so a normal value is significand x
// 2^(exponent - 0x3fff - 63): 0x3fff with 0x8000000000000001 gives 1 + 2^-63.
ExtendedFloat value(std::uint16_t sign_exponent, std::uint64_t significand) {
  return ExtendedFloat::from_bits(sign_exponent, significand);
}
// Only for normal values: n must lie in -16382 to 16383, so that the exponent field stays within 1
// to 0x7ffe. At n = -16383 the field would be 0 with the leading bit set, the kind of pattern
// tested as NaN further down.
ExtendedFloat two_pow(int n) { return value(static_cast<std::uint16_t>(0x3fff + n), std::uint64_t{1} << 63); }

const ExtendedFloat zero;
const ExtendedFloat one = 1;
const ExtendedFloat one_up = value(0x3fff, 0x8000000000000001);    // 1 + 2^-63
// Below a power of two the steps are half as wide as above it: the next value under 1 is 2^-64
// away, the next one over it 2^-63. Cases that use both neighbours therefore cross a change of
// exponent.
const ExtendedFloat one_down = value(0x3ffe, 0xffffffffffffffff);  // 1 - 2^-64
// From 2^63 up to 2^64 one unit of the significand is 1, so this is exact, and adding as little as
// 0.5 is a tie that carries into the next exponent.
const ExtendedFloat all_ones = UINT64_MAX;                         // 2^64 - 1
// Exponent 0 has the same scale as exponent 1, so one unit is 2^-16445 in both. That is why the
// largest subnormal plus this value is the smallest normal, with no gap between them.
const ExtendedFloat min_subnormal = value(0, 1);
const ExtendedFloat max_subnormal = value(0, 0x7fffffffffffffff);
const ExtendedFloat min_normal = value(1, std::uint64_t{1} << 63);
// This is (2^64 - 1) x 2^16320. Half its unit is 2^16319, and adding that is a tie which goes to
// the even side, past the last exponent, so the sum is infinity; anything smaller leaves the value
// as it is.
const ExtendedFloat largest = value(0x7ffe, 0xffffffffffffffff);
const ExtendedFloat infinity = ExtendedFloat::infinity();

// The operation runs while the table is being built, and only its result is stored. The expected
// bits are sign and exponent, a colon, then the significand, in hexadecimal.
struct Case {
  const char* name;
  ExtendedFloat result;
  const char* bits;  // "nan" for any NaN
};

// Results are compared as bits and not with ==, which would take -0 for +0 and could not confirm a
// value that must be exact to the last place.
TEST(ExtendedFloat, OperationsRoundOnceToNearestEven) {
  // Two cases worked through: (2^32 + 1)^2 is 2^64 + 2^33 + 1, where a unit is 2, so the final 1
  // is a tie and the even 2^64 + 2^33 stays, with significand 2^63 + 2^32. The smallest normal
  // divided by 3 is 2^63 / 3 units of the subnormal scale, whose fraction of two thirds rounds the
  // last digits from aa up to ab. At 2^62 a unit is 0.5, so floor(-(2^62 + 0.5)) moves down to
  // -(2^62 + 1), which ends in 2 units.
  const Case cases[] = {
      // Rounding ties to even, above a tie, carries, cancellation.
      {"1 + 2^-64: a tie, kept even", one + two_pow(-64), "3fff:8000000000000000"},
      {"(1 + 2^-63) + 2^-64: a tie, rounded up to even", one_up + two_pow(-64), "3fff:8000000000000002"},
      {"1 + 2^-64 (1 + 2^-63): just above a tie", one + value(0x3fff - 64, 0x8000000000000001),
       "3fff:8000000000000001"},
      {"1 + the smallest subnormal", one + min_subnormal, "3fff:8000000000000000"},
      {"1 - the smallest subnormal", one - min_subnormal, "3fff:8000000000000000"},
      {"(2^64 - 1) + 1: carry out of the significand", all_ones + 1, "403f:8000000000000000"},
      {"(2^64 - 1) + 0.5: a tie carried to 2^64", all_ones + 0.5, "403f:8000000000000000"},
      {"1 - (1 - 2^-64): cancellation, exact", one - one_down, "3fbf:8000000000000000"},
      {"(1 + 2^-63) - 1", one_up - one, "3fc0:8000000000000000"},
      {"(1 + 2^-63) - (1 - 2^-64): cancellation across an exponent", one_up - one_down, "3fc0:c000000000000000"},
      {"x - x is +0", one_up - one_up, "0000:0000000000000000"},
      {"-0 + -0", -zero + -zero, "8000:0000000000000000"},
      {"-0 + 0", -zero + zero, "0000:0000000000000000"},
      {"-0 - 0", -zero - zero, "8000:0000000000000000"},
      {"largest + largest overflows", largest + largest, "7fff:8000000000000000"},
      {"largest + half its unit: a tie rounded up, overflows", largest + two_pow(16319), "7fff:8000000000000000"},
      {"largest + just under half its unit", largest + value(0x7fff - 66, 0xffffffffffffffff), "7ffe:ffffffffffffffff"},
      {"subnormal + subnormal", min_subnormal + min_subnormal, "0000:0000000000000002"},
      {"largest subnormal + smallest: the smallest normal", max_subnormal + min_subnormal, "0001:8000000000000000"},
      {"smallest normal - smallest subnormal", min_normal - min_subnormal, "0000:7fffffffffffffff"},
      {"inf + 1", infinity + 1, "7fff:8000000000000000"},
      {"inf - inf", infinity - infinity, "nan"},
      // Products: exact, ties among 65-bit products, subnormal and overflowing ones.
      {"(2^32 + 1)^2: a 65-bit tie, kept even", ExtendedFloat(4294967297ull) * 4294967297ull, "403f:8000000100000000"},
      {"(2^32 + 1)(2^32 + 3): above a tie", ExtendedFloat(4294967297ull) * 4294967299ull, "403f:8000000200000002"},
      {"(2^64 - 1)^2", all_ones * all_ones, "407e:fffffffffffffffe"},
      {"3 x 1/3", 3 * (one / 3), "3fff:8000000000000000"},
      {"smallest normal x 0.5: subnormal", min_normal * 0.5, "0000:4000000000000000"},
      {"smallest subnormal x 0.5: a tie with 0", min_subnormal * 0.5, "0000:0000000000000000"},
      {"smallest subnormal x 1.5: a tie, rounded to 2 units", min_subnormal * 1.5, "0000:0000000000000002"},
      {"smallest subnormal x 0.75", min_subnormal * 0.75, "0000:0000000000000001"},
      {"largest subnormal x (1 + 2^-63)", max_subnormal * one_up, "0001:8000000000000000"},
      {"largest x 2 overflows", largest * 2, "7fff:8000000000000000"},
      {"-0 x 5", -zero * 5, "8000:0000000000000000"},
      {"-2 x -3", ExtendedFloat(-2) * -3, "4001:c000000000000000"},
      {"0 x inf", zero * infinity, "nan"},
      {"-1 x inf", ExtendedFloat(-1) * infinity, "ffff:8000000000000000"},
      // Quotients: repeating fractions, next to a power of two, special operands.
      {"1 / 3", one / 3, "3ffd:aaaaaaaaaaaaaaab"},
      {"2 / 3", ExtendedFloat(2) / 3, "3ffe:aaaaaaaaaaaaaaab"},
      {"1 / 10", one / 10, "3ffb:cccccccccccccccd"},
      {"10 / 3", ExtendedFloat(10) / 3, "4000:d555555555555555"},
      {"1 / (1 - 2^-64): just above 1", one / one_down, "3fff:8000000000000001"},
      {"1 / (1 + 2^-63): just below 1", one / one_up, "3ffe:fffffffffffffffe"},
      {"(1 - 2^-64) / (1 + 2^-63)", one_down / one_up, "3ffe:fffffffffffffffd"},
      {"smallest normal / 3: subnormal", min_normal / 3, "0000:2aaaaaaaaaaaaaab"},
      {"smallest subnormal / 2: a tie with 0", min_subnormal / 2, "0000:0000000000000000"},
      {"3 smallest subnormals / 2: a tie, rounded to even", (3 * min_subnormal) / 2, "0000:0000000000000002"},
      {"largest / 0.5 overflows", largest / 0.5, "7fff:8000000000000000"},
      {"1 / 0", one / zero, "7fff:8000000000000000"},
      {"-1 / 0", ExtendedFloat(-1) / zero, "ffff:8000000000000000"},
      {"1 / -inf", one / -infinity, "8000:0000000000000000"},
      {"0 / 0", zero / zero, "nan"},
      {"inf / inf", infinity / infinity, "nan"},
      // Floor and nearest integer.
      {"floor(-0.5)", floor(ExtendedFloat(-0.5)), "bfff:8000000000000000"},
      {"floor(0.5)", floor(ExtendedFloat(0.5)), "0000:0000000000000000"},
      {"floor(-0)", floor(-zero), "8000:0000000000000000"},
      {"floor(1 - 2^-64)", floor(one_down), "0000:0000000000000000"},
      {"floor(-(1 - 2^-64))", floor(-one_down), "bfff:8000000000000000"},
      {"floor(-smallest subnormal)", floor(-min_subnormal), "bfff:8000000000000000"},
      {"floor(2^62 + 0.5)", floor(two_pow(62) + 0.5), "403d:8000000000000000"},
      {"floor(-(2^62 + 0.5))", floor(-(two_pow(62) + 0.5)), "c03d:8000000000000002"},
      {"floor(2^63 - 0.5)", floor(two_pow(63) - 0.5), "403d:fffffffffffffffe"},
      {"floor(-(2^63 - 0.5))", floor(-(two_pow(63) - 0.5)), "c03e:8000000000000000"},
      {"floor(2^70 + 2^7)", floor(two_pow(70) + 128), "4045:8000000000000001"},
      {"nearest(-0.5)", nearest_integer(ExtendedFloat(-0.5)), "8000:0000000000000000"},
      {"nearest(2.5)", nearest_integer(ExtendedFloat(2.5)), "4000:8000000000000000"},
      {"nearest(3.5)", nearest_integer(ExtendedFloat(3.5)), "4001:8000000000000000"},
      {"nearest(-3.5)", nearest_integer(ExtendedFloat(-3.5)), "c001:8000000000000000"},
      {"nearest(1 - 2^-64)", nearest_integer(one_down), "3fff:8000000000000000"},
      {"nearest(2^63 - 0.5)", nearest_integer(two_pow(63) - 0.5), "403e:8000000000000000"},
      {"nearest(2^62 + 1.5)", nearest_integer(two_pow(62) + 1.5), "403d:8000000000000004"},
      // Exact conversions.
      {"the most negative 64-bit integer", ExtendedFloat(INT64_MIN), "c03e:8000000000000000"},
      {"the largest 64-bit unsigned integer", ExtendedFloat(UINT64_MAX), "403e:ffffffffffffffff"},
      {"the smallest subnormal double", ExtendedFloat(4.9406564584124654e-324), "3bcd:8000000000000000"},
      {"the smallest subnormal single", ExtendedFloat(1.40129846e-45f), "3f6a:8000000000000000"},
      {"-0 as a single", ExtendedFloat(-0.0f), "8000:0000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A NaN may carry any sign and payload, so these cases ask only whether the result is one; the
    // bits are printed just to help with a failure.
    if (std::string(c.bits) == "nan")
      EXPECT_TRUE(c.result.is_nan()) << hex_bits(c.result);
    else
      EXPECT_EQ(hex_bits(c.result), c.bits);
  }
}

// The order must follow the value and not the raw bits: the two zeros differ in their bits but are
// equal, and among negative values the larger magnitude is the smaller number.
TEST(ExtendedFloat, ComparisonsOrderSignedValuesAndLeaveNaNUnordered) {
  const ExtendedFloat nan = ExtendedFloat::quiet_nan();
  EXPECT_TRUE(zero == -zero);
  EXPECT_FALSE(zero < -zero || -zero < zero);
  EXPECT_TRUE(-infinity < -largest && -largest < -one && -one < -min_subnormal && -min_subnormal < zero);
  // This chain crosses from subnormal to normal values, where the exponent field goes from 0 to 1
  // and the leading bit appears.
  EXPECT_TRUE(zero < min_subnormal && min_subnormal < max_subnormal && max_subnormal < min_normal);
  EXPECT_TRUE(one_down < one && one < one_up && largest < infinity);
  // NaN is in the list too, so it must also be unequal to itself. The last comparison puts NaN on
  // the right, since an order worked out by negating the opposite one would come out true there.
  for (const ExtendedFloat x : {zero, one, infinity, -infinity, nan}) {
    SCOPED_TRACE(hex_bits(x));
    EXPECT_FALSE(nan == x || nan < x || nan > x || nan <= x || nan >= x || x < nan);
    // With a NaN on either side, != is the one comparison that holds.
    EXPECT_TRUE(nan != x);
  }
}

TEST(ExtendedFloat, PatternsTheFormatNeverMakesReadAsNaN) {
  // The exponent field and the leading bit have to agree: the bit is clear for field 0 and set for
  // every other field, infinity's included. Each pattern breaks this in a different way.
  const ExtendedFloat patterns[] = {
      value(0x3fff, 0x4000000000000000),  // a normal exponent without the leading bit
      value(0x0000, 0x8000000000000001),  // a subnormal exponent with it
      value(0x7fff, 0x0000000000000000),  // infinity's exponent without it
  };
  for (const ExtendedFloat x : patterns) {
    SCOPED_TRACE(hex_bits(x));
    EXPECT_TRUE(x.is_nan());
    // Arithmetic and conversion must see the bad pattern as well, not only is_nan(); otherwise it
    // would be worked on as if it were a number.
    EXPECT_TRUE((x + 1).is_nan());
    EXPECT_TRUE(std::isnan(x.to_single()));
  }
}

// A single has 24 significant bits, so its unit at 1 is 2^-23. Going through a double first would
// round twice: 1 + 2^-24 + 2^-60 would lose its 2^-60, become a tie and end as 1, where the right
// answer is 1 + 2^-23.
TEST(ExtendedFloat, ToSingleRoundsOnceTiesToEvenWithSubnormalsAndOverflow) {
  const float max = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  // The sums are chosen to be exact as working values, so that the conversion does the only
  // rounding. The largest single is 2^128 - 2^104 and half its unit 2^103; the 2^64 taken off is
  // the last place a working value has at that size. Among subnormal singles the unit is 2^-149,
  // so 3 x 2^-150 is one and a half units and goes to 2.
  const struct {
    const char* name;
    ExtendedFloat value;
    float single;
  } cases[] = {
      {"1 + 2^-24: a tie, kept even", one + two_pow(-24), 1.0f},
      {"1 + 2^-24 + 2^-60: just above the tie", one + two_pow(-24) + two_pow(-60), 0x1.000002p+0f},
      {"1 + 3 x 2^-24: a tie, rounded up to even", one + 3 * two_pow(-24), 0x1.000004p+0f},
      {"largest single + just under half its unit", ExtendedFloat(max) + (two_pow(103) - two_pow(64)), max},
      {"largest single + half its unit overflows", ExtendedFloat(max) + two_pow(103), inf},
      {"2^-150: a tie with 0", two_pow(-150), 0.0f},
      {"2^-150 + 2^-200: above it", two_pow(-150) + two_pow(-200), 0x1p-149f},
      {"3 x 2^-150: a tie, rounded to 2 units", 3 * two_pow(-150), 0x1p-148f},
      {"the smallest normal single less a little", two_pow(-126) - two_pow(-160), 0x1p-126f},
      {"the smallest subnormal working value", min_subnormal, 0.0f},
      {"-0", -zero, -0.0f},
      {"-1e39", ExtendedFloat(-1e39), -inf},
      {"-inf", -infinity, -inf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing bits keeps -0 apart from 0, which == on floats would not.
    EXPECT_EQ(single_bits(c.value.to_single()), single_bits(c.single));
  }
  EXPECT_TRUE(std::isnan(ExtendedFloat::quiet_nan().to_single()));
}

// Rounding comes first and the bounds second, and a result beyond 64 bits must still end at a
// bound.
TEST(ExtendedFloat, ToIntegerClampedRoundsToEvenWithinTheBounds) {
  const std::int64_t low = INT64_MIN, high = INT64_MAX;
  // 2^63 is one more than the upper bound, while -2^63 on the next line is exactly the lower one.
  EXPECT_EQ(two_pow(63).to_integer_clamped(low, high), high);
  EXPECT_EQ((-two_pow(63)).to_integer_clamped(low, high), low);
  // At 2^62 the working value still has a bit for one half, so this is a true tie, and the even
  // 2^62 wins over 2^62 + 1.
  EXPECT_EQ((two_pow(62) + 0.5).to_integer_clamped(low, high), std::int64_t{1} << 62);
  EXPECT_EQ((two_pow(63) - 0.5).to_integer_clamped(low, high), high);  // rounds up to 2^63
  EXPECT_EQ((-(two_pow(63) - 1)).to_integer_clamped(low, high), -high);
  EXPECT_EQ(ExtendedFloat(-2.5).to_integer_clamped(-10, 10), -2);
  EXPECT_EQ(ExtendedFloat(-0.25).to_integer_clamped(-10, 10), 0);
  EXPECT_EQ(infinity.to_integer_clamped(-10, 10), 10);
  // NaN gives 0 and neither bound, unlike infinity, which takes the bound on its side.
  EXPECT_EQ(ExtendedFloat::quiet_nan().to_integer_clamped(-10, 10), 0);
}

TEST(ExtendedFloat, DecimalsOfAnyLengthRoundOnce) {
  const struct {
    // Digits only, without sign or point. Leading zeros are allowed, and no digits at all means 0.
    const char* digits;
    // How many of the digits stand after the point. It may exceed their number: "5" with 2 is
    // 0.05, and "1" with 39 is 1e-39.
    std::int64_t decimals;
    const char* bits;
  } cases[] = {
      {"", 0, "0000:0000000000000000"},
      {"000", 2, "0000:0000000000000000"},
      {"5", 2, "3ffa:cccccccccccccccd"},                     // 0.05
      {"12", 1, "3fff:999999999999999a"},                    // 1.2
      {"18446744073709551615", 0, "403e:ffffffffffffffff"},  // 2^64 - 1, exact
      {"18446744073709551617", 0, "403f:8000000000000000"},  // 2^64 + 1: a tie, kept even
      {"18446744073709551619", 0, "403f:8000000000000002"},  // 2^64 + 3: a tie, rounded up
      {"1234567890123456789012345678901234567890", 0, "4080:e832481d7036fcee"},
      {"1", 39, "3f7d:ae397d8aa96c1b78"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.digits) + "e-" + std::to_string(c.decimals));
    EXPECT_EQ(hex_bits(ExtendedFloat::from_decimal(c.digits, c.decimals)), c.bits);
  }
  // The smallest subnormal is 3.6e-4951: half of it is a tie with 0, and
  // beyond the largest finite value (1.19e4932) lies infinity.
  EXPECT_EQ(hex_bits(ExtendedFloat::from_decimal("1", 4951)), "0000:0000000000000000");
  // 2e-4951 is about 0.55 of the smallest subnormal and rounds up to it; 1e-4951 above is about
  // 0.27 of it and rounds to 0.
  EXPECT_EQ(hex_bits(ExtendedFloat::from_decimal("2", 4951)), "0000:0000000000000001");
  // 12 and 4931 zeros is 1.2e4932, just beyond the largest finite value; 11 with as many zeros, on
  // the next line, is 1.1e4932 and must stay finite although it has 4933 digits.
  EXPECT_EQ(ExtendedFloat::from_decimal("12" + std::string(4931, '0'), 0), infinity);
  EXPECT_EQ(hex_bits(ExtendedFloat::from_decimal("11" + std::string(4931, '0'), 0)), "7ffe:ecb12aed7f5875e1");
}

}  // namespace
