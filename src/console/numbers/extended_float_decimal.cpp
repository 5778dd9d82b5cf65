// The correctly rounded value of a decimal: the digits as an exact integer,
// divided by the exact power of ten in one rounding.
#include <cstdint>
#include <optional>
#include <vector>

#include "console/numbers/extended_float.h"

namespace {

// Up to 10^27 every power of ten is a working value (5^27 < 2^64), and so is
// every integer below 2^64: their quotient is then one division.
constexpr std::int64_t exact_powers_of_ten = 27;

std::optional<std::uint64_t> integer_below_2_64(std::string_view digits) {
  std::uint64_t n = 0;
  for (const char c : digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

// An unsigned integer of any size, 32-bit limbs from the lowest, no
// zero limb at the top.
using Natural = std::vector<std::uint32_t>;

void multiply_add(Natural& n, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::uint32_t& limb : n) {
    carry += std::uint64_t{limb} * factor;
    limb = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  if (carry) n.push_back(static_cast<std::uint32_t>(carry));
}

int bit_length(const Natural& n) {
  if (n.empty()) return 0;
  int top = 32;
  while (!(n.back() >> (top - 1))) --top;
  return static_cast<int>(n.size() - 1) * 32 + top;
}

Natural shifted_left(const Natural& n, int bits) {
  Natural out(static_cast<std::size_t>(bits / 32), 0);
  const int shift = bits % 32;
  std::uint32_t carry = 0;
  for (const std::uint32_t limb : n) {
    out.push_back(limb << shift | carry);
    carry = shift ? limb >> (32 - shift) : 0;
  }
  if (carry) out.push_back(carry);
  return out;
}

void double_in_place(Natural& n) {
  std::uint32_t carry = 0;
  for (std::uint32_t& limb : n) {
    const std::uint32_t next = limb >> 31;
    limb = limb << 1 | carry;
    carry = next;
  }
  if (carry) n.push_back(carry);
}

bool less(const Natural& a, const Natural& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

// a -= b, for b <= a.
void subtract(Natural& a, const Natural& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t d = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
    borrow = d < 0;
    a[i] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
  while (!a.empty() && a.back() == 0) a.pop_back();
}

}  // namespace

ExtendedFloat ExtendedFloat::from_decimal(std::string_view digits, std::int64_t decimals) {
  if (const auto n = integer_below_2_64(digits); n && decimals >= 0 && decimals <= exact_powers_of_ten) {
    ExtendedFloat power_of_ten = 1;
    for (std::int64_t i = 0; i < decimals; ++i) power_of_ten = power_of_ten * 10;
    return ExtendedFloat(*n) / power_of_ten;
  }

  // Otherwise as big integers, with every quotient bit the rounding needs
  // and the remainder kept as one bit.
  Natural numerator, denominator{1};
  for (const char c : digits) multiply_add(numerator, 10, static_cast<std::uint32_t>(c - '0'));
  if (numerator.empty()) return ExtendedFloat();
  for (std::int64_t i = 0; i < decimals; ++i) multiply_add(denominator, 10, 0);

  // numerator / denominator lies between 2^(e - 1) and 2^(e + 1); scaled by
  // 2^-e, between 1/2 and 2. Long division then gives its bits from the
  // 2^0 place down: 67 of them make a quotient of 66 or 67 bits.
  const int e = bit_length(numerator) - bit_length(denominator);
  if (e < 0)
    numerator = shifted_left(numerator, -e);
  else
    denominator = shifted_left(denominator, e);
  Wide quotient = 0;
  for (int bit = 0; bit < 67; ++bit) {
    quotient <<= 1;
    if (!less(numerator, denominator)) {
      subtract(numerator, denominator);
      quotient |= 1;
    }
    double_in_place(numerator);
  }
  return rounded(false, quotient, e - 66, !numerator.empty());
}
