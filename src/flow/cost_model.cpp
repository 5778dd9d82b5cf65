/*
 * Turns the entries into yearly amounts, a total, rounded shares and bar heights. The steps pass
 * their results through the one static record, so they must run in order: entries, total, then
 * shares.
 */
#include "flow/cost_model.h"

#include <cmath>

#include "console/number_text.h"

namespace {

// The fraction thresholds are the singles nearest 0.74 and 0.24, compared
// with the exact fraction; shares are singles, so .74 and .24 fall on
// either side of them depending on the whole part.
constexpr float two_rows_above = 0.74f;
constexpr float one_row_above = 0.24f;

constexpr float base_line = 349;

bool is_category(int i) { return i >= Total && i <= Insurance; }

}  // namespace

CostValues& cost_values() {
  static CostValues values;
  return values;
}

void apply_entry(int k, std::string_view entry_text) {
  CostValues& c = cost_values();
  const ExtendedFloat v = parse_number(entry_text);
  switch (k) {
    case 1: c.km_per_year = store_single(12 * v); break;
    case 2: c.litres_per_km = store_single(v / 100); break;
    // Entries 1000, 8 and 1.50 give 12000 km per year, 0.08 litres per km and so 1440 DM.
    case 3: c.amount[Fuel] = store_single((c.litres_per_km * v) * c.km_per_year); break;
    case 4: c.amount[Insurance] = store_single(2 * v); break;
    case 5: c.amount[Tax] = store_single(v); break;
    default: break;
  }
}

bool compute_total() {
  CostValues& c = cost_values();
  c.amount[Total] =
      store_single((ExtendedFloat(c.amount[Tax]) + c.amount[Fuel]) + c.amount[Insurance]);
  return c.amount[Total] >= 1.0f;
}

void share_and_round(CostIndex i) {
  if (!is_category(i)) return;
  CostValues& c = cost_values();
  const ExtendedFloat amount = c.amount[i];
  // Adding 0.5 before the cut rounds to the nearest hundredth: 1440 of 2290 gives 6288.2, then
  // 6288 and 62.88. The share must come first, as the next line overwrites the amount it uses.
  c.percent[i] = store_single(integer_part(100 * ((100 * amount) / c.amount[Total]) + 0.5) / 100);
  c.amount[i] = store_single(integer_part(100 * amount + 0.5) / 100);
}

float bar_top_of(float p) {
  if (!std::isfinite(p)) return base_line;
  const float t = store_single(integer_part(p));
  // For 62.88 the whole part gives 349 - 124 = 225, and the fraction .88 takes two more rows,
  // giving 223.
  ExtendedFloat top = base_line - 2 * ExtendedFloat(t);
  const ExtendedFloat f = ExtendedFloat(p) - t;
  if (f > two_rows_above)
    top -= 2;
  else if (f > one_row_above)
    top -= 1;
  return store_single(top);
}
