// Writing patterns and exceptions in TeX's own layouts.
#include "export/tex_layouts.h"

namespace engine_export {

namespace {

void write_entry(const EngineTable& table, const EngineEntry& entry, char hyphen, std::string& out);

}  // namespace

void write_tex_source(const EngineTable& table, std::string& out) {
  write_header_comments(table, out);
  out += "\\patterns{\n";
  write_pattern_list(table, out);
  out += "}\n";
  if (table.exceptions.empty())
    return;
  out += "\\hyphenation{\n";
  write_exception_list(table, out);
  out += "}\n";
}

void write_header_comments(const EngineTable& table, std::string& out) {
  for (const std::string& line : table.header) {
    out += '%';
    out += line;
    out += '\n';
  }
}

void write_pattern_list(const EngineTable& table, std::string& out) {
  for (const EngineEntry& pattern : table.patterns)
    write_entry(table, pattern, 0, out);
}

void write_exception_list(const EngineTable& table, std::string& out) {
  for (const EngineEntry& exception : table.exceptions)
    write_exception(table, exception, out);
}

void write_exception(const EngineTable& table, const EngineEntry& exception, std::string& out) {
  write_entry(table, exception, '-', out);
}

namespace {

// Writes an entry and a line end: in front of each character its value,
// as a digit or, when hyphen is given, as that character for a 1; then
// its tail, which TeX passes over but takes the letters of.
void write_entry(const EngineTable& table, const EngineEntry& entry, char hyphen,
                 std::string& out) {
  std::string_view text = engine_text(table, entry);
  const std::uint8_t* values = table.values.data() + entry.value_begin;
  auto write_value = [hyphen, &out](std::uint8_t value) {
    if (value != 0)
      out += hyphen != 0 ? hyphen : static_cast<char>('0' + value);
  };
  std::uint32_t k = 0;
  for (std::size_t at = 0; at < text.size(); at++) {
    if ((static_cast<std::uint8_t>(text[at]) & 0xC0) != 0x80)
      write_value(values[k++]);
    out += text[at];
  }
  write_value(values[k]);
  out += engine_tail(table, entry);
  out += '\n';
}

}  // namespace

}  // namespace engine_export
