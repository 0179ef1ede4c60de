// How hyphpat shows bytes and patterns in its messages, and the order in
// which it writes the messages about a file.
#include "sources/diagnostics.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "fake_system.h"
#include "hyphpat/streams.h"
#include "utf8/utf8.h"

using namespace sources;
using namespace utf8;

namespace {

struct LengthCase {
  std::string text;
  std::size_t length;  // of its first character; 0 for no well-formed one
};

// A case's bytes as its name: letters and digits as they are, others in hex.
std::string escaped(const std::string& text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string name = "'";
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b)) {
      name += c;
    } else {
      name += "\\x";
      name += kHex[b >> 4];
      name += kHex[b & 0x0F];
    }
  }
  return name + "'";
}

void PrintTo(const LengthCase& c, std::ostream* out) {
  *out << escaped(c.text);
}

const LengthCase kLengthCases[] = {
    {"", 0},
    {"ab", 1},
    {"\xC3\xA4x", 2},
    {"\xC1\xBF", 0},  // a two-byte lead that only makes overlong forms
    {"\xC3", 0},      // cut short
    {"\xC3\x41", 0},  // no continuation byte
    {"\x80", 0},      // a continuation byte first
    {"\xE2\x82\xAC", 3},
    {"\xE0\x80\x80", 0},  // overlong
    {"\xED\xA0\x80", 0},  // a surrogate
    {"\xED\x9F\xBF", 3},  // the last code point below them
    {"\xF0\x9F\x98\x80", 4},
    {"\xF0\x8F\xBF\xBF", 0},  // overlong
    {"\xF4\x8F\xBF\xBF", 4},  // the last code point of Unicode
    {"\xF4\x90\x80\x80", 0},  // beyond it
    {"\xF5\x80\x80\x80", 0},
    {"\xF0\x9F\x98", 0},  // cut short
};

class Utf8LengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(Utf8LengthTest, TakesWellFormedCharactersOnly) {
  EXPECT_EQ(utf8_character_length(GetParam().text), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Characters, Utf8LengthTest, testing::ValuesIn(kLengthCases));

struct ShownCase {
  std::string text;
  std::string byte;     // its first byte as shown
  std::string pattern;  // the whole as shown
};

void PrintTo(const ShownCase& c, std::ostream* out) {
  *out << escaped(c.text);
}

const ShownCase kShownCases[] = {
    {"a1b", "'a'", "a1b"},
    {"'x", "0x27", "'x"},
    {std::string("\0a", 2), "0x00", "<0x00>a"},
    {"\x1F\x7F", "0x1f", "<0x1f><0x7f>"},
    {"\xC3\xA4"
     "1b",
     "0xc3",
     "\xC3\xA4"
     "1b"},
    {"\xFF"
     "1a",
     "0xff", "<0xff>1a"},
    {"a\xC3", "'a'", "a<0xc3>"},
    // Sixty characters at most, cut between characters, never inside one.
    {std::string(60, 'a'), "'a'", std::string(60, 'a')},
    {std::string(61, 'a'), "'a'", std::string(60, 'a') + "..."},
    {std::string(59, 'a') + "\xC5\xBC\xC5\xBC", "'a'", std::string(59, 'a') + "\xC5\xBC..."},
    {std::string(59, 'a') + "\x01\x02", "'a'", std::string(59, 'a') + "<0x01>..."},
};

class ShownTest : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownTest, PrintableAsItIsAndOtherBytesInHex) {
  const ShownCase& c = GetParam();
  EXPECT_EQ(shown_byte(static_cast<unsigned char>(c.text[0])), c.byte);
  EXPECT_EQ(shown_pattern(c.text), c.pattern);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShownTest, testing::ValuesIn(kShownCases));

// The end of a text: its last sixty characters, cut between characters.
TEST(Shown, TheEndOfALongTextIsItsLastSixtyCharacters) {
  const std::string z = "\xC5\xBC";  // a letter of two bytes
  const std::pair<std::string, std::string> cases[] = {
      {"a1b", "a1b"},
      {std::string(60, 'a'), std::string(60, 'a')},
      {"x" + std::string(60, 'a'), "..." + std::string(60, 'a')},
      {std::string(70, 'a') + z + std::string(59, 'b'), "..." + z + std::string(59, 'b')},
      {z + z + std::string(59, 'b'), "..." + z + std::string(59, 'b')},
      {"\x80" + std::string(60, 'b'), "..." + std::string(60, 'b')},
      {"a\x80\x80" + std::string(58, 'b'), "...<0x80><0x80>" + std::string(58, 'b')},
  };
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(shown_text_end(text), shown) << escaped(text);
}

TEST(Diagnostics, WrittenByLineWithThoseOfTheWholeFileLastAndCounted) {
  fake_system::start(fake_system::World{});
  reset_streams();
  Diagnostics diagnostics;
  diagnostics.file = "f.dat";
  add_error(diagnostics, 0, "whole file");
  add_warning(diagnostics, 7, "seventh");
  add_error(diagnostics, 2, "second");
  add_warning(diagnostics, 7, "seventh again");
  write_diagnostics(diagnostics, standard_output);
  flush_output(standard_output);
  EXPECT_EQ(fake_system::record().output,
            "f.dat:2: error: second\n"
            "f.dat:7: warning: seventh\n"
            "f.dat:7: warning: seventh again\n"
            "f.dat: error: whole file\n");
  EXPECT_EQ(diagnostics.errors, 2U);
  EXPECT_EQ(diagnostics.warnings, 2U);
}

// A file that repeats one fault many times: the first of each kind are
// shown, the others counted in one line each; every one is counted.
TEST(Diagnostics, OfEachKindTheFirstAreShownAndTheOthersCounted) {
  fake_system::start(fake_system::World{});
  reset_streams();
  Diagnostics diagnostics;
  diagnostics.file = "f.dat";
  std::string expected;
  for (std::uint32_t line = 1; line <= kShownOfAKind + 150; line++) {
    std::string number = std::to_string(line);
    add_warning(diagnostics, line, "'a" + number + "b' stands at line " + number + " already");
    if (line <= kShownOfAKind)
      expected += "f.dat:" + number + ": warning: 'a" + number + "b' stands at line " + number +
                  " already\n";
  }
  add_error(diagnostics, 3, "two digits in a row");
  add_error(diagnostics, 9, "two digits in a row");
  add_warning(diagnostics, 0, "no key letter 'z'");
  add_warning(diagnostics, 0, "no key letter 'y'");
  // Each error after the warning of its line, which was added first.
  expected.insert(expected.find("f.dat:10:"), "f.dat:9: error: two digits in a row\n");
  expected.insert(expected.find("f.dat:4:"), "f.dat:3: error: two digits in a row\n");
  expected +=
      "f.dat: warning: no key letter 'z'\n"
      "f.dat: warning: no key letter 'y'\n"
      "f.dat: warning: 150 more warnings like that at line 100 not shown\n";
  write_diagnostics(diagnostics, standard_output);
  flush_output(standard_output);
  EXPECT_EQ(fake_system::record().output, expected);
  EXPECT_EQ(diagnostics.errors, 2U);
  EXPECT_EQ(diagnostics.warnings, kShownOfAKind + 152);
  EXPECT_EQ(diagnostics.messages.size(), kShownOfAKind + 5);
}

// The count lines of kinds cut short: one for each kind, its number in the
// singular or plural, its last shown line or the whole file, ordered by
// those lines with an error before a warning of the same line, and kinds
// of the same line and severity by their words.
struct CountCase {
  const char* name;
  struct Run {
    std::uint32_t line;
    bool is_error;
    const char* text;
    std::size_t beyond;  // added past the first kShownOfAKind
  };
  std::vector<Run> runs;
  std::vector<std::string> counts;
};

void PrintTo(const CountCase& c, std::ostream* out) {
  *out << c.name;
}

const CountCase kCountCases[] = {
    {"one more error", {{4, true, "bad", 1}}, {"1 more error like that at line 4 not shown"}},
    {"one more warning", {{5, false, "odd", 1}}, {"1 more warning like that at line 5 not shown"}},
    {"more errors about the whole file",
     {{0, true, "no letters", 3}},
     {"3 more errors about the whole file not shown"}},
    {"none beyond the shown", {{6, false, "odd", 0}}, {}},
    {"by last line, an error before a warning of its line",
     {{9, false, "late", 2}, {8, false, "odd", 1}, {8, true, "bad", 2}},
     {"2 more errors like that at line 8 not shown", "1 more warning like that at line 8 not shown",
      "2 more warnings like that at line 9 not shown"}},
    {"kinds of one line and severity by their words, not by the hash",
     {{7, true, "odd", 1},
      {7, false, "zero", 4},
      {7, true, "bad", 2},
      {7, false, "late", 3},
      {7, true, "cut", 5}},
     {"2 more errors like that at line 7 not shown", "5 more errors like that at line 7 not shown",
      "1 more error like that at line 7 not shown", "3 more warnings like that at line 7 not shown",
      "4 more warnings like that at line 7 not shown"}},
};

class DiagnosticCounts : public testing::TestWithParam<CountCase> {};

TEST_P(DiagnosticCounts, OneLineForEachKindCutShort) {
  Diagnostics diagnostics;
  for (const CountCase::Run& run : GetParam().runs) {
    for (std::size_t n = 0; n < kShownOfAKind + run.beyond; n++)
      (run.is_error ? add_error : add_warning)(diagnostics, run.line, run.text);
  }
  sort_by_line(diagnostics);
  std::vector<std::string> counts;
  std::size_t shown = 0;
  for (const Diagnostic& message : diagnostics.messages) {
    if (message.text.ends_with(" not shown"))
      counts.push_back(message.text);
    else
      shown++;
  }
  EXPECT_EQ(counts, GetParam().counts);
  EXPECT_EQ(shown, GetParam().runs.size() * kShownOfAKind);
  EXPECT_TRUE(diagnostics.kinds.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DiagnosticCounts, testing::ValuesIn(kCountCases));

}  // namespace
