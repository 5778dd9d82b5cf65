/*
 * Runs small programs through ProgramRunner while the test acts as the front-end: it pushes keys,
 * may ask for a stop, and then calls wait for the outcome. That outcome is an exit status, no
 * status after a stop, or the exception that escaped the program. Keyboard and console are shared
 * by all runs, so the fixture resets them around each test.
 */
#include "console/program_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <chrono>
#include <string>
#include <thread>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/testing.h"

namespace {

class ProgramRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_console_for_test(); }
  void TearDown() override { reset_console_for_test(); }
};

TEST_F(ProgramRunnerTest, ReportsTheExitStatusOfEveryWayTheProgramEnds) {
  const struct {
    const char* what;
    std::function<void()> program;
    // Empty when the program was stopped rather than ending by itself.
    std::optional<int> status;
  } cases[] = {
      {"end_program", [] { end_program(); }, 0},
      {"returning", [] {}, 0},
      {"stopped while it waits for a key", [] { throw ProgramStopped{}; }, std::nullopt},
  };
  for (const auto& c : cases) {
    // Declared before the runner, whose callback refers to it, so that it outlives the runner.
    std::atomic<int> ends{0};
    ProgramRunner runner(c.program, [&ends] { ++ends; });
    EXPECT_EQ(runner.wait(), c.status) << c.what;
    EXPECT_TRUE(runner.ended()) << c.what;
    EXPECT_EQ(ends.load(), 1) << c.what << ": the front-end is told once";
  }
}

TEST_F(ProgramRunnerTest, AnExceptionThatEscapesTheProgramReachesTheFrontEnd) {
  ProgramRunner runner([] { throw std::runtime_error("kaputt"); });
  EXPECT_THROW(
      {
        try {
          runner.wait();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "kaputt");
          // Thrown again so that EXPECT_THROW, outside this block, still sees the exception after
          // its text was checked.
          throw;
        }
      },
      std::runtime_error);
}

TEST_F(ProgramRunnerTest, PollKeyWaitsForAKeyAndReturnsIt) {
  // Written by the program and read here only after wait has returned, so the two never touch it
  // at once.
  std::string got;
  ProgramRunner runner([&got] {
    got = poll_key();
    got += poll_key();
    end_program();
  });
  // Typed once the program has long been waiting: an empty answer would
  // leave it with the wrong keys.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  push_key("7");
  push_key(scan_key(scan_code::del));
  EXPECT_EQ(runner.wait(), 0);
  EXPECT_EQ(got, std::string("7") + scan_key(scan_code::del)) << "no empty poll, keys in order";
}

TEST_F(ProgramRunnerTest, StopEndsAProgramWaitingForAKeyAndLaterRunsWaitAgain) {
  std::atomic<int> polls{0};
  {
    // This loop has no exit of its own, so wait can return only if the stop breaks into poll_key.
    ProgramRunner runner([&polls] {
      for (;;) {
        poll_key();
        ++polls;
      }
    });
    push_key("1");
    runner.stop();
    EXPECT_EQ(runner.wait(), std::nullopt);
  }
  EXPECT_LE(polls.load(), 1) << "a stopped program takes no more keys";

  clear_keyboard();  // the "1", if the program did not take it first
  // Pushed before the poll, because poll_key on this thread would otherwise wait for a key nobody
  // types.
  push_key("3");
  EXPECT_EQ(poll_key(), "3") << "once the stopped run is over, keys are polled again";
  push_key("2");
  ProgramRunner next([] {
    if (poll_key() == "2") end_program();
  });
  EXPECT_EQ(next.wait(), 0) << "the next program waits for keys as usual";
}

}  // namespace
