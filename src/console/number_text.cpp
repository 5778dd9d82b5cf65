#include "console/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/text_screen.h"

namespace {

constexpr int max_digits = 7;

// A positive magnitude as 0.d1d2...dp x 10^exponent, p <= 7, no trailing zero.
struct ShownDigits {
  std::string digits;
  int exponent;
};

// Correctly rounded 18-digit expansion (ties to even), then rounded to 7
// digits on the 8th digit alone, half away from zero.
ShownDigits shown_digits_of(float magnitude) {
  // A single is exact in double, so %.17e rounds only once.
  char expansion[40];
  std::snprintf(expansion, sizeof expansion, "%.17e", static_cast<double>(magnitude));

  // "d.ddddddddddddddddde+XX"; the separator depends on the locale, so only
  // the digits before the "e" are taken.
  std::string digits;
  const char* cursor = expansion;
  for (; *cursor != 'e'; ++cursor)
    if (*cursor >= '0' && *cursor <= '9') digits += *cursor;
  int exponent = std::atoi(cursor + 1) + 1;

  long kept = std::stol(digits.substr(0, max_digits));
  if (digits[max_digits] >= '5') ++kept;
  if (kept == 10'000'000) {
    kept = 1'000'000;
    ++exponent;
  }
  std::string rounded = std::to_string(kept);
  rounded.erase(rounded.find_last_not_of('0') + 1);
  return {rounded, exponent};
}

std::string exponent_form(const ShownDigits& shown) {
  std::string body = shown.digits.substr(0, 1);
  if (shown.digits.size() > 1) body.append(1, '.').append(shown.digits, 1);
  const int power = shown.exponent - 1;
  body += power >= 0 ? "E+" : "E-";
  return body + std::to_string(std::abs(power));
}

// Fixed form as long as it needs at most 7 digits before and at most 7
// places after the point; exponent form otherwise.
std::string body_of(const ShownDigits& shown) {
  const int p = static_cast<int>(shown.digits.size());
  const int e = shown.exponent;
  if (e > max_digits) return exponent_form(shown);
  if (p <= e) return shown.digits + std::string(e - p, '0');
  // Appended in place: a character string in front of a temporary makes
  // GCC 12 at -O3 warn of an overlapping copy that cannot happen.
  if (e >= 1) return shown.digits.substr(0, e).append(1, '.').append(shown.digits, static_cast<std::size_t>(e));
  if (p - e <= max_digits) return std::string(1, '.').append(static_cast<std::size_t>(-e), '0').append(shown.digits);
  return exponent_form(shown);
}

}  // namespace

ExtendedFloat parse_number(std::string_view text) {
  std::string digits;
  std::int64_t decimals = 0;
  bool seen_point = false;
  for (const char c : text) {
    if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (c >= '0' && c <= '9') {
      digits += c;
      if (seen_point) ++decimals;
    } else {
      break;
    }
  }
  return ExtendedFloat::from_decimal(digits, decimals);
}

std::string format_number(float value) {
  if (std::isnan(value)) return " NAN ";
  const char sign = std::signbit(value) ? '-' : ' ';
  if (std::isinf(value)) return sign + std::string("INF ");
  if (value == 0.0f) return " 0 ";
  return sign + body_of(shown_digits_of(std::fabs(value))) + ' ';
}

void print_number(float value) { print_text(format_number(value)); }

ExtendedFloat integer_part(ExtendedFloat value) { return floor(value); }

float store_single(ExtendedFloat value) { return value.to_single(); }

std::int16_t round_to_int16(ExtendedFloat value) {
  return static_cast<std::int16_t>(value.to_integer_clamped(-32768, 32767));
}
