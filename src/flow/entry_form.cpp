/*
 * Lays out the empty form: title, notice and heading, then five labelled rows whose dashes mark
 * the cells to type in. The rows come from entry_rows, which also places the entry fields.
 */
#include "flow/entry_form.h"

#include <string_view>

#include "console/text_screen.h"

namespace {

// Code page 437: 0x81 is "ü", 0x84 "ä".
constexpr std::string_view title = "M I R A N D O - B E L T A V I G U N E S";
constexpr std::string_view notice = "Eingabe mit Enter, Esc = Ende";
constexpr std::string_view heading = "(Jahresberechnung)";

struct FormRow {
  int row;
  std::string_view label;
};

// The first label is split because a hex escape would take the following "c" as another digit.
// Each label has 34 characters before its dashes, so from column 19 they start at column 53, the
// entry field's first cell.
constexpr FormRow form_rows[] = {
    {entry_rows[0], "Monatlich zur\x81"
         "ckgelegte Strecke : ------ km"},
    {entry_rows[1], "Benzinverbrauch pro 100 km      : ------ l"},
    {entry_rows[2], "Preis pro ein Liter Benzin      : ------ DM"},
    {entry_rows[3], "1/2 j\x84hrl. Versicherungsbeitrag : ------ DM"},
    {entry_rows[4], "J\x84hrliche Kraftfahrzeugsteuer   : ------ DM"},
};

static_assert(title.size() == 39);
static_assert(notice.size() == 29);

void write_at(int row, int column, std::string_view text) {
  locate(row, column);
  print_text(text);
  end_line();
}

}  // namespace

void draw_entry_form() {
  tab_to(21);
  print_text(title);
  end_line();
  write_at(3, 26, notice);
  write_at(5, 31, heading);
  for (const FormRow& form_row : form_rows) write_at(form_row.row, 19, form_row.label);
}
