// hyphpat's streams: buffered output to standard output, standard error or
// a file, whole files read into memory, and standard input cut into lines.
// Every failure is remembered or reported, so that no run that lost output
// or input can end with a success.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sources/diagnostics.h"

// One buffered output: standard output, standard error, or a file.
struct OutputStream {
  int handle;         // the system's handle; -1 for standard output and error
  bool to_error;      // standard error rather than standard output
  bool failed;        // a write has failed; later bytes are dropped
  const char* name;   // shown in messages
  char failure[128];  // the system's words for the first failure
  std::size_t used;
  unsigned char bytes[1 << 16];
};

extern OutputStream standard_output;
extern OutputStream standard_error;

// Gathers bytes; they are written when the buffer fills and at flush.
void write_bytes(OutputStream& out, const void* bytes, std::size_t count);
void write_text(OutputStream& out, std::string_view text);
void write_byte(OutputStream& out, unsigned char byte);
void write_number(OutputStream& out, unsigned long long number);

// Writes the messages about a file to out, by line, those about the whole
// file last, compiler style: "FILE:LINE: error: ...".
void write_diagnostics(sources::Diagnostics& diagnostics, OutputStream& out);

// Writes out what is gathered; false when any write of the stream failed.
bool flush_output(OutputStream& out);

// Returns room for count more bytes (at most the buffer's size) in out,
// writing out what is gathered first when needed; the bytes put there are
// gathered by commit_output.  For a filter that lays out each line in place.
inline unsigned char* reserve_output(OutputStream& out, std::size_t count) {
  if (count > sizeof out.bytes - out.used)
    flush_output(out);
  return out.bytes + out.used;
}

// Gathers the bytes put from the reserved room up to end.
inline void commit_output(OutputStream& out, const unsigned char* end) {
  out.used = static_cast<std::size_t>(end - out.bytes);
}

// Ends the line laid out in the reserved room, length bytes from out, with
// a LF and gathers it.
inline void commit_output_line(OutputStream& stream, unsigned char* out, std::size_t length) {
  out[length] = '\n';
  commit_output(stream, out + length + 1);
}

// Opens out on the file at path, created or emptied; path "-" is standard
// output.  Says why on standard error and returns false when it cannot.
bool open_output_file(OutputStream& out, const char* path);

// Flushes and closes a stream opened by open_output_file; says why on
// standard error and returns false when anything written was lost.
bool close_output_file(OutputStream& out);

// One file to be written whole: its path ("-": standard output) and what
// it is to hold.
struct WholeFile {
  const char* path;
  std::string_view bytes;
};

// Writes the files whole or not at all: each first into a temporary made
// new beside it under a name of its own (".hyphpat-" and random letters),
// never through a link or anything else standing at that name, all of
// them, then each renamed in place, in order; of a path given twice, the
// later file.  So each path holds one run's whole file at every moment,
// whatever other runs write there at once.  A path where something other
// than a regular file stands (a device, a pipe, a link, a folder) is
// written to as it stands, after the others are written and before any is
// renamed: a rename would put a file in its place.  Before the renames, the
// old file at each path but the last renamed is kept under a second name
// beside it, so that when a later rename fails the earlier ones are undone.
// Says why on standard error and returns false when it cannot; then no
// temporary is left, and no path has changed, unless a path was written to
// as it stands, or an undoing rename failed too (said, naming where the
// old file is kept).
bool write_whole_files(std::span<const WholeFile> files);

// Makes the folder at path where none stands; says why on standard error
// and returns false when it cannot.
bool make_folder(const char* path);

// Writes one file whole or not at all, as write_whole_files does.
inline bool write_whole_file(const char* path, std::string_view bytes) {
  const WholeFile file{path, bytes};
  return write_whole_files({&file, 1});
}

// Writes "hyphpat: " (or "hyphpat COMMAND: " while a subcommand runs), the
// message and a line end to standard error.
void report_error(std::string_view message);

// Names the subcommand that runs, whose messages report_error then starts
// as the command's own start; nullptr: none.
void set_reporting_command(const char* name);

// Writes the line and a line end to standard error at once.
void report_line(std::string_view line);

// Flushes standard output and standard error at the end of a run: returns
// status, or 2 when output was lost (said on standard error if it can be).
int finish_streams(int status);

// Reads the whole file at path (standard input for "-") into bytes; says why
// on standard error and returns false when it cannot.
bool read_whole_file(const char* path, std::vector<unsigned char>& bytes);
bool read_whole_file(const char* path, std::string& bytes);

// Reads the whole of the pattern file that hyphtest opens in the current
// folder, found as hyphtest finds it; false, said on standard error, when
// it cannot.
bool read_tester_file(std::vector<unsigned char>& bytes);

// The name under which the tester's file is shown in messages.
inline constexpr char kTesterFileShown[] = "txhyphen.dat";

// What read_input_line found.
enum class LineRead { line, end, failed };

// One line of standard input without its line end (a LF, a CR LF or a CR
// that no LF follows), or of a line longer than the buffer the part that
// the buffer holds.
struct InputLineView {
  const unsigned char* bytes;
  std::size_t length;
  bool cut;    // the line goes on beyond what is shown
  bool ended;  // the line ended with a line end, not with the end of input
};

// Forgets what standard input held and whether it ended, and empties
// standard output and standard error, as at the start of a run.
void reset_streams();

// Hands out the next line of standard input; the bytes stay valid until the
// next call.  A read error is said on standard error and gives failed.  Of
// a cut line, what read_more_of_line has not handed out is passed over.
LineRead read_input_line(InputLineView& line);

// For a cut line: forgets its first done bytes of what line shows, and shows
// what was left of them followed by as much more of the line as the buffer
// holds (cut again while the line goes on).  Gives end when line is not
// cut, failed on a read error.
LineRead read_more_of_line(InputLineView& line, std::size_t done);

// Writes line's bytes from from on and all the rest of the line, without
// its line end, to out; false on a read error.
bool write_rest_of_line(InputLineView& line, std::size_t from, OutputStream& out);

// The lines of a file read whole, or of standard input, handed out alike.
struct LineSource {
  bool from_input;                  // standard input, read a line at a time
  std::vector<unsigned char> file;  // else the whole file
  std::size_t next;                 // the file's first byte not handed out
  unsigned long long number;        // the number of the last line handed out
};

// Makes source hand out the lines of the file at path, or of standard input
// for null or "-"; says why on standard error and returns false when the
// file cannot be read.
bool open_line_source(const char* path, LineSource& source);

// Hands out the next line, as read_input_line does; a line of the file is
// handed out whole, however long.
LineRead next_line(LineSource& source, InputLineView& line);

// The bytes that source holds and has not handed out, got with no read;
// for a reader that finds its own lines in them.
struct HeldBytes {
  const unsigned char* bytes;
  std::size_t count;
};
HeldBytes held_bytes(const LineSource& source);

// Hands out the first count held bytes, a whole line and its LF, as read.
void pass_held_line(LineSource& source, std::size_t count);
