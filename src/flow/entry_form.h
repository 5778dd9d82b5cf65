#pragma once

// The rows of the five entry fields, in the order the entries are taken.
constexpr int entry_rows[] = {10, 13, 16, 19, 22};

// Writes the title, the notice, "(Jahresberechnung)" and the five form rows,
// from the cursor at row 1 column 1 (the title is placed by a tab stop).
void draw_entry_form();
