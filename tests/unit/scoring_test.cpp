// score's count of a list's lines as other commands take it: patgen's
// counting by TeX's minimums, the hyphens beyond them apart, lines that are
// no UTF-8 passed over without a word, and a line too long said.
#include "hyphpat/scoring.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_system.h"

using namespace tex_rules;

namespace {

const Subcommand kTool = {"tool", "a word tool", "Usage: hyphpat tool\n", nullptr};

// TeX finds hy-phen-ation with these at any minimums up to 2 and 3.
const char kPatterns[] = "\\patterns{hy3ph he2n hena4 hen5at 1na n2at 1tio 2io o2n}";

struct ScoringCase {
  const char* name;
  std::string text;
  unsigned left;
  unsigned right;
  bool scored;  // no line too long
  HyphenTotals totals;
  std::string errors;
};

void PrintTo(const ScoringCase& c, std::ostream* out) {
  *out << c.name;
}

const ScoringCase kScoringCases[] = {
    {"all_found", "hy-phen-ation\n", 2, 3, true, {2, 0, 0, 0}, ""},
    // The list's hyphen after the first letter lies beyond --left=2: not
    // missed; the one TeX finds after "hy" is bad.
    {"beyond_the_left", "h-yphen-ation\n", 2, 3, true, {1, 1, 0, 1}, ""},
    // After the ninth of eleven letters, beyond --right=3 but not 2.
    {"beyond_the_right", "hy-phen-atio-n\n", 2, 3, true, {2, 0, 0, 1}, ""},
    {"within_the_right", "hy-phen-ati-on\n", 2, 2, true, {2, 0, 1, 0}, ""},
    // Of a word shorter than both minimums no hyphen counts.
    {"shorter_than_both", "hy-phen-ation\nhy-p\n", 2, 3, true, {2, 0, 0, 1}, ""},
    // Two-byte letters count as one: after the second of three, beyond
    // --right=2 (by bytes, 4 of 6, it would not be), and after the first
    // within it.
    {"letters_of_two_bytes",
     "\xc3\xa4\xc3\xa4-\xc3\xa4\n\xc3\xa4-\xc3\xa4\xc3\xa4\n",
     1,
     2,
     true,
     {0, 0, 1, 1},
     ""},
    // Not UTF-8: passed over, and nothing said.
    {"not_utf8", "ta\xff-ble\nhy-phen-ation\n", 2, 3, true, {2, 0, 0, 0}, ""},
    {"too_long",
     std::string(70000, 'x') + "\nhy-phen-ation\n",
     2,
     3,
     false,
     {2, 0, 0, 0},
     "hyphpat score: the text:1: a line longer than 65535 bytes, not scored\n"},
};

class ScoringTest : public testing::TestWithParam<ScoringCase> {};

TEST_P(ScoringTest, CountsAsScoreCountsTheLinesOfAList) {
  const ScoringCase& c = GetParam();
  fake_system::World world;
  world.file_at_path = kPatterns;
  fake_system::start(world);
  reset_streams();
  CommandOptions options;
  options.patterns = "p.tex";
  options.tex = true;
  options.left = c.left;
  options.right = c.right;
  options.left_given = options.right_given = true;
  // Too large for the stack; loaded again for each case's minimums.
  static WordRules rules;
  rules.tester = rules.tex = false;
  rules.tex_patterns = TexPatternSet{};
  ASSERT_TRUE(load_word_rules(kTool, options, rules));
  // The totals are added to: a second call adds as much again.
  HyphenTotals totals;
  for (int round = 1; round <= 2; round++) {
    EXPECT_EQ(score_text(rules, c.text, "the text", totals), c.scored);
    EXPECT_EQ(totals.good, round * c.totals.good);
    EXPECT_EQ(totals.bad, round * c.totals.bad);
    EXPECT_EQ(totals.missed, round * c.totals.missed);
    EXPECT_EQ(totals.beyond_minimums, round * c.totals.beyond_minimums);
  }
  flush_output(standard_error);
  EXPECT_EQ(fake_system::record().errors, c.errors + c.errors);
}

INSTANTIATE_TEST_SUITE_P(Lists, ScoringTest, testing::ValuesIn(kScoringCases),
                         [](const testing::TestParamInfo<ScoringCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
