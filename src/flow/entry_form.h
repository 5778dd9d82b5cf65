#pragma once

// Writes the title, the notice, "(Jahresberechnung)" and the five form rows,
// from the cursor at row 1 column 1 (the title is placed by a tab stop).
void draw_entry_form();
