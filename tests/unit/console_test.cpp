/*
 * Checks console output and line input against a simulated system that records what is written and
 * supplies scripted input. Each test starts a fresh world, passes one column variable through the
 * calls under test, then compares the recorded bytes and the final column. Output is buffered, so
 * the tests flush it before they compare bytes. The bulk writers are checked against the
 * byte-by-byte writer, and most input tests share one loop that prompts and reads until the input
 * ends.
 */
#include "console/console.h"

#include "fake_system.h"
#include "platform/platform.h"
#include "tables.h"

using namespace hyphtest;

namespace {

// Everything written since the world started, after a flush.
std::string written() {
  // Bytes still in the buffer are missing from the record until this flush. It can add a write of
  // its own, so read write_calls first when counting.
  platform_flush();
  return fake_system::record().output;
}

struct ColumnCase {
  ConsoleColumn before;
  unsigned char c;
  ConsoleColumn after;
};

// Bytes from the space up, 0x7F and 0xFF included, advance by one. CR returns to 0, backspace
// steps back but stops at 0, and the other control bytes leave the column alone.
const ColumnCase kColumnCases[] = {
    {0, 'a', 1},  {5, ' ', 6},  {5, 0x7F, 6}, {5, 0xFF, 6}, {5, 0x0D, 0}, {5, 0x08, 4},
    {0, 0x08, 0}, {5, 0x0A, 5}, {5, 0x09, 5}, {5, 0x00, 5}, {5, 0x1B, 5},
};

TEST(PutChar, WritesTheByteAndKeepsTheColumn) {
  for (const ColumnCase& c : kColumnCases) {
    fake_system::start({});
    ConsoleColumn column = c.before;
    put_char(column, c.c);
    EXPECT_EQ(column, c.after) << "byte " << int(c.c) << " at column " << c.before;
    // The count form of the constructor keeps the 0x00 row as one byte; a C string would end up
    // empty.
    EXPECT_EQ(written(), std::string(1, static_cast<char>(c.c)));
  }
}

TEST(PutChar, BreaksTheLineRightAfterThe80thPrintable) {
  fake_system::start({});
  ConsoleColumn column = 0;
  for (int i = 0; i < 80; i++)
    put_char(column, 'x');
  // The break comes with the 80th character, not with the 81st, so the column is already 0 before
  // 'y'.
  EXPECT_EQ(column, 0);
  put_char(column, 'y');
  EXPECT_EQ(written(), std::string(80, 'x') + "\r\ny");
  EXPECT_EQ(column, 1);
}

TEST(PutText, ALongTextBreaksEvery80ColumnsAcrossBlocks) {
  fake_system::start({});
  ConsoleColumn column = 0;
  put_text(column, std::string(2050, 'x').c_str());
  std::string expected;
  // 2050 characters make 25 full lines of 80 and leave 50, which is also the final column.
  for (int line = 0; line < 25; line++)
    expected += std::string(80, 'x') + "\r\n";
  EXPECT_EQ(written(), expected + std::string(50, 'x'));
  EXPECT_EQ(column, 50);
}

TEST(PutChar, AFullBufferIsWrittenBeforeTheNextByte) {
  fake_system::start({});
  ConsoleColumn column = 0;
  const std::size_t count = sizeof platform_output.bytes + 10;
  // A control byte leaves the column at 0, so no line breaks add to the byte count.
  for (std::size_t i = 0; i < count; i++)
    put_char(column, 0x01);
  // Must come before written(), whose flush writes the remaining bytes.
  EXPECT_EQ(fake_system::record().write_calls, 1);
  EXPECT_EQ(written(), std::string(count, '\x01'));
}

TEST(PutText, WritesUpToTheZeroByteAndNewLineEndsWithCrLf) {
  fake_system::start({});
  ConsoleColumn column = 0;
  put_text(column, "? ");
  EXPECT_EQ(column, 2);
  new_line(column);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(written(), "? \r\n");
}

// What put_char writes byte by byte from column, and the column after it.
std::pair<std::string, ConsoleColumn> by_put_char(ConsoleColumn column, const std::string& bytes,
                                                  bool line_end) {
  fake_system::start({});
  for (char c : bytes)
    put_char(column, static_cast<unsigned char>(c));
  if (line_end)
    new_line(column);
  return {written(), column};
}

TEST(PutBytes, WritesAsPutCharDoesByteForByte) {
  // Runs that fit before column 80 and runs that reach it, with and without
  // bytes that move the column otherwise, on both sides of eight bytes.
  const std::string printable = "abcdefghijklmnopqrstuvwxyz-";
  // From column 70, nine characters stop at 79 while ten reach 80 and wrap to 0. In "abcdefg\x08h"
  // the backspace is the eighth byte; in "abcdefgh\rijk" the CR follows eight printable ones.
  const std::pair<ConsoleColumn, std::string> cases[] = {
      {0, ""},
      {0, "ab-c"},
      {0, printable.substr(0, 8)},
      {0, printable + printable},
      {70, printable.substr(0, 9)},
      {70, printable.substr(0, 10)},
      {79, "x"},
      {3, "abcdefg\x08h"},
      {3, "abcdefgh\rijk"},
      {3, "ab\tcd\x1b"},
      {0, std::string(200, 'q')},
      {5, "\xff\x7f\x80 "},
  };
  for (const auto& [start, bytes] : cases) {
    for (bool line_end : {false, true}) {
      auto expected = by_put_char(start, bytes, line_end);
      // by_put_char left its own output in the record, so the world starts afresh here.
      fake_system::start({});
      ConsoleColumn column = start;
      const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
      if (line_end)
        put_line(column, data, bytes.size());
      else
        put_bytes(column, data, bytes.size());
      EXPECT_EQ(written(), expected.first) << '"' << bytes << "\" from column " << start;
      EXPECT_EQ(column, expected.second) << '"' << bytes << "\" from column " << start;
    }
  }
}

struct Dialogue {
  std::vector<std::string> lines;  // the texts read, in order
  std::string output;
};

// Prompts and reads lines until the input ends.
Dialogue read_all(const fake_system::World& world) {
  fake_system::start(world);
  ConsoleColumn column = 0;
  InputLine line{};
  Dialogue seen;
  for (;;) {
    put_text(column, "? ");
    // The prompt is written before the read that finds the end, so the output ends with one "? "
    // more than there are lines.
    if (!read_line(column, line))
      break;
    // Holds for a terminal too, where the line end was not written by read_line.
    EXPECT_EQ(column, 0);
    seen.lines.emplace_back(reinterpret_cast<const char*>(line.text));
  }
  seen.output = written();
  return seen;
}

TEST(ReadLine, PipedLinesAreEchoedWithTheirLineEnd) {
  fake_system::World world;
  world.input = "abc\n\r\nxy\r\nlast";
  Dialogue seen = read_all(world);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"abc", "", "xy", "last"}));
  EXPECT_EQ(seen.output, "? abc\r\n? \r\n? xy\r\n? last\r\n? ");
}

TEST(ReadLine, LinesOfEveryLengthAroundEightBytes) {
  // Each line with LF, with CR LF, and with a CR inside that stays.
  fake_system::World world;
  std::vector<std::string> expected;
  std::string output;
  for (unsigned length = 0; length <= 20; length++) {
    std::string line;
    for (unsigned i = 0; i < length; i++)
      line += static_cast<char>('a' + i);
    // For length 3 this is "abc\rabc.", where the CR is not followed by LF and so belongs to the
    // text.
    std::string inner = line + "\r" + line + ".";
    world.input += line + "\n" + line + "\r\n" + inner + "\n";
    for (const std::string& kept : {line, line, inner}) {
      expected.push_back(kept);
      output += "? " + kept + "\r\n";
    }
  }
  Dialogue seen = read_all(world);
  EXPECT_EQ(seen.lines, expected);
  EXPECT_EQ(seen.output, output + "? ");
}

TEST(ReadLine, KeepsTheFirst127CharactersOfALine) {
  const std::string full(kInputLineLength, 'a');
  fake_system::World world;
  // The second line loses its 'b', the third fits exactly because its CR is not counted, and the
  // fourth is cut from 301 characters to 127. "ok" shows that the cut-off rest does not turn into
  // another line.
  world.input = full + "\n" + full + "b\r\n" + full + "\r\n" + std::string(300, 'c') + "d\nok";
  world.input_chunk = 7;  // lines arrive in pieces
  Dialogue seen = read_all(world);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{full, full, full, std::string(127, 'c'), "ok"}));
}

TEST(ReadLine, LeavesTheLineEndToATerminal) {
  fake_system::World world;
  world.terminal = true;
  world.input = "abc\nunfinished";
  Dialogue seen = read_all(world);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"abc", "unfinished"}));
  // The terminal shows what is typed and moves down after Enter; a line
  // ended by the end of input gets its line end from the tester.
  EXPECT_EQ(seen.output, "? ? \r\n? ");
}

TEST(ReadLine, ATerminalsLinesLoseTheirCrAndAreNotEchoed) {
  fake_system::World world;
  world.terminal = true;
  world.input = "ab\r\n\n\r\ncd\n";
  Dialogue seen = read_all(world);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"ab", "", "", "cd"}));
  // Four lines and the end of input make five prompts, with nothing echoed between them.
  EXPECT_EQ(seen.output, "? ? ? ? ? ");
}

TEST(ReadLine, ThePromptIsOnScreenBeforeInputIsAwaited) {
  fake_system::World world;
  world.input = "ab\n";
  world.input_chunk = 1;
  fake_system::start(world);
  ConsoleColumn column = 0;
  InputLine line{};
  put_text(column, "? ");
  ASSERT_TRUE(read_line(column, line));
  // Compared without calling written(), so the flush has to come from read_line itself.
  EXPECT_EQ(fake_system::record().output_at_read, "? ");
}

TEST(ReadLine, ManyLinesAtOnceCostOneWrite) {
  fake_system::World world;
  for (int i = 0; i < 1000; i++)
    world.input += "word\n";
  Dialogue seen = read_all(world);
  EXPECT_EQ(seen.lines.size(), 1000U);
  // The output is 1000 times the 8 bytes of "? word\r\n" plus a last prompt. Flushing at every
  // prompt would take about 1000 writes; the limit of 2 includes the flush in written().
  EXPECT_LE(fake_system::record().write_calls, 2);
}

}  // namespace
