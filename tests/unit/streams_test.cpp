// hyphpat's streams over the stand-in system: standard input cut into lines
// however the reads hand it out, and every failed read or write said and
// kept.
#include "hyphpat/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fake_system.h"
#include "sources/line_ends.h"

namespace {

// The cases place line ends just before, at and behind this bound. The 65536 and 65535 spelled out
// in the expected strings depend on it and must change with it.
constexpr std::size_t kLineRoom = 1 << 16;  // the line buffer's size

// An input, how the system hands it out, and what must come of it. chunk is the most that one read
// gives; fails_after is the number of bytes given before reads fail, and when unset no read fails.
struct LinesCase {
  const char* name;
  std::string input;
  std::size_t chunk;
  std::optional<std::size_t> fails_after;
  std::string lines;   // each line handed out, then how reading ended
  std::string errors;  // what standard error got
};

void PrintTo(const LinesCase& c, std::ostream* out) {
  *out << c.name;
}

// The lines read until the end, one a line: a long one as its length and
// four of its bytes when it holds no other, "cut" and "ended" as they were
// marked, then "end" or "failed".
std::string read_lines() {
  // The reading goes on until something other than a line comes back, so the string also tells
  // whether the input ended or failed.
  std::string shown;
  InputLineView line;
  for (;;) {
    LineRead read = read_input_line(line);
    if (read != LineRead::line)
      return shown + (read == LineRead::end ? "end" : "failed");
    std::string text(reinterpret_cast<const char*>(line.bytes), line.length);
    // Keeps failure messages short without hiding a mixed-up buffer: 65536 times "a" is shown as
    // "65536:aaaa", but one foreign byte among them gives "65536:mixed". The text is not empty
    // here, so text[0] exists.
    if (text.size() > 8)
      text = std::to_string(text.size()) + ":" +
             (text.find_first_not_of(text[0]) == std::string::npos ? std::string(4, text[0])
                                                                   : "mixed");
    shown += "[" + text + "]" + (line.cut ? " cut" : "") + (line.ended ? " ended" : "") + "\n";
  }
}

// Ten bytes more than the line buffer holds, so the line is cut and there is a rest to pass over.
const std::string kLong(kLineRoom + 10, 'a');
const char kReadError[] = "hyphpat: cannot read standard input: Input/output error\n";

// A line is cut when the buffer is full before its end has been seen, even if the end is the very
// next byte: 65536 b's and LF give "cut". With 65535 c's the CR is the last byte that fits, so the
// line is ended, and an LF read after it belongs to that CR and must not show as an empty line. A
// failed read inside a line gives up the part already read: "abcdef" failing after 3 bytes shows
// no line at all.
const LinesCase kLinesCases[] = {
    {"whole", "ab\ncd\n", 1 << 20, {}, "[ab] ended\n[cd] ended\nend", ""},
    {"no_last_line_end", "ab\ncd", 1 << 20, {}, "[ab] ended\n[cd]\nend", ""},
    {"a_byte_a_read", "ab\ncd", 1, {}, "[ab] ended\n[cd]\nend", ""},
    {"empty_line", "\n", 1, {}, "[] ended\nend", ""},
    {"fails_between_lines", "ab\ncd\n", 1 << 20, 3, "[ab] ended\nfailed", kReadError},
    {"fails_inside_a_line", "abcdef\n", 1 << 20, 3, "failed", kReadError},
    {"fails_at_once", "ab\n", 1 << 20, 0, "failed", kReadError},
    {"long_line_cut", kLong + "\nxy\n", 1000, {}, "[65536:aaaa] cut\n[xy] ended\nend", ""},
    {"long_line_cut_at_the_end", kLong, 1000, {}, "[65536:aaaa] cut\nend", ""},
    {"long_line_exactly_full",
     std::string(kLineRoom, 'b') + "\nxy",
     1 << 20,
     {},
     "[65536:bbbb] cut\n[xy]\nend",
     ""},
    // LF, CR LF and a lone CR each end a line, however the reads cut them.
    {"cr_lines", "ab\rcd\r", 1 << 20, {}, "[ab] ended\n[cd] ended\nend", ""},
    {"crlf_lines", "ab\r\ncd\r\n", 1 << 20, {}, "[ab] ended\n[cd] ended\nend", ""},
    {"crlf_a_byte_a_read", "ab\r\ncd\r\n", 1, {}, "[ab] ended\n[cd] ended\nend", ""},
    {"cr_a_byte_a_read", "ab\rcd\r", 1, {}, "[ab] ended\n[cd] ended\nend", ""},
    {"mixed_ends", "a\nb\r\nc\rd", 1 << 20, {}, "[a] ended\n[b] ended\n[c] ended\n[d]\nend", ""},
    {"empty_lines_of_each_end",
     "\r\r\n\n\r",
     2,
     {},
     "[] ended\n[] ended\n[] ended\n[] ended\nend",
     ""},
    {"lf_cr_is_two_ends", "a\n\rb", 1 << 20, {}, "[a] ended\n[] ended\n[b]\nend", ""},
    {"cr_ends_a_full_buffer_lf_follows",
     std::string(kLineRoom - 1, 'c') + "\r\nxy\n",
     1 << 20,
     {},
     "[65535:cccc] ended\n[xy] ended\nend",
     ""},
    {"cr_ends_a_full_buffer_no_lf_follows",
     std::string(kLineRoom - 1, 'c') + "\rxy\n",
     1 << 20,
     {},
     "[65535:cccc] ended\n[xy] ended\nend",
     ""},
    {"cr_ends_a_full_buffer_empty_line_follows",
     std::string(kLineRoom - 1, 'c') + "\r\n\nxy",
     1 << 20,
     {},
     "[65535:cccc] ended\n[] ended\n[xy]\nend",
     ""},
    {"cr_ends_a_full_buffer_and_the_input",
     std::string(kLineRoom - 1, 'c') + "\r",
     1 << 20,
     {},
     "[65535:cccc] ended\nend",
     ""},
    {"fails_in_the_cut_rest", kLong + "\nxy\n", 1000, kLineRoom + 5, "[65536:aaaa] cut\nfailed",
     kReadError},
};

class LinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(LinesTest, HandsOutEachLineAndSaysAFailedRead) {
  const LinesCase& c = GetParam();
  fake_system::World world;
  world.input = c.input;
  world.input_chunk = c.chunk;
  world.input_fails_after = c.fails_after;
  fake_system::start(world);
  // The streams are shared by all tests of this program, so what an earlier case left in them must
  // go before this one reads. It follows start, which puts the new world in place.
  reset_streams();
  EXPECT_EQ(read_lines(), c.lines);
  // Messages still held in the stream would be absent from the record, so they are written out
  // first.
  flush_output(standard_error);
  EXPECT_EQ(fake_system::record().errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Inputs, LinesTest, testing::ValuesIn(kLinesCases),
                         [](const testing::TestParamInfo<LinesCase>& info) {
                           // The names in this table are already made of letters, digits and
                           // underscores and can serve as test names unchanged. New ones must keep
                           // to that and differ from each other.
                           return std::string(info.param.name);
                         });

// The lines of input as next_line_of cuts a text held whole, shown as
// read_lines shows them.
std::string lines_held_whole(const std::string& input) {
  std::string shown;
  std::size_t at = 0;
  std::string_view line;
  while (sources::next_line_of(input, at, line)) {
    // The position at has moved past the line end if there was one, so the line is ended when at
    // lies beyond the line's last byte. For "ab\n" the line stops at 2 and at is 3; for a bare
    // "ab" both are 2. This needs the view to point into input itself.
    bool ended = at > static_cast<std::size_t>(line.data() - input.data()) + line.size();
    shown += "[" + std::string(line) + "]" + (ended ? " ended" : "") + "\n";
  }
  return shown + "end";
}

// Standard input cut into lines however its reads fall: every text of up
// to seven bytes of "a", CR and LF, read a byte, two and three bytes at a
// time and whole, gives the lines of the text held whole, and so does the
// same from a file.
TEST(InputLines, EndAsTheTextHeldWholeEndsThemHoweverTheReadsFall) {
  const char kBytes[] = {'a', '\r', '\n'};
  std::vector<std::string> texts = {""};
  // The list grows while it is walked: each text visited is added again with each of the three
  // bytes behind it, so the lengths never fall from front to back and the last text is the longest
  // so far. The empty text gives "a", CR and LF, then "a" gives "aa", "a" CR and "a" LF. An index
  // is used because push_back may move the strings.
  for (std::size_t from = 0; texts.back().size() < 7; from++) {
    for (char c : kBytes)
      texts.push_back(texts[from] + c);
  }
  for (const std::string& text : texts) {
    // The expected lines depend on the text alone. They are worked out once and then held against
    // each size of read.
    std::string expected = lines_held_whole(text);
    for (std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
      fake_system::World world;
      world.input = text;
      world.input_chunk = chunk;
      fake_system::start(world);
      reset_streams();
      // Stops at the first difference, as one fault would otherwise be reported for a great many
      // texts. PrintToString shows CR and LF as escapes, which would be unreadable in the raw
      // text.
      ASSERT_EQ(read_lines(), expected) << testing::PrintToString(text) << " in reads of " << chunk;
    }
    // The same text once more, now as a file behind a LineSource, which also counts its lines.
    fake_system::World world;
    world.file_at_path = text;
    fake_system::start(world);
    reset_streams();
    LineSource source;
    ASSERT_TRUE(open_line_source("list", source));
    std::string shown;
    InputLineView line;
    while (next_line(source, line) == LineRead::line) {
      shown += "[" + std::string(reinterpret_cast<const char*>(line.bytes), line.length) + "]" +
               (line.ended ? " ended" : "") + "\n";
    }
    EXPECT_EQ(shown + "end", expected) << testing::PrintToString(text);
    // Each line shown opens with one "[", and the texts hold no such byte, so counting them gives
    // the number of lines. The last call, which found no line, must not have raised the count.
    EXPECT_EQ(source.number,
              static_cast<unsigned long long>(std::count(expected.begin(), expected.end(), '[')));
  }
}

// One line of which the first two bytes are taken as dealt with, and what writing the rest must
// give. If the read succeeds, next says what the input holds afterwards.
struct RestCase {
  const char* name;
  std::string input;
  std::optional<std::size_t> fails_after;
  std::string written;                   // what write_rest_of_line wrote from the third byte on
  bool read;                             // what it returned
  std::string next = "[xy] ended\nend";  // the lines read after it
};

void PrintTo(const RestCase& c, std::ostream* out) {
  *out << c.name;
}

// A line that fills the buffer twice and leaves two bytes for a third piece. The letters differ
// from piece to piece, so one that is lost or written twice shows.
const std::string kPieces = std::string(kLineRoom, 'a') + std::string(kLineRoom, 'b') + "cd";

// The expected bytes are the line from its third byte on without its line end: 65535 a's and CR LF
// give 65533 a's. Where a CR is the last byte of a full buffer, the next byte decides: an LF goes
// with it, while a "b" already opens the next line. In the failing case the first piece is written
// less its two bytes, and the five b's read before the failure are not.
const RestCase kRestCases[] = {
    {"short_line", "abcd\nxy\n", {}, "cd", true},
    {"short_line_crlf", "abcd\r\nxy\n", {}, "cd", true},
    {"three_pieces", kPieces + "\nxy\n", {}, kPieces.substr(2), true},
    {"crlf_across_pieces",
     std::string(kLineRoom - 1, 'a') + "\r\nxy\n",
     {},
     std::string(kLineRoom - 3, 'a'),
     true},
    {"cr_at_a_piece_end_ends_the_line",
     std::string(kLineRoom - 1, 'a') + "\rb\nxy\n",
     {},
     std::string(kLineRoom - 3, 'a'),
     true,
     "[b] ended\n[xy] ended\nend"},
    {"cr_line", "abcd\rxy\r", {}, "cd", true},
    {"cr_behind_a_cut_piece",
     std::string(kLineRoom, 'a') + "b\rxy\r",
     {},
     std::string(kLineRoom - 2, 'a') + "b",
     true},
    {"read_fails", kPieces + "\nxy\n", kLineRoom + 5, std::string(kLineRoom - 2, 'a'), false},
};

class RestTest : public testing::TestWithParam<RestCase> {};

TEST_P(RestTest, WritesEveryByteOfTheLineAndThenTheNextIsRead) {
  const RestCase& c = GetParam();
  fake_system::World world;
  world.input = c.input;
  world.input_chunk = 1000;
  world.input_fails_after = c.fails_after;
  fake_system::start(world);
  reset_streams();
  InputLineView line;
  ASSERT_EQ(read_input_line(line), LineRead::line);
  // The 2 is the offset from which to write, and the line must have been read just before, as its
  // further pieces come from the same input.
  EXPECT_EQ(write_rest_of_line(line, 2, standard_output), c.read);
  flush_output(standard_output);
  EXPECT_EQ(fake_system::record().output, c.written);
  // After a failed read there is no next line to ask for.
  if (c.read) {
    EXPECT_EQ(read_lines(), c.next);
  }
}

// More of a line that is not cut is its end; of a cut line, more than it
// shows is all of it.
TEST(MoreOfALine, NoneOfAWholeLineAndAllOfACutOne) {
  fake_system::World world;
  world.input = "ab\n" + std::string(kLineRoom + 2, 'a') + "cd\nxy\n";
  world.input_chunk = 1000;
  fake_system::start(world);
  reset_streams();
  InputLineView line;
  ASSERT_EQ(read_input_line(line), LineRead::line);
  // "ab" was handed out whole, so there is nothing more to read, although the offset 1 lies inside
  // it.
  EXPECT_EQ(read_more_of_line(line, 1), LineRead::end);
  ASSERT_EQ(read_input_line(line), LineRead::line);
  ASSERT_TRUE(line.cut);
  // The line has 65538 a's and "cd", of which 65536 are shown. An offset five beyond the shown
  // length is taken as its end and does not skip five bytes of what follows: the next piece is
  // "aacd", with both remaining a's.
  ASSERT_EQ(read_more_of_line(line, line.length + 5), LineRead::line);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.bytes), line.length), "aacd");
  EXPECT_FALSE(line.cut);
  // The line was read to its end in pieces, so the next read starts at "xy" and has no rest to
  // pass over.
  EXPECT_EQ(read_lines(), "[xy] ended\nend");
}

INSTANTIATE_TEST_SUITE_P(Rests, RestTest, testing::ValuesIn(kRestCases),
                         [](const testing::TestParamInfo<RestCase>& info) {
                           return std::string(info.param.name);
                         });

// An amount to write, the limits the system puts on it, and what must come of it. Without a room
// the disk does not fill.
struct OutputCase {
  const char* name;
  std::size_t written;  // bytes written to standard output
  std::size_t chunk;    // bytes one write takes at most
  std::optional<std::size_t> room;
  bool error_fails;
  int status;        // what finish_streams returns for status 0
  std::size_t kept;  // bytes that reached the output
  std::string errors;
};

void PrintTo(const OutputCase& c, std::ostream* out) {
  *out << c.name;
}

// The status is 0 only when both streams got everything out. With standard error failing, all ten
// output bytes arrive, yet the status is 2 because a message was lost. A write that takes nothing
// and reports no error must count as a failure too, or the stream would try for ever.
const OutputCase kOutputCases[] = {
    {"more_than_the_buffer", 3 * kLineRoom + 7, 1 << 20, {}, false, 0, 3 * kLineRoom + 7, ""},
    {"short_writes", 1000, 7, {}, false, 0, 1000, ""},
    {"disk_full", 3 * kLineRoom, 1 << 20, 100, false, 2, 100,
     "hyphpat: cannot write standard output: No space left on device\n"},
    {"nothing_taken",
     10,
     0,
     {},
     false,
     2,
     0,
     "hyphpat: cannot write standard output: nothing could be written\n"},
    {"standard_error_fails", 10, 1 << 20, {}, true, 2, 10, ""},
    {"both_fail", 10, 1 << 20, 0, true, 2, 0, ""},
};

class OutputTest : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputTest, WritesEveryByteOrEndsInFailure) {
  const OutputCase& c = GetParam();
  fake_system::World world;
  world.output_chunk = c.chunk;
  world.output_room = c.room;
  world.error_output_fails = c.error_fails;
  fake_system::start(world);
  reset_streams();
  std::string text;
  // The letters repeat every 26 bytes, which does not divide the buffer's size, so a block written
  // twice or out of order changes the text.
  for (std::size_t i = 0; i < c.written; i++)
    text += static_cast<char>('a' + i % 26);
  // The text goes out as a first half, one byte and the rest, so that write_byte is tried between
  // two calls of write_text. For ten bytes these are 0 to 4, the "X" at 5, and 6 to 9; the
  // expected text then gets the same "X".
  write_text(standard_output, text.substr(0, c.written / 2));
  write_byte(standard_output, 'X');
  write_text(standard_output, text.substr(c.written / 2 + 1));
  text[c.written / 2] = 'X';
  write_text(standard_error, "said\n");
  // What is still held is written here, so a disk that fills this late must still turn the status
  // 0 into 2.
  EXPECT_EQ(finish_streams(0), c.status);
  EXPECT_EQ(fake_system::record().output, text.substr(0, c.kept));
  // What the program said itself comes first, and the complaint about standard output behind it.
  EXPECT_EQ(fake_system::record().errors, c.error_fails ? "" : "said\n" + c.errors);
  // Once failed, a stream drops what is written after.
  write_text(standard_output, "more");
  // The result concerns this stream alone: where only standard error failed, kept equals written
  // and the flush succeeds.
  EXPECT_EQ(flush_output(standard_output), c.kept == c.written);
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputTest, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OutputCase>& info) {
                           return std::string(info.param.name);
                         });

// One name stands for standard output, the other for a file; the default World refuses to create
// files, which gives the second half its failure.
TEST(OutputFile, DashIsStandardOutputAndAFileThatCannotBeMadeIsSaid) {
  fake_system::start(fake_system::World{});
  reset_streams();
  OutputStream out{};
  ASSERT_TRUE(open_output_file(out, "-"));
  write_text(out, "to standard output\n");
  // Closing writes out what was held: the text is in the record without a flush of standard
  // output.
  EXPECT_TRUE(close_output_file(out));
  EXPECT_EQ(fake_system::record().output, "to standard output\n");

  EXPECT_FALSE(open_output_file(out, "out.dat"));
  EXPECT_EQ(fake_system::record().errors, "hyphpat: cannot create out.dat: Permission denied\n");
}

// What happens to a file of 100 bytes when its disk fills, its close fails, or both.
struct FileCase {
  const char* name;
  std::optional<std::size_t> room;
  bool close_fails;
  bool closed;       // what close_output_file returns
  std::size_t kept;  // bytes that reached the file
  std::string errors;
};

void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.name;
}

// Some systems report a lost write only at the close, so a failing close makes the file count as
// lost even though all 100 bytes arrived. When the disk was full before that, just the first fault
// is said.
const FileCase kFileCases[] = {
    {"written", {}, false, true, 100, ""},
    {"close_fails", {}, true, false, 100, "hyphpat: cannot write out.dat: Input/output error\n"},
    {"disk_full", 40, false, false, 40, "hyphpat: cannot write out.dat: No space left on device\n"},
    {"disk_full_and_close_fails", 40, true, false, 40,
     "hyphpat: cannot write out.dat: No space left on device\n"},
};

class FileTest : public testing::TestWithParam<FileCase> {};

TEST_P(FileTest, AFileWrittenIsWholeOrItsLossIsSaid) {
  const FileCase& c = GetParam();
  fake_system::World world;
  world.file_creatable = true;
  world.file_room = c.room;
  world.file_close_fails = c.close_fails;
  fake_system::start(world);
  reset_streams();
  OutputStream out{};
  ASSERT_TRUE(open_output_file(out, "out.dat"));
  const std::string text(100, 'p');
  write_text(out, text);
  // The result of write_text is not looked at: a failure on the way is kept in the stream and
  // comes out here.
  EXPECT_EQ(close_output_file(out), c.closed);
  EXPECT_EQ(fake_system::record().created_name, "out.dat");
  EXPECT_EQ(fake_system::record().created_file, text.substr(0, c.kept));
  EXPECT_EQ(fake_system::record().errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Files, FileTest, testing::ValuesIn(kFileCases),
                         [](const testing::TestParamInfo<FileCase>& info) {
                           return std::string(info.param.name);
                         });

using Folder = std::map<std::string, std::string>;

// A folder before and after write_whole_files, with the troubles met in between. The fields with
// defaults matter to the cases where a rename has to be undone.
struct WholeCase {
  const char* name;
  std::vector<WholeFile> files;
  Folder before;  // the folder's files before the write
  std::optional<std::size_t> room;
  bool close_fails;
  bool creatable;
  // The number of renames that succeed before one fails: 0 fails the first, 1 the second, and
  // unset lets all of them through.
  std::optional<int> renames_before_failure;
  bool written;  // what write_whole_files returns
  Folder after;  // the whole folder afterwards: no temporary is left
  std::string errors;
  // How many renames fail from there on. With 1 the undoing rename that follows works again; left
  // unset, that one fails too.
  std::optional<int> rename_failures = {};  // after renames_before_failure
  // Refuses links, so that the old file has to be kept beside the new one in another way, as a
  // copy.
  bool links_fail = false;
  // Names the system refuses to delete, for the case where undoing means removing a new file.
  std::set<std::string> unremovable = {};
};

void PrintTo(const WholeCase& c, std::ostream* out) {
  *out << c.name;
}

// Longer than the 40 bytes of room that the failing cases give, while the other texts are short
// enough to fit.
const std::string kLongText(100, 'x');
const Folder kOldPair = {{"a.pat.txt", "old patterns\n"}, {"a.hyp.txt", "old-ex\n"}};

// All cases keep one promise: after a failure the folder holds what it held before. For a pair
// this means that a first file already renamed into place is taken back when the second rename
// fails, by putting the old file back or, where none was, by removing the new one. Just two cases
// end otherwise, those where the undoing fails as well, and there a second message tells what was
// left behind.
const WholeCase kWholeCases[] = {
    {"replaces_the_old",
     {{"out.dat", "new\n"}},
     {{"out.dat", "old\n"}},
     {},
     false,
     true,
     {},
     true,
     {{"out.dat", "new\n"}},
     ""},
    {"made_where_none_was",
     {{"out.dat", "new\n"}},
     {},
     {},
     false,
     true,
     {},
     true,
     {{"out.dat", "new\n"}},
     ""},
    {"write_fails",
     {{"out.dat", kLongText}},
     {{"out.dat", "old\n"}},
     40,
     false,
     true,
     {},
     false,
     {{"out.dat", "old\n"}},
     "hyphpat: cannot write out.dat: No space left on device\n"},
    {"write_fails_where_none_was",
     {{"out.dat", kLongText}},
     {},
     40,
     false,
     true,
     {},
     false,
     {},
     "hyphpat: cannot write out.dat: No space left on device\n"},
    {"close_fails",
     {{"out.dat", "new\n"}},
     {{"out.dat", "old\n"}},
     {},
     true,
     true,
     {},
     false,
     {{"out.dat", "old\n"}},
     "hyphpat: cannot write out.dat: Input/output error\n"},
    {"rename_fails",
     {{"out.dat", "new\n"}},
     {{"out.dat", "old\n"}},
     {},
     false,
     true,
     0,
     false,
     {{"out.dat", "old\n"}},
     "hyphpat: cannot write out.dat: Permission denied\n"},
    {"cannot_create",
     {{"out.dat", "new\n"}},
     {{"out.dat", "old\n"}},
     {},
     false,
     false,
     {},
     false,
     {{"out.dat", "old\n"}},
     "hyphpat: cannot create out.dat: Permission denied\n"},
    {"pair_replaced",
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", "ab-c\n"}},
     kOldPair,
     {},
     false,
     true,
     {},
     true,
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", "ab-c\n"}},
     ""},
    {"pair_second_write_fails",
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", kLongText}},
     kOldPair,
     40,
     false,
     true,
     {},
     false,
     kOldPair,
     "hyphpat: cannot write a.hyp.txt: No space left on device\n"},
    {"pair_first_write_fails",
     {{"a.pat.txt", kLongText}, {"a.hyp.txt", "ab-c\n"}},
     kOldPair,
     40,
     false,
     true,
     {},
     false,
     kOldPair,
     "hyphpat: cannot write a.pat.txt: No space left on device\n"},
    {"pair_close_fails",
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", "ab-c\n"}},
     kOldPair,
     {},
     true,
     true,
     {},
     false,
     kOldPair,
     "hyphpat: cannot write a.pat.txt: Input/output error\n"},
    {"pair_first_rename_fails",
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", "ab-c\n"}},
     kOldPair,
     {},
     false,
     true,
     0,
     false,
     kOldPair,
     "hyphpat: cannot write a.pat.txt: Permission denied\n"},
    // The first rename is undone: the old file kept beside it is put back.
    {"pair_second_rename_fails",
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", "ab-c\n"}},
     kOldPair,
     {},
     false,
     true,
     1,
     false,
     kOldPair,
     "hyphpat: cannot write a.hyp.txt: Permission denied\n",
     1},
    {"pair_second_rename_fails_old_kept_as_a_copy",
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", "ab-c\n"}},
     kOldPair,
     {},
     false,
     true,
     1,
     false,
     kOldPair,
     "hyphpat: cannot write a.hyp.txt: Permission denied\n",
     1,
     true},
    {"pair_second_rename_fails_where_no_pair_was",
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", "ab-c\n"}},
     {},
     {},
     false,
     true,
     1,
     false,
     {},
     "hyphpat: cannot write a.hyp.txt: Permission denied\n",
     1},
    // Where the new file cannot be removed either, it stays, and is said.
    {"pair_second_rename_fails_and_the_new_file_stays",
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", "ab-c\n"}},
     {},
     {},
     false,
     true,
     1,
     false,
     {{"a.pat.txt", "ab1c\n"}},
     "hyphpat: cannot write a.hyp.txt: Permission denied\n"
     "hyphpat: cannot remove the new a.pat.txt: Permission denied\n",
     1,
     false,
     {"a.pat.txt"}},
    // Where the undoing rename fails too, the old file stays where it was
    // kept, and the message says where.  The fake's random letters are the
    // number of the draw: the third name drawn is the kept file's.
    {"pair_second_rename_and_its_undoing_fail",
     {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", "ab-c\n"}},
     kOldPair,
     {},
     false,
     true,
     1,
     false,
     {{"a.pat.txt", "ab1c\n"},
      {"a.hyp.txt", "old-ex\n"},
      {".hyphpat-cccccccccccc", "old patterns\n"}},
     "hyphpat: cannot write a.hyp.txt: Permission denied\n"
     "hyphpat: cannot put back the old a.pat.txt: Permission denied; it is kept as "
     ".hyphpat-cccccccccccc\n"},
    {"one_path_twice_the_later_wins",
     {{"out.dat", "one\n"}, {"out.dat", "two\n"}},
     {},
     {},
     false,
     true,
     {},
     true,
     {{"out.dat", "two\n"}},
     ""},
};

class WholeTest : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeTest, EveryFileIsReplacedOrNoneIsAndNoTemporaryIsLeft) {
  const WholeCase& c = GetParam();
  fake_system::World world;
  world.folder = c.before;
  world.file_room = c.room;
  world.file_close_fails = c.close_fails;
  world.file_creatable = c.creatable;
  world.renames_before_failure = c.renames_before_failure;
  world.rename_failures = c.rename_failures;
  world.links_fail = c.links_fail;
  world.unremovable = c.unremovable;
  fake_system::start(world);
  reset_streams();
  EXPECT_EQ(write_whole_files(c.files), c.written);
  // The whole folder is compared and not just the files named, so a temporary left behind fails
  // the case.
  EXPECT_EQ(fake_system::record().folder, c.after);
  EXPECT_EQ(fake_system::record().errors, c.errors);
  // Messages belong to standard error; nothing may slip into the output, which could be a user's
  // data.
  EXPECT_EQ(fake_system::record().output, "");
}

INSTANTIATE_TEST_SUITE_P(WholeFiles, WholeTest, testing::ValuesIn(kWholeCases),
                         [](const testing::TestParamInfo<WholeCase>& info) {
                           return std::string(info.param.name);
                         });

// The temporaries are made beside their files under short names of their
// own, whatever the files' names.
TEST(WholeFile, TheTemporaryIsShortAndInTheFilesFolder) {
  // With 250 letters the name is close to the 255 bytes that common file systems allow, so a
  // temporary named by adding to it could not be created. The folder in front must be kept,
  // because a rename works only within one file system.
  const std::string long_name = "sub/" + std::string(250, 'n');
  fake_system::World world;
  world.file_creatable = true;
  fake_system::start(world);
  reset_streams();
  EXPECT_TRUE(write_whole_file(long_name.c_str(), "new\n"));
  EXPECT_EQ(fake_system::record().created_names,
            std::vector<std::string>{"sub/.hyphpat-aaaaaaaaaaaa"});
  EXPECT_EQ(fake_system::record().folder, (Folder{{long_name, "new\n"}}));
}

// A link planted at the name drawn for the temporary is never written
// through: another name is drawn.
TEST(WholeFile, ALinkAtTheTemporarysNameIsLeftAlone) {
  // The link bears the name that will be drawn first and leads to "victim". Opening it in the
  // usual way would overwrite that file.
  fake_system::World world;
  world.file_creatable = true;
  world.folder = {{"victim", "precious\n"}};
  world.links = {{".hyphpat-aaaaaaaaaaaa", "victim"}};
  fake_system::start(world);
  reset_streams();
  EXPECT_TRUE(write_whole_file("out.dat", "new\n"));
  EXPECT_EQ(fake_system::record().folder, (Folder{{"victim", "precious\n"}, {"out.dat", "new\n"}}));
  // The refused first name does not appear among those created; the second draw, all b's, does.
  EXPECT_EQ(fake_system::record().created_names, std::vector<std::string>{".hyphpat-bbbbbbbbbbbb"});
}

// A name is drawn again only while the names drawn are taken.
TEST(WholeFile, NoFreeNameAfterManyDrawsIsAFailure) {
  fake_system::World world;
  world.file_creatable = true;
  for (char letter = 'a'; letter <= 'z'; letter++)
    world.folder[".hyphpat-" + std::string(12, letter)] = "taken\n";
  for (char digit = '2'; digit <= '7'; digit++)
    world.folder[".hyphpat-" + std::string(12, digit)] = "taken\n";
  fake_system::start(world);
  reset_streams();
  EXPECT_FALSE(write_whole_file("out.dat", "new\n"));
  // Neither out.dat nor a temporary was added, and the taken files kept their text.
  EXPECT_EQ(fake_system::record().folder, world.folder);
  EXPECT_EQ(fake_system::record().errors, "hyphpat: cannot create out.dat: File exists\n");
}

// Renaming a finished file over a device would put an ordinary file in the device's place, so the
// device is opened under its own name and written directly.
TEST(WholeFile, ADeviceIsWrittenAsItStandsAndNeverRenamedOver) {
  fake_system::World world;
  world.file_creatable = true;
  world.devices = {"/dev/tape"};
  fake_system::start(world);
  reset_streams();
  EXPECT_TRUE(write_whole_file("/dev/tape", "patterns\n"));
  EXPECT_EQ(fake_system::record().created_name, "/dev/tape");
  EXPECT_EQ(fake_system::record().device_output.at("/dev/tape"), "patterns\n");
  // No temporary was renamed, and the empty folder below shows that none was left either.
  EXPECT_EQ(fake_system::record().renames, 0);
  EXPECT_EQ(fake_system::record().folder, Folder{});
}

// A pair of which the second is a device that takes 40 of 100 bytes. What went to a device cannot
// be taken back, but the ordinary file beside it must still hold its old patterns.
TEST(WholeFile, AFailedDeviceLeavesTheFileBesideItAsItWas) {
  fake_system::World world;
  world.file_creatable = true;
  world.file_room = 40;
  world.devices = {"a.hyp.txt"};
  world.folder = kOldPair;
  // The name now stands for the device, so it may not also be a file of the folder.
  world.folder.erase("a.hyp.txt");
  fake_system::start(world);
  reset_streams();
  const WholeFile pair[] = {{"a.pat.txt", "ab1c\n"}, {"a.hyp.txt", kLongText}};
  EXPECT_FALSE(write_whole_files(pair));
  EXPECT_EQ(fake_system::record().folder, world.folder);
  EXPECT_EQ(fake_system::record().errors,
            "hyphpat: cannot write a.hyp.txt: No space left on device\n");
}

TEST(WholeFile, DashIsStandardOutput) {
  fake_system::start(fake_system::World{});
  reset_streams();
  EXPECT_TRUE(write_whole_file("-", "to standard output\n"));
  // The text goes through the shared output stream and reaches the record at the latest when the
  // streams are finished.
  EXPECT_EQ(finish_streams(0), 0);
  EXPECT_EQ(fake_system::record().output, "to standard output\n");
  // An empty name means that no file was made, not even one called "-".
  EXPECT_EQ(fake_system::record().created_name, "");
}

}  // namespace
