// Reading a pattern source: a TeX file with \patterns{...} (and perhaps
// \hyphenation{...}), or a plain list of patterns.  The reader only cuts the
// text into patterns and exception words, each with its line; what bytes a
// pattern may hold is for its caller to say, as the tester and TeX's rules
// differ there.  Safe for any bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sources {

// One pattern or exception word as it stands in the source, and its line
// (counted from 1).  The text is a view into the source's bytes.
struct SourceItem {
  std::string_view text;
  std::uint32_t line;
};

// What the source turned out to be.
enum class SourceLayout : std::uint8_t {
  tex,   // it has a \patterns or \hyphenation command
  list,  // patterns separated by white space, "%" comments
};

// A fault of the source's TeX layout, at its line.
struct SourceDiagnostic {
  std::uint32_t line;
  bool is_error;
  std::string message;
};

// Everything read from one source, in the order of the source.
struct PatternSource {
  SourceLayout layout = SourceLayout::list;
  std::vector<SourceItem> patterns;
  std::vector<SourceItem> exceptions;
  std::vector<SourceDiagnostic> diagnostics;
};

// What a source's bytes are: tex when they hold a \patterns or \hyphenation
// command outside a comment, else a list.
SourceLayout source_layout(std::string_view bytes);

// Reads bytes into source.  A source that has a \patterns or \hyphenation
// command is read as TeX would read it: "%" starts a comment, the items of
// the command's braces are separated by white space, and everything else
// (other commands, their arguments, text) is passed over, up to \endinput.
// Any other source is a list: items separated by white space, "%" comments.
// The items keep pointing into bytes.
void read_pattern_source(std::string_view bytes, PatternSource& source);

// The bytes from the start of the first item to the end of the last, the
// room the items take in their source: about their size, known at once.
std::size_t items_span(const std::vector<SourceItem>& items);

// Reads a list of exception words, one a line or separated by white space
// ("%" comments), as hyph-utf8's .hyp.txt files hold them, into
// source.exceptions.
void read_exception_list(std::string_view bytes, PatternSource& source);

// The comment lines that open a source, before anything else stands in it
// (blank lines among them passed over): where hyph-utf8's files and most
// others keep their title, copyright and licence, which travel with every
// copy.  Each is the text behind its "%", without its line end; a line ends
// at LF, CR LF or CR.
std::vector<std::string_view> header_comments(std::string_view bytes);

// Minimums as a header gives them; 0 for one it does not give.
struct HeaderMinimums {
  int left = 0;
  int right = 0;
};

// The minimums of a header that says them as hyph-utf8's do: under
// "hyphenmins:", "typesetting:" (the minimums to hyphenate with) and
// "generation:" (those the patterns were made with), each with "left: N"
// and "right: N", N from 1 to 63, every key indented deeper than the one it
// belongs to.
struct SourceMinimums {
  HeaderMinimums typesetting;
  HeaderMinimums generation;
};
SourceMinimums header_minimums(const std::vector<std::string_view>& header);

}  // namespace sources
