/*
 * Checks the conversion between code page 437 and Unicode in both directions. The two functions
 * undo each other for codes 1 to 255; code 0 is the exception, as it becomes a blank, which
 * converts back to 32.
 */
#include "console/text/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, KnownCharactersBothWays) {
  const std::pair<int, char32_t> cases[] = {
      {1, U'☺'}, {30, U'▲'}, {65, U'A'}, {127, U'⌂'}, {129, U'ü'}, {132, U'ä'},
      {148, U'ö'}, {158, U'₧'}, {205, U'═'}, {225, U'ß'}, {230, U'µ'}, {254, U'■'},
  };
  for (const auto& [code, character] : cases) {
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(code)), character) << "code " << code;
    EXPECT_EQ(unicode_to_cp437(character), code) << "code " << code;
  }
}

TEST(Cp437, CodesFrom1UpComeBackFromTheirCharacter) {
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(code))), code) << "code " << code;
}

TEST(Cp437, CodeZeroIsABlankAndTheBlankIs32) {
  EXPECT_EQ(cp437_to_unicode(0), U' ');
  EXPECT_EQ(unicode_to_cp437(U' '), 32);
}

// U+007F has no code although code 127 exists, because that code stands for the house sign. The
// Greek beta is likewise not accepted for the sharp s at 225.
TEST(Cp437, ControlAndForeignCharactersHaveNoCode) {
  for (const char32_t character : {U'\0', U'\r', U'\x1b', U'\x7f', U'€', U'β', char32_t{0x1F600}})
    EXPECT_FALSE(unicode_to_cp437(character).has_value()) << "U+" << std::hex << static_cast<unsigned>(character);
}

}  // namespace
