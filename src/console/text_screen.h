// Text output and cursor services of the console. Rows and columns are
// 1-based; the program keeps them in range (rows 1-25, columns 1-80).
#pragma once

#include <optional>
#include <string_view>

void clear_screen();
void locate(std::optional<int> row, std::optional<int> column);
void set_cursor_visible(bool on);
void set_cursor_shape(std::optional<int> start, std::optional<int> stop);
void set_color(int foreground);
void print_text(std::string_view text);
void tab_to(int column);
void end_line();
