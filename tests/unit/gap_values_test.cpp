/*
 * Checks which digits patterns put into the gaps of a word, where the largest digit met in a gap
 * stays. The table takes a whole pattern file and a word to the row of gaps they give. The tests
 * behind it call single steps on byte offsets into the text: whether a pattern occurs at a
 * position, the raising of gaps from it, and the move to the next line. The last test runs a trie,
 * which is compiled from the text and its letter index, so the index must be built first.
 */
#include "hyphenation/gap_values.h"

#include "tables.h"

using namespace hyphtest;

namespace {

struct GapCase {
  const char* what;
  std::string patterns;  // lines of the pattern file
  std::string word;
  // g[i] lies in front of character i and g[len] behind the word: a1b in abcdef raises g[1]. For a
  // longer word the row stops at kGapCount digits.
  std::string gaps;  // g[0] .. g[len], one digit each
};

// Names a case by what it shows, in test listings.
void PrintTo(const GapCase& c, std::ostream* out) {
  *out << c.what;
}

// Every pattern file here ends with a z line so that the index completes.
const GapCase kGapCases[] = {
    {"inner patterns, the last one ending at the word's end", "a1b\nb1c\nc1d\nd1e\ne1f\nzz\n",
     "abcdef", "0111100"},
    {"word-start pattern ending at the word's end does not occur", ".ab1c\nzz\n", "abc", "0000"},
    {"word-start pattern with a character behind it", ".ab1c\nzz\n", "abcab", "001000"},
    {"word-start pattern is tried at position 0 only", ".ab1c\nzz\n", "xabcx", "000000"},
    {"word-end pattern at the word's end", "ab1c.\nzz\n", "xabc", "00010"},
    {"word-end pattern inside the word does not occur", "ab1c.\nzz\n", "xabcx", "000000"},
    {"word-end pattern gives the gap behind the word", "b2c1.\nzz\n", "xbc", "0021"},
    {"the digit 0 ends the pattern's effect", "a1b0c1d\nzz\n", "xabcdx", "0010000"},
    {"the larger digit wins, 3 met first", "ab3c\nb4c\nzz\n", "abcd", "00400"},
    {"the larger digit wins, 4 met first", "ab4c\nb3c\nzz\n", "abcd", "00400"},
    {"a leading digit lands in front of the key letter", "2bc\nzz\n", "abcd", "02000"},
    {"a leading digit at position 0", "1bc\nzz\n", "bcd", "1000"},
    {"a pattern is never tried at the last character", "c1\nzz\n", "abc", "0000"},
    {"a one-letter pattern with a character behind it", "b1\nzz\n", "abc", "0010"},
    {"CR LF line ends act as LF", "a1b\r\nb1c\r\nzz\r\n", "abcd", "01100"},
    {"a last line without a line end", "a1b\nz1z", "abzzz", "010100"},
    {"a space in a pattern never occurs", "a1 b\nzz\n", "abc", "0000"},
    {"a word-start line below the head is an inner line of its group", ".ab1c\na1b\n.ab3c\nzz\n",
     "abcd", "01100"},
    {"a starting position outside a to z has no patterns", "a1b\nzz\n",
     "X{\xe9"
     "abc",
     "0000100"},
    {"a line below the head whose key lies before a has no range", "X1a\na1b\nzz\n", "xabc",
     "00100"},
    {"a word-start line with a byte outside the letters", ".a:1b\n.a1b\nzz\n", "ab", "000"},
    {"a long word-start line raises nothing behind the 40th gap",
     "." +
         [] {
           // Fifty digits between 51 letters, more than there are gaps; the word has 60 letters,
           // so the pattern still has a character behind it and occurs.
           std::string s;
           for (int i = 0; i < 50; i++)
             s += "a1";
           return s;
         }() +
         "a\nzz\n",
     std::string(60, 'a'), "0" + std::string(kGapCount - 1, '1')},
    {"a long line with a byte outside the letters raises nothing behind the 40th gap",
     "a:" +
         [] {
           // The word has a colon where the line wants its second a, so the long line never occurs
           // and every gap stays 0.
           std::string s;
           for (int i = 0; i < 50; i++)
             s += "1a";
           return s;
         }() +
         "\nzz\n",
     "a" + std::string(60, ':'), std::string(kGapCount, '0')},
    {"an empty word starts no pattern", "a1b\n1\nzz\n", "", "0"},
    {"a 9 on the path of a word with a byte above z",
     "a9\xe9"
     "1b\nzz\n",
     "xa\xe9"
     "bc",
     "009100"},
    {"a line of one digit only occurs at every position of its range", "a1b\n3\nb1c\nzz\n", "abc",
     "3100"},
    {"an empty line: the index passes over the line behind it, matching does not",
     "a1b\n\n2a\nz1z\n", "aab", "2200"},
    {"a TAB ends a line, a CR ends only its pattern", "a1\tb2c\nb1\rc3d\nz1z\n", "abcd", "01200"},
    {"a '.' in the middle needs the word to end there", ".a1.b\na1.b2c\nzz\n", "ab", "000"},
    {"a word-start '.' in the middle, on a one-letter word", ".a1.b\na1.b2c\nzz\n", "a", "01"},
    {"a leading 0 ends the pattern's effect at once", "0a1b\nzz\n", "xaby", "00000"},
    {"a line longer than 40 letters",
     "a" +
         [] {
           // 60 letters against a word of 61: the line occurs at position 0 only, with the one
           // character behind it that a line end needs.
           std::string s;
           for (int i = 0; i < 59; i++)
             s += "1a";
           return s;
         }() +
         "\nzz\n",
     std::string(60, 'a') + "a", "0" + std::string(kGapCount - 1, '1')},
    {"patterns raise nothing behind the 40th gap", "a1a\nzz\n",
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "0" + std::string(kGapCount - 1, '1')},
};

class GapValuesCase : public testing::TestWithParam<GapCase> {};

TEST_P(GapValuesCase, RaisesTheGapsThePatternsGive) {
  const GapCase& c = GetParam();
  EXPECT_EQ(gaps_for(c.patterns, c.word), c.gaps) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Patterns, GapValuesCase, testing::ValuesIn(kGapCases));

TEST(MatchPattern, StopsAtTheByteThatDecided) {
  PatternText text = make_text("ab1c\nzz\n");
  InputLine word = make_word("abd");
  PatternMatch match = match_pattern(text, 0, word, 0);
  EXPECT_FALSE(match.occurs);
  EXPECT_EQ(match.stop, 3);  // the "c", which the word's "d" does not equal
}

TEST(MatchPattern, LineEndNeedsAnotherCharacter) {
  // The second line starts at byte 3. A line end asks for a further character of the word, a
  // closing dot for none, so the two lines give opposite answers for abc and ab.
  PatternText text = make_text("ab\nab.");
  EXPECT_TRUE(match_pattern(text, 0, make_word("abc"), 0).occurs);
  EXPECT_FALSE(match_pattern(text, 0, make_word("ab"), 0).occurs);
  EXPECT_TRUE(match_pattern(text, 3, make_word("ab"), 0).occurs);
  EXPECT_FALSE(match_pattern(text, 3, make_word("abc"), 0).occurs);
}

TEST(ApplyPattern, StopsAtTheDigitZeroAndAtTheLineEnd) {
  // From gap 4, the 1 goes to g[4] and the 2, one letter on, to g[5]; the 0 at byte 4 ends the
  // work, so the 3 behind it is not reached. The second line starts at byte 9 and ends at byte 11.
  PatternText text = make_text("1a2b0c3d\n5e");
  GapValues gaps{};
  EXPECT_EQ(apply_pattern(text, 0, 4, gaps), 4);
  EXPECT_EQ(gaps.g[4], 1);
  EXPECT_EQ(gaps.g[5], 2);
  EXPECT_EQ(gaps.g[6], 0);
  EXPECT_EQ(apply_pattern(text, 9, 0, gaps), 11);
  EXPECT_EQ(gaps.g[0], 5);
}

TEST(ApplyPattern, DropsValuesBeyondTheLastGap) {
  PatternText text = make_text("a1b1");
  GapValues gaps{};
  GapValues untouched{};
  // The a moves on to gap kGapCount, one behind the last, before the first digit is met, so
  // neither 1 has a gap to go to.
  apply_pattern(text, 0, kGapCount - 1, gaps);
  EXPECT_EQ(std::memcmp(gaps.g, untouched.g, kGapCount), 0);
}

TEST(NextLine, StepsBehindTheFirstLineEndOrZero) {
  // The text takes bytes 0 to 7 and its zero is byte 8; the step from the last line lands one
  // behind that zero, at 9.
  PatternText text = make_text("ab\x0b\rc\n\tz");
  EXPECT_EQ(next_line(text, 0), 6);  // CR and the byte 0x0B do not end a line
  EXPECT_EQ(next_line(text, 6), 7);  // a TAB does
  EXPECT_EQ(next_line(text, 7), 9);  // and so does the zero behind the text
}

// The trie takes a word of letters up to its zero byte; a line whose room
// holds letters alone, with no zero byte, is left to the scan, and gaps are
// left alone, nothing read beyond the room.
TEST(TrieGapValues, ALineOfLettersWithoutItsZeroIsLeftToTheScan) {
  static PatternTrie trie;
  const std::string patterns = "a1b\nzz\n";
  PatternText text = make_text(patterns);
  LetterIndex index{};
  ASSERT_TRUE(build_letter_index(text, static_cast<std::uint16_t>(patterns.size()), index));
  compile_pattern_trie(text, index, trie);
  InputLine line;
  std::memset(line.text, 'a', sizeof line.text);
  // The word begins with ab, so a1b would raise g[1] if the line were taken.
  line.text[1] = 'b';
  GapValues gaps{};
  // A mark to show that a refused line does not clear the gaps; g[1] still at 0 shows that nothing
  // was raised.
  gaps.g[0] = 7;
  EXPECT_FALSE(trie_gap_values(line, trie, gaps));
  EXPECT_EQ(gaps.g[0], 7);
  EXPECT_EQ(gaps.g[1], 0);
  // With its zero as the last byte of the room the word is taken.
  line.text[sizeof line.text - 1] = 0;
  EXPECT_TRUE(trie_gap_values(line, trie, gaps));
  EXPECT_EQ(gaps.g[1], 1);
}

}  // namespace
