#include "console/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "console/testing.h"
#include "console/text_screen.h"

namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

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

TEST(FormatNumber, ShowsTheStoredSingleAsInTheTable) {
  for (const DisplayCase& c : display_cases) {
    SCOPED_TRACE(c.value);
    const float stored = store_single(std::strtold(c.value, nullptr));
    // Both texts are exact in long double, so this compares the exact value.
    EXPECT_EQ(static_cast<long double>(stored), std::strtold(c.stored, nullptr));
    EXPECT_EQ(format_number(stored), c.text);
  }
}

TEST(FormatNumber, ExtremeSinglesUseTheLongestExponentForms) {
  EXPECT_EQ(format_number(std::numeric_limits<float>::max()), " 3.402823E+38 ");
  EXPECT_EQ(format_number(-std::numeric_limits<float>::max()), "-3.402823E+38 ");
  EXPECT_EQ(format_number(std::numeric_limits<float>::denorm_min()), " 1.401298E-45 ");
  EXPECT_EQ(format_number(std::numeric_limits<float>::min()), " 1.175494E-38 ");
}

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
  EXPECT_EQ(screen.cell(10, 75).character, ' ');
  EXPECT_EQ(screen.row, 11);
  EXPECT_EQ(screen.column, 10);
  reset_console_for_test();
}

struct ParseCase {
  const char* text;
  long double value;  // the literal is the correctly rounded decimal value
};

TEST(ParseNumber, GivesTheCorrectlyRoundedValueOfTheDigitsUpToASecondPoint) {
  const ParseCase cases[] = {
      {"", 0}, {".", 0}, {"..", 0}, {"5", 5}, {"5.", 5}, {".5", 0.5L}, {"00.5", 0.5L},
      {"0.05", 0.05L}, {"12.5", 12.5L}, {"000123", 123}, {"999999", 999999}, {"1.2.3", 1.2L},
      {"1..5", 1}, {"..5", 0}, {".00001", 0.00001L}, {"9.9999", 9.9999L}, {".99999", 0.99999L},
      {"1.004", 1.004L}, {"0.005", 0.005L}, {"0.99", 0.99L},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const long double v = parse_number(c.text);
    EXPECT_EQ(v, c.value);
    EXPECT_FALSE(std::signbit(v));
  }
}

TEST(ParseNumber, IsTheQuotientOfTheDigitsAndAPowerOfTenNotASingle) {
  // 0.05 is not a single: the working value keeps all 64 bits.
  EXPECT_EQ(parse_number("0.05"), 5.0L / 100.0L);
  EXPECT_NE(parse_number("0.05"), static_cast<long double>(0.05f));
  EXPECT_EQ(parse_number("1.2.3"), 12.0L / 10.0L);
}

TEST(ParseNumber, OtherCharactersEndTheNumber) {
  const ParseCase cases[] = {
      {"-5", 0}, {"+5", 0}, {" 5", 0}, {"12 5", 12}, {"12a5", 12}, {"1e5", 1},
      {"1,5", 1}, {"3.5x", 3.5L}, {"inf", 0}, {"nan", 0}, {"0x10", 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_number(c.text), c.value);
  }
}

TEST(ParseNumber, LongTextsAreStillRoundedOnce) {
  EXPECT_EQ(parse_number("1234567890123456789012345678901234567890"),
            1234567890123456789012345678901234567890.0L);
  EXPECT_EQ(parse_number(".000000000000000000000000000000000000001"), 1e-39L);
  EXPECT_EQ(parse_number("1" + std::string(6000, '0')), std::numeric_limits<long double>::infinity());
  EXPECT_EQ(parse_number("." + std::string(6000, '0') + "1"), 0.0L);
}

TEST(IntegerPart, IsTheExactFloorForEveryMagnitude) {
  const struct {
    long double value, floor;
  } cases[] = {
      {7.99L, 7}, {2.5L, 2}, {-2.5L, -3}, {1234567.5L, 1234567}, {0.5L, 0}, {-0.5L, -1},
      {0x1p62L + 0.5L, 0x1p62L}, {-(0x1p62L + 0.5L), -(0x1p62L + 1)},
      {0x1p63L - 0.5L, 0x1p63L - 1},
      // 100 x the largest fuel amount + 0.5: beyond the 64-bit integers.
      {100.0L * 120000003270770688.0L + 0.5L, 12000000327077068800.0L},
      {0x1.0000000000000002p+70L, 0x1.0000000000000002p+70L},
      {-0x1.0000000000000002p+70L, -0x1.0000000000000002p+70L},
      {std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::infinity()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(integer_part(c.value), c.floor);
  }
  EXPECT_TRUE(std::isnan(integer_part(std::numeric_limits<long double>::quiet_NaN())));
}

TEST(StoreSingle, RoundsOnceFromTheWorkingValueTiesToEven) {
  const struct {
    long double value;
    float single;
  } cases[] = {
      // Through double this would round twice and give 1.
      {1 + 0x1p-24L + 0x1p-60L, 0x1.000002p+0f},
      {1 + 0x1p-24L, 1.0f},
      {1 + 3 * 0x1p-24L, 0x1.000004p+0f},
      {0.08L, 0x1.47ae14p-4f},
      {0x1.fffffefp+127L, std::numeric_limits<float>::max()},
      {0x1.ffffffp+127L, std::numeric_limits<float>::infinity()},
      {-1e39L, -std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(bits(store_single(c.value)), bits(c.single));
  }
}

TEST(RoundToInt16, RoundsTiesToEvenAndClampsOutsideTheRange) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    long double value;
    std::int16_t whole;
  } cases[] = {
      {2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {0.5L, 0}, {1.5L, 2}, {7, 7}, {61, 61}, {3, 3},
      {32767.4L, 32767}, {-32768, -32768}, {32767.5L, 32767}, {1e6L, 32767}, {-1e6L, -32768},
      {inf, 32767}, {-inf, -32768}, {std::numeric_limits<long double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(round_to_int16(c.value), c.whole);
  }
}

}  // namespace
