#include "patterns/letter_index.h"

#include "tables.h"

using namespace hyphtest;

namespace {

// Builds the index of patterns; false when it cannot be completed.
bool index_of(std::string_view patterns, LetterIndex& index) {
  PatternText text = make_text(patterns);
  return build_letter_index(text, static_cast<std::uint16_t>(patterns.size()), index);
}

unsigned entry_of(char letter) {
  return static_cast<unsigned>(letter - 'a' + 1);
}

TEST(LetterIndex, RunsOutOfTextBeforeZ) {
  const char* incomplete[] = {"", ".ab1c\n", "a1b\ny1y\n", "a1b\ny1y", "\n\n\n"};
  for (const char* patterns : incomplete) {
    LetterIndex index{};
    EXPECT_FALSE(index_of(patterns, index)) << '"' << patterns << '"';
  }
}

TEST(LetterIndex, GivesEachLetterItsRange) {
  const std::string patterns = ".ab1c\na1b\nab2\n2bc\nr1s\nz1z\n";
  LetterIndex index{};
  ASSERT_TRUE(index_of(patterns, index));
  EXPECT_EQ(index.entries[0], 0);
  EXPECT_EQ(index.entries[entry_of('a')], 6);
  EXPECT_EQ(index.entries[entry_of('b')], 14);  // 2bc counts by its second byte
  EXPECT_EQ(index.entries[entry_of('c')], 18);  // c to r all start at r1s
  EXPECT_EQ(index.entries[entry_of('q')], 18);
  EXPECT_EQ(index.entries[entry_of('r')], 18);
  EXPECT_EQ(index.entries[entry_of('s')], 22);
  EXPECT_EQ(index.entries[entry_of('z')], 22);
  EXPECT_EQ(index.entries[27], patterns.size());
}

TEST(LetterIndex, SingleZLineStartsEveryRange) {
  const std::string patterns = ".ab1c\n.x1y\nz1z\n";
  LetterIndex index{};
  ASSERT_TRUE(index_of(patterns, index));
  for (char letter = 'a'; letter <= 'z'; letter++)
    EXPECT_EQ(index.entries[entry_of(letter)], 11) << letter;
}

TEST(LetterIndex, StopsAtTheFirstLineOfZOrAbove) {
  // Lines behind the first one of key letter "z" or a later byte are not
  // looked at; a "{" completes the index as a "z" would.
  LetterIndex index{};
  ASSERT_TRUE(index_of("a1b\n{\nb1c\n", index));
  EXPECT_EQ(index.entries[entry_of('b')], 4);
  EXPECT_EQ(index.entries[entry_of('z')], 4);
}

TEST(LetterIndex, EmptyLineTakesTheNextLineAlong) {
  // The scan for a line end starts at the second byte of a line, so the
  // z line behind an empty line is passed over.
  LetterIndex index{};
  EXPECT_FALSE(index_of("a1b\n\nz1z\n", index));
  EXPECT_TRUE(index_of("a1b\n\nx\nz1z\n", index));
}

TEST(LetterIndex, TextCutAtTheFullRoomStaysInside) {
  std::string patterns(kPatternTextRoom, 'a');
  LetterIndex index{};
  EXPECT_FALSE(index_of(patterns, index));
  patterns.back() = 'z';
  patterns[patterns.size() - 2] = '\n';
  ASSERT_TRUE(index_of(patterns, index));
  EXPECT_EQ(index.entries[entry_of('z')], kPatternTextRoom - 1);
}

}  // namespace
