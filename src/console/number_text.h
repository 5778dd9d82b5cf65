// Number services: how values are read from entry texts, rounded, stored as
// singles and shown on the screen.
//
// Working values are ExtendedFloat: the 80-bit extended format with a 64-bit
// significand, every operation rounded to nearest with ties to even, the
// same on every platform. A working value becomes a single only through
// store_single.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "console/numbers/extended_float.h"

static_assert(std::numeric_limits<float>::is_iec559, "singles must be IEEE binary32");

// The decimal value of an entry text, correctly rounded to the working
// precision: the collected digits form an exact integer that is divided by
// 10^(digits after the point) in one rounding. A first "." marks the point;
// a second "." or any character other than a digit ends the number ("1.2.3"
// gives 1.2, "12a5" and "12 5" give 12, "-5" gives 0), so the result is never
// negative. No digit before the end gives 0. Texts of any length are rounded
// this way; a value beyond the working range (some 4933 integer digits)
// becomes infinity.
ExtendedFloat parse_number(std::string_view text);

// The display text of a single: a sign character ("-" or blank), at most 7
// significant digits in fixed or exponent form, and a trailing blank, e.g.
// " .05 ", " 1234568 ", " 1.2E+17 ", "-12.5 ". Zero of either sign is " 0 ".
// Values that are not finite are shown as " INF ", "-INF " and " NAN ".
std::string format_number(float value);

// Writes format_number(value) at the cursor like print_text, without a line
// end; the cursor stays behind the trailing blank.
void print_number(float value);

// The largest integer not greater than value, exact for every finite value.
// Infinities and NaN come back unchanged.
ExtendedFloat integer_part(ExtendedFloat value);

// The single nearest to value, ties to even, rounded once from the working
// value. Magnitudes beyond the single range become infinities, as in IEEE.
float store_single(ExtendedFloat value);

// The nearest integer, ties to even. Values outside -32768 to 32767 are
// clamped to that range; NaN gives 0.
std::int16_t round_to_int16(ExtendedFloat value);
