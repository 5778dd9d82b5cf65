// The annual cost model: the five entries turned into yearly amounts, the
// test of the total, and per category the rounded amount, its share of the
// total and the top row of its bar.
//
// Formulas run on working values (ExtendedFloat) and are rounded to single
// only where a field is stored; the operand order is part of the result.
#pragma once

#include <string_view>

enum CostIndex : int { Total = 0, Fuel = 1, Tax = 2, Insurance = 3 };
constexpr int cost_categories = 4;

struct CostValues {
  float km_per_year = 0;
  float litres_per_km = 0;
  float amount[cost_categories] = {};   // DM per year, after share_and_round to two decimals
  float percent[cost_categories] = {};  // share of amount[Total], two decimals
  float bar_top[cost_categories] = {};  // pixel row of a bar's top; 349 is the base line
};

// The program's one record. Never cleared: each calculation writes every
// field before it reads it.
CostValues& cost_values();

// Entry k (1 distance per month, 2 litres per 100 km, 3 price per litre,
// 4 half-yearly insurance, 5 yearly tax) converted and stored. Entry 3 uses
// the results of entries 1 and 2. Any other k changes nothing.
void apply_entry(int k, std::string_view entry_text);

// Stores amount[Total] and tells whether it is at least 1 DM. A total that
// is not a number is not valid either.
bool compute_total();

// Sets percent[i] from amount[i] and amount[Total], then rounds amount[i] to
// two decimals. Called for Total first, so the other shares are taken of the
// rounded total, and only after a valid total (with a zero total the share
// comes out infinite or NaN). An i outside 0-3 changes nothing.
void share_and_round(CostIndex i);

// The top row of a bar for share p: two rows per whole percent above the
// base line 349, plus one or two for the fraction. A p that is not finite
// gives the base line.
float bar_top_of(float p);
