/*
 * Feeds terminal byte sequences to a key decoder and compares the keys that come out with PC key
 * texts: a character, or a scan code wrapped by scan_key. A table of cases drives two tests: one
 * replays each case's chunks at their given times, the other joins the chunks and cuts the bytes
 * anew to show that read boundaries do not matter. Time is passed in as an argument, so timeouts
 * are tested without waiting. Two further tests cover strings supplied by the terminal's own
 * description and the deadline for unfinished sequences.
 */
#include "console/terminal/reading/keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "support/key_chunks.h"

namespace {

using namespace std::chrono_literals;
using Keys = std::vector<std::string>;

// One read from the terminal. The time is an offset from start, not from the chunk before, so the
// chunks of a case must be listed with rising times.
struct Chunk {
  std::string bytes;
  std::chrono::milliseconds at;
};

struct KeyCase {
  const char* name;
  std::vector<Chunk> input;
  // When the caller asks the decoder to settle what waits (none: never).
  std::optional<std::chrono::milliseconds> settle_at;
  // The keys expected from all chunks and the settling together, in order. An empty list means the
  // bytes must vanish without giving a key.
  Keys keys;
};

// Test names carry the case; the parameter itself need not be printed.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// An hour past the clock's zero, so no time used in the cases equals a default-constructed time
// point.
const auto start = KeyDecoder::Clock::time_point{} + 1h;

// Keys are gathered from every feed and then from at most one expire, which comes last, so
// settle_at should not lie before the last chunk. Without settle_at, bytes still waiting at the
// end give nothing: a lone ESC becomes Escape here through expire at 50 ms, or through a later
// feed, as when x arrives at 100 ms.
Keys decode(KeyDecoder& decoder, const KeyCase& c) {
  Keys keys;
  for (const Chunk& chunk : c.input)
    for (auto& key : decoder.feed(chunk.bytes, start + chunk.at)) keys.push_back(key);
  if (c.settle_at)
    for (auto& key : decoder.expire(start + *c.settle_at)) keys.push_back(key);
  return keys;
}

std::string sc(char scan) { return scan_key(scan); }
// The scan codes have a gap after F10: F1 is 59 and F10 is 68, but F11 is 133 (0x85) and F12 is
// 134 (0x86).
std::string function_key(int n) { return scan_key(static_cast<char>(n <= 10 ? 58 + n : 122 + n)); }
Chunk at0(std::string bytes) { return {std::move(bytes), 0ms}; }

// Each row gives a name, the chunks, the optional settling time and the expected keys. The 45 ms
// and 50 ms rows fix the Escape timeout from both sides, so changing that time in the decoder
// means changing rows here. Literals such as "\x1b" "1" are split because a hex escape takes in
// every hex digit that follows. A NUL needs the length given, as in std::string("\0a", 2), or the
// string would end before it.
const std::vector<KeyCase> key_cases = {
    // Plain bytes.
    {"printable ASCII is one character each", {at0("a1.Z ~")}, {}, {"a", "1", ".", "Z", " ", "~"}},
    {"Enter as CR and as LF", {at0("\r\n")}, {}, {"\r", "\r"}},
    {"Backspace as DEL and as BS", {at0("\x7f\x08")}, {}, {"\b", "\b"}},
    {"Tab", {at0("\t")}, {}, {"\t"}},
    {"NUL is no key", {at0(std::string("\0a", 2))}, {}, {"a"}},

    // The editing block in the forms of xterm, vt220/screen/tmux, rxvt and the Linux console.
    {"Delete and Insert", {at0("\x1b[3~\x1b[2~")}, {}, {sc('S'), sc('R')}},
    {"Home in four forms", {at0("\x1b[1~\x1b[7~\x1b[H\x1bOH")}, {}, {sc('G'), sc('G'), sc('G'), sc('G')}},
    {"End in four forms", {at0("\x1b[4~\x1b[8~\x1b[F\x1bOF")}, {}, {sc('O'), sc('O'), sc('O'), sc('O')}},
    {"cursor keys, normal mode", {at0("\x1b[A\x1b[B\x1b[C\x1b[D")}, {}, {sc('H'), sc('P'), sc('M'), sc('K')}},
    {"cursor keys, application mode", {at0("\x1bOA\x1bOB\x1bOC\x1bOD")}, {}, {sc('H'), sc('P'), sc('M'), sc('K')}},
    {"Page Up and Down", {at0("\x1b[5~\x1b[6~")}, {}, {sc('I'), sc('Q')}},

    // Function keys.
    {"F1-F4 as SS3", {at0("\x1bOP\x1bOQ\x1bOR\x1bOS")}, {}, {function_key(1), function_key(2), function_key(3), function_key(4)}},
    {"F1-F5 of the Linux console",
     {at0("\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E")},
     {},
     {function_key(1), function_key(2), function_key(3), function_key(4), function_key(5)}},
    {"F1 and F5 of rxvt", {at0("\x1b[11~\x1b[15~")}, {}, {function_key(1), function_key(5)}},
    {"F6-F12", {at0("\x1b[17~\x1b[21~\x1b[23~\x1b[24~")}, {}, {function_key(6), function_key(10), sc('\x85'), sc('\x86')}},

    // The keypad without Num Lock in application mode, and its other keys.
    {"keypad editing keys in application mode",
     {at0("\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOv\x1bOw\x1bOx\x1bOy\x1bOn")},
     {},
     {sc('R'), sc('O'), sc('P'), sc('Q'), sc('K'), sc('M'), sc('G'), sc('H'), sc('I'), sc('S')}},
    {"keypad 5, Enter and operators", {at0("\x1bOu\x1bOE\x1b[E\x1bOM\x1bOk\x1bOm")}, {}, {"\r", "+", "-"}},

    // Modified keys give the same key.
    {"Ctrl+Left, Ctrl+Delete, Shift+F1",
     {at0("\x1b[1;5D\x1b[3;5~\x1b[1;2P")},
     {},
     {sc('K'), sc('S'), function_key(1)}},
    {"rxvt Ctrl+Home, Shift+Up, Ctrl+Up", {at0("\x1b[7^\x1b[a\x1bOa")}, {}, {sc('G'), sc('H'), sc('H')}},
    {"meta prefix before a sequence", {at0("\x1b\x1b[A")}, {}, {sc('H')}},
    {"Shift+Tab", {at0("\x1b[Z")}, {}, {sc('\x0f')}},
    {"Alt with a letter and a digit", {at0("\x1bx\x1b" "1")}, {}, {sc(45), sc(120)}},

    // A lone Escape.
    {"lone ESC still waits after 45 ms", {at0("\x1b")}, 45ms, {}},
    {"lone ESC is Escape after 50 ms", {at0("\x1b")}, 50ms, {"\x1b"}},
    {"ESC, then a letter after the timeout", {at0("\x1b"), {"x", 100ms}}, {}, {"\x1b", "x"}},
    // A key's rest later than that: the key was taken as Escape, and its
    // rest is no key of its own.
    {"rest of a cursor key after the timeout is dropped", {at0("\x1b"), {"[D", 80ms}, {"1", 90ms}}, {}, {"\x1b", "1"}},
    {"rest of F5 after the timeout is dropped", {at0("\x1b"), {"[15~", 60ms}}, {}, {"\x1b"}},
    {"rest of SS3 split again is dropped", {at0("\x1b"), {"O", 70ms}, {"P", 75ms}}, 200ms, {"\x1b"}},
    {"a bracket typed long after Escape", {at0("\x1b"), {"[", 900ms}}, 1000ms, {"\x1b", "["}},
    {"ESC followed by Enter in one read", {at0("\x1b\r")}, {}, {"\x1b", "\r"}},
    {"Escape pressed twice", {at0("\x1b\x1b")}, 50ms, {"\x1b", "\x1b"}},

    // Sequences split across reads.
    {"split after ESC", {at0("\x1b"), {"[3~", 1ms}}, {}, {sc('S')}},
    {"split after ESC by 40 ms", {at0("\x1b"), {"[D", 40ms}}, {}, {sc('K')}},
    {"split into three", {at0("\x1b["), {"1;", 2ms}, {"5D", 4ms}}, {}, {sc('K')}},
    {"split SS3", {at0("\x1bO"), {"H", 3ms}}, {}, {sc('G')}},
    {"split Linux F1", {at0("\x1b[["), {"A", 1ms}}, {}, {function_key(1)}},

    // Unknown and broken sequences are dropped whole.
    {"unknown CSI number", {at0("\x1b[99~a")}, {}, {"a"}},
    {"reports we never asked for", {at0("\x1b[?1;2c\x1b[<0;10;5M\x1b[>0;276;0cb")}, {}, {"b"}},
    {"cell size and device attributes answers, split",
     {at0("\x1b[6;20;10t\x1b[?63;1;2;4"), {";6c" "g", 1ms}},
     {},
     {"g"}},
    {"unknown SS3", {at0("\x1bOzc")}, {}, {"c"}},
    {"unfinished sequence at the timeout", {at0("\x1b[12")}, 50ms, {}},
    {"sequence cut by a new one", {at0("\x1b[1\x1b[A")}, {}, {sc('H')}},
    {"sequence cut by a control byte", {at0("\x1b[2\r")}, {}, {"\r"}},
    {"colour report ended by BEL", {at0("\x1b]11;rgb:0000/0000/0000\x07" "1")}, {}, {"1"}},
    {"status string ended by ESC backslash, split", {at0("\x1bP1$r0"), {"m\x1b\\" "2", 1ms}}, {}, {"2"}},
    {"unfinished report at the timeout", {at0("\x1b]11;rgb:00")}, 50ms, {}},
    {"overlong sequence dropped to its final byte", {at0("\x1b[" + std::string(100, '1') + "~7")}, {}, {"7"}},
    {"overlong sequence cut by a new one", {at0("\x1b[" + std::string(70, ';') + "\x1b[A8")}, {}, {sc('H'), "8"}},
    {"overlong sequence split across reads", {at0("\x1bO" + std::string(80, '5')), {"A9", 1ms}}, {}, {"9"}},

    // UTF-8 input.
    {"umlauts become their code page 437 bytes", {at0("\xc3\xa4\xc3\xbc\xc3\x9f")}, {}, {"\x84", "\x81", "\xe1"}},
    {"UTF-8 split across reads", {at0("\xc3"), {"\xbc", 1ms}}, {}, {"\x81"}},
    {"characters outside code page 437 are dropped", {at0("\xe2\x82\xac\xf0\x9f\x98\x80" "d")}, {}, {"d"}},
    {"invalid bytes are dropped", {at0("\xff\xc3" "e")}, {}, {"e"}},
    {"overlong form is dropped", {at0("\xc0\xaf\xe0\x80\xaf" "f")}, {}, {"f"}},
    {"unfinished UTF-8 at the timeout", {at0("\xe2\x82")}, 50ms, {}},
};

class TerminalKeys : public ::testing::TestWithParam<KeyCase> {};

// A fresh decoder for each case, so no unfinished bytes carry over from one row to the next.
TEST_P(TerminalKeys, DecodesToPcKeyTexts) {
  KeyDecoder decoder;
  EXPECT_EQ(decode(decoder, GetParam()), GetParam().keys);
}

// Test names may hold just letters, digits and underscores, so "Shift+Tab" becomes Shift_Tab.
// Names must stay unique after that: two rows that differ only in punctuation would clash. The
// cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, TerminalKeys, ::testing::ValuesIn(key_cases), [](const auto& test) {
  std::string name;
  for (const char* p = test.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// However the terminal's bytes are split across reads, within the Escape
// time, the keys are those of one read: every case's bytes in chunks of
// 1, 2 and 3 bytes, in mixed chunks, and cut in two at every point.
TEST(TerminalKeysChunks, AnySplitWithinTheEscapeTimeGivesTheKeysOfOneRead) {
  std::vector<std::string> inputs;
  for (const KeyCase& c : key_cases) {
    std::string bytes;
    // The times are dropped here, so the result may differ from the row's own keys: ESC and a late
    // "[D" are Escape in the table but Left once joined. That is why the comparison below is with
    // one read of the same bytes and not with c.keys.
    for (const Chunk& chunk : c.input) bytes += chunk.bytes;
    inputs.push_back(bytes);
  }
  for (const std::string& bytes : inputs) {
    const Keys whole = keys_read_at_once(bytes);
    std::vector<std::vector<std::size_t>> splits = {{1}, {2}, {3}, {1, 2, 3}, {3, 1, 1, 2}};
    // The second size is the full length, which is more than what remains, so two chunks cover
    // everything. For the three bytes of "\x1b[A" this adds {1, 3} and {2, 3}; a single byte has
    // no cut.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) splits.push_back({cut, bytes.size()});
    for (const auto& sizes : splits) {
      const Keys chunked = keys_read_in_chunks(bytes, sizes);
      if (chunked == whole) continue;
      ADD_FAILURE() << "bytes " << testing::PrintToString(bytes) << " in chunks of "
                    << testing::PrintToString(sizes) << " give " << testing::PrintToString(chunked)
                    << ", in one read " << testing::PrintToString(whole);
      break;  // one split is enough to show the fault
    }
  }
}

TEST(TerminalKeysTerminfo, TheTerminalsOwnStringsComeFirst) {
  // A terminal whose Delete sends what is otherwise keypad "=" and whose
  // Home is a sequence of its own.
  KeyDecoder decoder({{"\x1bOX", sc('S')}, {"\x1b[200z", sc('G')}});
  // The first two sequences are known from the strings given above, the third from the built-in
  // forms: the terminal's strings add to those and do not replace them.
  EXPECT_EQ(decoder.feed("\x1bOX\x1b[200z\x1b[3~", start), (Keys{sc('S'), sc('G'), sc('S')}));
}

TEST(TerminalKeysTiming, DeadlineFollowsTheLastByteOfAnUnfinishedSequence) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.deadline());
  decoder.feed("\x1b", start);
  decoder.feed("[", start + 20ms);
  ASSERT_TRUE(decoder.deadline());
  EXPECT_GT(*decoder.deadline(), start + 20ms);
  // The bound is the 50 ms of the Escape timeout counted from the last byte: 20 + 50 = 70.
  EXPECT_LE(*decoder.deadline(), start + 70ms);
  // Expiring too early must also leave the waiting bytes in place, since the next feed completes
  // them: ESC, [ and 6~ together are Page Down, scan code Q.
  EXPECT_TRUE(decoder.expire(start + 30ms).empty()) << "the rest may still come";
  EXPECT_EQ(decoder.feed("6~", start + 30ms), Keys{sc('Q')});
  // Once the sequence is complete nothing waits, so a caller has no time left to wake up for.
  EXPECT_FALSE(decoder.deadline());
}

}  // namespace
