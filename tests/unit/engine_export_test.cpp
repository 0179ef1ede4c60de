// The plain form of loaded patterns and exceptions that the writers for
// other programs share, and the exceptions a libhyphen dictionary cannot
// hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/engine_table.h"
#include "export/libhyphen_dic.h"
#include "export/tex_layouts.h"
#include "sources/pattern_source.h"
#include "tex_rules/tex_hyphenate.h"

using namespace engine_export;
using namespace sources;
using namespace tex_rules;

namespace {

struct WrittenCase {
  const char* name;
  std::string pattern;  // as it stands in the file
  std::string written;  // as TeX keeps it, one a line
};

void PrintTo(const WrittenCase& c, std::ostream* out) {
  *out << c.name;
}

// Digits aside, TeX keeps 63 characters of a pattern. In the last case 60 a's, b, c and D make up
// those 63, and E2F is the rest; both parts are expected in lower case, with their digits.
const WrittenCase kWrittenCases[] = {
    {"lower case", "A1B", "a1b\n"},
    {"no digit in front of a leading dot", "3.ab2", ".ab2\n"},
    {"no digit behind a closing dot", "ab2.4", "ab2.\n"},
    {"zeros left out", "a0b1c0", "ab1c\n"},
    {"letters beyond ASCII",
     "\xC3\x84\xC3\x96"
     "1\xC3\xBC",
     "\xC3\xA4\xC3\xB6"
     "1\xC3\xBC\n"},
    {"63 characters kept, the rest behind them as it stands",
     std::string(63, 'a') + "1" + std::string(7, 'b'),
     std::string(63, 'a') + "1" + std::string(7, 'b') + "\n"},
    {"the rest behind 63 characters in lower case", std::string(60, 'a') + "3b1cDE2F",
     std::string(60, 'a') + "3b1cde2f\n"},
};

class WrittenPattern : public testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenPattern, AsTexKeepsIt) {
  TexPatternSet set;
  ASSERT_TRUE(tex_add_pattern(set, GetParam().pattern, 1));
  // The set must be finished before a table is made from it; each test here adds, finishes, then
  // converts.
  ASSERT_TRUE(tex_finish_patterns(set));
  EngineTable table;
  // The second argument is how many exceptions, counted from the first added, came with the
  // patterns; those behind them count as from the exception file. This set has none.
  engine_table_from_set(set, 0, table);
  std::string out;
  write_pattern_list(table, out);
  EXPECT_EQ(out, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenPattern, testing::ValuesIn(kWrittenCases));

// Patterns and exceptions ("=" in front), one a line, and words that the
// TeX source written from them must hyphenate as they do.
struct RoundTripCase {
  const char* name;
  std::vector<std::string> items;
  std::vector<std::string> words;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
  *out << c.name;
}

// 63 c's fill what is kept of an item, so the character behind them stands only in its rest. Each
// word puts that character between two ab's: a word that ended there would lose its second break.
const RoundTripCase kRoundTripCases[] = {
    {"a letter only behind a pattern's 63rd character",
     {"a1b", std::string(63, 'c') + ")"},
     {"ab)ab"}},
    {"letters behind 63 characters of patterns of the same letters, no digit",
     {"a1b", std::string(63, 'c') + ")", std::string(63, 'c') + "]"},
     {"ab)ab", "ab]ab"}},
    {"a letter only behind an exception's 63rd letter",
     {"a1b", "=" + std::string(63, 'c') + "-]"},
     {"ab]ab"}},
    {"the earlier exception's letter behind 63, the later one's too",
     {"a1b", "=" + std::string(63, 'c') + ")", "=" + std::string(63, 'c') + "]"},
     {"ab)ab", "ab]ab"}},
    {"a character of three bytes, no letter to Unicode, behind 63",
     {"a1b", std::string(63, 'c') + "4\xE2\x80\x99"},
     {"ab\xE2\x80\x99"
      "ab"}},
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, TexSourceHyphenatesAsTheOriginal) {
  TexPatternSet set;
  std::uint32_t line = 1;
  for (const std::string& item : GetParam().items) {
    ASSERT_TRUE(item[0] == '=' ? tex_add_exception(set, item.substr(1), line)
                               : tex_add_pattern(set, item, line));
    line++;
  }
  ASSERT_TRUE(tex_finish_patterns(set));
  EngineTable table;
  engine_table_from_set(set, tex_exception_count(set), table);
  std::string text;
  write_tex_source(table, text);
  PatternSource source;
  read_pattern_source(text, source);
  TexPatternSet again;
  for (const SourceItem& item : source.patterns)
    ASSERT_TRUE(tex_add_pattern(again, item.text, item.line));
  for (const SourceItem& item : source.exceptions)
    ASSERT_TRUE(tex_add_exception(again, item.text, item.line));
  ASSERT_TRUE(tex_finish_patterns(again));
  for (const std::string& word : GetParam().words) {
    TexHyphens original;
    TexHyphens read_again;
    tex_hyphenate(set, word, {1, 1}, original);
    tex_hyphenate(again, word, {1, 1}, read_again);
    // In ab)ab the pattern a1b gives breaks at 1 and at 4. Asking for more than one keeps the
    // comparison from passing where both sets stop in front of the odd character.
    ASSERT_GT(original.count, 1) << word;
    EXPECT_EQ(std::vector<std::uint32_t>(original.offsets, original.offsets + original.count),
              std::vector<std::uint32_t>(read_again.offsets, read_again.offsets + read_again.count))
        << word << " from\n"
        << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip, testing::ValuesIn(kRoundTripCases));

// Letter case and hyphens do not tell exceptions apart: Ta-ble and tab-le are both the word table.
// The later one replaces the earlier in its place, so two remain, with table still in front of
// hy-phen but now marked as from the exception file.
TEST(EngineTable, LaterExceptionTakesTheEarlierOnesPlace) {
  TexPatternSet set;
  ASSERT_TRUE(tex_add_pattern(set, "a1b", 1));
  ASSERT_TRUE(tex_add_exception(set, "Ta-ble", 2));
  ASSERT_TRUE(tex_add_exception(set, "hy-phen", 3));
  ASSERT_TRUE(tex_add_exception(set, "tab-le", 1));  // from the exception file
  ASSERT_TRUE(tex_finish_patterns(set));
  EngineTable table;
  engine_table_from_set(set, 2, table);
  std::string out;
  write_exception_list(table, out);
  EXPECT_EQ(out, "tab-le\nhy-phen\n");
  ASSERT_EQ(table.exceptions.size(), 2U);
  EXPECT_TRUE(table.exceptions[0].from_exception_file);
  EXPECT_FALSE(table.exceptions[1].from_exception_file);
}

// Every exception that no value can make win is said, and nothing is
// written.
TEST(LibhyphenDictionary, ExceptionUnderANineIsRefused) {
  TexPatternSet set;
  // An odd value allows a break and an even one forbids it. 9 is odd and the largest digit, so an
  // exception with no hyphen in that gap would need a larger even value, and there is none.
  ASSERT_TRUE(tex_add_pattern(set, "a9b", 1));
  ASSERT_TRUE(tex_add_exception(set, "abc", 4));
  // This one has its hyphen where the 9 allows it, so it is no problem: of three exceptions two
  // are refused.
  ASSERT_TRUE(tex_add_exception(set, "a-b", 5));
  ASSERT_TRUE(tex_add_exception(set, "xab", 2));
  ASSERT_TRUE(tex_finish_patterns(set));
  EngineTable table;
  engine_table_from_set(set, 2, table);
  // Not empty at first, so that the check below shows a refusal clears the output rather than
  // leaving it alone.
  std::string out = "left over";
  std::vector<EngineProblem> problems;
  EXPECT_FALSE(make_libhyphen_dic(table, {2, 3}, out, problems));
  EXPECT_EQ(out, "");
  ASSERT_EQ(problems.size(), 2U);
  EXPECT_EQ(problems[0].line, 4U);
  EXPECT_FALSE(problems[0].in_exception_file);
  EXPECT_EQ(problems[1].line, 2U);
  EXPECT_TRUE(problems[1].in_exception_file);
  EXPECT_EQ(problems[1].message,
            "the exception 'xab' has no hyphen after 'xa', where the patterns give 9: no "
            "libhyphen value outweighs it");
}

// The message names the letters in front of the gap whole, however many
// bytes each takes.
TEST(LibhyphenDictionary, RefusedExceptionShownByWholeLetters) {
  TexPatternSet set;
  // The first two letters take two bytes each, so the gap with the 9 lies behind 4 bytes but 2
  // letters; taking one count for the other would cut the quoted letters short.
  ASSERT_TRUE(tex_add_pattern(set,
                              "\xC3\xA4\xC3\xB6"
                              "9b",
                              1));
  ASSERT_TRUE(tex_add_exception(set,
                                "\xC3\xA4\xC3\xB6"
                                "b",
                                2));
  ASSERT_TRUE(tex_finish_patterns(set));
  EngineTable table;
  engine_table_from_set(set, 1, table);
  std::string out;
  std::vector<EngineProblem> problems;
  EXPECT_FALSE(make_libhyphen_dic(table, {1, 1}, out, problems));
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_EQ(problems[0].message,
            "the exception '\xC3\xA4\xC3\xB6"
            "b' has no hyphen after '\xC3\xA4\xC3\xB6', where the "
            "patterns give 9: no libhyphen value outweighs it");
}

struct CommentCase {
  const char* name;
  std::string header;    // one line of the header
  std::string comments;  // as the dictionary writes it
};

void PrintTo(const CommentCase& c, std::ostream* out) {
  *out << c.name;
}

// 102 bytes, 5 too many for one line. The space behind "licence" is the 97th byte, and the
// expected lines carry it over to the second, in front of "below".
const std::string kWords =
    "Hyphenation patterns for the language, made from the word list of the "
    "project, under the licence below";
// 60 letters of two bytes, 120 bytes in all. A cut at 97 would split the 49th letter, so the first
// line takes 96 bytes and the second 24. The strings stand above the table that copies them
// because these globals are initialised in the order they are written.
const std::string kUmlauts = [] {
  std::string umlauts;
  for (int i = 0; i < 60; i++)
    umlauts += "\xC3\xA4";
  return umlauts;
}();

// libhyphen reads a line of a dictionary into 100 bytes: a comment longer
// than 97 bytes is cut behind the last space that fits, else behind the
// last whole character.
const CommentCase kCommentCases[] = {
    {"fits", "a short line", "%a short line\n"},
    {"exactly_97", std::string(97, 'x'), "%" + std::string(97, 'x') + "\n"},
    {"behind_the_last_space", kWords,
     "%Hyphenation patterns for the language, made from the word list of the project, under the "
     "licence\n% below\n"},
    {"no_space", std::string(150, 'x'),
     "%" + std::string(97, 'x') + "\n%" + std::string(53, 'x') + "\n"},
    {"a_space_first_alone", " " + std::string(150, 'x'),
     "% " + std::string(96, 'x') + "\n%" + std::string(54, 'x') + "\n"},
    {"no_space_letters_of_two_bytes", kUmlauts,
     "%" + kUmlauts.substr(0, 96) + "\n%" + kUmlauts.substr(96) + "\n"},
};

class CommentTest : public testing::TestWithParam<CommentCase> {};

TEST_P(CommentTest, CutIntoLinesThatLibhyphenReadsWhole) {
  const CommentCase& c = GetParam();
  TexPatternSet set;
  ASSERT_TRUE(tex_add_pattern(set, "a1b", 1));
  ASSERT_TRUE(tex_finish_patterns(set));
  EngineTable table;
  engine_table_from_set(set, 0, table);
  table.header = {c.header};
  std::string out;
  std::vector<EngineProblem> problems;
  ASSERT_TRUE(make_libhyphen_dic(table, {2, 3}, out, problems));
  // libhyphen takes the first line as the charset, so the comments cannot lead; they stand behind
  // the minimums and in front of the patterns.
  EXPECT_EQ(out, "UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 3\n" + c.comments + "a1b\n");
}

INSTANTIATE_TEST_SUITE_P(Headers, CommentTest, testing::ValuesIn(kCommentCases),
                         [](const testing::TestParamInfo<CommentCase>& info) {
                           // GoogleTest takes only letters, digits and underscores in such a name,
                           // so the cases of this table are named without spaces, each name once.
                           return std::string(info.param.name);
                         });

// Where the exception hyphenates under a 9, or no pattern reaches, it is
// written with the least value that wins; the beginnings of its word that
// end with a pattern carry that pattern's digits.
TEST(LibhyphenDictionary, ExceptionWithTheLeastValuesThatWin) {
  TexPatternSet set;
  ASSERT_TRUE(tex_add_pattern(set, "a9b", 1));
  ASSERT_TRUE(tex_add_pattern(set, "b4c", 2));
  // In abcd the patterns give 9 behind a and 4 behind b. The 9 already allows the hyphen wanted
  // there; the 4 is even, forbids its hyphen and must be outweighed by the next odd value.
  ASSERT_TRUE(tex_add_exception(set, "a-b-cd", 3));
  ASSERT_TRUE(tex_finish_patterns(set));
  EngineTable table;
  engine_table_from_set(set, 1, table);
  std::string out;
  std::vector<EngineProblem> problems;
  ASSERT_TRUE(make_libhyphen_dic(table, {1, 1}, out, problems));
  // The 9 is given by .a9b already, 5 outweighs the 4, nothing goes behind c.
  EXPECT_EQ(out, "UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n.a9b\n.ab4c\n.ab5cd.\na9b\nb4c\n");
}

}  // namespace
