// The readers of a generation's inputs, on small inputs of their own:
// patgen's rules for the word list, the translate file, the starting
// patterns and the answers to its questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/alphabet.h"
#include "generate/engine.h"
#include "generate/readers.h"

using namespace generation;

namespace {

// The dictionary's words written back: letters, "-" at each hyphen read,
// the gap weight as a digit where it is not the word's.
std::string words_of(const Alphabet& alphabet, const Dictionary& dictionary) {
  std::string text;
  for (std::size_t w = 0; w < word_count(dictionary); w++) {
    std::size_t start = dictionary.starts[w];
    std::size_t letters = dictionary.starts[w + 1] - start - 2;
    text += std::to_string(dictionary.word_weight[w]) + ":";
    for (std::size_t j = 1; j <= letters; j++) {
      text += alphabet.written[dictionary.codes[start + j]];
      std::uint8_t gap = dictionary.gaps[start + j];
      if (j < letters && (gap & kHyphenBit) != 0)
        text += '-';
      if (j < letters && (gap & kWeightBits) != dictionary.word_weight[w])
        text += std::to_string(gap & kWeightBits);
    }
    text += ' ';
  }
  return text;
}

TEST(GenerateDictionary, ReadsWeightsMarksAndCaseAsPatgen) {
  Alphabet alphabet;
  InputFault fault;
  ASSERT_TRUE(read_translate_file("", "t", alphabet, fault));
  Dictionary dictionary;
  // A sticky word weight, the last of several; gap weights before and after
  // the mark; "*" a hyphen, "." none, the last mark wins; marks at the ends
  // dropped; upper case; the word ends at the first space; CR LF and a lone
  // CR end lines; a line of a weight alone is no word.
  ASSERT_TRUE(read_dictionary("-ab-c-\r\n23de*f.g\rh2-ij-4k rest-of-line\n5\n\nXY.-Z\n", "d",
                              alphabet, dictionary, fault));
  EXPECT_EQ(words_of(alphabet, dictionary), "1:ab-c 3:de-fg 3:h-2ij-4k 5:xy-z ");
}

TEST(GenerateDictionary, SaysTheLineOfAByteThatIsNoLetter) {
  struct Case {
    const char* translate;
    const char* words;
    const char* reason;
  };
  const Case cases[] = {
      {"", "ab\nc'd\n", "''' is no letter of the translate file"},
      {" 2 2!\n a A\n b B\n", "ab\na.b\n", "'.' is no letter of the translate file"},
      {nullptr, "ab\nc%d\n", "'%' is no letter"},
      {nullptr, "ab\n\xc3(\n", "byte <0xc3> is no UTF-8 character"},
      // A representation's first bytes, cut off: the rest of the line shown.
      {" 2 2\n \\ss \n a \n", "a\na\\sa\n", "'\\sa' is no letter of the translate file"},
      {" 2 2\n \\ss \n a \n", "a\na\\s\n", "'\\s' is no letter of the translate file"},
      // A character that is no letter by its code point, named so.
      {nullptr, "ab\nc\xef\xb7\xaf\n", "'\xef\xb7\xaf' (U+FDEF) is no letter"},
  };
  for (const Case& each : cases) {
    Alphabet alphabet;
    InputFault fault;
    if (each.translate == nullptr)
      start_utf8_alphabet(alphabet);
    else
      ASSERT_TRUE(read_translate_file(each.translate, "t", alphabet, fault));
    Dictionary dictionary;
    EXPECT_FALSE(read_dictionary(each.words, "d", alphabet, dictionary, fault));
    EXPECT_EQ(fault.line, 2U) << each.words;
    EXPECT_EQ(fault.reason, each.reason);
  }
}

TEST(GenerateDictionary, OrdersUtf8LettersByTheCodePointOfTheirLowerCase) {
  Alphabet alphabet;
  start_utf8_alphabet(alphabet);
  Dictionary dictionary;
  StartingPatterns patterns;
  InputFault fault;
  ASSERT_TRUE(
      read_starting_patterns("\xc3\xa9"
                             "1b\n",
                             "p", alphabet, patterns, fault));
  ASSERT_TRUE(read_dictionary("Zo-\xc3\x89\n\xc3\x84-a\n", "d", alphabet, dictionary, fault));
  std::vector<std::uint32_t> remap;
  order_utf8_letters(alphabet, remap);
  renumber_codes(remap, dictionary, patterns);
  EXPECT_EQ(alphabet.written,
            (std::vector<std::string>{"", ".", "a", "b", "o", "z", "\xc3\xa4", "\xc3\xa9"}));
  EXPECT_EQ(words_of(alphabet, dictionary), "1:zo-\xc3\xa9 1:\xc3\xa4-a ");
  EXPECT_EQ(patterns.codes[0], (std::vector<std::uint32_t>{7, 3}));
}

TEST(GenerateTranslate, ReadsColumnsDelimitersAndComments) {
  Alphabet alphabet;
  InputFault fault;
  ASSERT_TRUE(
      read_translate_file(" 1 4!=+\n z Z\n==a comment\n/\\ss/SS/\\SS//ignored\n"
                          "\n \xc3\xa4 \xc3\x84 \n",
                          "t", alphabet, fault))
      << fault.reason;
  EXPECT_TRUE(alphabet.minimums_given);
  EXPECT_EQ(alphabet.left, 1U);
  EXPECT_EQ(alphabet.right, 4U);
  EXPECT_EQ(alphabet.erroneous, '!');
  EXPECT_EQ(alphabet.hyphen, '=');
  EXPECT_EQ(alphabet.found, '+');
  EXPECT_EQ(alphabet.written, (std::vector<std::string>{"", ".", "z", "\\ss", "\xc3\xa4"}));
  Dictionary dictionary;
  ASSERT_TRUE(read_dictionary("SS=z+\\SS\xc3\x84!z\n", "d", alphabet, dictionary, fault));
  EXPECT_EQ(words_of(alphabet, dictionary), "1:\\ss-z-\\ss\xc3\xa4z ");
}

TEST(GenerateTranslate, RefusesWhatPatgenRefuses) {
  struct Case {
    const char* text;
    unsigned long long line;
  };
  const Case cases[] = {
      {" 2 3\n a A\n a\n", 3},                // a letter twice
      {" 2 3\n a A\n \\s\n \\ss\n", 4},       // a prefix of another
      {" 2 3\n \\ss\n \\s\n", 3},             // an extension of another
      {" 2 3\n \\s\n \\\n", 3},               // a first byte of longer ones
      {" 2 3\n - \n", 2},                     // a hyphen character
      {" 2 3\n 7 \n", 2},                     // a digit
      {" 2 3\n .x \n", 2},                    // "." in front
      {" 2 3\n/a/A/\n", 2},                   // no closing double delimiter
      {" 2 3--\n", 1},                        // hyphen characters alike
      {" 2 39\n", 1},                         // a digit as a hyphen character
      {" 2 3\n 1a \n", 2},                    // a digit in front
      {" 2 3\n \xc3\xa4 \n \xc3\xa4 \n", 3},  // a longer one twice
      {" 2 3!=+\n +a \n", 2},                 // the found hyphen's character in front
      {" 2 3!=+\n !a \n", 2},                 // the erroneous one's
  };
  for (const Case& each : cases) {
    Alphabet alphabet;
    InputFault fault;
    EXPECT_FALSE(read_translate_file(each.text, "t", alphabet, fault)) << each.text;
    EXPECT_EQ(fault.line, each.line) << each.text;
  }
  // Minimums out of 1 to 14, or not two digits, are not given: patgen asks.
  for (const char* first : {" 0 3\n", "15 3\n", "2  3\n", "x\n", " 2 0\n", " 2x3\n"}) {
    Alphabet alphabet;
    InputFault fault;
    EXPECT_TRUE(read_translate_file(first, "t", alphabet, fault)) << first;
    EXPECT_FALSE(alphabet.minimums_given) << first;
  }
}

TEST(GeneratePatterns, ReadsValuesEdgesAndLinesAsPatgen) {
  Alphabet alphabet;
  InputFault fault;
  ASSERT_TRUE(read_translate_file("", "t", alphabet, fault));
  StartingPatterns patterns;
  // The last digit of a gap wins, a 0 gives nothing, a line without a value
  // is dropped, text after a space is ignored, blank lines count.
  ASSERT_TRUE(
      read_starting_patterns(".a12b3 x9\n\nx0y\nAB1.\n..\n", "p", alphabet, patterns, fault));
  EXPECT_EQ(patterns.lines, 5U);
  EXPECT_EQ(patterns.highest_value, 3U);
  ASSERT_EQ(patterns.codes.size(), 2U);
  EXPECT_EQ(patterns.codes[0], (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(patterns.values[0], (std::vector<std::uint8_t>{0, 0, 2, 3}));
  EXPECT_EQ(patterns.values[1], (std::vector<std::uint8_t>{0, 0, 1, 0}));
  for (const char* bad : {"a.b1\n", "a1-b\n", "abcdefghijklmnop1\n", "a1%\n"}) {
    InputFault refused;
    EXPECT_FALSE(read_starting_patterns(bad, "p", alphabet, patterns, refused)) << bad;
    EXPECT_EQ(refused.line, 1U);
  }
  InputFault longest;
  EXPECT_TRUE(read_starting_patterns("abcdefghijklmno1\n", "p", alphabet, patterns, longest));
}

TEST(GenerateParameters, ReadsAnswersAsPatgenScansThem) {
  Parameters parameters;
  InputFault fault;
  // Answers over line ends, the rest of a line dropped, the minimums first
  // when the translate file gives none, "Yes" a yes.
  ASSERT_TRUE(read_parameters("2 3\n1\n2 ignored\n2 5\n1 2 20 30\n3 4\n\n2 1\n8\nYes\n", "a", true,
                              parameters, fault))
      << fault.reason;
  EXPECT_EQ(parameters.left, 2U);
  EXPECT_EQ(parameters.right, 3U);
  EXPECT_EQ(parameters.first_level, 1U);
  EXPECT_EQ(parameters.last_level, 2U);
  ASSERT_EQ(parameters.levels.size(), 2U);
  EXPECT_EQ(parameters.levels[0].longest, 5U);
  EXPECT_EQ(parameters.levels[0].threshold, 20U);
  EXPECT_EQ(parameters.levels[1].shortest, 3U);
  EXPECT_EQ(parameters.levels[1].threshold, 8U);
  EXPECT_TRUE(parameters.write_list);
  ASSERT_TRUE(read_parameters("2 1\n n\n", "a", false, parameters, fault));
  EXPECT_TRUE(parameters.levels.empty());
  EXPECT_FALSE(parameters.write_list);
  // Signs, and every blank that C's scanf passes over, CR LF line ends.
  ASSERT_TRUE(read_parameters("\t+2\f\v+3\r\n1 1\r\n+1 +4 5\r\n1\t2\r\n2 3 4\r\nY", "a", false,
                              parameters, fault))
      << fault.reason;
  EXPECT_EQ(parameters.first_level, 2U);
  EXPECT_EQ(parameters.last_level, 3U);
  ASSERT_EQ(parameters.levels.size(), 2U);
  EXPECT_EQ(parameters.levels[0].shortest, 1U);
  EXPECT_EQ(parameters.levels[0].bad_weight, 4U);
  EXPECT_EQ(parameters.levels[0].threshold, 5U);
  EXPECT_EQ(parameters.levels[1].longest, 2U);
  EXPECT_EQ(parameters.levels[1].good_weight, 2U);
  EXPECT_EQ(parameters.levels[1].bad_weight, 3U);
  EXPECT_EQ(parameters.levels[1].threshold, 4U);
  EXPECT_TRUE(parameters.write_list);
  // A lone CR ends a line too: the answer behind the last is the next line's.
  ASSERT_TRUE(
      read_parameters("1 2\r1 1\r1 1 1\r\r1 1\r2 2 2\rn 1\r", "a", false, parameters, fault))
      << fault.reason;
  ASSERT_EQ(parameters.levels.size(), 2U);
  EXPECT_EQ(parameters.levels[1].good_weight, 2U);
  EXPECT_FALSE(parameters.write_list);
  // The minimums, when asked, lie from 1 to 14.
  for (const char* minimums : {"0 3\n1 1\n", "2 15\n1 1\n", "2\n"}) {
    InputFault refused;
    EXPECT_FALSE(read_parameters(minimums, "a", true, parameters, refused)) << minimums;
    EXPECT_EQ(refused.line, 1U + (minimums[1] == '\n' ? 1U : 0U)) << minimums;
  }

  struct Case {
    const char* text;
    unsigned long long line;
  };
  const Case cases[] = {
      {"", 1},                                      // nothing
      {"1 1\n2 3\n1 1\n", 4},                       // a weight missing
      {"1 1\n2 3\n1 1 1\n", 4},                     // no answer to the last question
      {"0 1\n", 1},                                 // levels from 1
      {"1 10\n", 1},                                // to 9
      {"1 1\n3 2\n", 2},                            // lengths in order
      {"1 1\n1 16\n", 2},                           // up to 15
      {"1 1\n1 2\n1 0 1\n", 3},                     // weights of 1 or more
      {"1 1\n1 2x\n", 2},                           // no number
      {"1 1\n1 2\n1 1 1e\n", 3},                    // no number
      {"1 1\n-1 2\n", 2},                           // lengths from 1
      {"1 1\n1 2\n0 1 1\n", 3},                     // a good weight of 0
      {"1 1\n1 2\n1 1 0\n", 3},                     // a threshold of 0
      {"1 1\n1 2\n1 1 99999999999999999999\n", 3},  // beyond an int, however long
      {"1 1\n1 2\n1 1 1", 3},                       // no line for the last answer
      {"1 10", 1},                                  // a last line without its end
      {"1 1\n1 2\n1 0 1", 3},                       // the same
      // A fault's line, whatever ends the lines.
      {"1 1\r1 2\r1 0 1\r", 3},
      {"1 1\r\n1 2\r\n1 0 1\r\n", 3},
      {"1 1\r\r1 2\r\n\n1 0 1\r", 5},
      {"1 1\r1 2\r1 1 1\r", 4},
  };
  for (const Case& each : cases) {
    InputFault refused;
    EXPECT_FALSE(read_parameters(each.text, "a", false, parameters, refused)) << each.text;
    EXPECT_EQ(refused.line, each.line) << each.text;
  }
}

TEST(GenerateParameters, ReadsALevelOption) {
  LevelParameters level;
  ASSERT_TRUE(parse_level("2-5:1,2,20", level));
  EXPECT_EQ(level.shortest, 2U);
  EXPECT_EQ(level.longest, 5U);
  EXPECT_EQ(level.good_weight, 1U);
  EXPECT_EQ(level.bad_weight, 2U);
  EXPECT_EQ(level.threshold, 20U);
  for (const char* bad : {"", "2-5", "2-5:1,2", "5-2:1,1,1", "0-2:1,1,1", "1-16:1,1,1", "1-2:0,1,1",
                          "1-2:1,1,x", "1-2:1,1,1,1", "-2:1,1,1", "2-5:1", "2:1-1,1,1", "1-2:1,x,1",
                          "1-2:1,1,0", "1-2:1,0,1", "1-2:x,1,1"})
    EXPECT_FALSE(parse_level(bad, level)) << bad;
}

// The patterns that a small list gives, written out.
std::string generated(const char* words, std::vector<LevelParameters> levels, unsigned jobs) {
  Alphabet alphabet;
  InputFault fault;
  read_translate_file("", "t", alphabet, fault);
  Dictionary dictionary;
  read_dictionary(words, "d", alphabet, dictionary, fault);
  PatternTrie trie;
  start_trie(trie, highest_code(alphabet));
  Generation generation;
  generation.dictionary = &dictionary;
  generation.highest_code = highest_code(alphabet);
  generation.left = 1;
  generation.right = 1;
  generation.levels = std::move(levels);
  generation.jobs = jobs;
  generate_patterns(generation, trie, Reporter());
  std::string out;
  write_patterns(trie, alphabet, out);
  return out;
}

TEST(GenerateEngine, ChoosesTies) {
  // b1c: good 2, bad 1, at minimums 1 and 1: weights 1 1 1 choose it on
  // the tie, 1 1 2 leave it for longer patterns.
  const char* words = "ab-cd\nxb-cy\nqbcr\n";
  EXPECT_EQ(generated(words, {{2, 2, 1, 1, 1}}, 1), "b1c\n");
  EXPECT_EQ(generated(words, {{2, 2, 1, 1, 2}}, 1), "");
}

TEST(GenerateEngine, GivesTheSamePatternsOnAnyNumberOfThreads) {
  std::string words;
  for (int k = 0; k < 3000; k++) {
    std::string word;
    for (int n = k; n > 0 || word.size() < 5; n /= 7)
      word += static_cast<char>('a' + (n * 5 + word.size()) % 11);
    words += word.substr(0, 2) + "-" + word.substr(2) + "\n";
  }
  std::vector<LevelParameters> levels = {{1, 3, 1, 2, 5}, {2, 4, 2, 1, 3}};
  std::string one = generated(words.c_str(), levels, 1);
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(generated(words.c_str(), levels, 4), one);
  EXPECT_EQ(generated(words.c_str(), levels, 7), one);
}

}  // namespace
