/*
 * Checks how an argument list is turned into a decision and a text, and where that text then goes.
 * The first two tests read argument lists directly and compare the kind and wording of the result.
 * The last one runs settle_command_line with two recording functions as outlets, then compares
 * what they caught with the text a separate read of the same arguments gives.
 */
#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using Kind = CommandLine::Kind;

CommandLine read(std::vector<const char*> arguments) { return read_command_line(arguments); }

TEST(CommandLine, WhatEachArgumentListAsks) {
  struct Case {
    std::vector<const char*> arguments;
    Kind kind;
    // Not compared for Kind::run, so those rows leave it empty.
    std::string text_starts;  // the start of the answer, or the argument named in the refusal
  };
  const Case cases[] = {
      {{}, Kind::run, ""},
      {{"--help"}, Kind::answer, "Aufruf: autokosten [--help | --version]\n"},
      {{"--version"}, Kind::answer, "autokosten "},
      // The first of the two decides, as in GNU's programs.
      {{"--version", "--help"}, Kind::answer, "autokosten "},
      {{"--help", "--help"}, Kind::answer, "Aufruf: "},
      // No abbreviations, no short forms, no operands, nothing after "=".
      {{"-h"}, Kind::refuse, "\"-h\""},
      {{"-V"}, Kind::refuse, "\"-V\""},
      {{"--hel"}, Kind::refuse, "\"--hel\""},
      {{"--help=1"}, Kind::refuse, "\"--help=1\""},
      {{"--"}, Kind::refuse, "\"--\""},
      {{""}, Kind::refuse, "\"\""},
      {{"hilfe"}, Kind::refuse, "\"hilfe\""},
      // An argument the program does not know is named even beside --help.
      {{"--help", "x"}, Kind::refuse, "\"x\""},
      {{"x", "--version"}, Kind::refuse, "\"x\""},
      {{"a", "b"}, Kind::refuse, "\"a\""},
  };
  for (const Case& c : cases) {
    std::string described;
    // The quotes keep an empty argument visible in a failure message, as ''.
    for (const char* argument : c.arguments) described += std::string(" '") + argument + "'";
    const CommandLine line = read(c.arguments);
    EXPECT_EQ(line.kind, c.kind) << "arguments:" << described;
    if (c.kind == Kind::answer) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(line.text.rfind(c.text_starts, 0), 0u) << "arguments:" << described << "\n" << line.text;
    } else if (c.kind == Kind::refuse) {
      // The expected text carries its quotation marks because the way to help in a refusal,
      // "autokosten --help", would by itself satisfy a search for a bare --hel.
      EXPECT_NE(line.text.find(c.text_starts), std::string::npos) << "arguments:" << described << "\n" << line.text;
    }
  }
}

TEST(CommandLine, TheAnswersAreLinesAndTheRefusalOneSentenceWithTheWayToHelp) {
  for (const char* option : {"--help", "--version"}) {
    const std::string text = read({option}).text;
    // Stops the test here on an empty text, since back() below needs at least one character.
    ASSERT_FALSE(text.empty()) << option;
    EXPECT_EQ(text.back(), '\n') << option;
    // Three newlines in a row would be two blank lines together; a single blank line passes.
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos) << option;
  }
  EXPECT_NE(read({"--help"}).text.find("--version"), std::string::npos);
  // GNU's form: the name and the version alone on the first line.
  const std::string version = read({"--version"}).text;
  EXPECT_TRUE(std::regex_search(version, std::regex("^autokosten [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version;

  const std::string refusal = read({"-x"}).text;
  EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("autokosten --help"), std::string::npos) << refusal;
  EXPECT_EQ(refusal.back(), '.') << refusal;
}

// Where settle_command_line sends its text: kept here, as the outlets are
// plain functions.
std::vector<std::string> shown, complained;
// Copies the view into a string, so the record does not depend on the caller's buffer after the
// call.
void show(std::string_view lines) { shown.emplace_back(lines); }
void complain(std::string_view sentence) { complained.emplace_back(sentence); }

TEST(CommandLine, SettlingSendsEachTextToItsOutletWithItsStatus) {
  struct Case {
    std::vector<const char*> arguments;
    std::optional<int> status;
    std::size_t shown, complained;
  };
  const Case cases[] = {
      {{}, std::nullopt, 0, 0},
      {{"--help"}, 0, 1, 0},
      {{"--version"}, 0, 1, 0},
      {{"--bunt"}, 2, 0, 1},
  };
  for (const Case& c : cases) {
    // Both records outlive a case, so without clearing, the text from "--help" would still count
    // under "--version".
    shown.clear();
    complained.clear();
    const std::string first = c.arguments.empty() ? "none" : c.arguments[0];
    EXPECT_EQ(settle_command_line(c.arguments, show, complain), c.status) << first;
    const std::string text = read(c.arguments).text;
    // Builds as many copies of the text as calls are expected, so one comparison checks number and
    // content: for "--bunt" the list is empty here and holds one refusal below.
    EXPECT_EQ(shown, std::vector<std::string>(c.shown, text)) << first;
    EXPECT_EQ(complained, std::vector<std::string>(c.complained, text)) << first;
  }
}

}  // namespace
