// Fuzzes the reader of TeX pattern sources and lists: whatever the bytes,
// every item lies inside them, is not empty, holds no byte that separates
// items, and carries the line it starts on (a line ends at LF, CR LF or CR).
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "sources/pattern_source.h"

using namespace sources;

namespace {

// The line ends among the bytes from from to to: LF, and CR not followed by
// LF.
std::uint32_t line_ends(std::string_view bytes, std::size_t from, std::size_t to) {
  std::uint32_t count = 0;
  for (std::size_t at = from; at < to; at++) {
    count += bytes[at] == '\n' ||
             (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'));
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

  PatternSource list;
  read_exception_list(bytes, list);
  check_items(bytes, list.exceptions, false);
  fuzz_check(list.patterns.empty(), "an exception list has no patterns");
  return 0;
}
