// How hyphpat shows bytes and patterns in its messages, and the order in
// which it writes the messages about a file.
#include "sources/diagnostics.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "fake_system.h"
#include "hyphpat/streams.h"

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
};

class ShownTest : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownTest, PrintableAsItIsAndOtherBytesInHex) {
  const ShownCase& c = GetParam();
  EXPECT_EQ(shown_byte(static_cast<unsigned char>(c.text[0])), c.byte);
  EXPECT_EQ(shown_pattern(c.text), c.pattern);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShownTest, testing::ValuesIn(kShownCases));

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

}  // namespace
