// Cutting a TeX pattern source or a list into patterns and exception words.
#include "sources/pattern_source.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "sources/line_ends.h"

namespace sources {

namespace {

// The bytes that end an item of a list: white space, a line end, "%".
constexpr std::array<bool, 256> kEndsListItem = [] {
  std::array<bool, 256> ends{};
  for (unsigned char c : {' ', '\t', '\r', '\f', '\v', '\n', '%'})
    ends[c] = true;
  return ends;
}();

// Which command's braces the reader is in.
enum class Block : std::uint8_t { none, patterns, exceptions };

// The reader's place in the bytes.
struct Cursor {
  std::string_view bytes;
  std::size_t at;
  std::uint32_t line;
};

bool has_tex_command(std::string_view bytes);
void read_tex(std::string_view bytes, PatternSource& source);
void read_items(std::string_view bytes, std::vector<SourceItem>& items);
const char* list_item_end(const char* at, const char* end);
bool is_space(unsigned char c);
bool is_command_letter(unsigned char c);
bool ends_item(unsigned char c);
void skip_comment(Cursor& cursor);
std::string_view read_command_name(Cursor& cursor);
SourceItem read_item(Cursor& cursor);
void add_diagnostic(PatternSource& source, std::uint32_t line, bool is_error, std::string message);
std::string shown_command(std::string_view name);
std::string joined(std::initializer_list<std::string_view> parts);
std::size_t indent_of(std::string_view text);
bool is_key(std::string_view text, std::string_view key, std::string_view& value);
int minimum_value(std::string_view value);

}  // namespace

SourceLayout source_layout(std::string_view bytes) {
  return has_tex_command(bytes) ? SourceLayout::tex : SourceLayout::list;
}

void read_pattern_source(std::string_view bytes, PatternSource& source) {
  source = PatternSource{};
  source.layout = source_layout(bytes);
  if (source.layout == SourceLayout::tex) {
    read_tex(bytes, source);
  } else {
    read_items(bytes, source.patterns);
  }
}

void read_exception_list(std::string_view bytes, PatternSource& source) {
  read_items(bytes, source.exceptions);
}

std::size_t items_span(const std::vector<SourceItem>& items) {
  if (items.empty())
    return 0;
  return static_cast<std::size_t>(items.back().text.data() + items.back().text.size() -
                                  items.front().text.data());
}

std::vector<std::string_view> header_comments(std::string_view bytes) {
  std::vector<std::string_view> header;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
      end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    at = end;
    if (at < bytes.size())
      at += bytes.substr(at, 2) == "\r\n" ? 2 : 1;
    std::size_t first = line.find_first_not_of(" \t\f\v");
    if (first == std::string_view::npos)
      continue;
    if (line[first] != '%')
      break;
    header.push_back(line.substr(first + 1));
  }
  return header;
}

SourceMinimums header_minimums(const std::vector<std::string_view>& header) {
  SourceMinimums minimums;
  // The indents of the keys "hyphenmins:" and the kind inside it, while in
  // them.
  constexpr std::size_t kOutside = std::string_view::npos;
  std::size_t block_indent = kOutside;
  std::size_t kind_indent = kOutside;
  HeaderMinimums* kind = nullptr;
  for (std::string_view line : header) {
    std::size_t indent = indent_of(line);
    if (indent == line.size())
      continue;
    std::string_view text = line.substr(indent);
    std::string_view value;
    if (kind != nullptr && indent <= kind_indent)
      kind = nullptr;
    if (block_indent != kOutside && indent <= block_indent)
      block_indent = kOutside;
    if (block_indent == kOutside) {
      if (is_key(text, "hyphenmins", value) && value.empty())
        block_indent = indent;
      continue;
    }
    if (kind == nullptr) {
      if (is_key(text, "typesetting", value) && value.empty()) {
        kind = &minimums.typesetting;
      } else if (is_key(text, "generation", value) && value.empty()) {
        kind = &minimums.generation;
      }
      kind_indent = indent;
      continue;
    }
    if (is_key(text, "left", value)) {
      kind->left = minimum_value(value);
    } else if (is_key(text, "right", value)) {
      kind->right = minimum_value(value);
    }
  }
  return minimums;
}

namespace {

// Tells whether bytes hold \patterns or \hyphenation outside a comment.
bool has_tex_command(std::string_view bytes) {
  // A command starts with a backslash; most lists have none.
  if (bytes.find('\\') == std::string_view::npos)
    return false;
  Cursor cursor{bytes, 0, 1};
  while (cursor.at < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[cursor.at]);
    if (c == '%') {
      skip_comment(cursor);
    } else if (c == '\\') {
      std::string_view name = read_command_name(cursor);
      if (name == "patterns" || name == "hyphenation")
        return true;
    } else {
      cursor.at++;
    }
  }
  return false;
}

// Reads a TeX source: the items inside the braces of \patterns and
// \hyphenation, and what is amiss with the braces and commands around them.
void read_tex(std::string_view bytes, PatternSource& source) {
  Cursor cursor{bytes, 0, 1};
  Block block = Block::none;
  std::string_view block_name;
  std::uint32_t block_line = 0;
  // Braces opened inside the block, which their own "}" closes.
  std::uint32_t inner_braces = 0;
  // A command whose "{" is still to come, and where it stood.
  Block awaited = Block::none;
  std::string_view awaited_name;
  std::uint32_t awaited_line = 0;
  // \endinput ends the file at the end of its line, as in TeX.
  bool ending = false;

  while (cursor.at < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[cursor.at]);
    if (ends_line(bytes, cursor.at)) {
      cursor.at++;
      cursor.line++;
      if (ending)
        break;
      continue;
    }
    if (is_space(c)) {
      cursor.at++;
      continue;
    }
    if (c == '%') {
      skip_comment(cursor);
      continue;
    }
    if (awaited != Block::none) {
      if (c == '{') {
        cursor.at++;
        block = awaited;
        block_name = awaited_name;
        block_line = awaited_line;
        inner_braces = 0;
        awaited = Block::none;
        continue;
      }
      add_diagnostic(
          source, awaited_line, true,
          joined({"'", shown_command(awaited_name), "' is not followed by '{'; passed over"}));
      awaited = Block::none;
    }
    if (c == '\\') {
      std::uint32_t line = cursor.line;
      std::string_view name = read_command_name(cursor);
      if (block != Block::none) {
        add_diagnostic(source, line, true,
                       joined({"'", shown_command(name), "' inside '", shown_command(block_name),
                               "{...}' cannot be read here; passed over"}));
      } else if (name == "patterns" || name == "hyphenation") {
        awaited = name == "patterns" ? Block::patterns : Block::exceptions;
        awaited_name = name;
        awaited_line = line;
      } else if (name == "endinput") {
        ending = true;
      }
      continue;
    }
    if (block == Block::none) {
      cursor.at++;
      continue;
    }
    if (c == '}') {
      cursor.at++;
      if (inner_braces > 0) {
        inner_braces--;
      } else {
        block = Block::none;
      }
      continue;
    }
    if (c == '{') {
      add_diagnostic(source, cursor.line, true,
                     joined({"'{' inside '", shown_command(block_name), "{...}'; passed over"}));
      cursor.at++;
      inner_braces++;
      continue;
    }
    SourceItem item = read_item(cursor);
    (block == Block::patterns ? source.patterns : source.exceptions).push_back(item);
  }
  if (awaited != Block::none) {
    add_diagnostic(
        source, awaited_line, true,
        joined({"'", shown_command(awaited_name), "' is not followed by '{'; passed over"}));
  }
  if (block != Block::none) {
    add_diagnostic(source, block_line, true,
                   joined({"'", shown_command(block_name), "{' is not closed by '}'"}));
  }
}

// Reads items separated by white space, with "%" comments, into items.
void read_items(std::string_view bytes, std::vector<SourceItem>& items) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  std::uint32_t line = 1;
  // Room for an item every six bytes, as many as a pattern file has, so
  // that a long list is not copied as it grows.
  items.reserve(items.size() + bytes.size() / 6);
  while (at != end) {
    auto c = static_cast<unsigned char>(*at);
    if (ends_line(bytes, static_cast<std::size_t>(at - bytes.data()))) {
      at++;
      line++;
    } else if (is_space(c)) {
      at++;
    } else if (c == '%') {
      while (at != end && *at != '\n' && *at != '\r')
        at++;
    } else {
      // A list knows no braces or commands: they belong to the item.
      const char* start = at;
      at = list_item_end(at, end);
      items.push_back({std::string_view(start, static_cast<std::size_t>(at - start)), line});
    }
  }
}

// The first byte from at on that ends an item of a list, or end.  Eight
// bytes are looked at together: the lowest of them that is below "!" or is
// "%" is found by word arithmetic (higher ones may be flagged falsely by a
// borrow, never a lower one), then checked by the table.
const char* list_item_end(const char* at, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    while (end - at >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, at, sizeof word);
      std::uint64_t percent = word ^ ('%' * kOnes);
      std::uint64_t flagged =
          (((word - '!' * kOnes) & ~word) | ((percent - kOnes) & ~percent)) & kHighs;
      if (flagged == 0) {
        at += 8;
        continue;
      }
      at += std::countr_zero(flagged) / 8;
      if (kEndsListItem[static_cast<unsigned char>(*at)])
        return at;
      at++;
    }
  }
  while (at != end && !kEndsListItem[static_cast<unsigned char>(*at)])
    at++;
  return at;
}

// White space between items; LF, and CR not followed by LF, are counted
// apart, as they end a line.  Plain TeX makes the tab a space; form feed
// and vertical tab break lines.
bool is_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The letters of a command name, by plain TeX's categories.
bool is_command_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes that end an item inside braces.
bool ends_item(unsigned char c) {
  return c == '\n' || is_space(c) || c == '%' || c == '\\' || c == '{' || c == '}';
}

// Passes over a comment, up to and not including its line end.
void skip_comment(Cursor& cursor) {
  while (cursor.at < cursor.bytes.size() && cursor.bytes[cursor.at] != '\n' &&
         cursor.bytes[cursor.at] != '\r')
    cursor.at++;
}

// Reads a command at the cursor's backslash: a run of letters, or else the
// one character behind it (a control symbol; empty at the end of the bytes).
std::string_view read_command_name(Cursor& cursor) {
  std::size_t start = ++cursor.at;
  if (cursor.at >= cursor.bytes.size())
    return {};
  if (!is_command_letter(static_cast<unsigned char>(cursor.bytes[cursor.at]))) {
    // A control symbol; its character is taken along, a line end included.
    if (ends_line(cursor.bytes, cursor.at))
      cursor.line++;
    cursor.at++;
    return cursor.bytes.substr(start, 1);
  }
  while (cursor.at < cursor.bytes.size() &&
         is_command_letter(static_cast<unsigned char>(cursor.bytes[cursor.at])))
    cursor.at++;
  return cursor.bytes.substr(start, cursor.at - start);
}

// Reads one item inside braces, up to the first byte that ends it.
SourceItem read_item(Cursor& cursor) {
  std::size_t start = cursor.at;
  while (cursor.at < cursor.bytes.size() &&
         !ends_item(static_cast<unsigned char>(cursor.bytes[cursor.at])))
    cursor.at++;
  return {cursor.bytes.substr(start, cursor.at - start), cursor.line};
}

// Adds a diagnostic to source.
void add_diagnostic(PatternSource& source, std::uint32_t line, bool is_error, std::string message) {
  source.diagnostics.push_back({line, is_error, std::move(message)});
}

// A command as a message shows it: its backslash, and a byte that is no
// printable ASCII character in hex.
std::string shown_command(std::string_view name) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string shown = "\\";
  for (char c : name) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      shown += c;
    } else {
      shown += "<0x";
      shown += kHex[b >> 4];
      shown += kHex[b & 0x0F];
      shown += '>';
    }
  }
  return shown;
}

// The parts one after another.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts)
    text += part;
  return text;
}

// The spaces in front of a header line's text.
std::size_t indent_of(std::string_view text) {
  std::size_t indent = text.find_first_not_of(" \t");
  return indent == std::string_view::npos ? text.size() : indent;
}

// Tells whether text is "KEY:" and what follows it, white space aside.
bool is_key(std::string_view text, std::string_view key, std::string_view& value) {
  if (!text.starts_with(key) || text.substr(key.size(), 1) != ":")
    return false;
  value = text.substr(key.size() + 1);
  value.remove_prefix(indent_of(value));
  std::size_t end = value.find_last_not_of(" \t");
  value = value.substr(0, end == std::string_view::npos ? 0 : end + 1);
  return true;
}

// A minimum from 1 to 63 as a header writes it; 0 for anything else.
int minimum_value(std::string_view value) {
  if (value.empty() || value.size() > 2)
    return 0;
  int number = 0;
  for (char c : value) {
    if (c < '0' || c > '9')
      return 0;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= 63 ? number : 0;
}

}  // namespace

}  // namespace sources
