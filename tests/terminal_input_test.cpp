#include "console/terminal/session/input.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

struct Pty {
  int terminal_side = -1;  // what a terminal emulator writes the keys to
  int program_side = -1;
  Pty() {
    // Raw, as the session has it: each byte is there to read at once.
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&terminal_side, &program_side, nullptr, &raw, nullptr) != 0) ADD_FAILURE() << "no pty";
  }
  ~Pty() {
    if (terminal_side >= 0) close(terminal_side);
    close(program_side);
  }
};

TEST(TerminalInputTest, ReadsWhatWaitsAndReturnsAtOnceWhenNothingDoes) {
  Pty pty;
  TerminalInput input(pty.program_side);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(input.read(), std::string());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

  ASSERT_EQ(write(pty.terminal_side, "4\x1b[A", 4), 4);
  std::optional<std::string> bytes;
  for (int tries = 0; tries < 1000 && (!bytes || bytes->empty()); ++tries) {
    bytes = input.read();
    if (bytes && bytes->empty()) usleep(1000);  // the line discipline passes them on
  }
  EXPECT_EQ(bytes, "4\x1b[A");
  // The descriptor it was given, the shell's, still blocks.
  EXPECT_FALSE(fcntl(pty.program_side, F_GETFL) & O_NONBLOCK);
  EXPECT_NE(input.fd(), pty.program_side);
}

TEST(TerminalInputTest, TheTerminalGoneReadsAsNone) {
  Pty pty;
  TerminalInput input(pty.program_side);
  close(pty.terminal_side);
  pty.terminal_side = -1;
  EXPECT_EQ(input.read(), std::nullopt);
}

}  // namespace
