#include "console/terminal/session/capabilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "console/keyboard.h"

namespace {

// Probes a terminal type from the system's terminfo database with a clean
// environment, and puts the environment back afterwards.
class TerminalProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : names)
      if (const char* value = std::getenv(name)) saved_[name] = value;
    for (const char* name : names) unsetenv(name);
  }
  void TearDown() override {
    for (const char* name : names) {
      if (saved_.count(name)) setenv(name, saved_[name].c_str(), 1);
      else unsetenv(name);
    }
  }
  TerminalTraits probe(const char* term, const char* codeset = "UTF-8") {
    if (term) setenv("TERM", term, 1);
    return probe_terminal(-1, codeset);
  }
  ColourDepth depth(const char* term) { return choose_colour_depth(probe(term).colours); }

 private:
  static constexpr const char* names[] = {"TERM", "COLORTERM", "TMUX", "STY", "COLORFGBG"};
  std::map<std::string, std::string> saved_;
};

TEST_F(TerminalProbe, XtermHasItsKeyStringsColoursAndCursorShapes) {
  const TerminalTraits xterm = probe("xterm-256color");
  EXPECT_EQ(xterm.keys.at("\x1bOH"), scan_key('G'));
  EXPECT_EQ(xterm.keys.at("\x1b[3~"), scan_key('S'));
  EXPECT_EQ(xterm.keys.at("\x1bOP"), scan_key(59));
  EXPECT_EQ(xterm.colours.colours, 256);
  EXPECT_EQ(xterm.cursor_shapes, CursorShapes::Decscusr);
  EXPECT_EQ(xterm.blocks, BlockSet::Unicode);
  EXPECT_EQ(xterm.enter_alternate_screen.rfind("\x1b[?1049h", 0), 0u);
  EXPECT_TRUE(xterm.cursor_addressing);
}

TEST_F(TerminalProbe, LinuxConsoleHasNoSecondScreenItsOwnCursorSizesAndCodePage437Blocks) {
  const TerminalTraits linux_console = probe("linux");
  EXPECT_EQ(linux_console.keys.at("\x1b[[A"), scan_key(59));
  EXPECT_EQ(linux_console.keys.at("\x1b[1~"), scan_key('G'));
  EXPECT_EQ(choose_colour_depth(linux_console.colours), ColourDepth::Colours8);
  EXPECT_EQ(linux_console.cursor_shapes, CursorShapes::LinuxConsole);
  EXPECT_EQ(linux_console.blocks, BlockSet::CodePage437);
  EXPECT_EQ(linux_console.enter_alternate_screen, "");
  EXPECT_EQ(linux_console.leave_alternate_screen, "\x1b[H\x1b[2J");
  const std::string restore = session_restore_text(linux_console);
  EXPECT_NE(restore.find("\x1b[?0c"), std::string::npos) << "the console's own cursor size";
  EXPECT_EQ(restore.find(" q"), std::string::npos) << "the console would print DECSCUSR's q";
}

// 24-bit colour only where the terminal in front takes it, whatever the
// environment inherited from the terminal around it says.
TEST_F(TerminalProbe, ColoursFollowTheTerminalInFront) {
  setenv("TMUX", "/tmp/tmux-0/default,1,0", 1);
  EXPECT_EQ(depth("tmux-256color"), ColourDepth::TrueColour);
  EXPECT_EQ(depth("screen"), ColourDepth::TrueColour) << "tmux calling itself screen";
  EXPECT_EQ(depth("xterm-256color"), ColourDepth::Colours256) << "an xterm started from tmux";
  setenv("STY", "1234.pts-0.host", 1);
  setenv("COLORTERM", "truecolor", 1);
  EXPECT_EQ(depth("screen"), ColourDepth::Colours256) << "screen inside tmux";
  unsetenv("TMUX");
  EXPECT_EQ(depth("screen-256color"), ColourDepth::Colours256);
  EXPECT_EQ(depth("linux"), ColourDepth::Colours8);
  unsetenv("STY");
  EXPECT_EQ(depth("xterm"), ColourDepth::TrueColour);
  unsetenv("COLORTERM");
  EXPECT_EQ(depth("xterm"), ColourDepth::Colours16) << "xterm has bright colours beyond its 8";
  EXPECT_EQ(depth("ansi"), ColourDepth::Colours8);
}

// Terminal types whose terminfo entries count fewer colours than the
// terminals show; the bars' bright faces depend on it.
TEST_F(TerminalProbe, KnownTerminalsGetTheColoursTheyShowWhateverTheirEntryCounts) {
  const std::pair<const char*, ColourDepth> cases[] = {
      {"mlterm", ColourDepth::TrueColour},   // colors#8, and 24-bit exactly
      {"st", ColourDepth::Colours256},       // colors#8
      {"konsole", ColourDepth::Colours256},  // colors#8
      {"st-256color", ColourDepth::Colours256},
      {"st52", ColourDepth::Colours8},  // an Atari ST, not st
      {"rxvt", ColourDepth::Colours16},
      {"vt100", ColourDepth::Colours8},
  };
  for (const auto& [term, expected] : cases) EXPECT_EQ(depth(term), expected) << term;
}

// The cursor colour is set only where the terminal's own can be given back,
// and the shape given back without an answer is the terminal's default.
TEST_F(TerminalProbe, CursorColourAndShapeGivenBackInTheTerminalsOwnTerms) {
  struct Case {
    const char* term;
    const char* colorfgbg;
    const char* colour_reset;
    const char* shape_reset;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, "\x1b]112\a", "\x1b[0 q"},          // terminfo's Cr
      {"alacritty", nullptr, "\x1b]112\a", "\x1b[0 q"},
      // Its entry's Cr where it has one (kitty-terminfo 0.41, Debian 13), else
      // by name (0.26, Debian 12): either end of OSC 112, as kitty takes both.
      {"xterm-kitty", nullptr, nullptr, "\x1b[0 q"},
      {"rxvt-unicode-256color", "0;default;15", "\x1b]12;0\a", "\x1b[2 q"},  // no OSC 112
      {"rxvt-unicode-256color", "default;default", "", "\x1b[2 q"},
      {"rxvt-unicode", nullptr, "", "\x1b[2 q"},
      {"mlterm", nullptr, "", "\x1b[0 q"},
      {"st-256color", nullptr, "", "\x1b[0 q"},  // takes OSC 12, not 112
  };
  for (const Case& c : cases) {
    if (c.colorfgbg) setenv("COLORFGBG", c.colorfgbg, 1);
    else unsetenv("COLORFGBG");
    const TerminalTraits traits = probe(c.term);
    if (c.colour_reset)
      EXPECT_EQ(traits.cursor_colour_reset, c.colour_reset) << c.term << " " << (c.colorfgbg ? c.colorfgbg : "");
    else
      EXPECT_TRUE(traits.cursor_colour_reset == "\x1b]112\a" || traits.cursor_colour_reset == "\x1b]112\x1b\\")
          << c.term << ": " << ::testing::PrintToString(traits.cursor_colour_reset);
    const std::string restore = session_restore_text(traits);
    EXPECT_NE(restore.find(c.shape_reset), std::string::npos) << c.term;
    EXPECT_NE(restore.find(traits.cursor_colour_reset), std::string::npos) << c.term;
  }
  // Neither the Linux console nor screen is given a cursor colour.
  EXPECT_EQ(probe("linux").cursor_colour_reset, "");
  setenv("STY", "1234.pts-0.host", 1);
  EXPECT_EQ(probe("screen").cursor_colour_reset, "");
}

TEST_F(TerminalProbe, SingleByteLocaleDrawsLinesThroughTheAlternateCharacterSet) {
  const TerminalTraits xterm = probe("xterm", "ISO-8859-1");
  EXPECT_FALSE(xterm.charset.is_utf8());
  EXPECT_EQ(xterm.blocks, BlockSet::Lines);
  EXPECT_EQ(xterm.charset.cell(U'─'), (CellBytes{"q", true}));
  EXPECT_EQ(xterm.charset.cell(U'ü'), (CellBytes{"\xfc", false}));
  EXPECT_NE(session_restore_text(xterm).find("\x1b(B"), std::string::npos) << "the normal set given back";
  // screen's entry makes the set ready first.
  const TerminalTraits screen = probe("screen", "ISO-8859-1");
  EXPECT_NE(session_enter_text(screen).find("\x1b)0"), std::string::npos);
}

TEST_F(TerminalProbe, NoCursorAddressingWithoutATerminalThatHasIt) {
  EXPECT_FALSE(probe(nullptr).cursor_addressing) << "TERM unset";
  EXPECT_FALSE(probe("").cursor_addressing);
  EXPECT_FALSE(probe("dumb").cursor_addressing);
  EXPECT_TRUE(probe("vt100").cursor_addressing);
}

TEST_F(TerminalProbe, UnknownTerminalFallsBackToXtermForms) {
  const TerminalTraits unknown = probe("no-such-terminal");
  EXPECT_TRUE(unknown.keys.empty());
  EXPECT_TRUE(unknown.cursor_addressing);
  EXPECT_EQ(unknown.enter_alternate_screen, "\x1b[?1049h");
  EXPECT_EQ(choose_colour_depth(unknown.colours), ColourDepth::Colours8);
}

}  // namespace
