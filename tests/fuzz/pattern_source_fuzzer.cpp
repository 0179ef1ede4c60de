// Fuzzes the reader of TeX pattern sources and lists: whatever the bytes,
// every item lies inside them, is not empty, holds no byte that separates
// items, and carries the line it starts on (a line ends at LF, CR LF or CR).
// And the quoting of messages: whatever the bytes, a quote is well-formed
// UTF-8 of a bounded length.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "sources/diagnostics.h"
#include "sources/pattern_source.h"
#include "utf8/utf8.h"

using namespace sources;

namespace {

// The line ends among the bytes from from to to: LF, and CR not followed by
// LF.
std::uint32_t line_ends(std::string_view bytes, std::size_t from, std::size_t to) {
  std::uint32_t count = 0;
  for (std::size_t at = from; at < to; at++) {
    if (bytes[at] == '\n' ||
        (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n')))
      count++;
  }
  return count;
}

// Checks the items read from bytes.
void check_items(std::string_view bytes, const std::vector<SourceItem>& items, bool tex) {
  std::uint32_t lines = 1 + line_ends(bytes, 0, bytes.size());
  // Items come in the source's order, so the line ends before each are
  // counted on from the one before.
  std::size_t counted_to = 0;
  std::uint32_t line = 1;
  for (const SourceItem& item : items) {
    fuzz_check(!item.text.empty(), "an item is not empty");
    fuzz_check(item.text.data() >= bytes.data() + counted_to &&
                   item.text.data() + item.text.size() <= bytes.data() + bytes.size(),
               "an item lies inside the source, behind the one before");
    auto start = static_cast<std::size_t>(item.text.data() - bytes.data());
    line += line_ends(bytes, counted_to, start);
    counted_to = start;
    fuzz_check(item.line == line && line <= lines, "an item carries the line it starts on");
    for (char c : item.text) {
      fuzz_check(c != '\n' && c != ' ' && c != '\t' && c != '\r' && c != '%',
                 "an item holds no white space and no comment");
      if (tex)
        fuzz_check(c != '\\' && c != '{' && c != '}', "a TeX item holds no command or brace");
    }
  }
}

// Checks a quote of text as a message shows it: printable ASCII and whole
// UTF-8 characters only, no more than a quote's characters besides the
// "..." where text was cut; the text whole when it is short.
void check_quote(std::string_view text, const std::string& shown, bool cut_at_front) {
  std::string_view rest = shown;
  bool cut = cut_at_front ? rest.starts_with("...") : rest.ends_with("...");
  if (cut)
    rest = cut_at_front ? rest.substr(3) : rest.substr(0, rest.size() - 3);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < rest.size(); characters++) {
    std::size_t length = utf8::utf8_character_length(rest.substr(at));
    fuzz_check(length > 0, "a quote is well-formed UTF-8");
    auto first = static_cast<unsigned char>(rest[at]);
    fuzz_check(length > 1 || (first >= 0x20 && first < 0x7F), "a quote holds printable bytes");
    // A byte shown in hex is one character of the text.
    if (rest.substr(at, 3) == "<0x" && rest.size() >= at + 6 && rest[at + 5] == '>')
      length = 6;
    at += length;
  }
  fuzz_check(characters <= kQuotedCharacters, "a quote is short");
  if (text.size() <= kQuotedCharacters)
    fuzz_check(shown == shown_pattern(text), "a short text is quoted whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PatternSource source;
  read_pattern_source(bytes, source);
  bool tex = source.layout == SourceLayout::tex;
  check_items(bytes, source.patterns, tex);
  check_items(bytes, source.exceptions, tex);
  fuzz_check(tex || (source.exceptions.empty() && source.diagnostics.empty()),
             "a list has no exceptions and no diagnostics");
  std::uint32_t lines = 1 + line_ends(bytes, 0, bytes.size());
  for (const SourceDiagnostic& diagnostic : source.diagnostics)
    fuzz_check(diagnostic.line >= 1 && diagnostic.line <= lines, "a diagnostic has a real line");

  check_quote(bytes, shown_pattern(bytes), false);
  check_quote(bytes, shown_text_end(bytes), true);

  PatternSource list;
  read_exception_list(bytes, list);
  check_items(bytes, list.exceptions, false);
  fuzz_check(list.patterns.empty(), "an exception list has no patterns");
  return 0;
}
