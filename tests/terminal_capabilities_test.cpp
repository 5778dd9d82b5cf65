#include "console/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "console/keyboard.h"

namespace {

// Probes a terminal type from the system's terminfo database with a clean
// environment, and puts the environment back afterwards.
class TerminalProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : names)
      if (const char* value = std::getenv(name)) saved_[name] = value;
    unsetenv("COLORTERM");
    unsetenv("TMUX");
  }
  void TearDown() override {
    for (const char* name : names) {
      if (saved_.count(name)) setenv(name, saved_[name].c_str(), 1);
      else unsetenv(name);
    }
  }
  TerminalTraits probe(const char* term) {
    setenv("TERM", term, 1);
    return probe_terminal(-1);
  }

 private:
  static constexpr const char* names[] = {"TERM", "COLORTERM", "TMUX"};
  std::map<std::string, std::string> saved_;
};

TEST_F(TerminalProbe, XtermHasItsKeyStringsColoursAndCursorShapes) {
  const TerminalTraits xterm = probe("xterm-256color");
  EXPECT_EQ(xterm.keys.at("\x1bOH"), scan_key('G'));
  EXPECT_EQ(xterm.keys.at("\x1b[3~"), scan_key('S'));
  EXPECT_EQ(xterm.keys.at("\x1bOP"), scan_key(59));
  EXPECT_EQ(xterm.colours.colours, 256);
  EXPECT_TRUE(xterm.cursor_shapes);
  EXPECT_EQ(xterm.enter_alternate_screen.rfind("\x1b[?1049h", 0), 0u);
}

TEST_F(TerminalProbe, LinuxConsoleHasNoSecondScreenAndNoCursorShapes) {
  const TerminalTraits linux_console = probe("linux");
  EXPECT_EQ(linux_console.keys.at("\x1b[[A"), scan_key(59));
  EXPECT_EQ(linux_console.keys.at("\x1b[1~"), scan_key('G'));
  EXPECT_EQ(linux_console.colours.colours, 8);
  EXPECT_FALSE(linux_console.cursor_shapes);
  EXPECT_EQ(linux_console.enter_alternate_screen, "");
  EXPECT_EQ(linux_console.leave_alternate_screen, "\x1b[H\x1b[2J");
}

TEST_F(TerminalProbe, InsideTmuxTakesTrueColour) {
  setenv("TMUX", "/tmp/tmux-0/default,1,0", 1);
  EXPECT_EQ(choose_colour_depth(probe("tmux-256color").colours), ColourDepth::TrueColour);
}

TEST_F(TerminalProbe, UnknownTerminalFallsBackToXtermForms) {
  const TerminalTraits unknown = probe("no-such-terminal");
  EXPECT_TRUE(unknown.keys.empty());
  EXPECT_EQ(unknown.enter_alternate_screen, "\x1b[?1049h");
  EXPECT_EQ(choose_colour_depth(unknown.colours), ColourDepth::Colours8);
}

}  // namespace
