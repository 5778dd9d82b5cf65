/*
 * Turns the arguments into one decision, then acts on it: the reader only builds a value, and all
 * output goes through the two callbacks passed in.
 */
#include "command_line/command_line.h"

#include <string_view>

namespace {

constexpr std::string_view help_text =
    "Aufruf: autokosten [--help | --version]\n"
    "\n"
    "Rechnet aus, was ein Auto im Jahr kostet, in DM: Ein Formular fragt nach\n"
    "der Strecke im Monat, dem Verbrauch, dem Benzinpreis, der Versicherung und\n"
    "der Steuer; das Ergebnis zeigt ein Balkendiagramm. Auf einem Desktop in\n"
    "einem Fenster, sonst im Terminal.\n"
    "\n"
    "  --help     diese Hilfe zeigen und beenden\n"
    "  --version  die Version zeigen und beenden\n"
    "\n"
    "Enter bestätigt eine Zahl, Escape beendet das Programm; bei\n"
    "\"Neue Berechnung <J/N>?\" rechnet j neu und n beendet.\n";

// The version macro must be a string literal, since it is joined to its neighbours at compile
// time.
constexpr std::string_view version_text = "autokosten " AUTOKOSTEN_VERSION
                                          "\n"
                                          "MIT-Lizenz: freie Software, ohne jede Gewährleistung.\n";

}  // namespace

CommandLine read_command_line(std::span<const char* const> arguments) {
  CommandLine asked;
  // The span must stop before argv's closing null pointer: a string_view cannot be built from
  // null.
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "--version") {
      // Only the first known option sets the answer, but the loop goes on to look for unknown
      // ones: "--help --version" gives the help, "--help -x" is refused naming "-x".
      if (asked.kind == CommandLine::Kind::run)
        asked = {CommandLine::Kind::answer, std::string(argument == "--help" ? help_text : version_text)};
      continue;
    }
    return {CommandLine::Kind::refuse, "Unbekanntes Argument \"" + std::string(argument) +
                                           "\"; \"autokosten --help\" zeigt, was das Programm annimmt."};
  }
  return asked;
}

std::optional<int> settle_command_line(std::span<const char* const> arguments, void (*show)(std::string_view lines),
                                       void (*complain)(std::string_view sentence)) {
  const CommandLine command_line = read_command_line(arguments);
  switch (command_line.kind) {
    case CommandLine::Kind::answer:
      // The view points into the local command_line, so a callback must not keep it after
      // returning.
      show(command_line.text);
      return 0;
    case CommandLine::Kind::refuse:
      complain(command_line.text);
      return wrong_usage_status;
    case CommandLine::Kind::run:
      break;
  }
  // Empty rather than 0, which is the status of an answered --help: callers must test for a value,
  // not for zero.
  return std::nullopt;
}
