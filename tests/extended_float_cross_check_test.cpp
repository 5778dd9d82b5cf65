// ExtendedFloat against the processor's own 80-bit arithmetic, bit for bit.
// Only where long double is that format (x86 with x87); elsewhere the
// tables of extended_float_test.cpp and the MPFR reference tests speak for
// the type. Random cases come from fixed seeds, so a failure repeats.
#include <cfloat>

#if LDBL_MANT_DIG == 64

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "console/number_text.h"
#include "console/numbers/extended_float.h"
#include "support/hard_operands.h"
#include "support/mismatches.h"
#include "support/x87_bits.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long cases_per_operation = 2'000'000;  // sanitizer builds run 4 to 5 times slower
#else
constexpr long cases_per_operation = 10'000'000;
#endif

// Every NaN counts as the same result: the format leaves the payload open.
bool same(ExtendedFloat got, long double want) {
  if (std::isnan(want)) return got.is_nan();
  const ExtendedFloat w = from_hardware(want);
  // Comparing the encoded parts rather than the values tells -0 from +0, which == would treat as
  // equal.
  return got.sign_exponent() == w.sign_exponent() && got.significand() == w.significand();
}

std::string show(long double x) {
  const ExtendedFloat e = from_hardware(x);
  char text[80];
  // Prints the exact bits first, as sign and exponent followed by the significand, because two
  // neighbouring values can look alike in decimal.
  std::snprintf(text, sizeof text, "%04x:%016llx (%La)", e.sign_exponent(),
                static_cast<unsigned long long>(e.significand()), x);
  return text;
}

struct BinaryOperation {
  const char* name;
  // Plain function pointers suffice, since the lambdas in the table capture nothing. Both members
  // perform the same operation, one in software and one on the processor.
  ExtendedFloat (*ours)(ExtendedFloat, ExtendedFloat);
  long double (*hardware)(long double, long double);
};

// The order has to match the names in operation_name, which are picked by index. The first
// character of each name also tells hard_pair which operation the operands are meant for.
const BinaryOperation binary_operations[] = {
    {"+", [](ExtendedFloat a, ExtendedFloat b) { return a + b; }, [](long double a, long double b) { return a + b; }},
    {"-", [](ExtendedFloat a, ExtendedFloat b) { return a - b; }, [](long double a, long double b) { return a - b; }},
    {"*", [](ExtendedFloat a, ExtendedFloat b) { return a * b; }, [](long double a, long double b) { return a * b; }},
    {"/", [](ExtendedFloat a, ExtendedFloat b) { return a / b; }, [](long double a, long double b) { return a / b; }},
};

void check_binary(const BinaryOperation& op, ExtendedFloat a, ExtendedFloat b, Mismatches& mismatches) {
  // Both sides start from the same operands, so a difference can only come from the operation or
  // the conversion.
  const long double x = to_hardware(a), y = to_hardware(b);
  mismatches.check(same(op.ours(a, b), op.hardware(x, y)), [&] {
    return show(x) + " " + op.name + " " + show(y) + ": got " + show(to_hardware(op.ours(a, b))) + ", want " +
           show(op.hardware(x, y));
  });
}

class CrossCheck : public ::testing::TestWithParam<BinaryOperation> {};

TEST_P(CrossCheck, RandomHardOperandPairsGiveTheProcessorsBits) {
  const BinaryOperation& op = GetParam();
  Draw d(20260200 + static_cast<std::uint64_t>(&op - binary_operations));
  Mismatches mismatches;
  for (long n = 0; n < cases_per_operation; ++n) {
    const auto [a, b] = hard_pair(d, op.name[0]);
    check_binary(op, a, b, mismatches);
  }
  EXPECT_EQ(mismatches.count(), 0);
  std::printf("%s: %ld random operand pairs compared\n", op.name, mismatches.checks());
}

// GoogleTest allows only letters, digits and underscores in the names of parameterized tests, so
// the operator signs cannot serve here.
std::string operation_name(const ::testing::TestParamInfo<BinaryOperation>& info) {
  static const char* const names[] = {"Add", "Subtract", "Multiply", "Divide"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Operations, CrossCheck, ::testing::ValuesIn(binary_operations), operation_name);

TEST(CrossCheck, RandomHardOperandPairsCompareAsTheProcessorDoes) {
  Draw d(20260210);
  Mismatches mismatches;
  for (long n = 0; n < cases_per_operation; ++n) {
    // Mostly an ordinary value; about one draw in twenty gives NaN or zero instead, half of the
    // time each.
    const ExtendedFloat a = d.below(20) ? d.value() : d.below(2) ? ExtendedFloat::quiet_nan() : ExtendedFloat();
    // One time in eight b is a itself or its negative, because independent draws would hardly ever
    // be equal. This also pairs +0 with -0, which must compare equal, and NaN with NaN, for which
    // only != holds.
    const ExtendedFloat b = d.below(8) ? d.partner(a) : d.below(2) ? a : -a;
    const long double x = to_hardware(a), y = to_hardware(b);
    // Both arrays list the six comparisons in the same order, so a single memcmp checks them all
    // at once.
    const bool ours[] = {a<b, a <= b, a == b, a != b, a> b, a >= b};
    const bool want[] = {x<y, x <= y, x == y, x != y, x> y, x >= y};
    mismatches.check(std::memcmp(ours, want, sizeof ours) == 0, [&] { return show(x) + " against " + show(y); });
  }
  EXPECT_EQ(mismatches.count(), 0);
  std::printf("comparisons: %ld random operand pairs compared\n", mismatches.checks());
}

// Values around the places where each conversion rounds.
struct UnaryOperation {
  const char* name;
  bool (*matches)(ExtendedFloat ours, long double hardware);
  // Supplies operands close to where this conversion changes its result; evenly spread values
  // would rarely land there.
  ExtendedFloat (*draw)(Draw&);
};

bool same_single(float a, float b) {
  // If only b is NaN the bit patterns differ, so one test for a is enough. Zeros of different sign
  // count as a mismatch.
  return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::int16_t hardware_int16(long double v) {
  // NaN needs its own case: fmin and fmax ignore a NaN argument, so the clamp below would turn it
  // into 32767.
  if (std::isnan(v)) return 0;
  // Rounds first, to the even neighbour on a tie in the default mode (2.5 gives 2), and then
  // limits the range. The order matters at the top: 32767.5 rounds to 32768 and is brought back to
  // 32767. Converting an out-of-range value directly would be undefined.
  return static_cast<std::int16_t>(std::fmax(-32768.0L, std::fmin(32767.0L, std::nearbyint(v))));
}

// IntegerPart is held to floor, not to truncation, so -1.5 must give -2. The two single rows cover
// to_single and store_single separately against the same hardware conversion.
const UnaryOperation unary_operations[] = {
    {"Floor", [](ExtendedFloat a, long double x) { return same(floor(a), std::floor(x)); }, near_integers},
    {"IntegerPart", [](ExtendedFloat a, long double x) { return same(integer_part(a), std::floor(x)); }, near_integers},
    {"NearestInteger", [](ExtendedFloat a, long double x) { return same(nearest_integer(a), std::nearbyint(x)); },
     near_integers},
    {"ToSingle", [](ExtendedFloat a, long double x) { return same_single(a.to_single(), static_cast<float>(x)); },
     near_singles},
    {"StoreSingle", [](ExtendedFloat a, long double x) { return same_single(store_single(a), static_cast<float>(x)); },
     near_singles},
    {"RoundToInt16", [](ExtendedFloat a, long double x) { return round_to_int16(a) == hardware_int16(x); }, near_int16},
};

class UnaryCrossCheck : public ::testing::TestWithParam<UnaryOperation> {};

TEST_P(UnaryCrossCheck, RandomValuesNearTheRoundingPlacesGiveTheProcessorsResult) {
  const UnaryOperation& op = GetParam();
  Draw d(20260220 + static_cast<std::uint64_t>(&op - unary_operations));
  Mismatches mismatches;
  for (long n = 0; n < cases_per_operation; ++n) {
    // The three rows that draw from near_integers replace about one draw in fifty with a negated
    // value, where rounding down and rounding towards zero part ways. The other rows keep their
    // own generator throughout.
    const ExtendedFloat a = near_integers == op.draw && d.below(50) == 0 ? -d.value(d.between(-70, -1), 0) : op.draw(d);
    mismatches.check(op.matches(a, to_hardware(a)),
                     [&] { return std::string(op.name) + " of " + show(to_hardware(a)); });
  }
  EXPECT_EQ(mismatches.count(), 0);
  std::printf("%s: %ld random values compared\n", op.name, mismatches.checks());
}

std::string unary_name(const ::testing::TestParamInfo<UnaryOperation>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Conversions, UnaryCrossCheck, ::testing::ValuesIn(unary_operations), unary_name);

// What the old parse did: the C library's correctly rounded strtold.
long double hardware_decimal(const std::string& digits, std::int64_t decimals) {
  // The decimals become a negative exponent, so that "150" with 2 decimals is read as "150e-2".
  // This way the value is rounded once only, not first as an integer and again in a division.
  return std::strtold((digits + "e-" + std::to_string(decimals)).c_str(), nullptr);
}

TEST(CrossCheck, EveryEntryTextParsesToTheCorrectlyRoundedQuotient) {
  // All texts of up to six digits and points: what the entry field can hold.
  const std::string symbols = "0123456789.";
  Mismatches mismatches;
  std::string text;
  for (int length = 0; length <= 6; ++length) {
    long count = 1;
    for (int i = 0; i < length; ++i) count *= 11;
    // Each code is a number in base 11 whose digits select the symbols, lowest digit first. For
    // length 2, code 21 leaves 10 and then 1, which gives ".1". Length 0 has one code, the empty
    // text.
    for (long code = 0; code < count; ++code) {
      text.clear();
      for (long rest = code, i = 0; i < length; ++i, rest /= 11) text += symbols[static_cast<std::size_t>(rest % 11)];
      std::string digits;
      std::int64_t decimals = 0;
      const std::size_t point = text.find('.');
      // Reading stops at a second point or at the end of the text. "1.2.3" therefore yields the
      // digits 12 with one decimal, which is 1.2.
      const std::size_t end =
          point == std::string::npos ? text.size() : std::min(text.find('.', point + 1), text.size());
      for (std::size_t i = 0; i < end; ++i) {
        if (i == point) continue;
        digits += text[i];
        if (point != std::string::npos && i > point) ++decimals;
      }
      // A text without digits, be it empty or made of points, counts as zero.
      const long double want = digits.empty() ? 0.0L : hardware_decimal(digits, decimals);
      mismatches.check(same(parse_number(text), want), [&] { return "\"" + text + "\""; });
    }
  }
  // One check for each text of every length, 1948717 in total, so a gap in the enumeration would
  // fail here even without any mismatch.
  EXPECT_EQ(mismatches.checks(), 1 + 11 + 121 + 1331 + 14641 + 161051 + 1771561);
  EXPECT_EQ(mismatches.count(), 0);
}

TEST(CrossCheck, LongRandomDecimalsAreCorrectlyRounded) {
  Draw d(20260230);
  Mismatches mismatches;
  for (long n = 0; n < cases_per_operation / 20; ++n) {
    std::string digits;
    // A 64-bit significand holds 19 decimal digits at most with certainty, so the longer texts
    // cannot be converted by way of one 64-bit integer.
    const int length = d.between(1, 45);
    for (int i = 0; i < length; ++i) digits += static_cast<char>('0' + d.below(10));
    // Long runs of one digit bring the quotient next to a tie.
    if (d.below(2))
      digits.replace(static_cast<std::size_t>(d.below(length)), std::string::npos,
                     static_cast<std::size_t>(d.between(0, 25)), d.below(2) ? '0' : '9');
    const std::int64_t decimals = d.between(0, 60);
    // The run put in above may have length 0 and start at the first digit. Then no digits remain,
    // and strtold reads such a text as zero.
    mismatches.check(same(ExtendedFloat::from_decimal(digits, decimals), hardware_decimal(digits, decimals)),
                     [&] { return digits + "e-" + std::to_string(decimals); });
  }
  EXPECT_EQ(mismatches.count(), 0);
  std::printf("long decimals: %ld compared\n", mismatches.checks());
}

// Hand-picked values: zeros, subnormals, the ends of the normal range,
// infinities, NaN, neighbours of 1 and 2, halves, and the program's largest
// magnitudes. Every pair goes through every operation.
TEST(CrossCheck, EdgeValuesInEveryPairAndEveryOperation) {
  const long double inf = std::numeric_limits<long double>::infinity();
  // Several values sit at precision limits. 2^-63 is the last place of 1, and 2^-64 is half of it,
  // so 1 + 2^-64 is a tie that goes back to 1. From 2^63 upwards every value is an integer, which
  // floor has to return unchanged.
  const long double positive[] = {
      0.0L,
      0x1p-16445L,
      0x3p-16445L,
      0x0.fffffffffffffffep-16382L,
      0x1p-16382L,
      0x1.0000000000000002p-16382L,
      0x1p-16383L * 3,
      0x1p-64L,
      0x1p-63L,
      0.25L,
      0.5L,
      0x1.fffffffffffffffep-1L,
      1.0L,
      0x1.0000000000000002p+0L,
      1.5L,
      0x1.fffffffffffffffep+0L,
      2.0L,
      3.0L,
      10.0L,
      100.0L,
      0.1L,
      0.74L,
      0x1p63L,
      0x1.fffffffffffffffep+63L,
      0x1p64L,
      1.2e17L,
      1.2e19L,
      0x1.fffffffffffffffep+16383L,
      0x1p16383L,
      inf,
      std::numeric_limits<long double>::quiet_NaN(),
  };
  std::vector<long double> values;
  for (const long double v : positive) {
    values.push_back(v);
    // Negating each value adds -0, negative infinity and a NaN with the other sign, making 62
    // values and 3844 ordered pairs.
    values.push_back(-v);
  }
  Mismatches mismatches;
  for (const long double x : values) {
    const ExtendedFloat a = from_hardware(x);
    for (const UnaryOperation& op : unary_operations)
      mismatches.check(op.matches(a, x), [&] { return std::string(op.name) + " of " + show(x); });
    for (const long double y : values) {
      const ExtendedFloat b = from_hardware(y);
      for (const BinaryOperation& op : binary_operations) check_binary(op, a, b, mismatches);
      mismatches.check((a < b) == (x < y) && (a == b) == (x == y) && (a > b) == (x > y),
                       [&] { return "comparing " + show(x) + " with " + show(y); });
    }
  }
  EXPECT_EQ(mismatches.count(), 0);
}

}  // namespace

#endif
