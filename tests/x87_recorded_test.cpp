// The working type against results the x87 computed on the machine that
// built these tests (x87_cases, run by scripts/test-cross.sh, which names
// the file in AUTOKOSTEN_X87_CASES): the same bits on processors without
// 80-bit arithmetic of their own, whatever their byte order or word size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "console/numbers/extended_float.h"
#include "support/extended_float_bits.h"
#include "support/mismatches.h"

namespace {

ExtendedFloat from_text(const std::string& text) {
  const auto sign_exponent = static_cast<std::uint16_t>(std::stoul(text.substr(0, 4), nullptr, 16));
  return ExtendedFloat::from_bits(sign_exponent, std::stoull(text.substr(5), nullptr, 16));
}

// Every NaN counts as the same result: the format leaves the payload open.
bool same(ExtendedFloat got, ExtendedFloat want) {
  return want.is_nan() ? got.is_nan() : hex_bits(got) == hex_bits(want);
}

bool same_single(float got, std::uint32_t want) {
  return std::isnan(got) ? (want & 0x7fffffffu) > 0x7f800000u : single_bits(got) == want;
}

bool matches(const std::string& operation, ExtendedFloat a, const std::string& b, const std::string& want) {
  if (operation == "single") return same_single(a.to_single(), static_cast<std::uint32_t>(std::stoul(want, nullptr, 16)));
  const ExtendedFloat result = from_text(want);
  if (operation == "floor") return same(floor(a), result);
  if (operation == "nearest") return same(nearest_integer(a), result);
  const ExtendedFloat y = from_text(b);
  if (operation == "+") return same(a + y, result);
  if (operation == "-") return same(a - y, result);
  if (operation == "*") return same(a * y, result);
  if (operation == "/") return same(a / y, result);
  ADD_FAILURE() << "unknown operation " << operation;
  return false;
}

TEST(RecordedX87Results, EveryOperationGivesTheRecordedBits) {
  const char* path = std::getenv("AUTOKOSTEN_X87_CASES");
  ASSERT_NE(path, nullptr) << "AUTOKOSTEN_X87_CASES names no file of x87 results (x87_cases writes one)";
  std::ifstream cases(path);
  ASSERT_TRUE(cases) << "cannot read " << path;
  Mismatches mismatches;
  std::map<std::string, long> per_operation;
  std::string operation, a, b, want;
  while (cases >> operation >> a >> b >> want) {
    ++per_operation[operation];
    mismatches.check(matches(operation, from_text(a), b, want),
                     [&] { return operation + " " + a + " " + b + ": want " + want; });
  }
  EXPECT_EQ(mismatches.count(), 0);
  EXPECT_EQ(per_operation.size(), 7u) << "the file lacks operations";
  for (const auto& [name, count] : per_operation) std::printf("%s: %ld recorded x87 results compared\n", name.c_str(), count);
}

}  // namespace
