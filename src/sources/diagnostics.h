// Messages about a file, compiler style: "FILE:LINE: error: ..." or
// "FILE:LINE: warning: ...", gathered and written in the order of the lines.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sources {

// One message; line 0 is about the file as a whole.
struct Diagnostic {
  std::uint32_t line;
  bool is_error;
  std::string text;
};

// How many messages of one kind are shown and held; of the others of that
// kind, only how many there are.  So a file that repeats one fault a
// million times costs no more memory, nor lines, than a hundred.
inline constexpr std::size_t kShownOfAKind = 100;

// How many characters of an item a message quotes: a longer one is cut,
// "..." after it.
inline constexpr std::size_t kQuotedCharacters = 60;

// The messages of one kind: errors or warnings whose words are the same but
// for what they quote and their numbers.
struct MessageKind {
  bool is_error;
  std::size_t not_shown;    // added beyond the first kShownOfAKind
  std::uint32_t last_line;  // of the last one shown
  std::size_t shown;
};

// The messages about one file.
struct Diagnostics {
  std::string file;                  // as shown in front of each message
  std::vector<Diagnostic> messages;  // the first kShownOfAKind of each kind
  std::size_t errors = 0;            // every one added
  std::size_t warnings = 0;
  std::unordered_map<std::string, MessageKind> kinds;  // by their words
};

// Adds an error or a warning at a line (0: the whole file).
void add_error(Diagnostics& diagnostics, std::uint32_t line, std::string text);
void add_warning(Diagnostics& diagnostics, std::uint32_t line, std::string text);

// Puts the messages in the order they are shown: by line, those about the
// whole file last, and after them, for each kind that has more than are
// shown, one line that says how many more there are.
void sort_by_line(Diagnostics& diagnostics);

// A byte as a message shows it: 'x' when it is printable ASCII, else in hex.
std::string shown_byte(unsigned char byte);

// A pattern as a message shows it: printable ASCII and valid UTF-8
// characters as they stand, other bytes in hex, as <0x..>; its first
// kQuotedCharacters of these, "..." after them when there are more.
std::string shown_pattern(std::string_view text);

// The end of a text as a message shows it: as shown_pattern shows them, its
// last kQuotedCharacters characters, "..." before them when there are more.
std::string shown_text_end(std::string_view text);

// The parts one after another.
std::string joined(std::initializer_list<std::string_view> parts);

}  // namespace sources
