#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/program.h"
#include "fake_system.h"
#include "platform/platform.h"

using namespace hyphtest;

namespace {

// These patterns allow a hyphen at all five places inside abcdef. The dialogue shows three,
// ab-c-d-ef, as the places that would leave a single letter at either end are not used; ab
// therefore stays whole.
constexpr char kPatterns[] = "a1b\nb1c\nc1d\nd1e\ne1f\nzz\n";
constexpr char kDialogue[] =
    "Hyphenation test of TeX macro.\r\n? abcdef\r\nab-c-d-ef\r\n? ab\r\nab\r\n? \r\n";

struct RunEnd {
  int status;
  std::string output;
  std::string errors;
};

// Runs the tester from its start in world, with the patterns above, to the
// end of the run.
RunEnd run(fake_system::World world) {
  // The file and the input are set here for all cases, so a case that sets them itself has no
  // effect. The world is taken by value, which leaves the table's copy alone.
  world.file = kPatterns;
  world.input = "abcdef\nab\n";
  int status = fake_system::run_tester(world);
  return {status, fake_system::record().output, fake_system::record().errors};
}

struct EndCase {
  const char* what;
  fake_system::World world;
  RunEnd expected;
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.what;
}

// Lets a table entry name just the fields that differ from a default World. The lambdas must
// capture nothing, or they would not convert to a function pointer.
fake_system::World with(void (*change)(fake_system::World&)) {
  fake_system::World world;
  change(world);
  return world;
}

// These strings must stand above the table: objects of one source file are initialised from top to
// bottom, and the table copies them.
const std::string kFullDisk = "hyphtest: write error: No space left on device\n";
const std::string kReadError = "hyphtest: read error: Input/output error\n";

// sizeof kDialogue counts the closing zero, so sizeof kDialogue - 3 is room for all but the last
// CR LF, which is written as the run ends. Failing after 7 bytes lets "abcdef" and its line end
// through and stops the next read.
const EndCase kEndCases[] = {
    {"the end of input", {}, {0, kDialogue, ""}},
    {"short reads and writes lose nothing",
     with([](fake_system::World& w) {
       w.input_chunk = 1;
       w.output_chunk = 3;
     }),
     {0, kDialogue, ""}},
    {"a full disk from the start",
     with([](fake_system::World& w) { w.output_room = 0; }),
     {2, "", kFullDisk}},
    {"the disk fills in the middle of a write",
     with([](fake_system::World& w) {
       w.output_room = 40;
       w.output_chunk = 7;
     }),
     {2, std::string(kDialogue, 40), kFullDisk}},
    {"the disk fills as the run ends",
     with([](fake_system::World& w) { w.output_room = sizeof kDialogue - 3; }),
     {2, std::string(kDialogue, sizeof kDialogue - 3), kFullDisk}},
    {"standard input fails at once",
     with([](fake_system::World& w) { w.input_fails_after = 0; }),
     {2, "Hyphenation test of TeX macro.\r\n? ", kReadError}},
    {"standard input fails after a line",
     with([](fake_system::World& w) {
       w.input_fails_after = 7;
       w.input_chunk = 2;
     }),
     {2, "Hyphenation test of TeX macro.\r\n? abcdef\r\nab-c-d-ef\r\n? ", kReadError}},
    {"standard error takes the message in pieces",
     with([](fake_system::World& w) {
       w.output_room = 0;
       w.error_chunk = 5;
     }),
     {2, "", kFullDisk}},
    {"standard error fails too: the status still tells",
     with([](fake_system::World& w) {
       w.output_room = 0;
       w.error_output_fails = true;
     }),
     {2, "", ""}},
};

class RunEnds : public testing::TestWithParam<EndCase> {};

TEST_P(RunEnds, WithTheStatusAndMessageOfWhatHappened) {
  const EndCase& c = GetParam();
  RunEnd got = run(c.world);
  EXPECT_EQ(got.status, c.expected.status);
  EXPECT_EQ(got.output, c.expected.output);
  EXPECT_EQ(got.errors, c.expected.errors);
}

INSTANTIATE_TEST_SUITE_P(Failures, RunEnds, testing::ValuesIn(kEndCases));

TEST(PlatformWrite, KeepsTheOrderWhenABlockDoesNotFitTheBuffer) {
  fake_system::start({});
  const std::string small(10, 's');
  const std::string large(sizeof platform_output.bytes + 1, 'L');
  // Five bytes less than the buffer would fit alone, but not behind ten gathered bytes: together
  // they are five too many.
  const std::string fits(sizeof platform_output.bytes - 5, 'f');
  auto write = [](const std::string& bytes) {
    platform_write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };
  write(small);
  write(large);  // written at once, behind what was gathered
  EXPECT_EQ(fake_system::record().write_calls, 2);
  write(small);
  write(fits);  // gathered, after the ten bytes before it are written
  EXPECT_EQ(fake_system::record().write_calls, 3);
  platform_flush();
  EXPECT_EQ(fake_system::record().output, small + large + small + fits);
}

TEST(FatalError, WithNoLetterShowsTheBareMessage) {
  fake_system::start({});
  ConsoleColumn column = 0;
  try {
    fatal_error(column, 0);
    FAIL() << "fatal_error returned";
  } catch (const fake_system::Terminated& end) {
    EXPECT_EQ(end.status, kExitStopped);
  }
  EXPECT_EQ(fake_system::record().output, " error ");
}

TEST(PlatformReport, NamesTheProgramAndCutsALongLineKeepingItsEnd) {
  fake_system::start({});
  platform_set_program_name("hyphpat");
  platform_report("usage error", nullptr);
  EXPECT_EQ(fake_system::record().errors, "hyphpat: usage error\n");

  // Starting anew also brings back the default program name, as the next expected line shows.
  fake_system::start({});
  const std::string long_detail(1000, 'x');
  platform_report("cannot read", long_detail.c_str());
  const std::string& line = fake_system::record().errors;
  // The line end is part of the 512 bytes. The text before the detail takes 23, so 488 of the 1000
  // x's remain.
  EXPECT_EQ(line.size(), 512U);
  EXPECT_EQ(line.substr(0, 24), "hyphtest: cannot read: x");
  EXPECT_EQ(line.back(), '\n');
}

// A line read into more room than the output buffer holds is read and
// echoed whole, as a short one is: the quick path, which echoes in that
// buffer, is not taken.
TEST(PlatformReadLine, IntoRoomBeyondTheOutputBufferReadsAndEchoesTheWholeLine) {
  fake_system::World world;
  const std::string line(sizeof platform_output.bytes + 100, 'w');
  world.input = line + "\nxy\n";
  fake_system::start(world);
  std::vector<unsigned char> text(4 * sizeof platform_output.bytes);
  TypedLine got{};
  ASSERT_TRUE(platform_read_line(text.data(), text.size(), got));
  EXPECT_EQ(std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(got.length)),
            line);
  ASSERT_TRUE(platform_read_line(text.data(), text.size(), got));
  EXPECT_EQ(std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(got.length)),
            "xy");
  platform_flush();
  // The echo closes a line with CR alone, and the second line shows that the long one left nothing
  // behind in the input.
  EXPECT_EQ(fake_system::record().output, line + "\rxy\r");
}

}  // namespace
