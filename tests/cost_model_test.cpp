/*
 * Checks the cost calculation from typed entries to chart positions, mostly by comparing the bits
 * of floats. The entries go through apply_entry into the one record that cost_values() returns,
 * compute_total adds up the total and judges it, then share_and_round and bar_top_of derive each
 * share and its bar top. That order is needed, because the shares are taken of the total after it
 * has been rounded. The record outlives a single test, so the fixture refills it with NaN before
 * each one.
 */
#include "flow/cost_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "console/number_text.h"
#include "support/extended_float_bits.h"

namespace {

// Starts every test from a record full of NaN, so any field read before this
// calculation wrote it shows up in the results.
class CostModel : public ::testing::Test {
 protected:
  void SetUp() override {
    CostValues& c = cost_values();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    c.km_per_year = c.litres_per_km = nan;
    for (int i = 0; i < cost_categories; ++i) c.amount[i] = c.percent[i] = c.bar_top[i] = nan;
  }

  static void enter(const std::array<const char*, 5>& entries) {
    // Entry numbers count from 1, the array from 0. They go in ascending order because the fuel
    // amount is already complete after entry 3, which uses what entries 1 and 2 stored.
    for (int k = 1; k <= 5; ++k) apply_entry(k, entries[k - 1]);
  }

  // What the chart does for a valid total.
  static void share_all() {
    CostValues& c = cost_values();
    for (int i = Total; i <= Insurance; ++i) {
      // Total comes first, since its rounding changes the base of the other shares: a total of
      // 1.004 becomes 1, and a tax of 1.004 is then 100.4 percent.
      share_and_round(static_cast<CostIndex>(i));
      c.bar_top[i] = bar_top_of(c.percent[i]);
    }
  }
};

struct Example {
  const char* name;
  std::array<const char*, 5> entries;
  // Each array below is indexed by CostIndex, in the order Total, Fuel, Tax, Insurance.
  float total;  // before rounding
  std::array<float, 4> amount, percent, bar_top;
};

const Example examples[] = {
    {"worked example, 250 DM tax", {"1000", "8", "1.50", "300", "250"}, 2290,
     {2290, 1440, 250, 600}, {100, 62.88f, 10.92f, 26.2f}, {149, 223, 327, 297}},
    {"worked example, 200 DM tax", {"1000", "8", "1.50", "300", "200"}, 2240,
     {2240, 1440, 200, 600}, {100, 64.29f, 8.93f, 26.79f}, {149, 220, 331, 295}},
    {"only tax, 1 DM", {"", "", "", "", "1"}, 1,
     {1, 0, 1, 0}, {100, 0, 100, 0}, {149, 349, 149, 349}},
    // The tax's share is taken of the rounded total.
    {"only tax, 1.004 DM", {"", "", "", "", "1.004"}, 1.004f,
     {1, 0, 1, 0}, {100, 0, 100.4f, 0}, {149, 349, 148, 349}},
    // 0.005 is stored just below the half and rounds down; the total above.
    {"insurance 1, tax 0.005", {"", "", "", "1", "0.005"}, 2.005f,
     {2.01f, 0, 0, 2}, {100, 0, 0.25f, 99.5f}, {149, 349, 348, 150}},
};

TEST_F(CostModel, ExamplesGiveTheseAmountsSharesAndBarTopsBitForBit) {
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    // The fixture does this once per test only. Without the repeat, a field left unwritten would
    // still hold the previous example's value and could pass.
    SetUp();
    enter(e.entries);
    ASSERT_TRUE(compute_total());
    const CostValues& c = cost_values();
    // Must precede share_all, which overwrites the total with its rounded value, for example 2.005
    // with 2.01.
    EXPECT_EQ(single_bits(c.amount[Total]), single_bits(e.total));
    share_all();
    for (int i = Total; i <= Insurance; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(single_bits(c.amount[i]), single_bits(e.amount[i]));
      EXPECT_EQ(single_bits(c.percent[i]), single_bits(e.percent[i]));
      EXPECT_EQ(single_bits(c.bar_top[i]), single_bits(e.bar_top[i]));
    }
  }
}

TEST_F(CostModel, WorkedExampleStoresEachEntryAsItIsApplied) {
  const CostValues& c = cost_values();
  apply_entry(1, "1000");
  EXPECT_EQ(c.km_per_year, 12000.0f);
  apply_entry(2, "8");
  EXPECT_EQ(single_bits(c.litres_per_km), single_bits(0.08f));
  // The nearest single to 0.08 lies below the decimal value; this is what pulls the product
  // checked further down under 1440.
  EXPECT_LT(ExtendedFloat(c.litres_per_km), parse_number("0.08"));
  apply_entry(3, "1.50");
  // The extended product lies just below 1440; only the store makes it 1440.
  EXPECT_LT((c.litres_per_km * parse_number("1.50")) * c.km_per_year, 1440);
  EXPECT_EQ(c.amount[Fuel], 1440.0f);
  apply_entry(4, "300");
  EXPECT_EQ(c.amount[Insurance], 600.0f);
  apply_entry(5, "250");
  EXPECT_EQ(c.amount[Tax], 250.0f);
  // Applying entries leaves the total alone; only compute_total writes it.
  EXPECT_TRUE(std::isnan(c.amount[Total]));
  EXPECT_TRUE(compute_total());
  EXPECT_EQ(c.amount[Total], 2290.0f);
}

TEST_F(CostModel, WorkedExampleShowsTheseTexts) {
  enter({"1000", "8", "1.50", "300", "250"});
  ASSERT_TRUE(compute_total());
  share_all();
  const CostValues& c = cost_values();
  // The formatted text carries a blank on either side and drops trailing zeros, so 26.20 shows as
  // 26.2.
  const char* amounts[] = {" 2290 ", " 1440 ", " 250 ", " 600 "};
  const char* shares[] = {" 100 ", " 62.88 ", " 10.92 ", " 26.2 "};
  for (int i = Total; i <= Insurance; ++i) {
    EXPECT_EQ(format_number(c.amount[i]), amounts[i]);
    EXPECT_EQ(format_number(c.percent[i]), shares[i]);
  }
}

TEST_F(CostModel, TotalBelowOneIsInvalid) {
  // The limit is 1 DM inclusive. Insurance .5 passes because it is doubled to 1, and a text of
  // points alone counts as zero.
  const struct {
    std::array<const char*, 5> entries;
    bool valid;
  } cases[] = {
      {{"", "", "", "", ""}, false},
      {{".", "..", "", ".", ""}, false},
      {{"", "", "", "", "0.99"}, false},
      {{"", "", "", "", "1"}, true},
      {{"", "", "", ".5", ""}, true},
      {{"1", "1", "1", "", ""}, false},  // 12 km x 0.01 l x 1 DM = 0.12 DM
      {{"10", "1", "1", "", ""}, true},  // 1.2 DM
  };
  for (const auto& c : cases) {
    SetUp();
    enter(c.entries);
    EXPECT_EQ(compute_total(), c.valid) << cost_values().amount[Total];
  }
  SetUp();
  enter({"", "", "", "", ""});
  compute_total();
  // Empty entries must store zeros over the fixture's NaN. Comparing bits also rules out a
  // negative zero.
  for (float amount : cost_values().amount) EXPECT_EQ(single_bits(amount), single_bits(0.0f));
}

// A bar top is 349 minus 2 for each whole percent, minus 1 more if the fraction is above .24, or 2
// more if above .74. So 62.88 gives 349 - 124 - 2 = 223. A fraction equal to the threshold does
// not count as above it, hence 348 for 0.74.
TEST(BarTop, FractionThresholdsAreTheSinglesNearest074And024) {
  const struct {
    float p, top;
  } cases[] = {
      {0.74f, 348}, {12.74f, 324}, {50.74f, 247},  // .74 stored at, below, above the threshold
      {0.24f, 349}, {12.24f, 325}, {2.24f, 344}, {50.24f, 248},
      {0.75f, 347}, {0.25f, 348}, {0, 349}, {100, 149}, {100.5f, 148}, {62.88f, 223},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(single_bits(bar_top_of(c.p)), single_bits(c.top));
  }
}

TEST(BarTop, ShareThatIsNotFiniteGivesTheBaseLine) {
  EXPECT_EQ(bar_top_of(std::numeric_limits<float>::quiet_NaN()), 349.0f);
  EXPECT_EQ(bar_top_of(std::numeric_limits<float>::infinity()), 349.0f);
  EXPECT_EQ(bar_top_of(-std::numeric_limits<float>::infinity()), 349.0f);
}

TEST_F(CostModel, OutOfRangeArgumentsChangeNothing) {
  enter({"1000", "8", "1.50", "300", "250"});
  ASSERT_TRUE(compute_total());
  // A copy, not a reference, or the comparison would be of the record with itself. It is compared
  // as bytes because a field still holding NaN would not equal itself.
  const CostValues before = cost_values();
  // These are the nearest values outside the valid ranges, 1 to 5 for entries and 0 to 3 for
  // indices.
  apply_entry(0, "5");
  apply_entry(6, "5");
  share_and_round(static_cast<CostIndex>(-1));
  share_and_round(static_cast<CostIndex>(4));
  EXPECT_EQ(std::memcmp(&before, &cost_values(), sizeof before), 0);
}

// A comparison such as NaN < 1 is false, so a check that only rejects totals below 1 would let
// this one through.
TEST_F(CostModel, TotalThatIsNotANumberIsInvalid) {
  // The fixture leaves every amount NaN.
  EXPECT_FALSE(compute_total());
}

}  // namespace
