#include "console/terminal/session/session.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

int terminal_side = -1;  // what a terminal emulator would read

// A handler someone installed before the session: it reports what the
// terminal had received by the time it ran (async-signal-safe calls only).
extern "C" void earlier_handler(int) {
  static char seen[4096];
  std::size_t length = 0;
  ssize_t count;
  while (length < sizeof seen && (count = read(terminal_side, seen + length, sizeof seen - length)) > 0)
    length += static_cast<std::size_t>(count);
  const std::string_view text(seen, length);
  const bool cancel_first = length > 0 && seen[0] == '\x18';
  const bool screen_back = text.find("\x1b[?1049l") != std::string_view::npos;
  const char* report = cancel_first && screen_back ? "earlier handler: CAN first, normal screen\n"
                                                   : "earlier handler: the terminal not given back first\n";
  (void)!write(STDERR_FILENO, report, std::strlen(report));
}

// Runs in the death test's child: a session on a pseudo-terminal, the
// terminal's side emptied of the enter text, then `number` raised.
void raise_in_session(int number) {
  int program_side = -1;
  if (openpty(&terminal_side, &program_side, nullptr, nullptr, nullptr) != 0) std::_Exit(3);
  fcntl(terminal_side, F_SETFL, O_NONBLOCK);
  TerminalSession session(program_side, program_side, TerminalTraits{});
  char bytes[1024];
  while (read(terminal_side, bytes, sizeof bytes) > 0) {
  }
  raise(number);
  std::fprintf(stderr, "went on after the signal\n");
  std::_Exit(0);
}

TEST(TerminalSessionDeathTest, EndingSignalGivesTheTerminalBackThenRunsTheEarlierHandlerThenEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        signal(SIGUSR1, earlier_handler);
        raise_in_session(SIGUSR1);
      },
      testing::KilledBySignal(SIGUSR1), "earlier handler: CAN first, normal screen");
  EXPECT_EXIT(raise_in_session(SIGINT), testing::ExitedWithCode(130), "");
  EXPECT_EXIT(raise_in_session(SIGRTMIN + 3), testing::KilledBySignal(SIGRTMIN + 3), "");
  // Started with the signal ignored (nohup): it stays ignored.
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        raise_in_session(SIGHUP);
      },
      testing::ExitedWithCode(0), "went on after the signal");
}

}  // namespace
