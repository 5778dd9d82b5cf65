// Writes operations of the working type with the results of the x87's own
// 80-bit arithmetic, one per line, for the tests on processors without it
// (x87_recorded_test.cpp, run by scripts/test-cross.sh):
//   <operation> <a> <b> <result>
// with values as their bits, "seee:ssssssssssssssss", b "-" for the
// operations of one operand and a single's result as its 8 hex digits.
// Usage: x87_cases CASES_PER_OPERATION >cases.txt
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "support/extended_float_bits.h"
#include "support/hard_operands.h"
#include "support/x87_bits.h"

namespace {

void write(const char* operation, ExtendedFloat a, const std::string& b, const std::string& result) {
  std::printf("%s %s %s %s\n", operation, hex_bits(a).c_str(), b.c_str(), result.c_str());
}

std::string x87_bits(long double x) { return hex_bits(from_hardware(x)); }

}  // namespace

int main(int argc, char** argv) {
  const long cases = argc == 2 ? std::atol(argv[1]) : 0;
  if (cases <= 0) {
    std::fprintf(stderr, "usage: x87_cases CASES_PER_OPERATION\n");
    return 2;
  }
  const char operations[] = "+-*/";
  for (int i = 0; i < 4; ++i) {
    Draw d(20261224 + static_cast<std::uint64_t>(i));
    const char name[] = {operations[i], '\0'};
    for (long n = 0; n < cases; ++n) {
      const auto [a, b] = hard_pair(d, operations[i]);
      const long double x = to_hardware(a), y = to_hardware(b);
      const long double results[] = {x + y, x - y, x * y, x / y};
      write(name, a, hex_bits(b), x87_bits(results[i]));
    }
  }
  Draw d(20261230);
  for (long n = 0; n < cases; ++n) {
    const ExtendedFloat a = near_integers(d);
    write("floor", a, "-", x87_bits(std::floor(to_hardware(a))));
    write("nearest", a, "-", x87_bits(std::nearbyint(to_hardware(a))));
    const ExtendedFloat s = near_singles(d);
    char single[12];
    std::snprintf(single, sizeof single, "%08x", single_bits(static_cast<float>(to_hardware(s))));
    write("single", s, "-", single);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
