#include "console/text/text_ops.h"

#include <algorithm>

// Negative counts and positions below 1 never come from the program; they
// are treated as 0 and 1 so that no call reads outside the text.
std::string first_characters(std::string_view text, int count) {
  return std::string(text.substr(0, static_cast<std::size_t>(std::max(count, 0))));
}

std::string characters_from(std::string_view text, int position) {
  const auto start = static_cast<std::size_t>(std::max(position, 1) - 1);
  return start >= text.size() ? std::string() : std::string(text.substr(start));
}

std::string characters_from_at_most(std::string_view text, int position, int count) {
  return first_characters(characters_from(text, position), count);
}

int compare_texts(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned char, as the console's texts do.
  return a.compare(b);
}
