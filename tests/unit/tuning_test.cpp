// The tuning room on small tables of its own: the folds of a list, the
// Pareto front, and the patterns' digits after pruning.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tex_rules/tex_patterns.h"
#include "tuning/folds.h"
#include "tuning/prune.h"
#include "tuning/search.h"

using namespace generation;
using namespace tex_rules;
using namespace tuning;

namespace {

TEST(TuningFolds, SplitsIntoNearlyEqualPartsAsTheSeedSays) {
  struct Case {
    std::size_t lines;
    unsigned folds;
    std::uint64_t seed;
  };
  const Case cases[] = {{10, 2, 1}, {10, 3, 1}, {7, 7, 5}, {1001, 10, 42}, {5, 4, 0}};
  for (const Case& c : cases) {
    std::vector<std::string> texts(c.lines);
    FoldedList list;
    for (std::size_t k = 0; k < c.lines; k++) {
      texts[k] = std::to_string(k);
      list.lines.push_back(texts[k]);
    }
    split_into_folds(c.folds, c.seed, list);
    std::vector<std::size_t> sizes(c.folds, 0);
    for (std::uint32_t fold : list.fold_of) {
      ASSERT_LT(fold, c.folds);
      sizes[fold]++;
    }
    auto [smallest, largest] = std::minmax_element(sizes.begin(), sizes.end());
    EXPECT_LE(*largest - *smallest, 1U) << c.lines << " lines in " << c.folds;
    FoldedList again = list;
    split_into_folds(c.folds, c.seed, again);
    EXPECT_EQ(again.fold_of, list.fold_of);
    // Each fold's texts: its lines held out, all others for training, in
    // the list's order.
    std::string train;
    std::string test;
    fold_texts(list, 0, train, test);
    EXPECT_EQ(std::count(test.begin(), test.end(), '\n'), static_cast<long>(sizes[0]));
    EXPECT_EQ(std::count(train.begin(), train.end(), '\n'), static_cast<long>(c.lines - sizes[0]));
  }
  // Another seed, other folds.
  FoldedList one;
  FoldedList other;
  std::vector<std::string> texts(100, "x");
  for (const std::string& text : texts) {
    one.lines.push_back(text);
    other.lines.push_back(text);
  }
  split_into_folds(5, 1, one);
  split_into_folds(5, 2, other);
  EXPECT_NE(one.fold_of, other.fold_of);
}

TEST(TuningFolds, CutsLinesAsGenerateDoes) {
  std::vector<std::string_view> lines = list_lines("a-b\r\nc\rd\n\ne");
  EXPECT_EQ(lines, (std::vector<std::string_view>{"a-b", "c", "d", "", "e"}));
}

TEST(TuningSearch, TheFrontKeepsWhatNothingBeats) {
  struct Case {
    std::vector<std::vector<unsigned long long>> measured;  // patterns, bad, missed
    std::vector<std::size_t> front;
  };
  const Case cases[] = {
      // Fewer patterns and fewer errors beats; the rest rise in patterns
      // and fall in errors.
      {{{10, 5, 5}, {20, 2, 2}, {15, 6, 6}, {30, 1, 0}}, {0, 1, 3}},
      // Alike: the first measured.
      {{{10, 5, 5}, {10, 4, 6}}, {0}},
      // As many patterns, fewer errors.
      {{{10, 5, 5}, {10, 1, 1}, {12, 1, 1}}, {1}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<MeasuredLevels> measured;
    for (const auto& row : c.measured)
      measured.push_back({{}, row[0], row[1], row[2]});
    EXPECT_EQ(pareto_front(measured), c.front);
  }
}

TEST(TuningSearch, WritesLevelsAsLevelTakesThem) {
  LevelParameters first{2, 5, 1, 2, 20};
  LevelParameters second{1, 8, 3, 1, 1};
  EXPECT_EQ(levels_text({first, second}), "2-5:1,2,20 1-8:3,1,1");
  LevelParameters read;
  ASSERT_TRUE(parse_level(level_text(second), read));
  EXPECT_EQ(level_text(read), "1-8:3,1,1");
}

TEST(TuningPrune, KeepsTheFewestPatternsThatAnswerAlike) {
  struct Case {
    const char* patterns;
    std::vector<std::string_view> words;
    int left;
    int right;
    const char* kept;           // the patterns kept, one a line
    std::size_t shortened = 0;  // of them, those cut from a longer one
    PruneShorter shorter = PruneShorter::no;
    const char* exception = nullptr;  // one of the set's own
  };
  const Case cases[] = {
      // Two patterns give the same hyphen: the one that "ab" needs stays.
      {"a1b\nxa1b\n", {"xab", "ab"}, 1, 1, "a1b\n"},
      // A pattern no word meets goes, and one whose digit lies outside the
      // minimums; the inhibitor stays, as "xab" needs it.
      {"a1b\nxa2b\nq1r\n2xa\n", {"xab", "ab"}, 1, 1, "a1b\nxa2b\n"},
      // A digit that no gap inside the minimums needs is dropped.
      {"a1b2c\n", {"abc"}, 1, 2, "a1bc\n"},
      // A pattern that alone holds a character no Unicode letter is stays
      // without its digits: the character stays a letter.
      {"a1b\nx'1y\n", {"ab"}, 1, 1, "a1b\nx'y\n"},
      // So do characters of three and four bytes that are no letters.
      {"a1b\nx\xE2\x80\xA6"
       "1y\nx\xF0\x9F\x98\x80"
       "1y\n",
       {"ab"},
       1,
       1,
       "a1b\nx\xE2\x80\xA6y\nx\xF0\x9F\x98\x80y\n"},
      // A hyphen outside the minimums asks for nothing.
      {"a1b\n", {"ab"}, 2, 2, ""},
      // Where asked, three patterns give way to the shorter one they have
      // in common, which meets no other word; unasked, they stay.
      {"xa1b\nya1b\nza1b\n", {"xab", "yab", "zab", "xyz"}, 1, 1, "a1b\n", 1, PruneShorter::yes},
      {"xa1b\nya1b\nza1b\n", {"xab", "yab", "zab", "xyz"}, 1, 1, "xa1b\nya1b\nza1b\n"},
      // Not where the shorter one would hyphenate another word otherwise:
      // "wab" has no hyphen.
      {"xa1b\nya1b\nza1b\n",
       {"xab", "yab", "zab", "wab"},
       1,
       1,
       "xa1b\nya1b\nza1b\n",
       0,
       PruneShorter::yes},
      // Nor for one pattern alone: that gains nothing.
      {"xa1b\n", {"xab"}, 1, 1, "xa1b\n", 0, PruneShorter::yes},
      // Nor for patterns of one character: nothing is shorter.
      {"1b\n", {"ab"}, 1, 1, "1b\n", 0, PruneShorter::yes},
      // A shorter one of letters of two bytes, beside a pattern of the
      // word's start.
      {"x\xC3\xA9"
       "1b\ny\xC3\xA9"
       "1b\nz\xC3\xA9"
       "1b\n.1q\n",
       {"x\xC3\xA9"
        "b",
        "y\xC3\xA9"
        "b",
        "z\xC3\xA9"
        "b",
        "xyz"},
       1,
       1,
       "\xC3\xA9"
       "1b\n",
       1,
       PruneShorter::yes},
      // The set's exceptions stay with the shorter ones: "wab" keeps its
      // answer, no hyphen, though "a1b" meets it.
      {"xa1b\nya1b\nza1b\n",
       {"xab", "yab", "zab", "wab", "xyz"},
       1,
       1,
       "a1b\n",
       1,
       PruneShorter::yes,
       "wab"},
      // A digit 0 stands for nothing: the others keep their places.
      {"a0b1c\n", {"abc"}, 1, 1, "ab1c\n"},
  };
  for (const Case& c : cases) {
    auto set = std::make_unique<TexPatternSet>();
    ASSERT_TRUE(tex_add_pattern_list(*set, c.patterns));
    if (c.exception != nullptr) {
      ASSERT_TRUE(tex_add_exception(*set, c.exception, 1));
    }
    ASSERT_TRUE(tex_finish_patterns(*set));
    PrunedPatterns pruned;
    prune_patterns(*set, c.words, tex_minimums(c.left, c.right), c.shorter, pruned);
    std::string kept;
    for (const std::string& text : pruned.texts)
      kept += text + "\n";
    EXPECT_EQ(kept, c.kept) << c.patterns;
    EXPECT_EQ(pruned.shortened, c.shortened) << c.patterns;
    auto again = std::make_unique<TexPatternSet>();
    ASSERT_TRUE(tex_add_pattern_list(*again, kept));
    if (c.exception != nullptr) {
      ASSERT_TRUE(tex_add_exception(*again, c.exception, 1));
    }
    ASSERT_TRUE(tex_finish_patterns(*again));
    EXPECT_EQ(first_different_word(*set, *again, c.words, tex_minimums(c.left, c.right)),
              c.words.size());
  }
}

}  // namespace
