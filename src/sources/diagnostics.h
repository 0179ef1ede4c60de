// Messages about a file, compiler style: "FILE:LINE: error: ..." or
// "FILE:LINE: warning: ...", gathered and written in the order of the lines.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// One message; line 0 is about the file as a whole.
struct Diagnostic {
  std::uint32_t line;
  bool is_error;
  std::string text;
};

// The messages about one file.
struct Diagnostics {
  std::string file;  // as shown in front of each message
  std::vector<Diagnostic> messages;
  std::size_t errors = 0;
  std::size_t warnings = 0;
};

// Adds an error or a warning at a line (0: the whole file).
void add_error(Diagnostics& diagnostics, std::uint32_t line, std::string text);
void add_warning(Diagnostics& diagnostics, std::uint32_t line, std::string text);

// Puts the messages in the order they are shown: by line, those about the
// whole file last.
void sort_by_line(Diagnostics& diagnostics);

// A byte as a message shows it: 'x' when it is printable ASCII, else in hex.
std::string shown_byte(unsigned char byte);

// A pattern as a message shows it: printable ASCII and valid UTF-8
// characters as they stand, other bytes in hex, as <0x..>.
std::string shown_pattern(std::string_view text);

// The length of the valid UTF-8 character at the start of text (1 to 4), or
// 0 when it does not start with one.
std::size_t utf8_character_length(std::string_view text);

// The parts one after another.
std::string joined(std::initializer_list<std::string_view> parts);
