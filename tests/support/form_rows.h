// The entry form as it must read on the screen, row by row.
#pragma once

#include <map>
#include <string>

// Columns count from 1. The text overwrites blanks, so the row stays 80 long as long as the text
// ends by column 80.
inline std::string padded(int column, const std::string& text) {
  std::string row(80, ' ');
  row.replace(column - 1, text.size(), text);
  return row;
}

// The literal is split after \x81 because the next letter, c, is a hex digit and would be read
// into the escape.
inline std::map<int, std::string> expected_form_rows() {
  return {
      {1, padded(21, "M I R A N D O - B E L T A V I G U N E S")},
      {3, padded(26, "Eingabe mit Enter, Esc = Ende")},
      {5, padded(31, "(Jahresberechnung)")},
      {10, padded(19, "Monatlich zur\x81"
                      "ckgelegte Strecke : ------ km")},
      {13, padded(19, "Benzinverbrauch pro 100 km      : ------ l")},
      {16, padded(19, "Preis pro ein Liter Benzin      : ------ DM")},
      {19, padded(19, "1/2 j\x84hrl. Versicherungsbeitrag : ------ DM")},
      {22, padded(19, "J\x84hrliche Kraftfahrzeugsteuer   : ------ DM")},
  };
}
