#include "patterns/pattern_file.h"

#include "fake_system.h"
#include "tables.h"

using namespace hyphtest;

namespace {

struct NameCase {
  const char* name;
  const char* normalised;  // nullptr: does not fit
};

// A name without a point gets ".ARY", and the result may have 31 characters. 27 digits and ".ARY"
// make 31 and fit, 28 make 32 and do not; with an ending of its own, 28 digits and ".01" still
// fit.
const NameCase kNameCases[] = {
    {"txhyphen.dat", "TXHYPHEN.DAT"},
    {"abc", "ABC.ARY"},
    {"Mixed.Case", "MIXED.CASE"},
    {"\x81"
     "a.x",
     "\x81"
     "a.X"},  // second byte of a double-byte character
    {"123456789012345678901234567", "123456789012345678901234567.ARY"},
    {"1234567890123456789012345678", nullptr},
    {"1234567890123456789012345678.01", "1234567890123456789012345678.01"},
    {"1234567890123456789012345678.012", nullptr},
};

TEST(NormaliseFileName, TurnsNamesIntoTheSystemsForm) {
  for (const NameCase& c : kNameCases) {
    FileNameBuffer buffer{};
    bool fits = normalise_file_name(c.name, buffer);
    EXPECT_EQ(fits, c.normalised != nullptr) << c.name;
    if (fits && c.normalised != nullptr) {
      EXPECT_STREQ(buffer.bytes, c.normalised) << c.name;
    }
  }
}

// Loads the pattern file of world into a fresh text.
std::optional<std::uint16_t> load(const fake_system::World& world, PatternText& text) {
  fake_system::start(world);
  FileNameBuffer buffer{};
  text = PatternText{};
  return load_pattern_file(buffer, text);
}

TEST(LoadPatternFile, ReadsTheFileUnderItsSystemName) {
  fake_system::World world;
  world.file = "a1b\nz1z\n";
  world.file_chunk = 3;  // the system hands out less than asked for
  PatternText text;
  std::optional<std::uint16_t> length = load(world, text);
  ASSERT_TRUE(length);
  EXPECT_EQ(*length, 8);
  // Nine bytes are compared for a length of eight: the zero behind the text counts too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.bytes), 9),
            std::string("a1b\nz1z\n\0", 9));
  EXPECT_EQ(fake_system::record().opened_name, "TXHYPHEN.DAT");
  EXPECT_TRUE(fake_system::record().file_closed);
}

TEST(LoadPatternFile, TakesTheFirst32002BytesOnly) {
  fake_system::World world;
  world.file = std::string(40000, 'x');
  PatternText text;
  std::optional<std::uint16_t> length = load(world, text);
  ASSERT_TRUE(length);
  EXPECT_EQ(*length, kPatternTextRoom);
  EXPECT_EQ(text.bytes[kPatternTextRoom - 1], 'x');
  EXPECT_EQ(text.bytes[kPatternTextRoom], 0);
  EXPECT_EQ(text.bytes[kPatternTextRoom + 1], 0);
}

TEST(LoadPatternFile, FailsWhenTheFileCannotBeOpenedOrRead) {
  fake_system::World missing;
  PatternText text;
  EXPECT_FALSE(load(missing, text));

  // Here the open succeeds and the read fails, so the file must still be closed.
  fake_system::World unreadable;
  unreadable.file = "a1b\n";
  unreadable.file_read_fails = true;
  EXPECT_FALSE(load(unreadable, text));
  EXPECT_TRUE(fake_system::record().file_closed);
}

}  // namespace
