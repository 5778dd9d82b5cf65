/*
 * Pins the slicing and ordering of byte strings: positions count from 1, requests past the end
 * give a shorter or empty text instead of failing, and order is decided byte by byte.
 */
#include "console/text/text_ops.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextOps, PartsOfTexts) {
  EXPECT_EQ(first_characters("abc", 0), "");
  EXPECT_EQ(first_characters("abc", 5), "abc");
  EXPECT_EQ(characters_from("abc", 4), "");
  EXPECT_EQ(characters_from("abc", 2), "bc");
  EXPECT_EQ(characters_from_at_most("ab", 2, 3), "b");
  EXPECT_EQ(characters_from_at_most("abc", 1, 0), "");
  EXPECT_EQ(characters_from_at_most("abcdef", 2, 3), "bcd");
}

TEST(TextOps, ComparisonIsByUnsignedBytesWithBeginningsSmaller) {
  // Built from a list because a literal that starts with a zero byte would end there; that byte
  // sorts the text below ".".
  const std::string scan_left{'\0', 'K'};
  const std::pair<std::string, std::string> ascending[] = {
      {"", "."}, {scan_left, "."}, {".", "/"}, {"/", "0"}, {"5", "9"}, {"9", ":"},
      {"12", "123"}, {"z", "\x81"},  // code 129 is above every ASCII code
  };
  for (const auto& [smaller, larger] : ascending) {
    EXPECT_LT(compare_texts(smaller, larger), 0) << smaller << " < " << larger;
    EXPECT_GT(compare_texts(larger, smaller), 0) << larger << " > " << smaller;
  }
  EXPECT_EQ(compare_texts("abc", "abc"), 0);
  EXPECT_NE(compare_texts(std::string("a\0", 2), "a"), 0);
}

}  // namespace
