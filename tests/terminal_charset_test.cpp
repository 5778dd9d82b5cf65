#include "console/terminal/drawing/charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

TEST(TerminalCharset, ShowsWhatTheSetHasAndNeverAControlByte) {
  struct Case {
    const char* codeset;
    char32_t shown;
    char32_t missing;
  };
  const Case cases[] = {
      {"UTF-8", U'█', U'\x85'},         // a C1 control is never written, even in UTF-8
      {"ISO-8859-1", U'ü', U'█'},
      {"ISO-8859-15", U'€', U'¤'},      // 0xA4 is the euro sign there
      {"ANSI_X3.4-1968", U'~', U'ä'},
      {"KOI8-R", U'Ж', U'─'},           // its line characters are bytes 0x80-0x9F
      {"CP1252", U'ä', U'€'},           // likewise its euro sign, 0x80
  };
  for (const Case& c : cases) {
    const TerminalCharset charset(c.codeset, {});
    EXPECT_TRUE(charset.shows(c.shown)) << c.codeset;
    EXPECT_FALSE(charset.shows(c.missing)) << c.codeset;
    const CellBytes stand_in = charset.cell(c.missing);
    ASSERT_EQ(stand_in.bytes.size(), 1u) << c.codeset << ": one column";
    // The cast matters where char is signed: byte 0xA4 would be -92 there and pass as less than
    // 0x80.
    EXPECT_LT(static_cast<unsigned char>(stand_in.bytes[0]), 0x80) << c.codeset;
  }
}

TEST(TerminalCharset, TextIsConvertedOrSpelledOut) {
  const std::string text = "Jetzt 60 x 20, nötig 80 x 25 Zeichen. Größe ─";
  EXPECT_EQ(TerminalCharset().text(text), text);
  EXPECT_EQ(TerminalCharset("ISO-8859-1", {}).text(text), "Jetzt 60 x 20, n\xf6tig 80 x 25 Zeichen. Gr\xf6\xdf" "e -");
  EXPECT_EQ(TerminalCharset("ANSI_X3.4-1968", {}).text(text), "Jetzt 60 x 20, noetig 80 x 25 Zeichen. Groesse -");
  EXPECT_EQ(TerminalCharset("ANSI_X3.4-1968", {}).text("\x1b[2J\xc3"), "?[2J?") << "no control and no broken byte passes";
}

TEST(TerminalCharset, AlternateSetFromTerminfo) {
  // xterm's acsc maps each character to itself; the ansi entry to PC bytes.
  const auto xterm = alternate_characters("``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
  EXPECT_EQ(xterm.at(U'─'), 'q');
  EXPECT_EQ(xterm.at(U'│'), 'x');
  EXPECT_EQ(xterm.at(U'▒'), 'a');
  EXPECT_EQ(xterm.count(U'█'), 0u);
  // The string is read in pairs of key and byte: q goes with 0xC4, then 0 with 0xDB for the full
  // block. The literal is split so that the digit 0 does not join the hex escape.
  EXPECT_EQ(alternate_characters("q\xc4" "0\xdb").at(U'█'), '\xdb');
  EXPECT_EQ(alternate_characters("q\x85").count(U'─'), 0u) << "a control byte is never used";

  const TerminalCharset latin1("ISO-8859-1", {"\x1b(0", "\x1b(B", xterm, ""});
  EXPECT_EQ(latin1.cell(U'─'), (CellBytes{"q", true}));
  EXPECT_EQ(latin1.cell(U'°'), (CellBytes{"\xb0", false})) << "the set's own character comes first";
  EXPECT_EQ(TerminalCharset("UTF-8", {"\x1b(0", "\x1b(B", xterm, ""}).cell(U'─'), (CellBytes{"\xe2\x94\x80", false}));
}

// The locale from the environment, as a program started there would get it.
class LocaleCodeset : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : names)
      if (const char* value = std::getenv(name)) saved_[name] = value;
  }
  void TearDown() override {
    for (const char* name : names) {
      if (saved_.count(name)) setenv(name, saved_[name].c_str(), 1);
      else unsetenv(name);
    }
  }
  std::string codeset_of(const char* lang) {
    // Both outrank LANG, so either one left over from the caller's environment would decide the
    // result instead.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("LANG", lang, 1);
    return locale_codeset();
  }

 private:
  static constexpr const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  // A name absent here was unset before the test, so TearDown unsets it again.
  std::map<std::string, std::string> saved_;
};

TEST_F(LocaleCodeset, FromTheLocaleOrElseFromItsName) {
  EXPECT_EQ(codeset_of("C"), "ANSI_X3.4-1968");
  EXPECT_EQ(codeset_of("C.UTF-8"), "UTF-8");
  EXPECT_EQ(codeset_of("xx_XX.utf8"), "UTF-8") << "a locale that is not installed";
  EXPECT_EQ(codeset_of("xx_XX.ISO-8859-1"), "ANSI_X3.4-1968");
  // Called for the environment it leaves behind: LANG names UTF-8 while LC_ALL is unset.
  codeset_of("C.UTF-8");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(locale_codeset(), "ANSI_X3.4-1968") << "LC_ALL before LANG";
}

}  // namespace
