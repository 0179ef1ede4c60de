// The edges of libhyphen's rules that hyphpat's commands never reach, as
// they check a word's length first: the room a word is translated into,
// and a word longer than the rules take.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "libhyphen_rules/dic_charsets.h"
#include "libhyphen_rules/dic_file.h"
#include "libhyphen_rules/dic_hyphenate.h"

using namespace libhyphen_rules;

namespace {

struct EncodeCase {
  const char* charset;
  const char* text;
  std::size_t room;
  std::size_t length;  // SIZE_MAX: it does not fit
  std::size_t bad;     // where, when it does not
};

class EncodeTest : public testing::TestWithParam<EncodeCase> {};

// A character is written whole or not at all: what does not fit is said,
// and nothing is written beyond the room.
TEST_P(EncodeTest, WritesWithinTheRoom) {
  const EncodeCase& c = GetParam();
  DicCharset charset = dic_find_charset(c.charset);
  ASSERT_TRUE(charset.known);
  char out[16];
  std::string(sizeof out, '#').copy(out, sizeof out);
  std::size_t bad = 99;
  std::size_t length = dic_encode(charset, c.text, out, c.room, bad);
  EXPECT_EQ(length, c.length);
  if (length == SIZE_MAX) {
    EXPECT_EQ(bad, c.bad);
  }
  for (std::size_t i = c.room; i < sizeof out; i++)
    EXPECT_EQ(out[i], '#') << "written behind the room at " << i;
}

INSTANTIATE_TEST_SUITE_P(Rooms, EncodeTest,
                         testing::Values(EncodeCase{"UTF-8", "ab", 2, 2, 0},
                                         EncodeCase{"UTF-8", "abc", 2, SIZE_MAX, 2},
                                         EncodeCase{"UTF-8", "a\xC3\xA9", 2, SIZE_MAX, 1},
                                         EncodeCase{"UTF-8", "a\xC3\xA9", 3, 3, 0},
                                         EncodeCase{"ISO8859-1", "a\xC3\xA9", 2, 2, 0},
                                         EncodeCase{"ISO8859-1", "ab\xC3\xA9", 2, SIZE_MAX, 2},
                                         EncodeCase{"KOI8-R", "\xD0\xBC\xD0\xB0", 1, SIZE_MAX, 2}));

// A byte of a charset that no table stands for comes out as U+FFFD.
TEST(Decode, AByteOfNoKnownCharsetIsTheReplacementCharacter) {
  DicCharset unknown = dic_find_charset("MADE-UP");
  ASSERT_FALSE(unknown.known);
  char out[16];
  std::size_t length = dic_decode(unknown, "a\xE9", out);
  EXPECT_EQ(std::string_view(out, length), "a\xEF\xBF\xBD");
}

DicFile file;
DicHyphens hyphens;

// A word beyond the room is not hyphenated, and nothing of it is kept.
TEST(Hyphenate, AWordLongerThanTheRulesTakeIsNotHyphenated) {
  ASSERT_TRUE(read_dic_file("ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1a1\n", file));
  std::string word(kDicLongestWord, 'a');
  dic_hyphenate(file, word, dic_file_minimums(file), hyphens);
  EXPECT_FALSE(hyphens.too_long);
  EXPECT_EQ(hyphens.length, kDicLongestWord);
  EXPECT_EQ(hyphens.values[0], '1');
  word.push_back('a');
  dic_hyphenate(file, word, dic_file_minimums(file), hyphens);
  EXPECT_TRUE(hyphens.too_long);
  EXPECT_EQ(hyphens.length, 0u);
}

}  // namespace
