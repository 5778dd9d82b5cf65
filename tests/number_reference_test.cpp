// The number services and the cost model checked against MPFR: 64-bit
// significands rounded to nearest stand for the working values, 24-bit ones
// for the singles. Random cases come from fixed seeds, so a failure repeats.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "console/number_text.h"
#include "console/numbers/uint128.h"
#include "flow/cost_model.h"
#include "support/extended_float_bits.h"
#include "support/mismatches.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int case_scale = 4;  // sanitizer builds run slower; still 250k cost-model calculations
#else
constexpr int case_scale = 1;
#endif

constexpr int cost_cases = 1'000'000 / case_scale;
constexpr int working_value_cases = 1'000'000 / case_scale;
constexpr int random_single_cases = 600'000 / case_scale;
constexpr int tie_cases = 100'000 / case_scale;

constexpr mpfr_prec_t working_precision = 64;
constexpr mpfr_prec_t single_precision = 24;
constexpr mpfr_rnd_t nearest = MPFR_RNDN;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Compares the 80 bits of the extended format, sign of zero included.
bool same_bits(ExtendedFloat a, ExtendedFloat b) {
  return a.sign_exponent() == b.sign_exponent() && a.significand() == b.significand();
}

class Real {
 public:
  explicit Real(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  ~Real() { mpfr_clear(value_); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;
  operator mpfr_ptr() { return value_; }

 private:
  mpfr_t value_;
};

// A normal or zero working value into a variable of 64 bits or more, and
// back from one of 64 bits: both exact.
void set_working_value(mpfr_ptr out, ExtendedFloat v) {
  const int exponent = (v.sign_exponent() & 0x7fff) - 16383 - 63;
  mpfr_set_uj_2exp(out, v.significand(), exponent, nearest);
  if (v.sign_bit()) mpfr_neg(out, out, nearest);
}

ExtendedFloat working_value_of(mpfr_ptr x) {
  const std::uint16_t sign = mpfr_signbit(x) ? std::uint16_t{0x8000} : std::uint16_t{0};
  if (mpfr_zero_p(x)) return ExtendedFloat::from_bits(sign, 0);
  const mpfr_exp_t e = mpfr_get_exp(x);  // x = 0.1... x 2^e
  Real scaled(working_precision);
  mpfr_abs(scaled, x, nearest);
  mpfr_mul_2si(scaled, scaled, 64 - e, nearest);
  return ExtendedFloat::from_bits(static_cast<std::uint16_t>(sign | (e - 1 + 16383)), mpfr_get_uj(scaled, nearest));
}

// The cost model rebuilt on MPFR from its rules alone. Each field of the
// record is a 24-bit variable, so a store is a rounding into it.
class ReferenceModel {
 public:
  struct Result {
    std::array<ExtendedFloat, 5> parsed{};
    CostValues values{};
    std::array<float, 4> yearly{};  // the amounts before share_and_round
    bool valid = false;
  };

  ReferenceModel() {
    mpfr_set_str(upper_, "0.7400000095367431640625", 10, nearest);
    mpfr_set_str(lower_, "0.23999999463558197021484375", 10, nearest);
    mpfr_set_ui_2exp(half_, 1, -1, nearest);
  }

  Result run(const std::array<std::string, 5>& entries) {
    Result r;
    for (int k = 0; k < 5; ++k) {
      parse(entries[k], v_[k]);
      r.parsed[k] = working_value_of(v_[k]);
    }
    mpfr_mul_ui(x_, v_[0], 12, nearest);
    store(km_, x_);
    mpfr_div_ui(x_, v_[1], 100, nearest);
    store(litres_, x_);
    mpfr_mul(x_, litres_, v_[2], nearest);
    mpfr_mul(x_, x_, km_, nearest);
    store(amount_[Fuel], x_);
    mpfr_mul_ui(x_, v_[3], 2, nearest);
    store(amount_[Insurance], x_);
    store(amount_[Tax], v_[4]);
    mpfr_add(x_, amount_[Tax], amount_[Fuel], nearest);
    mpfr_add(x_, x_, amount_[Insurance], nearest);
    store(amount_[Total], x_);

    CostValues& c = r.values;
    c.km_per_year = single(km_);
    c.litres_per_km = single(litres_);
    for (int i = Total; i <= Insurance; ++i) r.yearly[i] = c.amount[i] = single(amount_[i]);
    r.valid = mpfr_cmp_ui(amount_[Total], 1) >= 0;
    if (!r.valid) return r;

    for (int i = Total; i <= Insurance; ++i) {
      mpfr_mul_ui(x_, amount_[i], 100, nearest);
      mpfr_div(x_, x_, amount_[Total], nearest);
      mpfr_mul_ui(x_, x_, 100, nearest);
      to_cents(percent_, x_);
      mpfr_mul_ui(x_, amount_[i], 100, nearest);
      to_cents(amount_[i], x_);
      c.amount[i] = single(amount_[i]);
      c.percent[i] = single(percent_);
      c.bar_top[i] = bar_top_of_percent();
    }
    return r;
  }

 private:
  // Digits up to a second point, the point where the first one stood: the
  // exact integer divided by a power of ten.
  static void parse(const std::string& text, mpfr_ptr out) {
    const std::size_t point = text.find('.');
    const std::size_t end = point == std::string::npos ? text.size() : std::min(text.find('.', point + 1), text.size());
    unsigned long whole = 0, divisor = 1;
    for (std::size_t i = 0; i < end; ++i) {
      if (i == point) continue;
      whole = whole * 10 + static_cast<unsigned long>(text[i] - '0');
      if (point != std::string::npos && i > point) divisor *= 10;
    }
    mpfr_set_ui(out, whole, nearest);
    mpfr_div_ui(out, out, divisor, nearest);
  }

  // Working values are rounded to 64 bits first; the store rounds again.
  static void store(mpfr_ptr stored, mpfr_ptr working) { mpfr_set(stored, working, nearest); }
  static float single(mpfr_ptr stored) { return mpfr_get_flt(stored, nearest); }

  // stored = floor(x + 0.5) / 100
  void to_cents(mpfr_ptr stored, mpfr_ptr x) {
    mpfr_add(x, x, half_, nearest);
    mpfr_floor(x, x);
    mpfr_div_ui(x, x, 100, nearest);
    store(stored, x);
  }

  float bar_top_of_percent() {
    mpfr_floor(whole_, percent_);  // a whole single: exact in 24 bits
    mpfr_mul_ui(x_, whole_, 2, nearest);
    mpfr_ui_sub(x_, 349, x_, nearest);
    mpfr_sub(y_, percent_, whole_, nearest);
    if (mpfr_cmp(y_, upper_) > 0)
      mpfr_sub_ui(x_, x_, 2, nearest);
    else if (mpfr_cmp(y_, lower_) > 0)
      mpfr_sub_ui(x_, x_, 1, nearest);
    store(bar_top_, x_);
    return single(bar_top_);
  }

  Real v_[5] = {Real(working_precision), Real(working_precision), Real(working_precision),
                Real(working_precision), Real(working_precision)};
  Real x_{working_precision}, y_{working_precision};
  Real km_{single_precision}, litres_{single_precision}, percent_{single_precision};
  Real amount_[4] = {Real(single_precision), Real(single_precision), Real(single_precision),
                     Real(single_precision)};
  Real whole_{single_precision}, bar_top_{single_precision};
  Real upper_{single_precision}, lower_{single_precision}, half_{single_precision};
};

// What a user can type into the six-cell field: mostly figures with at most
// one point, sometimes any mix of digits and points. Sparse entries (often
// empty, few digits) bring totals near and below 1 DM.
std::string random_entry(std::mt19937_64& rng, bool sparse) {
  std::string text;
  if (sparse && rng() % 2) return text;
  if (rng() % 4 == 0) {
    const int length = static_cast<int>(rng() % 7);
    for (int i = 0; i < length; ++i) text += "0123456789."[rng() % 11];
    return text;
  }
  const int digits = 1 + static_cast<int>(rng() % (sparse ? 3 : 6));
  for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + rng() % 10);
  if (digits < 6 && rng() % 2) text.insert(rng() % (digits + 1), 1, '.');
  return text;
}

std::string describe(const std::array<std::string, 5>& entries) {
  std::string s = "entries";
  for (const std::string& e : entries) s += " \"" + e + "\"";
  return s;
}

TEST(NumberReference, CostModelFromRandomEntriesMatchesBitForBit) {
  std::mt19937_64 rng(20260101);
  ReferenceModel reference;
  Mismatches mismatches;
  int valid_cases = 0;
  for (int n = 0; n < cost_cases; ++n) {
    std::array<std::string, 5> entries;
    const bool sparse = rng() % 8 == 0;
    for (std::string& e : entries) e = random_entry(rng, sparse);
    const ReferenceModel::Result want = reference.run(entries);

    CostValues& got = cost_values();
    for (int k = 0; k < 5; ++k) {
      apply_entry(k + 1, entries[k]);
      mismatches.check(same_bits(parse_number(entries[k]), want.parsed[k]), [&] { return "parse \"" + entries[k] + "\""; });
    }
    const bool valid = compute_total();
    const CostValues& w = want.values;
    const auto same = [&](float a, float b, const char* field) {
      mismatches.check(bits(a) == bits(b), [&] { return std::string(field) + " for " + describe(entries); });
    };
    same(got.km_per_year, w.km_per_year, "km_per_year");
    same(got.litres_per_km, w.litres_per_km, "litres_per_km");
    for (int i = Total; i <= Insurance; ++i) same(got.amount[i], want.yearly[i], "yearly amount");
    mismatches.check(valid == want.valid, [&] { return "validity for " + describe(entries); });
    if (!valid || !want.valid) continue;

    ++valid_cases;
    for (int i = Total; i <= Insurance; ++i) {
      share_and_round(static_cast<CostIndex>(i));
      got.bar_top[i] = bar_top_of(got.percent[i]);
      same(got.amount[i], w.amount[i], "rounded amount");
      same(got.percent[i], w.percent[i], "percent");
      same(got.bar_top[i], w.bar_top[i], "bar_top");
    }
  }
  EXPECT_EQ(mismatches.count(), 0);
  EXPECT_GT(valid_cases, cost_cases / 2);
  EXPECT_GT(cost_cases - valid_cases, cost_cases / 100);
  std::printf("cost model: %d random calculations (%d with a valid total), %ld values compared\n", cost_cases,
              valid_cases, mismatches.checks());
}

// A working value 2^exponent x (1 + fraction), with the low bits often set
// to a tie or just beside one, or to a whole or half number.
ExtendedFloat random_working_value(std::mt19937_64& rng, int min_exponent, int max_exponent, int low_bits) {
  std::uint64_t significand = rng() | (1ull << 63);
  const std::uint64_t low_mask = (1ull << low_bits) - 1;
  const std::uint64_t half = 1ull << (low_bits - 1);
  switch (rng() % 5) {
    case 0: significand = (significand & ~low_mask) | half; break;
    case 1: significand = (significand & ~low_mask) | (half - 1); break;
    case 2: significand = (significand & ~low_mask) | (half + 1); break;
    case 3: significand &= ~low_mask; break;
    default: break;
  }
  const int exponent = min_exponent + static_cast<int>(rng() % (max_exponent - min_exponent + 1));
  const std::uint16_t sign = rng() % 2 ? 0x8000 : 0;
  return ExtendedFloat::from_bits(static_cast<std::uint16_t>(sign | (exponent + 16383)), significand);
}

TEST(NumberReference, IntegerPartAndStoreSingleMatchOnRandomWorkingValues) {
  std::mt19937_64 rng(20260102);
  Real x(working_precision), single(single_precision);
  Mismatches mismatches;
  for (int n = 0; n < working_value_cases; ++n) {
    // Whole parts from 1 to far beyond 2^64; the low bits sit at the point.
    const int exponent = static_cast<int>(rng() % 90) - 1;
    const int fraction_bits = std::clamp(63 - exponent, 1, 63);
    const ExtendedFloat v = random_working_value(rng, exponent, exponent, fraction_bits);
    set_working_value(x, v);
    mpfr_floor(x, x);
    mismatches.check(same_bits(integer_part(v), working_value_of(x)), [&] { return "integer_part " + hex_bits(v); });

    // The 40 bits a single drops, over the whole normal range.
    const ExtendedFloat w = random_working_value(rng, -126, 127, 40);
    set_working_value(x, w);
    mpfr_set(single, x, nearest);
    mismatches.check(bits(store_single(w)) == bits(mpfr_get_flt(single, nearest)),
                     [&] { return "store_single " + hex_bits(w); });
  }
  EXPECT_EQ(mismatches.count(), 0);
  std::printf("integer_part and store_single: %ld values compared\n", mismatches.checks());
}

// The display text built from MPFR's 18-digit expansion, with the layout
// read as "at most 7 digits before and 7 places after the point".
class ReferenceDisplay {
 public:
  std::string text(float f) {
    if (f == 0) return " 0 ";
    mpfr_set_flt(exact_, std::fabs(f), nearest);
    mpfr_exp_t e = 0;
    char digits18[32];
    mpfr_get_str(digits18, &e, 10, 18, exact_, nearest);  // 0.d1...d18 x 10^e
    const unsigned long long first8 = std::strtoull(digits18, nullptr, 10) / 10'000'000'000ull;
    unsigned long long d = first8 / 10 + (first8 % 10 >= 5 ? 1 : 0);
    long exponent = e;
    if (d == 10'000'000) {
      d /= 10;
      ++exponent;
    }
    while (d % 10 == 0) d /= 10;
    const std::string digits = std::to_string(d);
    const long p = static_cast<long>(digits.size());
    const long before = std::max(exponent, 0L);
    const long after = std::max(p - exponent, 0L);
    std::string body;
    if (before <= 7 && after <= 7) {
      for (long pos = 0; pos < before; ++pos) body += pos < p ? digits[pos] : '0';
      if (after > 0) body += '.';
      for (long pos = exponent; pos < p; ++pos) body += pos < 0 ? '0' : digits[pos];
    } else {
      char power[24];
      std::snprintf(power, sizeof power, "E%+ld", exponent - 1);
      body = digits.substr(0, 1) + (p > 1 ? "." + digits.substr(1) : "") + power;
    }
    return (f < 0 ? "-" : " ") + body + " ";
  }

 private:
  Real exact_{single_precision};
};

// Singles q / 2^s whose exact decimal expansion has `digits` significant
// digits ending in 5: an exact tie when rounded to digits - 1 places.
float random_tie(std::mt19937_64& rng, int digits, int min_s, int max_s) {
  std::uint64_t low = 1;  // 10^(digits - 1), at most 10^18
  for (int i = 1; i < digits; ++i) low *= 10;
  for (;;) {
    const int s = min_s + static_cast<int>(rng() % static_cast<std::uint64_t>(max_s - min_s + 1));
    std::uint64_t five_s = 1;  // at most 5^27 < 2^63
    for (int i = 0; i < s; ++i) five_s *= 5;
    const std::uint64_t q_low = (low + five_s - 1) / five_s;
    const std::uint64_t q_high = std::min((low * 10 - 1) / five_s, std::uint64_t{(1u << 24) - 1});
    if (q_low > q_high) continue;
    const std::uint64_t q = q_low + rng() % (q_high - q_low + 1);
    if ((Uint128{q} * five_s) % 10 != 5) continue;
    const float tie = std::ldexp(static_cast<float>(static_cast<std::uint32_t>(q)), -s);
    return rng() % 2 ? -tie : tie;
  }
}

TEST(NumberReference, DisplayFormMatchesAnExactDecimalExpansion) {
  std::mt19937_64 rng(20260103);
  ReferenceDisplay reference;
  Mismatches mismatches;
  const auto check = [&](float f) {
    mismatches.check(format_number(f) == reference.text(f), [&] {
      char hex[32];
      std::snprintf(hex, sizeof hex, "%a", static_cast<double>(f));
      return std::string(hex) + ": \"" + format_number(f) + "\", expected \"" + reference.text(f) + "\"";
    });
  };

  // Every bit pattern alike: all magnitudes, subnormals included.
  for (int n = 0; n < random_single_cases; ++n) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (std::isfinite(f)) check(f);
  }
  // Exact halves at the 8th digit (rounded away from zero) and at the 19th
  // (the 18-digit expansion rounds them to even).
  for (int n = 0; n < tie_cases; ++n) {
    check(random_tie(rng, 8, 0, 11));
    check(random_tie(rng, 19, 16, 27));
  }
  // Around every power of ten a single reaches, where the 7 digits carry over.
  Real power(single_precision);
  for (int k = -45; k <= 38; ++k) {
    mpfr_set_str(power, ("1e" + std::to_string(k)).c_str(), 10, nearest);
    float below = mpfr_get_flt(power, nearest), above = below;
    for (int step = 0; step < 8; ++step) {
      check(below);
      check(above);
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, std::numeric_limits<float>::infinity());
    }
  }
  EXPECT_EQ(mismatches.count(), 0);
  std::printf("display form: %ld singles compared\n", mismatches.checks());
}

}  // namespace
