// Real-time figures of the result chart, from the Enter of the fifth entry
// to the prompt: the pause before the bars, the rise of the bars, and the
// process's resident memory. Prints figures; run by hand.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "console/headless/headless_run.h"
#include "console/runtime/clock.h"
#include "console/testing.h"
#include "flow/program.h"

namespace {

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  for (int round = 1; round <= 3; ++round) {
    SteadyClock clock;
    HeadlessRun run(run_program, clock);
    run.type("1000\r8\r1.50\r300\r");
    run.wait_until_idle();
    const auto start = std::chrono::steady_clock::now();
    run.type("250\r");
    // The first bar level shows as yellow on the base line under the total.
    double first_level = -1;
    while (first_level < 0) {
      if (snapshot_screen().pixel(100, 349) == 14) first_level = seconds_since(start);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.wait_until_idle();
    const double prompt = seconds_since(start);
    std::printf("round %d: pause before the first level %.3f s, levels %.3f s, Enter to prompt %.3f s\n", round,
                first_level, prompt - first_level, prompt);
  }
  std::printf("peak resident memory: %ld KiB\n", resident_kib());
}
