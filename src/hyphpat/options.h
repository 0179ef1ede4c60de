// The command line of a subcommand: its options and operands.  The word
// tools share one set of options; each subcommand says which of them it
// takes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "hyphpat/subcommands.h"

// The options a subcommand may take, as bits.
enum WordOption : unsigned {
  kPatternsOption = 1U << 0,    // -p FILE, --patterns=FILE
  kTexOption = 1U << 1,         // --tex
  kLeftOption = 1U << 2,        // --left=N
  kRightOption = 1U << 3,       // --right=N
  kBothOption = 1U << 4,        // --both
  kListOption = 1U << 5,        // --list
  kExceptionsOption = 1U << 6,  // --exceptions=FILE
  kToOption = 1U << 7,          // --to=FORMAT
  kMarkOption = 1U << 8,        // --mark=TEXT
  kLibhyphenOption = 1U << 9,   // --libhyphen
};

// Plain TeX's \lefthyphenmin and \righthyphenmin.
constexpr unsigned kDefaultLeftMinimum = 2;
constexpr unsigned kDefaultRightMinimum = 3;
// The largest number --left and --right take.
constexpr unsigned kLargestMinimum = 999;
// The longest text --mark takes, in bytes.
constexpr std::size_t kLongestMark = 16;

// What the options of a command line asked for.
struct WordOptions {
  const char* patterns = nullptr;    // nullptr: the file hyphtest opens
  const char* exceptions = nullptr;  // nullptr: none but the source's own
  const char* mark = "-";            // what stands at a hyphen, for TeX's rules
  const char* to = nullptr;          // nullptr: the tester's layout
  bool tex = false;
  bool libhyphen = false;
  bool both = false;
  bool list = false;
  unsigned left = kDefaultLeftMinimum;
  unsigned right = kDefaultRightMinimum;
  bool left_given = false;
  bool right_given = false;
  bool mark_given = false;
};

// Reads args: the options among accepted into options, everything else into
// operands, in order ("--" ends the options, "-" is an operand).  Returns an
// exit status when the command is done: 0 after writing its help for
// "--help", 2 after a usage error; nothing when it is to go on.
std::optional<int> parse_word_options(const Subcommand& command, Arguments args, unsigned accepted,
                                      WordOptions& options, std::vector<const char*>& operands);

// Writes "hyphpat COMMAND: MESSAGE (see hyphpat COMMAND --help)" as one line
// to standard error and returns 2.
int usage_error(const Subcommand& command, std::string_view message);

// A help text joined at compile time from pieces, so that commands that
// take the same options share their help lines.  Use .data().
template <std::size_t... Sizes>
constexpr auto joined_text(const char (&... pieces)[Sizes]) {
  std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> text{};
  std::size_t at = 0;
  for (std::string_view piece : {std::string_view(pieces, Sizes - 1)...}) {
    for (char c : piece)
      text[at++] = c;
  }
  return text;
}
