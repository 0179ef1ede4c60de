/*
 * Checks, byte for byte, the result line that print_hyphenated writes for a word and its gap
 * values. Each table row becomes one test, which starts the fake system, fills the gaps, prints,
 * flushes and compares the recorded output with the row's line.
 */
#include "hyphenation/hyphenated_output.h"

#include "fake_system.h"
#include "platform/platform.h"
#include "tables.h"

using namespace hyphtest;

namespace {

struct OutputCase {
  const char* what;
  std::string word;
  std::string gaps;  // g[0], g[1], ... one digit each; the rest are 0
  std::string line;  // what is written, line end included
};

// Names a case by what it shows, in test listings.
void PrintTo(const OutputCase& c, std::ostream* out) {
  *out << c.what;
}

const std::string kLetters45 = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs";

// Digit k of the gaps, counted from 0, belongs behind the k-th character: in "0111100" digits 1 to
// 4 are odd, but the one behind "a" gives no hyphen, so "ab-c-d-ef" is left.
const OutputCase kOutputCases[] = {
    {"odd gaps inside the word", "abcdef", "0111100", "ab-c-d-ef\r\n"},
    {"no hyphen behind the first character", "abc", "01", "abc\r\n"},
    {"even values forbid", "abcd", "02420", "abcd\r\n"},
    {"an odd gap behind the last character", "xbc", "0021", "xbc-\r\n"},
    {"a long word is cut at 40 characters, no hyphen behind the 40th", kLetters45,
     "0" + std::string(39, '1'),
     "a" +
         [] {
           // Characters 2 to 39, each with its hyphen; the first and the 40th are added outside,
           // since neither gets one.
           std::string s;
           for (char c : kLetters45.substr(1, 38))
             s += std::string(1, c) + "-";
           return s;
         }() +
         kLetters45.substr(39, 1) + "\r\n"},
    {"a word of 39 characters is shown whole, its last gap still shown", kLetters45.substr(0, 39),
     "0" + std::string(38, '2') + "1", kLetters45.substr(0, 39) + "-\r\n"},
    {"an empty word is a bare line end", "", "1", "\r\n"},
};

class PrintHyphenated : public testing::TestWithParam<OutputCase> {};

TEST_P(PrintHyphenated, WritesTheResultLine) {
  const OutputCase& c = GetParam();
  fake_system::start({});
  GapValues gaps{};
  for (std::size_t k = 0; k < c.gaps.size(); k++)
    gaps.g[k] = static_cast<unsigned char>(c.gaps[k] - '0');
  ConsoleColumn column = 0;
  print_hyphenated(column, make_word(c.word), gaps);
  platform_flush();
  EXPECT_EQ(fake_system::record().output, c.line) << c.what;
  // The line end written last leaves the column at 0 again.
  EXPECT_EQ(column, 0);
}

INSTANTIATE_TEST_SUITE_P(Words, PrintHyphenated, testing::ValuesIn(kOutputCases));

}  // namespace
