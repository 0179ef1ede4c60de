// The plain form of loaded patterns and exceptions that the writers for
// other programs share, and the exceptions a libhyphen dictionary cannot
// hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/engine_table.h"
#include "export/libhyphen_dic.h"
#include "export/tex_layouts.h"

using namespace engine_export;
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
    {"63 characters kept, a digit behind them dropped",
     std::string(63, 'a') + "1" + std::string(7, 'b'), std::string(63, 'a') + "\n"},
};

class WrittenPattern : public testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenPattern, AsTexKeepsIt) {
  TexPatternSet set;
  ASSERT_TRUE(tex_add_pattern(set, GetParam().pattern, 1));
  ASSERT_TRUE(tex_finish_patterns(set));
  EngineTable table;
  engine_table_from_set(set, 0, table);
  std::string out;
  write_pattern_list(table, out);
  EXPECT_EQ(out, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenPattern, testing::ValuesIn(kWrittenCases));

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
  ASSERT_TRUE(tex_add_pattern(set, "a9b", 1));
  ASSERT_TRUE(tex_add_exception(set, "abc", 4));
  ASSERT_TRUE(tex_add_exception(set, "a-b", 5));
  ASSERT_TRUE(tex_add_exception(set, "xab", 2));
  ASSERT_TRUE(tex_finish_patterns(set));
  EngineTable table;
  engine_table_from_set(set, 2, table);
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

// Where the exception hyphenates under a 9, or no pattern reaches, it is
// written with the least value that wins; the beginnings of its word that
// end with a pattern carry that pattern's digits.
TEST(LibhyphenDictionary, ExceptionWithTheLeastValuesThatWin) {
  TexPatternSet set;
  ASSERT_TRUE(tex_add_pattern(set, "a9b", 1));
  ASSERT_TRUE(tex_add_pattern(set, "b4c", 2));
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
