// TeX's rules on small pattern sets: each rule of the engine, its errors,
// the trace, and the automaton against the walk down the trie.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "load_source.h"
#include "tex_rules/loader_letters.h"
#include "tex_rules/tex_hyphenate.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace sources;
using namespace tex_rules;
using namespace utf8;

namespace {

// A finished set of patterns and exceptions, each on a line of its own.
TexPatternSet make_set(std::initializer_list<const char*> patterns,
                       std::initializer_list<const char*> exceptions = {}) {
  TexPatternSet set;
  std::uint32_t line = 1;
  for (const char* pattern : patterns)
    EXPECT_TRUE(tex_add_pattern(set, pattern, line++)) << pattern;
  for (const char* exception : exceptions)
    EXPECT_TRUE(tex_add_exception(set, exception, line++)) << exception;
  EXPECT_TRUE(tex_finish_patterns(set));
  return set;
}

std::string hyphenate(const TexPatternSet& set, std::string_view word, int left = 2,
                      int right = 3) {
  TexHyphens hyphens;
  tex_hyphenate(set, word, tex_minimums(left, right), hyphens);
  std::string out(word.size() + kTexHyphenRoom, '\0');
  out.resize(tex_write_hyphenated(word, hyphens, out.data()));
  return out;
}

struct WordCase {
  const char* word;
  int left;
  int right;
  const char* expected;
};

// Patterns that put an odd digit in every gap of a word of a and b, with
// word-edge patterns and a larger even one among them.
const std::initializer_list<const char*> kSmallPatterns = {"a1b",   "b1a", "a1a", "b1b",
                                                           ".ab4a", "b5.", "1c"};

TEST(TexRules, WordCases) {
  TexPatternSet set = make_set(kSmallPatterns);
  const WordCase cases[] = {
      {"abababab", 1, 1, "a-ba-b-a-b-a-b"},  // ".ab4a" evens out the second gap
      {"babababa", 1, 1, "b-a-b-a-b-a-b-a"},
      {"abababab", 2, 3, "aba-b-a-bab"},  // the minimums cut both ends
      {"abababab", 4, 3, "abab-a-bab"},
      {"abab", 2, 3, "abab"},  // fewer letters than 2 + 3
      {"ababa", 2, 3, "ababa"},
      {"(abab)", 1, 1, "(a-ba-b)"},  // passed over in front, the rest stands
      {"abab's", 1, 1, "a-ba-b's"},  // ends at the apostrophe, "b5." counts
      {"ab3ab", 1, 1, "a-b3ab"},     // the digit ends the word
      {"bab3ab", 1, 1, "b-a-b3ab"},
      {"ABaB", 1, 1, "A-Ba-B"},  // upper case matched, kept as typed
      {"  ", 1, 1, "  "},
      {"", 1, 1, ""},
      {"xyz", 1, 1, "xyz"},  // no letter of the patterns
      {"ab\xff"
       "ab",
       1, 1,
       "ab\xff"
       "ab"},  // invalid UTF-8: left as it is
      {"\xc3"
       "ab",
       1, 1,
       "\xc3"
       "ab"},
  };
  for (const WordCase& c : cases)
    EXPECT_EQ(hyphenate(set, c.word, c.left, c.right), c.expected) << c.word;
}

// A pattern of more raises than are kept beside it, and a node of more
// children than are listed.
TEST(TexRules, ManyRaisesAndManyChildren) {
  std::vector<std::string> patterns = {"a1b2c3d4e5f6g7h8i9j1k"};
  for (char c = 'l'; c <= 'z'; c++)
    patterns.push_back(std::string("k") + c + "1" + c);
  TexPatternSet set;
  std::uint32_t line = 1;
  for (const std::string& pattern : patterns)
    EXPECT_TRUE(tex_add_pattern(set, pattern, line++)) << pattern;
  ASSERT_TRUE(tex_finish_patterns(set));
  EXPECT_EQ(hyphenate(set, "abcdefghijk", 1, 1), "a-bc-de-fg-hi-j-k");
  for (char c = 'l'; c <= 'z'; c++) {
    std::string word = std::string("xk") + c + c;
    EXPECT_EQ(hyphenate(set, word, 1, 1), std::string("xk") + c + "-" + c) << word;
  }
  EXPECT_EQ(hyphenate(set, "xkaa", 1, 1), "xkaa");
}

// The runs of letters of an input, where hyphenating looks for words.
TEST(TexRules, NextLetterRun) {
  TexPatternSet set = make_set(kSmallPatterns);
  const std::tuple<std::string, std::size_t, std::size_t, std::size_t> cases[] = {
      {"(abab)", 0, 1, 5},
      {"  ab cd", 0, 2, 4},
      {"  ab cd", 4, 5, 7},
      {"x\xc3\xa4y z", 0, 0, 4},  // a letter of no pattern is one too
      {"ab\xff"
       "ab",
       2, 3, 5},
      {"12 ()", 0, 5, 5},
      {"", 0, 0, 0},
  };
  for (const auto& [input, from, begin, end] : cases) {
    TexLetterRun run = tex_next_letter_run(set, input, from);
    EXPECT_EQ(run.begin, begin) << input << " from " << from;
    EXPECT_EQ(run.end, end) << input << " from " << from;
  }
  TexPatternSet unfinished;
  EXPECT_TRUE(tex_add_pattern(unfinished, "a1b", 1));
  TexLetterRun run = tex_next_letter_run(unfinished, "ab", 0);
  EXPECT_EQ(run.begin, 2U);
  EXPECT_EQ(run.end, 2U);
}

TEST(TexRules, StatusOfAnInput) {
  TexPatternSet set = make_set({"a1b"});
  const std::pair<const char*, TexWordStatus> cases[] = {
      {"abab", TexWordStatus::hyphenated},
      {"ab ab", TexWordStatus::hyphenated},
      {"--", TexWordStatus::no_letters},
      {"", TexWordStatus::no_letters},
      {"ab \xed\xa0\x80", TexWordStatus::invalid_utf8},  // a surrogate
      {"\xc0\xaf", TexWordStatus::invalid_utf8},         // overlong
      {"ab\xc3", TexWordStatus::invalid_utf8},           // cut short behind the word
      {"\xc3\xa4\xc3", TexWordStatus::invalid_utf8},     // and behind a letter of two bytes
      {"\xc3\xa4\xc3"
       "A",
       TexWordStatus::invalid_utf8},
  };
  TexHyphens hyphens;
  TexTrace trace;
  for (const auto& [input, status] : cases) {
    tex_hyphenate(set, input, tex_minimums(1, 1), hyphens);
    EXPECT_EQ(hyphens.status, status) << input;
    if (status != TexWordStatus::hyphenated) {
      EXPECT_EQ(hyphens.count, 0);
    }
    tex_trace(set, input, tex_minimums(1, 1), trace);
    EXPECT_EQ(trace.status, status) << input;
  }
}

TEST(TexRules, ASetNotFinishedHyphenatesNothing) {
  TexPatternSet set;
  ASSERT_TRUE(tex_add_pattern(set, "a1b", 1));
  TexHyphens hyphens;
  TexTrace trace;
  const std::pair<const char*, TexWordStatus> cases[] = {
      {"abab", TexWordStatus::no_letters},
      {"ab\xff", TexWordStatus::invalid_utf8},
  };
  for (const auto& [input, status] : cases) {
    tex_hyphenate(set, input, tex_minimums(1, 1), hyphens);
    EXPECT_EQ(hyphens.status, status) << input;
    EXPECT_EQ(hyphens.count, 0);
    tex_trace(set, input, tex_minimums(1, 1), trace);
    EXPECT_EQ(trace.status, status) << input;
    EXPECT_EQ(trace.letters, 0);
  }
}

TEST(TexRules, NothingIsAddedOnceFinished) {
  TexPatternSet set = make_set({"a1b"});
  EXPECT_TRUE(tex_finish_patterns(set));  // again: nothing changes
  EXPECT_FALSE(tex_add_pattern(set, "b1a", 7));
  EXPECT_FALSE(tex_add_exception(set, "ab-ab", 8));
  EXPECT_FALSE(tex_add_pattern_list(set, "b1a\nb2b\n", 9));
  ASSERT_EQ(tex_problems(set).size(), 3U);
  EXPECT_EQ(tex_problems(set)[0].line, 7U);
  EXPECT_EQ(tex_problems(set)[0].message, "pattern added after the patterns were finished");
  EXPECT_EQ(tex_problems(set)[1].message, "exception added after the patterns were finished");
  EXPECT_EQ(tex_problems(set)[2].line, 9U);
  EXPECT_EQ(tex_problems(set)[2].message, "pattern added after the patterns were finished");
  EXPECT_EQ(tex_pattern_count(set), 1U);
  EXPECT_EQ(hyphenate(set, "abab", 1, 1), "a-ba-b");
  EXPECT_EQ(hyphenate(set, "bbaa", 1, 1), "bbaa");
}

TEST(TexRules, MinimumsNormalisedAsTeXDoes) {
  const int cases[][4] = {
      {0, 0, 1, 1}, {-5, 2, 1, 2}, {2, 3, 2, 3}, {63, 64, 63, 63}, {1000, 62, 63, 62}};
  for (const auto& c : cases) {
    TexMinimums m = tex_minimums(c[0], c[1]);
    EXPECT_EQ(m.left, c[2]);
    EXPECT_EQ(m.right, c[3]);
  }
}

TEST(TexRules, OnlyTheFirst63LettersOfARun) {
  TexPatternSet set = make_set({"a1a"});
  std::string word(70, 'a');
  std::string expected = "a";
  for (int i = 1; i < 63; i++)
    expected += "-a";
  expected += std::string(7, 'a');
  EXPECT_EQ(hyphenate(set, word, 1, 1), expected);
  // As if the word ended at the 63rd letter: the right minimum counts from there.
  EXPECT_EQ(hyphenate(set, word, 1, 62), "a-" + std::string(69, 'a'));
  // The same with a letter of two bytes among them, by TeX's rules and in
  // the trace.
  TexPatternSet two_bytes = make_set({"a1a", "\xc3\xa4"});
  std::string with_two = "\xc3\xa4" + std::string(69, 'a');
  EXPECT_EQ(hyphenate(two_bytes, with_two, 1, 1), "\xc3\xa4" + expected.substr(2));
  TexTrace trace;
  tex_trace(two_bytes, with_two, tex_minimums(1, 1), trace);
  EXPECT_EQ(trace.letters, 63);
  EXPECT_EQ(trace.letter_offsets[63], 64U);
}

TEST(TexRules, PatternsAndExceptionsKeepTheir63FirstLetters) {
  // The letters and digits behind the 63rd are dropped, as TeX drops them:
  // the pattern holds no digit, and the exception no hyphen.
  const std::string long_pattern = std::string(63, 'b') + "1bbb";
  const std::string long_exception = std::string(63, 'a') + "-aaa";
  TexPatternSet set;
  ASSERT_TRUE(tex_add_pattern(set, "a1a", 1));
  ASSERT_TRUE(tex_add_pattern(set, long_pattern, 2));
  ASSERT_TRUE(tex_add_pattern(set, std::string(63, 'b'), 3));  // its letters again, no digit
  ASSERT_TRUE(tex_add_exception(set, long_exception, 4));
  ASSERT_TRUE(tex_add_exception(set, "--", 5));  // no letter: no exception
  ASSERT_TRUE(tex_finish_patterns(set));
  EXPECT_EQ(tex_pattern_count(set), 3U);
  EXPECT_EQ(tex_exception_count(set), 1U);
  EXPECT_EQ(hyphenate(set, std::string(63, 'b'), 1, 1), std::string(63, 'b'));
  EXPECT_EQ(hyphenate(set, std::string(63, 'a'), 1, 1), std::string(63, 'a'));
  EXPECT_EQ(hyphenate(set, "aaaa", 1, 1), "a-a-a-a");
}

TEST(TexRules, DigitsFarBehindTheEndOfAPattern) {
  // A digit more than 16 letters in front of a pattern's end, by the
  // automaton and by the walk down the trie.
  const std::string letters = "abcdefghijklmnopqrst";
  TexPatternSet by_automaton = make_set({"a1bcdefghijklmnopqrst", "s3t"});
  TexPatternSet by_walk;
  tex_limit_automaton(by_walk, 0);
  tex_add_pattern(by_walk, "a1bcdefghijklmnopqrst", 1);
  tex_add_pattern(by_walk, "s3t", 2);
  ASSERT_TRUE(tex_finish_patterns(by_walk));
  for (const TexPatternSet* set : {&by_automaton, &by_walk}) {
    EXPECT_EQ(hyphenate(*set, letters, 1, 1), "a-bcdefghijklmnopqrs-t");
    EXPECT_EQ(hyphenate(*set, "x" + letters, 1, 1), "xa-bcdefghijklmnopqrs-t");
  }
}

TEST(TexRules, LettersBeyondTheCodesAreRefused) {
  // 65,534 letters have codes: here letters with no case from U+3220 on,
  // 63 a pattern.
  auto utf8 = [](std::uint32_t c) {
    std::string bytes;
    if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | c >> 12);
    } else {
      bytes += static_cast<char>(0xF0 | c >> 18);
      bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    }
    bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
    return bytes;
  };
  std::uint32_t next = 0x3220;
  auto next_letter = [&] {
    while (!unicode_may_be_letter(next) || unicode_lowercase(next) != next ||
           (next >= 0xD800 && next <= 0xDFFF))
      next++;
    return utf8(next++);
  };
  TexPatternSet set;
  std::uint32_t line = 1;
  int letters = 0;
  for (; letters + 63 <= 65534; line++) {
    std::string pattern;
    for (int i = 0; i < 63; i++, letters++)
      pattern += next_letter();
    ASSERT_TRUE(tex_add_pattern(set, pattern, line)) << line;
  }
  std::string rest;
  const std::string first = utf8(0x3220);
  for (; letters < 65534; letters++)
    rest += next_letter();
  EXPECT_TRUE(tex_add_pattern(set, rest, line++));
  const std::string one_more = next_letter();
  EXPECT_FALSE(tex_add_pattern(set, one_more + "1" + first, line++));
  EXPECT_FALSE(tex_add_exception(set, first + "-" + one_more, line));
  EXPECT_TRUE(tex_add_exception(set, first + "-" + rest, line));
  ASSERT_EQ(tex_problems(set).size(), 2U);
  EXPECT_EQ(tex_problems(set)[0].message, "more than 65,534 letters");
  EXPECT_EQ(tex_problems(set)[1].message, "more than 65,534 letters");
  EXPECT_EQ(tex_problems(set)[1].line, line);
  // The letters of no pattern share a code of their own, and none is left.
  EXPECT_FALSE(tex_finish_patterns(set));
  ASSERT_EQ(tex_problems(set).size(), 3U);
  EXPECT_EQ(tex_problems(set)[2].message,
            "more than 65,533 letters: no code is left for the letters of no pattern");
}

TEST(TexRules, DotsMatchOnlyTheWordsEdges) {
  TexPatternSet set = make_set({".b1a", "a1b.", "b.1a"});
  EXPECT_EQ(hyphenate(set, "bab", 1, 1), "b-a-b");
  EXPECT_EQ(hyphenate(set, "abab", 1, 1), "aba-b");
  EXPECT_EQ(hyphenate(set, "bbaab", 1, 1), "bbaa-b");
}

TEST(TexRules, OrderOfThePatternsDoesNotMatter) {
  TexPatternSet forward = make_set({"a1b", "ab2a", "2b", "b3b", ".a4"});
  TexPatternSet backward = make_set({".a4", "b3b", "2b", "ab2a", "a1b"});
  for (const char* word : {"abab", "abbabab", "bbbabba", "aabbaabb"})
    EXPECT_EQ(hyphenate(forward, word, 1, 1), hyphenate(backward, word, 1, 1)) << word;
}

TEST(TexRules, ExceptionsTakeThePlaceOfThePatternsWithTheMinimums) {
  TexPatternSet set = make_set({"a1b", "b1a"}, {"ab-ab-ab", "Ba-bab", "aa-aa", "ba-bab"});
  EXPECT_EQ(hyphenate(set, "ababab", 1, 1), "ab-ab-ab");
  EXPECT_EQ(hyphenate(set, "ABABAB", 1, 1), "AB-AB-AB");
  EXPECT_EQ(hyphenate(set, "ababab", 2, 4), "ab-abab");
  EXPECT_EQ(hyphenate(set, "ababab's", 1, 1), "ab-ab-ab's");
  // The later of two exceptions for the same letters holds.
  EXPECT_EQ(hyphenate(set, "babab", 1, 1), "ba-bab");
  // An exception of fewer letters than the minimums gives nothing.
  EXPECT_EQ(hyphenate(set, "aaaa", 2, 3), "aaaa");
  EXPECT_EQ(hyphenate(set, "aaaa", 1, 1), "aa-aa");
}

TEST(TexRules, HyphenTexExceptionsWithTheMinimums) {
  TexPatternSet set;
  ASSERT_TRUE(load_source(set, std::string(TEST_DATA) + "/en-us/hyphen.tex"));
  EXPECT_EQ(tex_exception_count(set), 14U);
  const WordCase cases[] = {
      {"associate", 2, 3, "as-so-ciate"},
      {"associates", 2, 3, "as-so-ciates"},
      {"declination", 2, 3, "dec-li-na-tion"},
      {"obligatory", 2, 3, "oblig-a-tory"},
      {"philanthropic", 2, 3, "phil-an-thropic"},
      {"present", 2, 3, "present"},
      {"project", 2, 3, "project"},
      {"reciprocity", 2, 3, "reci-procity"},
      {"recognizance", 2, 3, "re-cog-ni-zance"},
      {"reformation", 2, 3, "ref-or-ma-tion"},
      {"retribution", 2, 3, "ret-ri-bu-tion"},
      {"table", 2, 3, "ta-ble"},
      {"table", 3, 3, "table"},
      {"Associate", 3, 5, "Asso-ciate"},
      {"retribution", 4, 5, "retri-bution"},
      {"table's", 2, 3, "ta-ble's"},
      {"hyphenation", 2, 3, "hy-phen-ation"},
  };
  for (const WordCase& c : cases)
    EXPECT_EQ(hyphenate(set, c.word, c.left, c.right), c.expected)
        << c.word << " " << c.left << "," << c.right;
}

TEST(TexRules, UnicodeLettersAndTheirUpperCase) {
  // German and French letters; the apostrophe is a letter when the
  // patterns hold it.
  TexPatternSet set = make_set({"ä1b", "ß1e", "l'1", "1ça"});
  const WordCase cases[] = {
      {"aäbe", 1, 1, "aä-be"},     {"AÄBE", 1, 1, "AÄ-BE"},
      {"straße", 1, 1, "straß-e"}, {"STRAẞE", 1, 1, "STRAẞ-E"},  // U+1E9E
      {"l'aça", 1, 1, "l'-a-ça"},  {"L'AÇA", 1, 1, "L'-A-ÇA"},
      {"l’aça", 1, 1, "l’aça"},  // U+2019 is no letter of these patterns
  };
  for (const WordCase& c : cases)
    EXPECT_EQ(hyphenate(set, c.word, c.left, c.right), c.expected) << c.word;
}

// A character that Unicode calls a letter or a mark is a letter of the
// word even where no pattern holds it: it counts for the minimums and the
// 63 letters, and matches no pattern, in upper case neither.
TEST(TexRules, LettersOfNoPatternAreLettersOfTheWord) {
  TexPatternSet set = make_set({"a1b", "b1a"});
  const WordCase cases[] = {
      {"abàba", 1, 1, "a-bàb-a"},           // the word goes on behind "à"
      {"àab", 2, 1, "àa-b"},                // "à" counts for the left minimum
      {"aàb", 1, 1, "aàb"},                 // and breaks the pattern a1b
      {"aÀb", 1, 1, "aÀb"},                 // as its upper case does
      {"xabx", 1, 1, "xa-bx"},              // ASCII letters of no pattern
      {"b\u0301ab", 1, 1, "b\u0301a-b"},    // a combining mark
      {"b中ab", 1, 1, "b中a-b"},            // an ideograph, from a range of the table
      {"b𝐱ab", 1, 1, "b𝐱a-b"},              // U+1D431, four bytes
      {"ab\u200dab", 1, 1, "a-b\u200dab"},  // ZWJ is no letter
      {"ab’ab", 1, 1, "a-b’ab"},            // nor is U+2019
      {"ab-ab", 1, 1, "a-b-ab"},            // nor "-" where no pattern holds it
      {"ab1ab", 1, 1, "a-b1ab"},            // nor a digit
      {"«ab»", 1, 1, "«a-b»"},              // passed over in front
      {"ааab", 1, 1, "ааa-b"},              // Cyrillic а, no Latin a
  };
  for (const WordCase& c : cases)
    EXPECT_EQ(hyphenate(set, c.word, c.left, c.right), c.expected) << c.word;
  // 61 letters of no pattern and "ab" are 63 letters; one more cuts the b.
  EXPECT_EQ(hyphenate(set, std::string(61, 'x') + "ab", 1, 1), std::string(61, 'x') + "a-b");
  EXPECT_EQ(hyphenate(set, std::string(62, 'x') + "ab", 1, 1), std::string(62, 'x') + "ab");
  std::string accents;
  for (int i = 0; i < 61; i++)
    accents += "é";
  EXPECT_EQ(hyphenate(set, accents + "ab", 1, 1), accents + "a-b");
  EXPECT_EQ(hyphenate(set, accents + "éab", 1, 1), accents + "éab");
  TexTrace trace;
  tex_trace(set, "abàba", tex_minimums(1, 1), trace);
  EXPECT_EQ(trace.letters, 5);
  EXPECT_EQ(trace.letter_offsets[3], 4U);
  EXPECT_EQ(trace.occurrence_count, 2U);
}

// A "-" of the patterns is a letter of their set, as the loaders of
// Ukrainian or Russian make it: a word's "-" is then one of its letters.
// Exceptions read "-" as a hyphen all the same, as TeX's \hyphenation does.
TEST(TexRules, AHyphenOfThePatternsIsALetter) {
  TexPatternSet set = make_set({"a1b", "-1a", "8-."}, {"ab-ab"});
  const WordCase cases[] = {
      {"ab-ab", 1, 1, "a-b--a-b"},  // one word of five letters
      {"ab-", 1, 1, "a-b-"},        // "8-." keeps the gap in front of a last "-"
      {"-ab", 1, 1, "--a-b"},       // a letter in front too
      {"abab", 1, 1, "ab-ab"},      // the exception
  };
  for (const WordCase& c : cases)
    EXPECT_EQ(hyphenate(set, c.word, c.left, c.right), c.expected) << c.word;
  TexTrace trace;
  tex_trace(set, "ab-ab", tex_minimums(1, 1), trace);
  EXPECT_EQ(trace.letters, 5);
  EXPECT_EQ(trace.values[1], 1);  // a1b
  EXPECT_EQ(trace.values[2], 0);  // in front of the "-": 8-. holds only at the word's end
  EXPECT_EQ(trace.values[3], 1);  // -1a
}

TEST(TexRules, PatternsWrittenInUpperCaseAreTheirLowerCaseLetters) {
  TexPatternSet set = make_set({"A1B"});
  EXPECT_EQ(hyphenate(set, "abab", 1, 1), "a-ba-b");
  EXPECT_EQ(hyphenate(set, "ABAB", 1, 1), "A-BA-B");
}

struct ProblemCase {
  std::vector<const char*> patterns;
  std::uint32_t line;
  const char* message;
};

TEST(TexRules, ProblemsAtTheirLines) {
  const ProblemCase cases[] = {
      {{"a1b", "ab2c", "a3b"}, 3, "the same letters as on line 1 with other digits"},
      {{"a1b", "ab"}, 2, "the same letters as on line 1 with other digits"},
      {{"a1b", "x1y", "a1b"}, 3, "the same pattern as on line 1 (TeX: \"Duplicate pattern\")"},
      {{"ab", "ab", "a2b", "0a2b0"},
       4,
       "the same pattern as on line 3 (TeX: \"Duplicate pattern\")"},
      {{"a1b", "x12y"}, 2, "two digits in a row"},
      {{"a{b"}, 1, "not a letter: \"{\""},
      {{"a", "\\ab"}, 2, "not a letter: \"\\\""},
      {{"a", "a\tb"}, 2, "not a letter: U+0009"},
      {{"a", "b", "a\xe9"}, 3, "invalid UTF-8"},
      {{"a\xc2\xa0"}, 1, "not a letter: U+00A0"},
      {{"a\xf4\x8f\xbf\xbf"}, 1, "not a letter: U+10FFFF"},
      {{"a b"}, 1, "not a letter: U+0020"},
      {{"a~"}, 1, "not a letter: \"~\""},
      {{"a\x7f"}, 1, "not a letter: U+007F"},
      {{"a\xf0\x9f\x98\x80", "a\xe2\x80\xa8"}, 2, "not a letter: U+2028"},
  };
  for (const ProblemCase& c : cases) {
    TexPatternSet set;
    std::uint32_t line = 1;
    for (const char* pattern : c.patterns)
      tex_add_pattern(set, pattern, line++);
    EXPECT_FALSE(tex_finish_patterns(set));
    ASSERT_EQ(tex_problems(set).size(), 1U) << c.message;
    EXPECT_EQ(tex_problems(set)[0].line, c.line);
    EXPECT_EQ(tex_problems(set)[0].message, c.message);
  }
}

TEST(TexRules, AcceptedAsTeXAcceptsThem) {
  // Letters without a digit twice, then with one, which is matched in their
  // place (TeX's Duplicate pattern comes only behind a pattern with a
  // digit), the others staying among the patterns, matched never; a digit
  // alone; digits outside the word's edges.
  TexPatternSet set = make_set({"ab", "a0b", "a1b", "5", "1.a2b", "b3.4"});
  EXPECT_EQ(tex_pattern_count(set), 5U);
  EXPECT_EQ(tex_pattern_text(set, 2).text, "a1b");
  EXPECT_EQ(tex_pattern_text(set, 2).line, 3U);
  EXPECT_EQ(hyphenate(set, "abab", 1, 1), "aba-b");
  static TexTrace trace;
  tex_trace(set, "xabx", {1, 1}, trace);
  ASSERT_EQ(trace.occurrence_count, 1U);
  EXPECT_EQ(trace.occurrences[0].pattern, 2U);
  TexPatternSet bad;
  EXPECT_FALSE(tex_add_exception(bad, "ab cd", 4));
  EXPECT_FALSE(tex_add_exception(bad, "ab\x80", 5));
  ASSERT_EQ(tex_problems(bad).size(), 2U);
  EXPECT_EQ(tex_problems(bad)[0].line, 4U);
  EXPECT_EQ(tex_problems(bad)[1].message, "invalid UTF-8");
}

TEST(TexRules, TraceOfAWord) {
  TexPatternSet set = make_set(
      {"hy3ph", "he2n", "hena4", "hen5at", "1na", "n2at", "1tio", "2io", "o3n", "o1n.", "x1y"});
  TexTrace trace;
  tex_trace(set, "(hyphenation)", tex_minimums(2, 3), trace);
  EXPECT_EQ(trace.status, TexWordStatus::hyphenated);
  EXPECT_EQ(trace.prefix_characters, 1U);
  ASSERT_EQ(trace.letters, 11);
  EXPECT_EQ(trace.letter_offsets[0], 1U);
  EXPECT_EQ(trace.letter_offsets[11], 12U);
  EXPECT_EQ(trace.exception, -1);
  std::vector<std::pair<std::string, int>> seen;
  for (std::size_t i = 0; i < trace.occurrence_count; i++)
    seen.emplace_back(tex_pattern_text(set, trace.occurrences[i].pattern).text,
                      trace.occurrences[i].start);
  std::vector<std::pair<std::string, int>> expected = {
      {"hy3ph", 1}, {"he2n", 4}, {"hena4", 4}, {"hen5at", 4}, {"1na", 6},
      {"n2at", 6},  {"1tio", 8}, {"2io", 9},   {"o3n", 10},   {"o1n.", 10}};
  EXPECT_EQ(seen, expected);
  const int values[] = {0, 0, 3, 0, 0, 2, 5, 4, 2, 0, 3, 0};
  for (int j = 0; j <= 11; j++)
    EXPECT_EQ(trace.values[j], values[j]) << j;
  EXPECT_EQ(trace.gaps[2], TexGap::hyphen);
  EXPECT_EQ(trace.gaps[6], TexGap::hyphen);
  EXPECT_EQ(trace.gaps[10], TexGap::cut_right);
  EXPECT_EQ(hyphenate(set, "(hyphenation)"), "(hy-phen-ation)");
  EXPECT_EQ(trace.hyphens.count, 2);

  tex_trace(set, "hyph", tex_minimums(2, 3), trace);
  EXPECT_EQ(trace.gaps[2], TexGap::cut_short);
  tex_trace(set, "hyph", tex_minimums(3, 1), trace);
  EXPECT_EQ(trace.gaps[2], TexGap::cut_left);
}

TEST(TexRules, TraceOfAnException) {
  TexPatternSet set = make_set({"a1b"}, {"aab-ab"});
  TexTrace trace;
  tex_trace(set, "AABAB", tex_minimums(1, 1), trace);
  ASSERT_EQ(trace.exception, 0);
  EXPECT_EQ(tex_exception_text(set, 0).text, "aab-ab");
  EXPECT_EQ(tex_exception_text(set, 0).line, 2U);
  EXPECT_EQ(trace.occurrence_count, 0U);
  EXPECT_EQ(trace.values[3], 1);
  EXPECT_EQ(trace.values[2], 0);
  EXPECT_EQ(trace.gaps[3], TexGap::hyphen);
}

// The texts that lie in the adopted source are given from there, and
// any other is copied: changing it after it was added changes nothing.
TEST(TexRules, TextsInTheAdoptedSourceAndBeside) {
  const std::string file = "a1b\nb2c\nhy-phen\n";
  std::vector<unsigned char> bytes(file.begin(), file.end());
  const auto* at = reinterpret_cast<const char*>(bytes.data());
  TexPatternSet set;
  tex_adopt_source(set, std::move(bytes));
  std::string beside = "c3d";
  ASSERT_TRUE(tex_add_pattern(set, std::string_view(at, 3), 1));
  ASSERT_TRUE(tex_add_pattern(set, beside, 9));
  ASSERT_TRUE(tex_add_pattern(set, std::string_view(at + 4, 3), 2));
  ASSERT_TRUE(tex_add_exception(set, std::string_view(at + 8, 7), 3));
  beside = "xxx";
  ASSERT_TRUE(tex_finish_patterns(set));
  std::vector<std::pair<std::string, std::uint32_t>> texts;
  for (std::uint32_t p = 0; p < tex_pattern_count(set); p++)
    texts.emplace_back(tex_pattern_text(set, p).text, tex_pattern_text(set, p).line);
  texts.emplace_back(tex_exception_text(set, 0).text, tex_exception_text(set, 0).line);
  using Texts = std::vector<std::pair<std::string, std::uint32_t>>;
  EXPECT_EQ(texts, (Texts{{"a1b", 1}, {"c3d", 9}, {"b2c", 2}, {"hy-phen", 3}}));
  EXPECT_EQ(tex_pattern_text(set, 0).text.data(), at);
  EXPECT_EQ(tex_exception_text(set, 0).text.data(), at + 8);
  EXPECT_EQ(hyphenate(set, "abcd", 1, 1), "a-bc-d");
}

// Texts beside the source of every short length, and of so many bytes
// that their room grows, come back as added.
TEST(TexRules, TextsBesideTheSourceOfEveryLength) {
  std::vector<std::string> patterns;
  for (std::size_t n = 2; n <= 40; n++)
    patterns.push_back(std::string(n - 1, 'a') + "1");
  for (int i = 0; i < 500; i++) {
    std::string pattern = "x";
    for (int rest = i; rest > 0; rest /= 26)
      pattern += static_cast<char>('a' + rest % 26);
    patterns.push_back(pattern + "1" + std::string(i % 20, 'y'));
  }
  TexPatternSet set;
  std::uint32_t line = 1;
  for (const std::string& pattern : patterns)
    ASSERT_TRUE(tex_add_pattern(set, pattern, line++)) << pattern;
  ASSERT_TRUE(tex_finish_patterns(set));
  ASSERT_EQ(tex_pattern_count(set), patterns.size());
  for (std::uint32_t p = 0; p < tex_pattern_count(set); p++) {
    EXPECT_EQ(tex_pattern_text(set, p).text, patterns[p]);
    EXPECT_EQ(tex_pattern_text(set, p).line, p + 1);
  }
}

// A set adopts one source, the first: the texts that lie in it stay
// there, and a second one handed over later takes no place of it.
TEST(TexRules, OnlyTheFirstSourceIsAdopted) {
  const std::string first_file = "a1b\nhy-phen\n";
  const std::string second_file = "c1d\nre-cord\n";
  std::vector<unsigned char> first(first_file.begin(), first_file.end());
  std::vector<unsigned char> second(second_file.begin(), second_file.end());
  const auto* first_at = reinterpret_cast<const char*>(first.data());
  const auto* second_at = reinterpret_cast<const char*>(second.data());
  TexPatternSet set;
  tex_adopt_source(set, std::move(first));
  tex_adopt_source(set, std::vector<unsigned char>(second));
  ASSERT_TRUE(tex_add_pattern(set, std::string_view(first_at, 3), 1));
  ASSERT_TRUE(tex_add_pattern(set, std::string_view(second_at, 3), 2));
  ASSERT_TRUE(tex_add_exception(set, std::string_view(first_at + 4, 7), 3));
  ASSERT_TRUE(tex_add_exception(set, std::string_view(second_at + 4, 7), 4));
  std::fill(second.begin(), second.end(), 'x');
  ASSERT_TRUE(tex_finish_patterns(set));
  EXPECT_EQ(tex_pattern_text(set, 0).text, "a1b");
  EXPECT_EQ(tex_pattern_text(set, 0).text.data(), first_at);
  EXPECT_EQ(tex_pattern_text(set, 1).text, "c1d");
  EXPECT_EQ(tex_exception_text(set, 0).text, "hy-phen");
  EXPECT_EQ(tex_exception_text(set, 0).text.data(), first_at + 4);
  EXPECT_EQ(tex_exception_text(set, 1).text, "re-cord");
  EXPECT_EQ(hyphenate(set, "abcd", 1, 1), "a-bc-d");
  EXPECT_EQ(hyphenate(set, "record", 1, 1), "re-cord");
}

// Hyphens that are not tex_hyphenate's for this input, out of order,
// behind its end or more than a word has, stop the writing: it copies the
// input to the end behind the last hyphen that fits, and writes no more
// than its room.
TEST(TexRules, WritingStopsAtHyphensThatDoNotFitTheInput) {
  const std::string word = "abcdef";
  const struct {
    std::vector<std::uint32_t> offsets;
    const char* hyphenated;
    const char* marked;
  } cases[] = {
      {{1, 3}, "a-bc-def", "a<>bc<>def"}, {{1, 3, 2, 5}, "a-bc-def", "a<>bc<>def"},
      {{2, 7, 4}, "ab-cdef", "ab<>cdef"}, {{0, 6}, "-abcdef-", "<>abcdef<>"},
      {{}, "abcdef", "abcdef"},
  };
  for (const auto& c : cases) {
    TexHyphens hyphens{TexWordStatus::hyphenated, static_cast<int>(c.offsets.size()), {}};
    std::copy(c.offsets.begin(), c.offsets.end(), hyphens.offsets);
    std::string out(word.size() + 2 * kTexHyphenRoom, '\0');
    out.resize(tex_write_hyphenated(word, hyphens, out.data()));
    EXPECT_EQ(out, c.hyphenated);
    out.assign(word.size() + 2 * kTexHyphenRoom, '\0');
    out.resize(tex_write_marked(word, hyphens, "<>", out.data()));
    EXPECT_EQ(out, c.marked);
  }
  // A count beyond the room of the offsets: the 63 that there are.
  const std::string long_word(64, 'a');
  TexHyphens many{TexWordStatus::hyphenated, kTexWordLetters + 10, {}};
  std::string expected = "a";
  for (std::uint32_t h = 0; h < kTexWordLetters; h++) {
    many.offsets[h] = h + 1;
    expected += "-a";
  }
  std::string out(long_word.size() + kTexHyphenRoom, '\0');
  ASSERT_EQ(tex_write_hyphenated(long_word, many, out.data()), out.size());
  EXPECT_EQ(out, expected);
  out.assign(long_word.size() + 3 * kTexHyphenRoom, '\0');
  out.resize(tex_write_marked(long_word, many, "\xc2\xad", out.data()));
  EXPECT_EQ(out.size(), long_word.size() + 2 * kTexHyphenRoom);
}

// Hyphenating into a room answers as hyphenating and then writing do,
// with a NUL behind; an answer that does not fit its room leaves only a
// NUL at its start, and an input that is not UTF-8 stands as it is.
TEST(TexRules, HyphenatingIntoARoom) {
  TexPatternSet set = make_set({"a1b", "1c"});
  const struct {
    const char* word;
    int left;
    int right;
    const char* mark;
  } cases[] = {
      {"abababab", 2, 3, "-"},   {"abababab", 1, 1, "\xc2\xad"},
      {"xcab cab", 1, 1, "<=>"}, {"", 2, 3, "-"},
      {"12 abab", 1, 2, "="},    {"abcabcabcabcabcabcabc", 1, 1, "-"},
      {"ab\xff ab", 1, 1, "-"},
  };
  for (const auto& c : cases) {
    const std::string_view word(c.word);
    TexHyphens hyphens;
    tex_hyphenate(set, word, tex_minimums(c.left, c.right), hyphens);
    std::string expected(word.size() + kTexHyphenRoom * std::strlen(c.mark), '\0');
    expected.resize(tex_write_marked(word, hyphens, c.mark, expected.data()));
    const std::size_t needed = expected.size() + 1;
    std::string out(needed, '*');
    std::ptrdiff_t written = tex_hyphenate_into(set, word.data(), word.size(), c.left, c.right,
                                                c.mark, out.data(), needed);
    if (hyphens.status == TexWordStatus::invalid_utf8) {
      EXPECT_EQ(written, kTexInvalidUtf8) << c.word;
      EXPECT_EQ(out, std::string(word) + '\0') << c.word;
    } else {
      EXPECT_EQ(written, static_cast<std::ptrdiff_t>(expected.size())) << c.word;
      EXPECT_EQ(out, expected + '\0') << c.word;
    }
    out.assign(needed, '*');
    EXPECT_EQ(tex_hyphenate_into(set, word.data(), word.size(), c.left, c.right, c.mark, out.data(),
                                 needed - 1),
              kTexNoRoom)
        << c.word;
    // A room of no bytes gets nothing, not even the NUL.
    std::string left_behind(needed, '*');
    if (needed > 1)
      left_behind[0] = '\0';
    EXPECT_EQ(out, left_behind) << c.word;
  }
  char untouched = '*';
  EXPECT_EQ(tex_hyphenate_into(set, "ab", 2, 1, 1, "-", &untouched, 0), kTexNoRoom);
  EXPECT_EQ(untouched, '*');
}

// A file read whole, from a pipe too, whose size is no size; a file that
// is missing or a folder fails, errno telling why, and leaves no bytes.
TEST(TexRules, ReadingAFile) {
  char folder[] = "/tmp/tex_rules_test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string empty_path = std::string(folder) + "/empty.tex";
  const std::string file_path = std::string(folder) + "/patterns.tex";
  std::string content;
  // Less than a page: a pipe holds that much at least, so that it can be
  // written whole before it is read.
  for (int i = 0; i < 900; i++)
    content += {'a', static_cast<char>('0' + i % 10), 'b', '\n'};
  for (const auto& [path, bytes] : {std::pair{empty_path, std::string()}, {file_path, content}}) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fclose(file), 0);
  }
  std::vector<unsigned char> read = {'x'};
  EXPECT_TRUE(tex_read_file(empty_path.c_str(), read));
  EXPECT_TRUE(read.empty());
  EXPECT_TRUE(tex_read_file(file_path.c_str(), read));
  EXPECT_EQ(std::string(read.begin(), read.end()), content);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], content.data(), content.size()), static_cast<ssize_t>(content.size()));
  ASSERT_EQ(close(ends[1]), 0);
  const std::string pipe_path = "/dev/fd/" + std::to_string(ends[0]);
  read = {'x'};
  EXPECT_TRUE(tex_read_file(pipe_path.c_str(), read));
  EXPECT_EQ(std::string(read.begin(), read.end()), content);
  close(ends[0]);

  const std::pair<std::string, int> failing[] = {{std::string(folder) + "/missing.tex", ENOENT},
                                                 {folder, EISDIR}};
  for (const auto& [path, error] : failing) {
    read = {'x'};
    errno = 0;
    EXPECT_FALSE(tex_read_file(path.c_str(), read)) << path;
    EXPECT_EQ(errno, error) << path;
    EXPECT_TRUE(read.empty()) << path;
  }
  std::remove(empty_path.c_str());
  std::remove(file_path.c_str());
  rmdir(folder);
}

// The problems of a set and its patterns' texts, each with its line.
std::vector<std::string> problems_and_texts(const TexPatternSet& set) {
  std::vector<std::string> outcome;
  for (const TexProblem& problem : tex_problems(set))
    outcome.push_back(std::to_string(problem.line) + ": " + problem.message);
  for (std::uint32_t p = 0; p < tex_pattern_count(set); p++) {
    TexSourceText text = tex_pattern_text(set, p);
    outcome.push_back(std::string(text.text) + "@" + std::to_string(text.line));
  }
  return outcome;
}

// Whether every pattern's text lies in bytes.
bool texts_lie_in(const TexPatternSet& set, std::string_view bytes) {
  for (std::uint32_t p = 0; p < tex_pattern_count(set); p++) {
    std::string_view text = tex_pattern_text(set, p).text;
    if (text.data() < bytes.data() || text.data() + text.size() > bytes.data() + bytes.size())
      return false;
  }
  return true;
}

// The last pattern of a list, which its bytes end without a line end, is
// read as any other: as when a line end follows it, and as when it is
// added alone, whatever it holds and refuses; its text is kept in an
// adopted source, and copied from any other bytes.
TEST(TexRules, TheLastPatternOfAListEndsAtItsBytes) {
  std::string many_children;  // "k" gets 16 children, then 17 and 18
  for (char c = 'a'; c < 'a' + 16; c++)
    many_children += std::string("k1") + c + "\n";
  const struct {
    std::string list;
    std::vector<std::string> problems;
    std::vector<std::string> words;  // as hyphenated with minimums of 1
  } cases[] = {
      {"a1b\nx12y", {"2: two digits in a row"}, {}},
      {"a1b\nx12", {"2: two digits in a row"}, {}},
      {"a1b\nc\xc3", {"2: invalid UTF-8"}, {}},
      {"a1b\nc{d", {"2: not a letter: \"{\""}, {}},
      {"a1b\nb1c\na1b", {"3: the same pattern as on line 1 (TeX: \"Duplicate pattern\")"}, {}},
      {"a1b\na2b", {"2: the same letters as on line 1 with other digits"}, {}},
      {"ab\nb1c\nab", {}, {"ab-cab"}},
      {"ab\na1b", {}, {"a-ba-b"}},
      {"a1b2c3d4e5f6g7h8i9j1k", {}, {"a-bc-de-fg-hi-j-k"}},
      {".a1b2c3d4e5f6g7h8i9j1k.", {}, {"a-bc-de-fg-hi-j-k", "xabcdefghijk"}},
      {"1ab\n" + std::string(20, 'b') + "1c", {}, {"a" + std::string(20, 'b') + "-c"}},
      {many_children + "k1q", {}, {"k-qk-q", "k-ak-bk-p"}},
      {many_children + "k1q\nk1r", {}, {"k-rk-q", "k-ak-bk-p"}},
  };
  for (const auto& c : cases) {
    // Read whole as it is, adopted and not; with a line end behind it;
    // and added pattern by pattern.
    std::vector<std::string> outcomes[4];
    std::vector<std::string> hyphenated[4];
    for (int way = 0; way < 4; way++) {
      const std::string text = way == 2 ? c.list + "\n" : c.list;
      std::vector<unsigned char> bytes(text.begin(), text.end());
      const std::string_view adopted(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      TexPatternSet set;
      bool fine = true;
      if (way == 0) {
        tex_adopt_source(set, std::move(bytes));
        fine = tex_add_pattern_list(set, adopted);
      } else if (way < 3) {
        fine = tex_add_pattern_list(set, text);
      } else {
        PatternSource source;
        read_pattern_source(text, source);
        for (const SourceItem& item : source.patterns)
          fine = tex_add_pattern(set, item.text, item.line) && fine;
      }
      EXPECT_EQ(fine, c.problems.empty()) << c.list << ", way " << way;
      EXPECT_EQ(tex_finish_patterns(set), c.problems.empty()) << c.list << ", way " << way;
      EXPECT_EQ(texts_lie_in(set, way == 0 ? adopted : text),
                way == 0 || tex_pattern_count(set) == 0)
          << c.list << ", way " << way;
      outcomes[way] = problems_and_texts(set);
      for (const std::string& word : c.words) {
        std::string letters = word;
        letters.erase(std::remove(letters.begin(), letters.end(), '-'), letters.end());
        hyphenated[way].push_back(hyphenate(set, letters, 1, 1));
      }
    }
    ASSERT_GE(outcomes[0].size(), c.problems.size()) << c.list;
    EXPECT_EQ(
        std::vector<std::string>(outcomes[0].begin(), outcomes[0].begin() + c.problems.size()),
        c.problems)
        << c.list;
    EXPECT_EQ(hyphenated[0], c.words) << c.list;
    for (int way = 1; way < 4; way++) {
      EXPECT_EQ(outcomes[way], outcomes[0]) << c.list << ", way " << way;
      EXPECT_EQ(hyphenated[way], hyphenated[0]) << c.list << ", way " << way;
    }
  }
}

// A list read whole is what its items give, added one by one as the
// source reader cuts them: the same problems at the same lines, the same
// texts in the source, the same hyphens.  The random lists mix white space
// of every kind and line ends of LF, CR LF and CR, comments (one at the very end, with no line
// end), letters of one to three bytes, patterns past 63 letters, patterns repeated with the same
// digits and with others, two digits in a row, bytes that are no UTF-8 and characters that are no
// letters; a list may end inside a pattern.
TEST(TexRules, AListReadWholeIsReadAsItsItems) {
  std::mt19937 random(23);
  const char* const letters[] = {"a", "b", "c", ".", "\xc3\xa4", "\xd0\xb6", "\xe1\xba\xa1"};
  const char* const faults[] = {"12", "\xff", "\xc3", "{", "\xe2\x80\x8b", "\\", "="};
  const char* const separators[] = {
      "\n", " ", "\t", "\r\n", "\n\n", "\f", "\v", " % a comment\n", "\r", " % a comment\r"};
  for (int round = 0; round < 200; round++) {
    std::vector<std::string> patterns;
    std::string list;
    for (int p = 0; p < 1 + static_cast<int>(random() % 40); p++) {
      std::string pattern;
      if (!patterns.empty() && random() % 8 == 0) {
        // Again, or with its first digit changed.
        pattern = patterns[random() % patterns.size()];
        std::size_t digit = pattern.find_first_of("123456789");
        if (digit != std::string::npos && random() % 2 == 0)
          pattern[digit] = pattern[digit] == '9' ? '1' : static_cast<char>(pattern[digit] + 1);
      } else {
        int length = random() % 12 == 0 ? 60 + static_cast<int>(random() % 10)
                                        : 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < length; i++) {
          if (random() % 3 == 0)
            pattern += static_cast<char>('0' + random() % 10);
          pattern += letters[random() % std::size(letters)];
        }
        if (random() % 10 == 0)
          pattern.insert(random() % (pattern.size() + 1), faults[random() % std::size(faults)]);
      }
      patterns.push_back(pattern);
      list += pattern;
      list += separators[random() % std::size(separators)];
    }
    if (round % 5 == 0)
      list += "% the last line, a comment";
    if (round % 7 == 0)
      list.resize(list.size() - random() % 4);

    PatternSource source;
    read_pattern_source(list, source);
    ASSERT_EQ(source.layout, SourceLayout::list);
    TexPatternSet by_items;
    TexPatternSet whole;
    bool items_fine = true;
    for (const SourceItem& item : source.patterns)
      items_fine &= tex_add_pattern(by_items, item.text, item.line);
    std::vector<unsigned char> bytes(list.begin(), list.end());
    const std::string_view adopted(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    tex_adopt_source(whole, std::move(bytes));
    EXPECT_EQ(tex_add_pattern_list(whole, adopted), items_fine) << list;
    EXPECT_EQ(tex_finish_patterns(whole), tex_finish_patterns(by_items));

    ASSERT_EQ(tex_problems(whole).size(), tex_problems(by_items).size()) << list;
    for (std::size_t i = 0; i < tex_problems(whole).size(); i++) {
      EXPECT_EQ(tex_problems(whole)[i].line, tex_problems(by_items)[i].line);
      EXPECT_EQ(tex_problems(whole)[i].message, tex_problems(by_items)[i].message);
    }
    ASSERT_EQ(tex_pattern_count(whole), tex_pattern_count(by_items)) << list;
    for (std::uint32_t p = 0; p < tex_pattern_count(whole); p++) {
      const TexSourceText text = tex_pattern_text(whole, p);
      EXPECT_EQ(text.text, tex_pattern_text(by_items, p).text);
      EXPECT_EQ(text.line, tex_pattern_text(by_items, p).line);
      EXPECT_TRUE(text.text.data() >= adopted.data() &&
                  text.text.data() + text.text.size() <= adopted.data() + adopted.size())
          << "kept in the source";
    }
    if (!tex_problems(whole).empty())
      continue;
    for (int w = 0; w < 20; w++) {
      std::string word;
      for (int i = 0; i < 3 + static_cast<int>(random() % 8); i++) {
        const char* letter = letters[random() % std::size(letters)];
        word += *letter == '.' ? "b" : letter;
      }
      EXPECT_EQ(hyphenate(whole, word, 1, 1), hyphenate(by_items, word, 1, 1)) << word;
    }
  }
}

TEST(TexRules, Utf8Decoding) {
  const std::pair<const char*, std::uint32_t> valid[] = {{"a", 'a'},
                                                         {"\xc3\xa4", 0xE4},
                                                         {"\xe2\x80\x99", 0x2019},
                                                         {"\xf0\x9f\x98\x80", 0x1F600},
                                                         {"\xf1\x80\x80\x80", 0x40000},
                                                         {"\xf4\x8f\xbf\xbf", 0x10FFFF}};
  for (const auto& [bytes, code_point] : valid) {
    std::uint32_t decoded = 0;
    EXPECT_EQ(decode_utf8(bytes, 0, decoded), static_cast<int>(std::string_view(bytes).size()));
    EXPECT_EQ(decoded, code_point);
  }
  std::uint32_t at_end = 0;
  EXPECT_EQ(decode_utf8("ab", 2, at_end), 0);
  for (const char* bytes : {"\x80", "\xc3\xc0", "\xe2\x80\xc0",
                            "\xe2\x80"
                            "A",
                            "\xc1\xbf", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                            "\xf5\x80\x80\x80", "\xc3", "\xe2\x80"}) {
    std::uint32_t decoded = 0;
    EXPECT_EQ(decode_utf8(bytes, 0, decoded), 0) << bytes;
  }
  EXPECT_EQ(unicode_lowercase(0x1E9E), 0xDFU);
  EXPECT_EQ(unicode_lowercase(0x130), 0x69U);
  EXPECT_EQ(unicode_lowercase('a'), static_cast<std::uint32_t>('a'));
  EXPECT_EQ(unicode_lowercase(0x101), 0x101U);  // a lower-case letter among the mappings
  EXPECT_EQ(unicode_lowercase(0x10FFFF), 0x10FFFFU);
  for (std::uint32_t c : std::initializer_list<std::uint32_t>{
           'a',    'z',    'A',    'Z',    '\'',   '-',    '@',  '[',    '`',    0xE4,   0x4E00,
           0x200D, 0x1361, 0xE000, 0x0378, 0xFDCF, 0xFDF0, 0xA1, 0xD7FF, 0xFFFD, 0x1FFFD})
    EXPECT_TRUE(unicode_may_be_letter(c)) << c;
  for (std::uint32_t c : std::initializer_list<std::uint32_t>{
           ' ',    '{',     '}',      '\\',   '%',    '~',    '^',      '0',    '9',
           '.',    0x7F,    0x80,     0x9F,   0xA0,   0x2028, 0x3000,   0xFDD0, 0xFDEF,
           0xFFFE, 0x1FFFF, 0x10FFFF, 0xD800, 0xDFFF, 0xFFFF, 0x110000, 0})
    EXPECT_FALSE(unicode_may_be_letter(c)) << c;
  // Letters and marks by Unicode's categories: the apostrophe, "-", ZWJ
  // and Ethiopic wordspace are letters only where a loader makes them so.
  for (std::uint32_t c :
       std::initializer_list<std::uint32_t>{'a', 'Z', 0xAA, 0xE0, 0x300, 0x5D0, 0x93F, 0x94D,
                                            0x1100, 0x4E00, 0x9FFF, 0xAC00, 0x20000, 0xE0100})
    EXPECT_TRUE(unicode_is_letter_or_mark(c)) << c;
  for (std::uint32_t c : std::initializer_list<std::uint32_t>{
           '@', '[', '`', '{', '\'', '-', '0', 0xA0, 0xD7, 0x2019, 0x200C, 0x200D, 0x1361, 0xE000,
           0x0378, 0x10FFFF, 0, 0x110000})
    EXPECT_FALSE(unicode_is_letter_or_mark(c)) << c;
}

// The complete automaton gives what the walk down the trie from each start
// gives (the way the trace and a set too large for the automaton go), on
// random patterns and words of few letters.
TEST(TexRules, AutomatonAgreesWithTheWalk) {
  std::mt19937 random(12);
  const std::string letters = "abc.";
  for (int round = 0; round < 40; round++) {
    TexPatternSet by_automaton;
    TexPatternSet by_walk;
    tex_limit_automaton(by_walk, 0);
    for (int p = 0; p < 60; p++) {
      std::string pattern;
      int length = 1 + static_cast<int>(random() % 5);
      for (int i = 0; i < length; i++) {
        if (random() % 2 == 0)
          pattern += static_cast<char>('0' + random() % 10);
        char c = letters[random() % (i == 0 || i == length - 1 ? 4 : 3)];
        pattern += c;
      }
      tex_add_pattern(by_automaton, pattern, p + 1);
      tex_add_pattern(by_walk, pattern, p + 1);
    }
    tex_finish_patterns(by_automaton);
    tex_finish_patterns(by_walk);
    ASSERT_FALSE(!tex_has_automaton(by_automaton));
    ASSERT_TRUE(!tex_has_automaton(by_walk));
    for (int w = 0; w < 50; w++) {
      std::string word;
      int length = 1 + static_cast<int>(random() % 12);
      // "x" is a letter of no pattern.
      for (int i = 0; i < length; i++)
        word += "abcx"[random() % 4];
      EXPECT_EQ(hyphenate(by_automaton, word, 1, 1), hyphenate(by_walk, word, 1, 1)) << word;
      TexTrace trace;
      tex_trace(by_automaton, word, tex_minimums(1, 1), trace);
      std::string from_trace = word.substr(0, 1);
      for (int j = 1; j < trace.letters; j++)
        from_trace += std::string(trace.values[j] % 2 == 1 ? "-" : "") + word[j];
      EXPECT_EQ(hyphenate(by_automaton, word, 1, 1), from_trace) << word;
    }
  }
}

// UTF-8 of a code point of two bytes or one, as the test alphabets need.
std::string utf8_of(std::uint32_t code_point) {
  if (code_point < 0x80)
    return std::string(1, static_cast<char>(code_point));
  return {static_cast<char>(0xC0 | code_point >> 6), static_cast<char>(0x80 | (code_point & 0x3F))};
}

// A pattern of a random set: its letters (indexes into the alphabet, -1
// for the word's edge) and the digit in front of each and behind the last.
struct RandomPattern {
  std::vector<int> letters;
  std::vector<int> digits;
  std::string text;
};

// The trie built from patterns in any order, sorted or not, matches what a
// plain scan of every pattern at every start of the dotted word finds,
// both as the complete automaton and as the packed trie: the same patterns
// occur in the trace, by start and then by length, and the same hyphens
// come out.  The alphabets run past 64 letters and the patterns past 16,
// so that a family of children spreads far and digits lie far back.
TEST(TexRules, TrieMatchesAPlainScanOfThePatterns) {
  std::mt19937 random(17);
  for (int round = 0; round < 60; round++) {
    // Latin, Greek and Cyrillic small letters: 3 to 83 of them.
    std::vector<std::uint32_t> alphabet;
    for (std::uint32_t c = 'a'; c <= 'z'; c++)
      alphabet.push_back(c);
    for (std::uint32_t c = 0x3B1; c <= 0x3C9; c++)
      alphabet.push_back(c);
    for (std::uint32_t c = 0x430; c <= 0x44F; c++)
      alphabet.push_back(c);
    std::shuffle(alphabet.begin(), alphabet.end(), random);
    alphabet.resize(round % 3 == 0 ? 3 + random() % 4 : 3 + random() % 81);
    auto letter = [&] { return static_cast<int>(random() % alphabet.size()); };

    std::vector<RandomPattern> patterns;
    std::set<std::vector<int>> seen;
    for (int p = 0; p < 600; p++) {
      RandomPattern pattern;
      int length = random() % 10 == 0 ? 16 + static_cast<int>(random() % 6)
                                      : 1 + static_cast<int>(random() % 5);
      for (int i = 0; i < length; i++)
        pattern.letters.push_back(letter());
      if (random() % 5 == 0)
        pattern.letters.front() = -1;
      if (random() % 5 == 0)
        pattern.letters.back() = -1;
      if (!seen.insert(pattern.letters).second)
        continue;
      for (int i = 0; i <= length; i++) {
        // No digit outside the edges, where it would have no gap.
        bool outside = (i == 0 && pattern.letters.front() == -1) ||
                       (i == length && pattern.letters.back() == -1);
        pattern.digits.push_back(outside || random() % 3 != 0 ? 0 : 1 + random() % 9);
        if (pattern.digits[i] != 0)
          pattern.text += static_cast<char>('0' + pattern.digits[i]);
        if (i < length)
          pattern.text += pattern.letters[i] < 0 ? "." : utf8_of(alphabet[pattern.letters[i]]);
      }
      patterns.push_back(pattern);
    }
    if (round % 2 == 0)
      std::sort(patterns.begin(), patterns.end(),
                [](const RandomPattern& a, const RandomPattern& b) { return a.text < b.text; });

    TexPatternSet by_automaton;
    TexPatternSet by_trie;
    tex_limit_automaton(by_trie, 0);
    for (TexPatternSet* set : {&by_automaton, &by_trie}) {
      for (std::size_t p = 0; p < patterns.size(); p++)
        ASSERT_TRUE(tex_add_pattern(*set, patterns[p].text, static_cast<std::uint32_t>(p + 1)))
            << patterns[p].text;
      ASSERT_TRUE(tex_finish_patterns(*set));
    }
    ASSERT_FALSE(!tex_has_automaton(by_automaton));
    ASSERT_TRUE(!tex_has_automaton(by_trie));

    for (int w = 0; w < 60; w++) {
      // Random letters with a pattern's letters inside, so that long
      // patterns occur too.
      std::vector<int> word;
      for (int i = static_cast<int>(random() % 4); i > 0; i--)
        word.push_back(letter());
      for (int c : patterns[random() % patterns.size()].letters)
        word.push_back(c < 0 ? letter() : c);
      for (int i = static_cast<int>(random() % 4); i > 0; i--)
        word.push_back(letter());
      if (word.size() > 40)
        word.resize(40);
      std::string text;
      for (int c : word)
        text += utf8_of(alphabet[c]);

      // The plain scan over the dotted word.
      std::vector<int> dotted{-1};
      dotted.insert(dotted.end(), word.begin(), word.end());
      dotted.push_back(-1);
      std::vector<std::pair<int, std::string>> expected_occurrences;  // start, then length
      std::vector<int> values(dotted.size() + 1, 0);
      std::vector<std::tuple<int, std::size_t, const RandomPattern*>> found;
      for (const RandomPattern& pattern : patterns) {
        for (std::size_t start = 0; start + pattern.letters.size() <= dotted.size(); start++) {
          if (std::equal(pattern.letters.begin(), pattern.letters.end(), dotted.begin() + start))
            found.emplace_back(static_cast<int>(start), pattern.letters.size(), &pattern);
        }
      }
      std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b)
                                                : std::get<1>(a) < std::get<1>(b);
      });
      for (const auto& [start, length, pattern] : found) {
        expected_occurrences.emplace_back(start, pattern->text);
        for (std::size_t i = 0; i < pattern->digits.size(); i++)
          values[start + i] = std::max(values[start + i], pattern->digits[i]);
      }
      // values[g] is the gap in front of dotted[g]: after letter g - 1.
      std::string expected = utf8_of(alphabet[word[0]]);
      for (std::size_t j = 1; j < word.size(); j++)
        expected += std::string(values[j + 1] % 2 == 1 ? "-" : "") + utf8_of(alphabet[word[j]]);

      for (const TexPatternSet* set : {&by_automaton, &by_trie}) {
        EXPECT_EQ(hyphenate(*set, text, 1, 1), expected) << text;
        TexTrace trace;
        tex_trace(*set, text, tex_minimums(1, 1), trace);
        std::vector<std::pair<int, std::string>> occurrences;
        for (std::size_t o = 0; o < trace.occurrence_count; o++)
          occurrences.emplace_back(
              trace.occurrences[o].start,
              std::string(tex_pattern_text(*set, trace.occurrences[o].pattern).text));
        EXPECT_EQ(occurrences, expected_occurrences) << text;
      }
    }
  }
}

// Children of the codes from 63 on share a bit of their parent's: each is
// found as itself all the same, by the automaton and down the trie.
TEST(TexRules, ChildrenOfTheCodesFrom63OnAreToldApart) {
  // Greek small letters after the 26 Latin and 32 Cyrillic: from delta on
  // they have codes from 63 on.
  std::string latin;
  for (char c = 'a'; c <= 'z'; c++)
    latin += c;
  std::string cyrillic;
  for (std::uint32_t c = 0x430; c <= 0x44F; c++)
    cyrillic += utf8_of(c);
  const std::string delta = utf8_of(0x3B4);
  const std::string epsilon = utf8_of(0x3B5);
  const std::string zeta = utf8_of(0x3B6);
  const std::string alpha_to_gamma = utf8_of(0x3B1) + utf8_of(0x3B2) + utf8_of(0x3B3);
  for (std::size_t entries : {std::size_t{1} << 24, std::size_t{0}}) {
    TexPatternSet set;
    tex_limit_automaton(set, entries);
    std::uint32_t line = 1;
    for (const std::string& letters : {latin, cyrillic, alpha_to_gamma})
      ASSERT_TRUE(tex_add_pattern(set, letters, line++));
    ASSERT_TRUE(tex_add_pattern(set, "x" + delta + "1a", line++));
    ASSERT_TRUE(tex_add_pattern(set, "x" + epsilon + "3b", line++));
    ASSERT_TRUE(tex_add_pattern(set, "x" + zeta + "5c", line++));
    ASSERT_TRUE(tex_add_pattern(set, "x" + epsilon + "1c", line++));
    ASSERT_TRUE(tex_finish_patterns(set));
    EXPECT_EQ(tex_has_automaton(set), entries != 0);
    EXPECT_EQ(hyphenate(set, "x" + delta + "ab", 1, 1), "x" + delta + "-ab");
    EXPECT_EQ(hyphenate(set, "x" + delta + "ba", 1, 1), "x" + delta + "ba");
    EXPECT_EQ(hyphenate(set, "x" + epsilon + "ba", 1, 1), "x" + epsilon + "-ba");
    EXPECT_EQ(hyphenate(set, "x" + epsilon + "ca", 1, 1), "x" + epsilon + "-ca");
    EXPECT_EQ(hyphenate(set, "x" + epsilon + "aa", 1, 1), "x" + epsilon + "aa");
    EXPECT_EQ(hyphenate(set, "x" + zeta + "ca", 1, 1), "x" + zeta + "-ca");
    EXPECT_EQ(hyphenate(set, "x" + zeta + "ba", 1, 1), "x" + zeta + "ba");
  }
}

}  // namespace

namespace {

// The characters that TeX takes as letters only where a loader sets their
// \lccode: warned of once, at the first item, with the items counted.
struct LoaderLetterCase {
  const char* name;
  bool exceptions;
  std::vector<std::string> items;  // one a line
  std::vector<std::string> warnings;
};

void PrintTo(const LoaderLetterCase& c, std::ostream* out) {
  *out << c.name;
}

const char kRule[] =
    "\" is no letter or mark to Unicode: TeX takes it as a letter where the loader sets \\lccode";

const LoaderLetterCase kLoaderLetterCases[] = {
    {"letters, digits and dots need no loader; an item counted once",
     false,
     {"a'b'c", ".x'1", "ab2c."},
     {std::string("1: 'a'b'c': \"'") + kRule + "`\\'=`\\' (2 items hold it)"}},
    {"an exception's hyphen is none, a pattern's is one",
     true,
     {"ta-ble", "x-y@z"},
     {std::string("2: 'x-y@z': \"@") + kRule + "`\\@=`\\@ (1 item holds it)"}},
    {"a pattern's hyphen, in the order met",
     false,
     {"ta-ble", "x-y@z"},
     {std::string("1: 'ta-ble': \"-") + kRule + "`\\-=`\\- (2 items hold it)",
      std::string("2: 'x-y@z': \"@") + kRule + "`\\@=`\\@ (1 item holds it)"}},
    {"codes in hexadecimal, past the basic plane and lowercased",
     false,
     {"a\xE2\x80\x99"
      "b",
      "\xF0\x9F\x98\x80"
      "1",
      "\xE2\x92\xB6"},
     {std::string("1: 'a\xE2\x80\x99"
                  "b': \"\xE2\x80\x99") +
          kRule + "\"2019=\"2019 (1 item holds it)",
      std::string("2: '\xF0\x9F\x98\x80"
                  "1': \"\xF0\x9F\x98\x80") +
          kRule + "\"1F600=\"1F600 (1 item holds it)",
      std::string("3: '\xE2\x92\xB6': \"\xE2\x92\xB6") + kRule +
          "\"24B6=\"24D0 (1 item holds it)"}},
    {"an item's characters up to its first byte of no UTF-8",
     false,
     {"'b\xFF@", "\xFF'"},
     {std::string("1: ''b<0xff>@': \"'") + kRule + "`\\'=`\\' (1 item holds it)"}},
};

class LoaderLetterTest : public testing::TestWithParam<LoaderLetterCase> {};

TEST_P(LoaderLetterTest, WarnedOnceAtTheFirstItem) {
  const LoaderLetterCase& c = GetParam();
  std::vector<SourceItem> items;
  for (std::size_t i = 0; i < c.items.size(); i++)
    items.push_back({c.items[i], static_cast<std::uint32_t>(i + 1)});
  LoaderLetters letters;
  find_loader_letters(items, c.exceptions, letters);
  Diagnostics diagnostics;
  warn_of_loader_letters(letters, diagnostics);
  std::vector<std::string> warnings;
  for (const Diagnostic& d : diagnostics.messages) {
    EXPECT_FALSE(d.is_error);
    warnings.push_back(std::to_string(d.line) + ": " + d.text);
  }
  EXPECT_EQ(warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Items, LoaderLetterTest, testing::ValuesIn(kLoaderLetterCases));

}  // namespace

namespace {

// Loading a source and an exceptions list: each problem with its file and
// line, and with keep_items the item refused; the reader's name none.
struct LoadCase {
  const char* name;
  std::string source;
  const char* exceptions;  // null: no list
  bool keep_items;
  bool fine;
  std::vector<std::string> problems;  // "file line: message [item]"
};

void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

const LoadCase kLoadCases[] = {
    {"a TeX source and a list, items named",
     "\\patterns{a1b\nx12y}\n\\hyphenation{ta-ble a{b}\n",
     "re-cord\nb\xff-c\n",
     true,
     false,
     {"patterns 3: '{' inside '\\hyphenation{...}'; passed over []",
      "patterns 3: '\\hyphenation{' is not closed by '}' []",
      "patterns 2: two digits in a row [x12y]", "exceptions 2: invalid UTF-8 [b\xff-c]"}},
    {"a list cut for its items, each refusal naming its own",
     "a1b\nb1c b2c\nc{d\n",
     nullptr,
     true,
     false,
     {"patterns 2: the same letters as on line 2 with other digits [b2c]",
      "patterns 3: not a letter: \"{\" [c{d]"}},
    {"items not named without keep_items",
     "a1b\nx12y\n",
     "ab-c~d\n",
     false,
     false,
     {"patterns 2: two digits in a row []", "exceptions 1: not a letter: \"~\" []"}},
    {"nothing refused", "a1b\n", "ab-c\n", true, true, {}},
};

class TexLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(TexLoadTest, ProblemsWithTheirFilesLinesAndItems) {
  const LoadCase& c = GetParam();
  TexPatternSet set;
  TexLoaded loaded;
  std::string_view exceptions = c.exceptions != nullptr ? c.exceptions : "";
  TexLoadOptions options;
  options.keep_items = c.keep_items;
  EXPECT_EQ(tex_load_sources(set, std::vector<unsigned char>(c.source.begin(), c.source.end()),
                             c.exceptions != nullptr ? &exceptions : nullptr, options, loaded),
            c.fine);
  std::vector<std::string> problems;
  for (const TexLoadProblem& p : loaded.problems) {
    problems.push_back(std::string(p.file == TexLoadFile::patterns ? "patterns " : "exceptions ") +
                       std::to_string(p.line) + ": " + p.message + " [" + std::string(p.item) +
                       "]");
    EXPECT_TRUE(p.is_error) << p.message;
  }
  EXPECT_EQ(problems, c.problems);
}

INSTANTIATE_TEST_SUITE_P(Sources, TexLoadTest, testing::ValuesIn(kLoadCases));

}  // namespace
