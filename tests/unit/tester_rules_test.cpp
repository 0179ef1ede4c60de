#include "tester_rules/tester_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace hyphtest;
using namespace tester_rules;

namespace {

// What the tester makes of one typed line.
struct TypedCase {
  const char* what;
  std::string line;  // without its LF
  bool line_feed;
  bool accepted;
  std::string word;
};

void PrintTo(const TypedCase& c, std::ostream* out) {
  *out << c.what;
}

const TypedCase kTypedCases[] = {
    {"a word", "abc", true, true, "abc"},
    {"the CR of a CR LF is dropped", "abc\r", true, true, "abc"},
    {"a CR with no LF behind it is kept", "abc\r", false, true, "abc\r"},
    {"127 bytes are kept", std::string(130, 'a'), true, true, std::string(127, 'a')},
    {"a CR behind the 127th byte goes with the rest", std::string(127, 'a') + "\r", true, true,
     std::string(127, 'a')},
    {"a CR as 127th byte of a longer line stays", std::string(126, 'a') + "\rb\r", true, true,
     std::string(126, 'a') + "\r"},
    {"an empty line is refused", "", true, false, ""},
    {"one character is refused", "a\r", true, false, "a"},
    {"first two bytes sharing no bit are refused", "!Bcd", true, false, "!Bcd"},
    {"a zero byte ends the word", std::string("ab\0cd", 5), true, true, "ab"},
};

class TesterWord : public testing::TestWithParam<TypedCase> {};

TEST_P(TesterWord, KeepsWhatTheTesterKeeps) {
  const TypedCase& c = GetParam();
  InputLine word;
  EXPECT_EQ(tester_word(reinterpret_cast<const unsigned char*>(c.line.data()), c.line.size(),
                        c.line_feed, word),
            c.accepted);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(word.text)), c.word);
}

INSTANTIATE_TEST_SUITE_P(Lines, TesterWord, testing::ValuesIn(kTypedCases));

// The word the tester keeps of a typed line.
InputLine make_typed(const std::string& line) {
  InputLine word;
  tester_word(reinterpret_cast<const unsigned char*>(line.data()), line.size(), true, word);
  return word;
}

// The patterns of a small file, loaded as hyphpat loads them.
TesterPatterns& load(std::string_view file) {
  static TesterPatterns patterns;
  EXPECT_TRUE(load_tester_patterns(reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                                   patterns));
  return patterns;
}

// The occurrences of word, one "LINE@POSITION:WHY" each, WHY one letter.
std::string occurrences(const TesterPatterns& patterns, std::string_view typed) {
  InputLine word;
  tester_word(reinterpret_cast<const unsigned char*>(typed.data()), typed.size(), true, word);
  static TesterOccurrence found[kOccurrenceRoom];
  GapValues gaps{};
  std::size_t count = tester_occurrences(patterns, word, found, kOccurrenceRoom, gaps);

  // The counted ones give exactly the tester's gap values.
  GapValues expected{};
  tester_gap_values(patterns, word, expected);
  EXPECT_EQ(std::string(gaps.g, gaps.g + kGapCount),
            std::string(expected.g, expected.g + kGapCount));

  std::string shown;
  for (std::size_t i = 0; i < count; i++) {
    std::uint16_t end = found[i].line;
    while (patterns.text.bytes[end] > 0x0D)
      end++;
    shown += std::string(reinterpret_cast<const char*>(patterns.text.bytes + found[i].line),
                         end - found[i].line);
    shown += '@';
    shown += std::to_string(found[i].position);
    shown += ':';
    shown += "celsgn"[static_cast<int>(found[i].count)];
    shown += ' ';
  }
  return shown;
}

TEST(TesterOccurrences, CountedLinesAndWhyOthersDoNotCount) {
  // "e1f" never counts at the word's end, nor "1f." at its last letter;
  // ".ab1c" in the middle of the file is never tried; "bx1" stands in the
  // c group.
  const TesterPatterns& patterns = load(".x1y\na1b\nb1c\n.ab1c\nc1d\nbx1\nd1e\n1f.\ne1f\nz1z\n");
  EXPECT_EQ(occurrences(patterns, "abcdef"),
            "a1b@0:c .ab1c@0:s b1c@1:c c1d@2:c d1e@3:c e1f@4:e 1f.@5:l ");
  EXPECT_EQ(occurrences(patterns, "abxa"), "a1b@0:c bx1@1:g ");
  EXPECT_EQ(occurrences(patterns, "xy"), ".x1y@0:e ");
  EXPECT_EQ(occurrences(patterns, "xyz"), ".x1y@0:c ");
}

TEST(TesterOccurrences, LinesOfOtherShapesAndTheRoomForThem) {
  // Lines with a "." inside or more letters than a word holds are no
  // patterns and never shown; "A1b" stands in no group, so the tester does
  // not try it at "A"; "1" counts wherever its group is tried.
  const std::string file = ".xy1.\na1b\na.b1\nA1b\nb1c\n1\nb" + std::string(127, 'c') + "1\nz1z\n";
  const TesterPatterns& patterns = load(file);
  EXPECT_EQ(occurrences(patterns, "xy"), ".xy1.@0:c ");
  EXPECT_EQ(occurrences(patterns, "Abcd"), "A1b@0:n b1c@1:c 1@1:c ");
  EXPECT_EQ(occurrences(patterns, "abcd"), "a1b@0:c b1c@1:c 1@1:c ");
  static TesterOccurrence found[1];
  GapValues gaps{};
  EXPECT_EQ(tester_occurrences(patterns, make_typed("abcd"), found, 1, gaps), 1U);
  EXPECT_EQ(found[0].line, 6);
}

TEST(TesterOccurrences, LinesBeforeOrAfterTheGroupOfTheirLetter) {
  // The index passes over "b2x" behind the empty line, so it stands in the
  // a group, in front of the b group; "a2b" stands in the b group; "{1b"
  // behind all groups, where no letter's group is.  The empty line counts
  // wherever the a group is tried.
  const TesterPatterns& patterns = load("a1b\n\nb2x\nb1c\na2b\nz1z\n{1b\n");
  EXPECT_EQ(occurrences(patterns, "abxa"), "a1b@0:c @0:c a2b@0:g b2x@1:g ");
  EXPECT_EQ(occurrences(patterns, "{bxa"), "{1b@0:n b2x@1:g ");
}

TEST(TesterResultLine, IsTheLineTheTesterWrites) {
  const TesterPatterns& patterns = load("a1b\nb1c\nc1d\nd1e\ne1f\nz1z\n");
  unsigned char out[kResultLineRoom];
  std::size_t length = 0;
  const char line[] = "abcdef\r";
  ASSERT_TRUE(tester_result_line(patterns, reinterpret_cast<const unsigned char*>(line), 7, true,
                                 out, length));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), length), "ab-c-d-ef");
  EXPECT_FALSE(tester_result_line(patterns, reinterpret_cast<const unsigned char*>(line), 1, true,
                                  out, length));
}

TEST(TesterHyphenPlaces, AreThoseOfTheResultLine) {
  // Every gap of a word of "a" odd, the one behind its last too: no hyphen
  // behind the first character nor behind the 40th.
  const TesterPatterns& patterns = load("1a1\naa1.\nz1z\nza1.\n");
  auto places = [&](const std::string& typed) {
    InputLine word = make_typed(typed);
    GapValues gaps{};
    tester_gap_values(patterns, word, gaps);
    return tester_hyphen_places(word, gaps);
  };
  EXPECT_EQ(places("aaa"), 0b1100U);
  std::uint64_t all = 0;
  for (unsigned k = 2; k <= kShownCharacters - 1; k++)
    all |= std::uint64_t{1} << k;
  EXPECT_EQ(places(std::string(45, 'a')), all);
  EXPECT_EQ(places("za"), 0b100U);
  EXPECT_EQ(places(""), 0U);
}

TEST(LoadTesterPatterns, RefusesATextWithoutKeyLetterZ) {
  static TesterPatterns patterns;
  const char file[] = "a1b\ny1y\n";
  EXPECT_FALSE(load_tester_patterns(reinterpret_cast<const unsigned char*>(file), sizeof file - 1,
                                    patterns));
  EXPECT_FALSE(load_tester_patterns(reinterpret_cast<const unsigned char*>(file), 0, patterns));
}

}  // namespace
