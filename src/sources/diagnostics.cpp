// Gathering and writing messages about a file.
#include "sources/diagnostics.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "utf8/utf8.h"

using namespace utf8;

namespace sources {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void add_message(Diagnostics& diagnostics, std::uint32_t line, bool is_error, std::string text);
std::string words_of(std::string_view text, bool is_error);

}  // namespace

void add_error(Diagnostics& diagnostics, std::uint32_t line, std::string text) {
  add_message(diagnostics, line, true, std::move(text));
}

void add_warning(Diagnostics& diagnostics, std::uint32_t line, std::string text) {
  add_message(diagnostics, line, false, std::move(text));
}

void sort_by_line(Diagnostics& diagnostics) {
  // The counts of those not shown, in the order of the kinds' last lines,
  // an error before a warning, then by their words: not in the order of
  // the hash, which is the library's.
  using Kind = std::pair<const std::string, MessageKind>;
  std::vector<const Kind*> cut;
  for (const Kind& kind : diagnostics.kinds) {
    if (kind.second.not_shown > 0)
      cut.push_back(&kind);
  }
  std::sort(cut.begin(), cut.end(), [](const Kind* a, const Kind* b) {
    return std::tuple(a->second.last_line, !a->second.is_error, std::string_view(a->first)) <
           std::tuple(b->second.last_line, !b->second.is_error, std::string_view(b->first));
  });
  std::vector<Diagnostic> counts;
  for (const Kind* cut_kind : cut) {
    const MessageKind* kind = &cut_kind->second;
    const char* what = kind->is_error ? (kind->not_shown == 1 ? " more error" : " more errors")
                                      : (kind->not_shown == 1 ? " more warning" : " more warnings");
    std::string like = " about the whole file";
    if (kind->last_line != 0)
      like = " like that at line " + std::to_string(kind->last_line);
    counts.push_back(
        {0, kind->is_error, joined({std::to_string(kind->not_shown), what, like, " not shown"})});
  }
  diagnostics.kinds.clear();
  std::stable_sort(diagnostics.messages.begin(), diagnostics.messages.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     std::uint32_t x = a.line == 0 ? UINT32_MAX : a.line;
                     std::uint32_t y = b.line == 0 ? UINT32_MAX : b.line;
                     return x < y;
                   });
  for (Diagnostic& count : counts)
    diagnostics.messages.push_back(std::move(count));
}

std::string shown_byte(unsigned char byte) {
  if (byte >= 0x20 && byte < 0x7F && byte != '\'')
    return joined({"'", std::string_view(reinterpret_cast<const char*>(&byte), 1), "'"});
  std::string shown = "0x";
  shown += kHex[byte >> 4];
  shown += kHex[byte & 0x0F];
  return shown;
}

std::string shown_pattern(std::string_view text) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); characters++) {
    if (characters == kQuotedCharacters) {
      shown += "...";
      break;
    }
    auto b = static_cast<unsigned char>(text[at]);
    std::size_t length = b >= 0x80 ? utf8_character_length(text.substr(at)) : 0;
    if (length > 1) {
      shown += text.substr(at, length);
      at += length;
      continue;
    }
    if (b >= 0x20 && b < 0x7F) {
      shown += static_cast<char>(b);
    } else {
      shown += "<0x";
      shown += kHex[b >> 4];
      shown += kHex[b & 0x0F];
      shown += '>';
    }
    at++;
  }
  return shown;
}

std::string shown_text_end(std::string_view text) {
  // Back over the last characters: the one that ends at from is the well
  // formed one of 2 to 4 bytes there, else its last byte alone.
  std::size_t from = text.size();
  for (std::size_t characters = 0; from > 0 && characters < kQuotedCharacters; characters++) {
    std::size_t length = 1;
    for (std::size_t candidate = 2; candidate <= 4 && candidate <= from; candidate++) {
      if (utf8_character_length(text.substr(from - candidate, candidate)) == candidate) {
        length = candidate;
        break;
      }
    }
    from -= length;
  }
  if (from == 0)
    return shown_pattern(text);
  return "..." + shown_pattern(text.substr(from));
}

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts)
    text += part;
  return text;
}

namespace {

// Adds one message and counts it; past the first of its kind, it is only
// counted.
void add_message(Diagnostics& diagnostics, std::uint32_t line, bool is_error, std::string text) {
  (is_error ? diagnostics.errors : diagnostics.warnings)++;
  MessageKind& kind = diagnostics.kinds[words_of(text, is_error)];
  kind.is_error = is_error;
  if (kind.shown == kShownOfAKind) {
    kind.not_shown++;
    return;
  }
  kind.shown++;
  kind.last_line = line;
  diagnostics.messages.push_back({line, is_error, std::move(text)});
}

// What tells a message's kind: its words without what it quotes between
// apostrophes or double quotes, and without its numbers.
std::string words_of(std::string_view text, bool is_error) {
  std::string words(is_error ? "E" : "W");
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote)
        quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c < '0' || c > '9') {
      words += c;
    }
  }
  return words;
}

}  // namespace

}  // namespace sources
