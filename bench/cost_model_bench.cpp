// Cost of one whole calculation: the five entries applied, the total tested,
// and per category the share, the rounding and the bar top, as the chart
// asks for them. Run by hand: build-test/bench/cost_model_bench
#include <benchmark/benchmark.h>

#include <array>

#include "flow/cost_model.h"

namespace {

void WholeCalculation(benchmark::State& state) {
  const std::array<const char*, 5> entries = {"1000", "8", "1.50", "300", "250"};
  for (auto _ : state) {
    for (int k = 1; k <= 5; ++k) apply_entry(k, entries[k - 1]);
    benchmark::DoNotOptimize(compute_total());
    CostValues& c = cost_values();
    for (int i = Total; i <= Insurance; ++i) {
      share_and_round(static_cast<CostIndex>(i));
      c.bar_top[i] = bar_top_of(c.percent[i]);
    }
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(WholeCalculation);

}  // namespace

BENCHMARK_MAIN();
