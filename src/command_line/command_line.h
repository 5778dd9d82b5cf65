// The arguments the program is started with. It takes none of its own, only
// the two every GNU program knows: --help and --version, which answer on
// standard output and end at once. Anything else is refused before a
// terminal or a window is touched, so that a mistyped option is not taken
// for a start.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct CommandLine {
  enum class Kind {
    run,     // no arguments: start the program
    answer,  // --help or --version: show `text` and end with status 0
    refuse,  // anything else: say `text` on standard error, end with status 2
  };
  Kind kind = Kind::run;
  // answer: lines in UTF-8, each ending in '\n'; refuse: one sentence.
  std::string text;
};

// The status for an argument the program does not take: 2, as for any
// program used the wrong way.
constexpr int wrong_usage_status = 2;

// `arguments` without the program's name (argv + 1). The first of --help and
// --version decides, unless an argument the program does not know is there
// too: that one is named.
CommandLine read_command_line(std::span<const char* const> arguments);

// What a start does first: the program runs when this gives nothing; else
// the answer has gone to `show` or the refusal to `complain`, and the
// program ends with the status given.
std::optional<int> settle_command_line(std::span<const char* const> arguments, void (*show)(std::string_view lines),
                                       void (*complain)(std::string_view sentence));
