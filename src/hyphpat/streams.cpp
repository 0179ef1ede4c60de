// Buffered output and whole-file input over the system's raw calls.
#include "hyphpat/streams.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "patterns/pattern_file.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "sources/line_ends.h"

using namespace hyphtest;
using namespace sources;

namespace {

constexpr int kStandardStream = -1;
constexpr unsigned char kLineFeed = 0x0A;

// Standard input's buffer for read_input_line.  A line longer than the
// buffer is handed out a buffer at a time: its first bytes, then, as the
// caller asks, what follows them, so that no byte of it need be lost.
struct LineInput {
  unsigned char bytes[1 << 16];
  std::size_t start;  // the first byte not yet handed out
  std::size_t end;
  bool ended;
  bool failed;
  bool in_cut_line;  // the line handed out goes on beyond the buffer
  // The last line handed out ended with a CR that ended the buffer too: a
  // LF that comes next belongs to its line end.
  bool after_carriage_return;
} line_input;

// The subcommand that runs, named in front of report_error's messages.
const char* reporting_command = nullptr;

// The names of the temporaries beside outputs: a hidden prefix and random
// letters, short, so that beside a name as long as the system allows there
// is room for one.  Twelve letters of 32 are 60 bits: a name taken by
// another run or planted is passed over, and another drawn, so many times.
constexpr char kTemporaryPrefix[] = ".hyphpat-";
constexpr char kNameLetters[] = "abcdefghijklmnopqrstuvwxyz234567";
constexpr std::size_t kRandomLetters = 12;
constexpr int kNameTries = 64;
#ifdef _WIN32
constexpr char kFolderEnds[] = "/\\:";
#else
constexpr char kFolderEnds[] = "/";
#endif

// How write_whole_files writes one of its files.
enum class WriteWay : unsigned char {
  renamed,          // into a temporary beside it, renamed in place
  as_it_stands,     // straight to what stands at the path
  standard_output,  // the path "-"
  passed_over,      // the path is given again later
};

// The stream that write_whole_files writes each of its files through, one
// after another.
OutputStream whole_file_output{kStandardStream, false, false, "", {}, 0, {}};

long write_raw(const OutputStream& out, const unsigned char* bytes, std::size_t count);
void remember_failure(OutputStream& out, const char* why);
bool open_named_file(OutputStream& out, const char* path, const char* shown);
void start_output(OutputStream& out, int handle, const char* shown);
bool write_named_file(const char* path, const WholeFile& file, bool& made);
std::string name_beside(const char* path);
bool write_temporary(const WholeFile& file, std::string& temporary);
bool keep_old_file(const char* path, std::string& kept);
void put_back_old_file(const char* path, std::string& kept);
// Reads the whole of handle into bytes (a vector of bytes or a string).
template <typename Bytes>
bool read_all(int handle, bool standard_input, Bytes& bytes);
template <typename Bytes>
bool read_whole(const char* path, Bytes& bytes);
bool refill_line_input();
LineRead take_line(InputLineView& line);
void hand_out_line(const unsigned char* from, const unsigned char* line_end,
                   const unsigned char* end, InputLineView& line);
long read_standard_input(unsigned char* into, std::size_t count);

}  // namespace

OutputStream standard_output{kStandardStream, false, false, "standard output", {}, 0, {}};
OutputStream standard_error{kStandardStream, true, false, "standard error", {}, 0, {}};

void write_bytes(OutputStream& out, const void* bytes, std::size_t count) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    if (out.used == sizeof out.bytes)
      flush_output(out);
    std::size_t room = sizeof out.bytes - out.used;
    std::size_t take = count < room ? count : room;
    std::memcpy(out.bytes + out.used, from, take);
    out.used += take;
    from += take;
    count -= take;
  }
}

void write_text(OutputStream& out, std::string_view text) {
  write_bytes(out, text.data(), text.size());
}

void write_byte(OutputStream& out, unsigned char byte) {
  if (out.used == sizeof out.bytes)
    flush_output(out);
  out.bytes[out.used++] = byte;
}

void write_number(OutputStream& out, unsigned long long number) {
  char digits[24];
  std::size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  write_bytes(out, digits + at, sizeof digits - at);
}

void write_diagnostics(Diagnostics& diagnostics, OutputStream& out) {
  sort_by_line(diagnostics);
  for (const Diagnostic& message : diagnostics.messages) {
    write_text(out, diagnostics.file);
    write_byte(out, ':');
    if (message.line != 0) {
      write_number(out, message.line);
      write_byte(out, ':');
    }
    write_text(out, message.is_error ? " error: " : " warning: ");
    write_text(out, message.text);
    write_byte(out, '\n');
  }
}

bool flush_output(OutputStream& out) {
  const unsigned char* from = out.bytes;
  std::size_t count = out.used;
  out.used = 0;
  while (count > 0 && !out.failed) {
    long done = write_raw(out, from, count);
    if (done <= 0) {
      out.failed = true;
      remember_failure(out, done < 0 ? system_error_text() : "nothing could be written");
      break;
    }
    from += done;
    count -= static_cast<std::size_t>(done);
  }
  return !out.failed;
}

bool open_output_file(OutputStream& out, const char* path) {
  bool dash = std::strcmp(path, "-") == 0;
  return open_named_file(out, dash ? nullptr : path, dash ? "standard output" : path);
}

bool close_output_file(OutputStream& out) {
  bool written = flush_output(out);
  if (out.handle != kStandardStream) {
    if (!system_close_written(out.handle) && written) {
      written = false;
      remember_failure(out, system_error_text());
    }
    out.handle = kStandardStream;
  }
  if (!written)
    report_error(std::string("cannot write ") + out.name + ": " + out.failure);
  return written;
}

bool make_folder(const char* path) {
  if (system_make_folder(path))
    return true;
  report_error(std::string("cannot make the folder ") + path + ": " + system_error_text());
  return false;
}

bool write_whole_files(std::span<const WholeFile> files) {
  // How each file is written, decided before anything is, so that a file
  // written here is not taken for what stood there.  Of a path given twice
  // the later file is written.
  std::vector<WriteWay> ways(files.size(), WriteWay::renamed);
  std::size_t last_renamed = files.size();
  for (std::size_t i = 0; i < files.size(); i++) {
    const char* path = files[i].path;
    if (std::strcmp(path, "-") == 0) {
      ways[i] = WriteWay::standard_output;
      continue;
    }
    for (std::size_t later = i + 1; later < files.size(); later++) {
      if (std::strcmp(files[later].path, path) == 0)
        ways[i] = WriteWay::passed_over;
    }
    if (ways[i] == WriteWay::renamed && system_path_kind(path) == PathKind::other)
      ways[i] = WriteWay::as_it_stands;
    if (ways[i] == WriteWay::renamed)
      last_renamed = i;
  }
  // By file: its temporary, made and not yet renamed; the old file that
  // stood at its path, kept under a second name to be put back should a
  // later rename fail; whether it has been renamed in place.
  std::vector<std::string> temporaries(files.size());
  std::vector<std::string> kept(files.size());
  std::vector<bool> renamed(files.size(), false);
  bool written = true;
  for (std::size_t i = 0; i < files.size() && written; i++) {
    if (ways[i] == WriteWay::renamed)
      written = write_temporary(files[i], temporaries[i]);
  }
  for (std::size_t i = 0; i < files.size() && written; i++) {
    bool made = false;
    if (ways[i] == WriteWay::as_it_stands)
      written = write_named_file(files[i].path, files[i], made);
  }
  // Every rename but the last may have to be undone.
  for (std::size_t i = 0; i < files.size() && written; i++) {
    if (ways[i] == WriteWay::renamed && i != last_renamed &&
        system_path_kind(files[i].path) == PathKind::regular)
      written = keep_old_file(files[i].path, kept[i]);
  }
  for (std::size_t i = 0; i < files.size() && written; i++) {
    if (ways[i] == WriteWay::standard_output)
      write_bytes(standard_output, files[i].bytes.data(), files[i].bytes.size());
  }
  for (std::size_t i = 0; i < files.size() && written; i++) {
    if (ways[i] != WriteWay::renamed)
      continue;
    written = system_rename_file(temporaries[i].c_str(), files[i].path);
    if (!written) {
      report_error(std::string("cannot write ") + files[i].path + ": " + system_error_text());
      break;
    }
    temporaries[i].clear();
    renamed[i] = true;
  }
  for (std::size_t i = 0; i < files.size(); i++) {
    if (!written && renamed[i])
      put_back_old_file(files[i].path, kept[i]);
    if (!temporaries[i].empty())
      (void)system_remove_file(temporaries[i].c_str());
    if (!kept[i].empty())
      (void)system_remove_file(kept[i].c_str());
  }
  return written;
}

void report_error(std::string_view message) {
  write_text(standard_error, "hyphpat");
  if (reporting_command != nullptr) {
    write_byte(standard_error, ' ');
    write_text(standard_error, reporting_command);
  }
  write_text(standard_error, ": ");
  report_line(message);
}

void set_reporting_command(const char* name) {
  reporting_command = name;
}

void report_line(std::string_view line) {
  write_text(standard_error, line);
  write_byte(standard_error, kLineFeed);
  flush_output(standard_error);
}

int finish_streams(int status) {
  if (!flush_output(standard_output)) {
    report_error(std::string("cannot write standard output: ") + standard_output.failure);
    status = 2;
  }
  // Nothing is left to say it on when standard error itself fails.
  if (!flush_output(standard_error))
    status = 2;
  return status;
}

bool read_whole_file(const char* path, std::vector<unsigned char>& bytes) {
  return read_whole(path, bytes);
}

bool read_whole_file(const char* path, std::string& bytes) {
  return read_whole(path, bytes);
}

namespace {

template <typename Bytes>
bool read_whole(const char* path, Bytes& bytes) {
  if (std::strcmp(path, "-") == 0) {
    if (read_all(kStandardStream, true, bytes))
      return true;
    report_error(std::string("cannot read standard input: ") + system_error_text());
    return false;
  }
  int handle = system_open_path(path);
  if (handle < 0) {
    report_error(std::string("cannot open ") + path + ": " + system_error_text());
    return false;
  }
  bool read = read_all(handle, false, bytes);
  if (!read)
    report_error(std::string("cannot read ") + path + ": " + system_error_text());
  system_close(handle);
  return read;
}

}  // namespace

bool read_tester_file(std::vector<unsigned char>& bytes) {
  FileNameBuffer name;
  int handle = -1;
  if (normalise_file_name(kPatternFileName, name))
    handle = platform_open_for_reading(name.bytes);
  if (handle < 0) {
    report_error(std::string("cannot open ") + kTesterFileShown +
                 " in the current folder: " + system_error_text());
    return false;
  }
  bool read = read_all(handle, false, bytes);
  if (!read)
    report_error(std::string("cannot read ") + kTesterFileShown + ": " + system_error_text());
  platform_close(handle);
  return read;
}

void reset_streams() {
  reporting_command = nullptr;
  line_input.start = line_input.end = 0;
  line_input.ended = line_input.failed = line_input.in_cut_line = false;
  line_input.after_carriage_return = false;
  for (OutputStream* out : {&standard_output, &standard_error}) {
    out->used = 0;
    out->failed = false;
    out->failure[0] = 0;
  }
}

LineRead read_input_line(InputLineView& line) {
  // Nearly every line is in the buffer whole.
  if (!line_input.in_cut_line) [[likely]] {
    const unsigned char* from = line_input.bytes + line_input.start;
    const unsigned char* end = line_input.bytes + line_input.end;
    if (const unsigned char* line_end = find_line_end(from, end); line_end != end) {
      hand_out_line(from, line_end, end, line);
      return LineRead::line;
    }
  }
  // What the caller left of a cut line is passed over.
  while (line_input.in_cut_line) {
    if (read_more_of_line(line, line_input.end) == LineRead::failed)
      return LineRead::failed;
  }
  line = InputLineView{nullptr, 0, false, false};
  if (line_input.start == line_input.end && !refill_line_input())
    return line_input.failed ? LineRead::failed : LineRead::end;
  return take_line(line);
}

LineRead read_more_of_line(InputLineView& line, std::size_t done) {
  if (!line_input.in_cut_line)
    return LineRead::end;
  // The line fills the buffer from its front: keep what is not done.
  if (done > line_input.end)
    done = line_input.end;
  std::size_t kept = line_input.end - done;
  std::memmove(line_input.bytes, line_input.bytes + done, kept);
  line_input.start = 0;
  line_input.end = kept;
  line_input.in_cut_line = false;
  line = InputLineView{nullptr, 0, false, false};
  return take_line(line);
}

bool write_rest_of_line(InputLineView& line, std::size_t from, OutputStream& out) {
  for (;;) {
    write_bytes(out, line.bytes + from, line.length - from);
    if (!line.cut)
      return true;
    if (read_more_of_line(line, line.length) == LineRead::failed)
      return false;
    from = 0;
  }
}

bool open_line_source(const char* path, LineSource& source) {
  source.from_input = path == nullptr || std::strcmp(path, "-") == 0;
  source.next = 0;
  source.number = 0;
  source.file.clear();
  return source.from_input || read_whole_file(path, source.file);
}

LineRead next_line(LineSource& source, InputLineView& line) {
  if (source.from_input) {
    LineRead read = read_input_line(line);
    if (read == LineRead::line)
      source.number++;
    return read;
  }
  if (source.next == source.file.size())
    return LineRead::end;
  std::string_view bytes(reinterpret_cast<const char*>(source.file.data()), source.file.size());
  std::size_t next = source.next;
  std::string_view text;
  (void)next_line_of(bytes, next, text);
  line = InputLineView{source.file.data() + source.next, text.size(), false,
                       next > source.next + text.size()};
  source.next = next;
  source.number++;
  return LineRead::line;
}

HeldBytes held_bytes(const LineSource& source) {
  if (!source.from_input)
    return {source.file.data() + source.next, source.file.size() - source.next};
  if (line_input.in_cut_line)
    return {nullptr, 0};
  return {line_input.bytes + line_input.start, line_input.end - line_input.start};
}

void pass_held_line(LineSource& source, std::size_t count) {
  if (source.from_input) {
    line_input.start += count;
  } else {
    source.next += count;
  }
  source.number++;
}

namespace {

// Writes to the stream's own target.
long write_raw(const OutputStream& out, const unsigned char* bytes, std::size_t count) {
  if (out.handle != kStandardStream)
    return system_write_file(out.handle, bytes, count);
  return out.to_error ? system_write_error(bytes, count) : system_write_output(bytes, count);
}

// Keeps the first words of why a write failed.
void remember_failure(OutputStream& out, const char* why) {
  std::size_t length = std::strlen(why);
  if (length >= sizeof out.failure)
    length = sizeof out.failure - 1;
  std::memcpy(out.failure, why, length);
  out.failure[length] = 0;
}

// Opens out, emptied, on the file at path, created or emptied, or on
// standard output for a null path; shows it in messages as shown.  Says why
// on standard error and returns false when it cannot.
bool open_named_file(OutputStream& out, const char* path, const char* shown) {
  start_output(out, path == nullptr ? kStandardStream : system_create_file(path), shown);
  if (path != nullptr && out.handle < 0) {
    report_error(std::string("cannot create ") + shown + ": " + system_error_text());
    return false;
  }
  return true;
}

// Makes out, emptied, write to handle, shown in messages as shown.
void start_output(OutputStream& out, int handle, const char* shown) {
  out.used = 0;
  out.failed = false;
  out.failure[0] = 0;
  out.to_error = false;
  out.name = shown;
  out.handle = handle;
}

// Writes file's bytes to the file at path, shown as file's path; sets made
// once the file is created.  Says why on standard error and returns false
// when anything written was lost.
bool write_named_file(const char* path, const WholeFile& file, bool& made) {
  OutputStream& out = whole_file_output;
  made = open_named_file(out, path, file.path);
  if (!made)
    return false;
  write_bytes(out, file.bytes.data(), file.bytes.size());
  return close_output_file(out);
}

// A name in the folder of path for a file of this run's own: the folder's
// part of path, the prefix, random letters.
std::string name_beside(const char* path) {
  std::string_view whole(path);
  std::size_t folder_end = whole.find_last_of(kFolderEnds);
  std::string name(whole.substr(0, folder_end == std::string_view::npos ? 0 : folder_end + 1));
  name += kTemporaryPrefix;
  unsigned char random[kRandomLetters];
  system_random_bytes(random, sizeof random);
  for (unsigned char byte : random)
    name += kNameLetters[byte % (sizeof kNameLetters - 1)];
  return name;
}

// Writes file's bytes into a file made new beside its path, never through
// what stands at its name; names it in temporary.  Says why on standard
// error and returns false when anything written was lost, or when none can
// be made; then no temporary is left.
bool write_temporary(const WholeFile& file, std::string& temporary) {
  OutputStream& out = whole_file_output;
  for (int tries = 1;; tries++) {
    std::string name = name_beside(file.path);
    int handle = system_create_new_file(name.c_str());
    if (handle >= 0) {
      temporary = std::move(name);
      start_output(out, handle, file.path);
      break;
    }
    if (!system_error_is_taken_path() || tries == kNameTries) {
      report_error(std::string("cannot create ") + file.path + ": " + system_error_text());
      return false;
    }
  }
  write_bytes(out, file.bytes.data(), file.bytes.size());
  if (close_output_file(out))
    return true;
  (void)system_remove_file(temporary.c_str());
  temporary.clear();
  return false;
}

// Keeps the file at path under a second name beside it, in kept: a link to
// it where the system makes one, else a copy.  Says why on standard error
// and returns false when it can do neither.
bool keep_old_file(const char* path, std::string& kept) {
  for (int tries = 1; tries <= kNameTries; tries++) {
    std::string name = name_beside(path);
    if (system_link_file(path, name.c_str())) {
      kept = std::move(name);
      return true;
    }
    if (!system_error_is_taken_path())
      break;
  }
  std::vector<unsigned char> old;
  if (!read_whole_file(path, old))
    return false;
  std::string_view bytes(reinterpret_cast<const char*>(old.data()), old.size());
  return write_temporary(WholeFile{path, bytes}, kept);
}

// Puts the old file kept back at path, where a new one now stands, or
// removes the new one where none stood; says on standard error what is
// left where it cannot, and then leaves what it kept.
void put_back_old_file(const char* path, std::string& kept) {
  if (kept.empty()) {
    if (!system_remove_file(path))
      report_error(std::string("cannot remove the new ") + path + ": " + system_error_text());
    return;
  }
  if (system_rename_file(kept.c_str(), path)) {
    kept.clear();
    return;
  }
  report_error(std::string("cannot put back the old ") + path + ": " + system_error_text() +
               "; it is kept as " + kept);
  kept.clear();
}

// Puts everything the handle has in bytes.  A regular file's size is known
// before it is read: one read then takes it whole, into room neither grown
// nor copied, and one more finds its end.  Other input grows the room by
// half what it holds, at least a block at a time.
template <typename Bytes>
bool read_all(int handle, bool standard_input, Bytes& bytes) {
  constexpr std::size_t kBlock = 1 << 16;
  bytes.clear();
  long long size = standard_input ? -1 : system_file_size(handle);
  std::size_t room = size >= 0 ? static_cast<std::size_t>(size) + 1 : kBlock;
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size())
      bytes.resize(have + room);
    auto* into = reinterpret_cast<unsigned char*>(bytes.data()) + have;
    long got = standard_input ? system_read_input(into, bytes.size() - have)
                              : system_read_file(handle, into, bytes.size() - have);
    if (got <= 0) {
      bytes.resize(have);
      return got == 0;
    }
    have += static_cast<std::size_t>(got);
    room = std::max(kBlock, have / 2);
  }
}

// Reads the next block of standard input into the empty line buffer, the
// LF of a CR LF cut by the last block's end passed over; false at its end
// or on an error (said on standard error).
bool refill_line_input() {
  for (;;) {
    line_input.start = 0;
    line_input.end = 0;
    if (line_input.ended)
      return false;
    long got = read_standard_input(line_input.bytes, sizeof line_input.bytes);
    if (got <= 0)
      return false;
    line_input.end = static_cast<std::size_t>(got);
    if (line_input.after_carriage_return && line_input.bytes[0] == kLineFeed)
      line_input.start = 1;
    line_input.after_carriage_return = false;
    if (line_input.start < line_input.end)
      return true;
  }
}

// Hands out the line from from up to line_end, the LF or CR that
// find_line_end found before end, the buffer's end, and passes its line end
// over.  A CR that ends the buffer ends the line at once: whether a LF
// follows it is seen at the next read.
void hand_out_line(const unsigned char* from, const unsigned char* line_end,
                   const unsigned char* end, InputLineView& line) {
  auto length = static_cast<std::size_t>(line_end - from);
  line = InputLineView{from, length, false, true};
  line_input.after_carriage_return = *line_end == '\r' && line_end + 1 == end;
  line_input.start += length + line_end_length(line_end, end);
}

// Hands out the line that starts at the buffer's start, reading more of it
// as needed: up to its line end, or the buffer's size (then it is cut), or
// the input's end.
LineRead take_line(InputLineView& line) {
  // Move a line that starts late in the buffer to its front, so that a line
  // as long as the buffer is handed out whole.
  for (;;) {
    unsigned char* from = line_input.bytes + line_input.start;
    const unsigned char* end = line_input.bytes + line_input.end;
    if (const unsigned char* line_end = find_line_end(from, end); line_end != end) {
      hand_out_line(from, line_end, end, line);
      return LineRead::line;
    }
    std::size_t available = line_input.end - line_input.start;
    if (line_input.ended || available == sizeof line_input.bytes)
      break;
    std::memmove(line_input.bytes, from, available);
    line_input.start = 0;
    line_input.end = available;
    long got =
        read_standard_input(line_input.bytes + available, sizeof line_input.bytes - available);
    if (got < 0)
      return LineRead::failed;
    line_input.end += static_cast<std::size_t>(got);
  }
  // The buffer is full without a line end, or the input has ended.
  line.bytes = line_input.bytes + line_input.start;
  line.length = line_input.end - line_input.start;
  line_input.start = line_input.end;
  if (line_input.ended)
    return LineRead::line;
  line.cut = true;
  line_input.in_cut_line = true;
  return LineRead::line;
}

// Reads what standard input has next, up to count bytes; marks its end, and
// an error, said on standard error.  What the lines read so far gave is out
// before the wait for more, so that a word typed at a terminal is answered
// at once.
long read_standard_input(unsigned char* into, std::size_t count) {
  flush_output(standard_output);
  long got = system_read_input(into, count);
  if (got <= 0) {
    line_input.ended = true;
    if (got < 0) {
      line_input.failed = true;
      report_error(std::string("cannot read standard input: ") + system_error_text());
    }
  }
  return got;
}

}  // namespace
