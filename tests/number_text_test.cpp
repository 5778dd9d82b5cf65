/*
 * Checks how numbers become screen text, and how typed text becomes a wide working value that is
 * then floored, narrowed to a single or rounded to a 16-bit integer. Expected results come from
 * literal tables or from one exact division, and many are compared bit by bit, so that an error in
 * the last place or a wrong sign on zero shows up. Only the printing test touches the shared
 * console, which it resets before and after.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "console/testing.h"
#include "console/text_screen.h"
#include "support/extended_float_bits.h"

namespace {

// The middle column guards the table itself: if the decimal text did not round to the single the
// row was written for, the expected text would be judged against the wrong input.
struct DisplayCase {
  const char* value;   // decimal text, stored as a single first
  const char* stored;  // that single, written out exactly
  const char* text;
};

// Each row: the single that reaches format_number, and what it must show.
const DisplayCase display_cases[] = {
    {"0", "0", " 0 "},
    {"0.5", "0.5", " .5 "},
    {"0.05", "0.0500000007450580596923828125", " .05 "},
    {"0.01", "0.00999999977648258209228515625", " .01 "},
    {"12.75", "12.75", " 12.75 "},
    {"100", "100", " 100 "},
    {"2520", "2520", " 2520 "},
    {"1234.56", "1234.56005859375", " 1234.56 "},
    {"123456.78", "123456.78125", " 123456.8 "},
    {"999999.9", "999999.875", " 999999.9 "},
    {"1234567.5", "1234567.5", " 1234568 "},
    {"9999999", "9999999", " 9999999 "},
    {"10000000", "10000000", " 1E+7 "},
    {"12345678", "12345678", " 1.234568E+7 "},
    {"150000000", "150000000", " 1.5E+8 "},
    {"123456789", "123456792", " 1.234568E+8 "},
    {"1.2e17", "120000003270770688", " 1.2E+17 "},
    {"0.0001", "0.0000999999974737875163555145263671875", " .0001 "},
    {"0.0000001", "0.00000010000000116860974230803549289703369140625", " .0000001 "},
    {"0.00000001", "0.00000000999999993922529029077850282192230224609375", " 1E-8 "},
    {"0.00012345", "0.000123449994134716689586639404296875", " 1.2345E-4 "},
    {"1.9999999", "1.99999988079071044921875", " 2 "},
    {"0.99999994", "0.999999940395355224609375", " .9999999 "},
    {"-12.5", "-12.5", "-12.5 "},
    {"1.5e-8", "0.0000000149999994647487255861051380634307861328125", " 1.5E-8 "},
    {"1234567.89", "1234567.875", " 1234568 "},
    {"-0", "-0", " 0 "},
};

// At most seven significant digits are shown, without trailing zeros or a zero before the point:
// 123456.78125 gives 123456.8, and 1.99999988 rounds up to 2. Whole values stay plain up to
// 9999999, while 10000000 becomes 1E+7. Small values stay plain as long as their digits fit in
// seven decimal places: .0001 does, but 0.00012345 needs eight and becomes 1.2345E-4. The first
// character is a minus or a blank, and negative zero takes the blank.
TEST(FormatNumber, ShowsTheStoredSingleAsInTheTable) {
  for (const DisplayCase& c : display_cases) {
    SCOPED_TRACE(c.value);
    const float stored = std::strtof(c.value, nullptr);
    // A single is exact in a double, so this compares the exact value.
    EXPECT_EQ(static_cast<double>(stored), std::strtod(c.stored, nullptr));
    EXPECT_EQ(format_number(stored), c.text);
  }
}

TEST(FormatNumber, ExtremeSinglesUseTheLongestExponentForms) {
  EXPECT_EQ(format_number(std::numeric_limits<float>::max()), " 3.402823E+38 ");
  EXPECT_EQ(format_number(-std::numeric_limits<float>::max()), "-3.402823E+38 ");
  EXPECT_EQ(format_number(std::numeric_limits<float>::denorm_min()), " 1.401298E-45 ");
  EXPECT_EQ(format_number(std::numeric_limits<float>::min()), " 1.175494E-38 ");
}

// The sign column still applies to infinity, but a NaN shows no minus even when its sign bit is
// set.
TEST(FormatNumber, NonFiniteValuesAreNamed) {
  EXPECT_EQ(format_number(std::numeric_limits<float>::infinity()), " INF ");
  EXPECT_EQ(format_number(-std::numeric_limits<float>::infinity()), "-INF ");
  EXPECT_EQ(format_number(std::numeric_limits<float>::quiet_NaN()), " NAN ");
  EXPECT_EQ(format_number(-std::numeric_limits<float>::quiet_NaN()), " NAN ");
}

TEST(PrintNumber, WritesAtTheCursorInTheCurrentColourAndKeepsTheTrailingBlank) {
  reset_console_for_test();
  set_color(14);
  locate(4, 7);
  print_number(1234.56f);
  print_text("DM");
  ScreenModel screen = snapshot_screen();
  // The number takes nine cells with its blanks and "DM" two more, so columns 7 to 17 are filled
  // and the cursor rests on 18.
  std::string row4;
  for (int c = 7; c <= 17; ++c) {
    row4 += static_cast<char>(screen.cell(4, c).character);
    EXPECT_EQ(screen.cell(4, c).foreground, 14);
  }
  EXPECT_EQ(row4, " 1234.56 DM");
  EXPECT_EQ(screen.column, 18);

  // Nine characters from column 75 would run past column 80: the number
  // starts on the next row instead.
  locate(10, 75);
  print_number(1234.56f);
  screen = snapshot_screen();
  std::string row11;
  for (int c = 1; c <= 9; ++c) row11 += static_cast<char>(screen.cell(11, c).character);
  EXPECT_EQ(row11, " 1234.56 ");
  // The number moves as a whole, so nothing of it may be left where the cursor stood.
  EXPECT_EQ(screen.cell(10, 75).character, ' ');
  EXPECT_EQ(screen.row, 11);
  EXPECT_EQ(screen.column, 10);
  reset_console_for_test();
}

// The value of a text as the quotient of two exact integers, divided in one
// rounding, and for some the bits of that quotient as well.
struct ParseCase {
  const char* text;
  // The digits that count, with the point removed; the divisor is the power of ten for the places
  // after it, so "12.5" is 125 over 10.
  std::int64_t digits;
  std::int64_t divisor;
};

// A 64-bit significand holds both integers exactly, so the division is the only step that rounds.
ExtendedFloat quotient(const ParseCase& c) { return ExtendedFloat(c.digits) / c.divisor; }

// The first point starts the decimals and a second one ends the number: "1.2.3" is 1.2 and "..5"
// is 0. A text without digits gives plus zero, not an error.
TEST(ParseNumber, GivesTheCorrectlyRoundedValueOfTheDigitsUpToASecondPoint) {
  const ParseCase cases[] = {
      {"", 0, 1}, {".", 0, 1}, {"..", 0, 1}, {"5", 5, 1}, {"5.", 5, 1}, {".5", 5, 10}, {"00.5", 5, 10},
      {"0.05", 5, 100}, {"12.5", 125, 10}, {"000123", 123, 1}, {"999999", 999999, 1}, {"1.2.3", 12, 10},
      {"1..5", 1, 1}, {"..5", 0, 1}, {".00001", 1, 100000}, {"9.9999", 99999, 10000}, {".99999", 99999, 100000},
      {"1.004", 1004, 1000}, {"0.005", 5, 1000}, {"0.99", 99, 100},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ExtendedFloat v = parse_number(c.text);
    EXPECT_EQ(hex_bits(v), hex_bits(quotient(c)));
    EXPECT_FALSE(v.sign_bit());
  }
}

// The bits are the biased exponent, then the significand with its leading 1 written out. For 0.05,
// 3ffa lies 5 below 3fff, so the value is 1.6 times 2 to the power -5.
TEST(ParseNumber, KeepsAllSixtyFourBitsNotASingle) {
  const struct {
    const char* text;
    const char* bits;
  } cases[] = {
      {"0.05", "3ffa:cccccccccccccccd"}, {"0.08", "3ffb:a3d70a3d70a3d70a"}, {"1.2", "3fff:999999999999999a"},
      {"1.004", "3fff:8083126e978d4fdf"}, {".99999", "3ffe:ffff583a53b8e4b8"}, {".00001", "3fee:a7c5ac471b478423"},
  };
  for (const auto& c : cases) EXPECT_EQ(hex_bits(parse_number(c.text)), c.bits) << c.text;
  // The nearest single to 0.05 has only 24 significant bits, so equality here would mean that the
  // parser had narrowed its result.
  EXPECT_NE(parse_number("0.05"), ExtendedFloat(0.05f));
}

// Signs, blanks, commas and exponent letters are not part of a number. What was read before them
// counts, so "1e5" is 1 and "-5" is 0.
TEST(ParseNumber, OtherCharactersEndTheNumber) {
  const ParseCase cases[] = {
      {"-5", 0, 1}, {"+5", 0, 1}, {" 5", 0, 1}, {"12 5", 12, 1}, {"12a5", 12, 1}, {"1e5", 1, 1},
      {"1,5", 1, 1}, {"3.5x", 35, 10}, {"inf", 0, 1}, {"nan", 0, 1}, {"0x10", 0, 1},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hex_bits(parse_number(c.text)), hex_bits(quotient(c)));
  }
}

TEST(ParseNumber, LongTextsAreStillRoundedOnce) {
  EXPECT_EQ(hex_bits(parse_number("1234567890123456789012345678901234567890")), "4080:e832481d7036fcee");
  EXPECT_EQ(hex_bits(parse_number(".000000000000000000000000000000000000001")), "3f7d:ae397d8aa96c1b78");
  // Ten to the power 6000 is above the largest extended value, and the text on the next line is
  // below the smallest, so they end as infinity and plus zero.
  EXPECT_EQ(parse_number("1" + std::string(6000, '0')), ExtendedFloat::infinity());
  EXPECT_EQ(hex_bits(parse_number("." + std::string(6000, '0') + "1")), hex_bits(ExtendedFloat()));
}

TEST(IntegerPart, IsTheExactFloorForEveryMagnitude) {
  const ExtendedFloat two_62 = 0x1p62;
  // This is 2 to the power 70 plus 128, the next representable value, so it is whole already and
  // must come back unchanged.
  const ExtendedFloat just_above_2_70 = ExtendedFloat::from_bits(0x3fff + 70, 0x8000000000000001);
  const struct {
    ExtendedFloat value, floor;
  } cases[] = {
      {parse_number("7.99"), 7}, {2.5, 2}, {-2.5, -3}, {1234567.5, 1234567}, {0.5, 0}, {-0.5, -1},
      {two_62 + 0.5, two_62}, {-(two_62 + 0.5), -(two_62 + 1)}, {0x1p63 - ExtendedFloat(0.5), 0x1p63 - ExtendedFloat(1)},
      // 100 x the largest fuel amount + 0.5: beyond the 64-bit integers.
      {100 * ExtendedFloat(120000003270770688.0) + 0.5, 12000000327077068800ull},
      {just_above_2_70, just_above_2_70}, {-just_above_2_70, -just_above_2_70},
      {ExtendedFloat::infinity(), ExtendedFloat::infinity()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hex_bits(c.value));
    EXPECT_EQ(hex_bits(integer_part(c.value)), hex_bits(c.floor));
  }
  EXPECT_TRUE(integer_part(ExtendedFloat::quiet_nan()).is_nan());
}

// Near 1, singles lie 2^-23 apart, so 1 + 2^-24 is a tie and goes to the even 1. The extra 2^-60
// lifts the first case above the tie, but a double would drop it. At the top of the range, a value
// below the midpoint between the largest single and 2^128 gives the largest single, and the
// midpoint itself gives infinity.
TEST(StoreSingle, RoundsOnceFromTheWorkingValueTiesToEven) {
  const struct {
    ExtendedFloat value;
    float single;
  } cases[] = {
      // Through double this would round twice and give 1.
      {1 + ExtendedFloat(0x1p-24) + 0x1p-60, 0x1.000002p+0f},
      {1 + ExtendedFloat(0x1p-24), 1.0f},
      {1 + 3 * ExtendedFloat(0x1p-24), 0x1.000004p+0f},
      {parse_number("0.08"), 0x1.47ae14p-4f},
      {0x1.fffffefp+127, std::numeric_limits<float>::max()},
      {0x1.ffffffp+127, std::numeric_limits<float>::infinity()},
      {-1e39, -std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hex_bits(c.value));
    EXPECT_EQ(single_bits(store_single(c.value)), single_bits(c.single));
  }
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 32767.5 would round to 32768,
// which does not fit and is clamped to 32767. Infinities clamp to the limit of their sign, and NaN
// gives 0.
TEST(RoundToInt16, RoundsTiesToEvenAndClampsOutsideTheRange) {
  const ExtendedFloat inf = ExtendedFloat::infinity();
  const struct {
    ExtendedFloat value;
    std::int16_t whole;
  } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {7, 7}, {61, 61}, {3, 3},
      {32767.4, 32767}, {-32768, -32768}, {32767.5, 32767}, {1e6, 32767}, {-1e6, -32768},
      {inf, 32767}, {-inf, -32768}, {ExtendedFloat::quiet_nan(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hex_bits(c.value));
    EXPECT_EQ(round_to_int16(c.value), c.whole);
  }
}

}  // namespace
