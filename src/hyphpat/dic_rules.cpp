// Loading a .dic for the word commands, and words through its charset.
#include "hyphpat/dic_rules.h"

#include <vector>

#include "libhyphen_rules/dic_charsets.h"
#include "utf8/utf8.h"

using libhyphen_rules::DicFile;
using libhyphen_rules::DicNoteKind;

// Loads a .dic into a DicRules, then carries words between UTF-8 and the file's charset around the
// calls into libhyphen_rules. load_dic_rules has to succeed first, since the other functions read
// the file, charset and minimums it fills in. dic_hyphenate_text encodes a word into a DicWord and
// has its hyphens computed there. write_dic_hyphenated and dic_hyphenated_text then take that
// DicWord with the same rules through dic_lay_out, which feeds a small sink object: Utf8Writer for
// a stream, Utf8Text for a string.
bool load_dic_rules(const Subcommand& command, const CommandOptions& options, DicRules& rules) {
  rules.shown = options.patterns != nullptr ? options.patterns : "";
  if (options.patterns == nullptr) {
    usage_error(command, "--libhyphen needs the .dic file: -p FILE");
    return false;
  }
  std::string text;
  if (!read_whole_file(options.patterns, text))
    return false;
  // The file's bytes become its levels' texts.
  if (!libhyphen_rules::read_owned_dic_file(std::move(text), rules.file)) {
    report_line("hyphpat " + std::string(command.name) + ": " + rules.shown +
                ": an empty file, not a .dic (its first line names its charset)");
    return false;
  }
  const DicFile& file = rules.file;
  if (!file.charset.known) {
    report_line("hyphpat " + std::string(command.name) + ": " + rules.shown +
                ":1: unknown charset '" + file.charset_name +
                "' (known: " + std::string(libhyphen_rules::dic_known_charsets()) + ")");
    return false;
  }
  // The two flags must agree: words are encoded by charset.utf8, while the trace splits characters
  // by file.utf8.
  if (file.charset.utf8 != file.utf8) {
    report_line("hyphpat " + std::string(command.name) + ": " + rules.shown + ":1: charset '" +
                file.charset_name + "': libhyphen takes only 'UTF-8', as written, for UTF-8");
    return false;
  }
  // The file's minimums come first and each option replaces only its own side: with --left=3
  // alone, left becomes 3 and right stays as the file gives it.
  rules.minimums = libhyphen_rules::dic_file_minimums(file);
  rules.third = options.left_given || options.right_given;
  if (options.left_given)
    rules.minimums.left = static_cast<int>(options.left);
  if (options.right_given)
    rules.minimums.right = static_cast<int>(options.right);
  return true;
}

DicWordStatus dic_hyphenate_text(const DicRules& rules, std::string_view text, DicWord& word) {
  // In an 8-bit charset each character is a byte.
  std::size_t needed = text.size();
  // Counts characters, since each becomes one byte: "naïve" is 6 bytes of UTF-8 but needs only 5
  // here.
  if (!rules.file.charset.utf8) {
    needed = utf8::utf8_character_count(text);
  }
  if (needed > sizeof word.bytes)
    return DicWordStatus::too_long;
  std::size_t bad = 0;
  // Encoding reports failure as SIZE_MAX; word.length is set only after that test, so word may be
  // laid out only when the status is hyphenated.
  std::size_t length =
      libhyphen_rules::dic_encode(rules.file.charset, text, word.bytes, sizeof word.bytes, bad);
  if (length == SIZE_MAX)
    return DicWordStatus::not_in_charset;
  word.length = length;
  libhyphen_rules::dic_hyphenate(rules.file, std::string_view(word.bytes, length), rules.minimums,
                                 word.hyphens);
  return DicWordStatus::hyphenated;
}

namespace {

// Hands the laid-out word on as UTF-8.
struct Utf8Writer {
  OutputStream& out;
  const libhyphen_rules::DicCharset& charset;
  std::string_view mark;
  void text(std::string_view bytes) {
    // Room for four bytes of output for each byte of a piece; a text of 600 bytes goes out as
    // pieces of 256, 256 and 88.
    char decoded[256 * 4];
    while (!bytes.empty()) {
      std::string_view piece = bytes.substr(0, 256);
      write_bytes(out, decoded, libhyphen_rules::dic_decode(charset, piece, decoded));
      bytes.remove_prefix(piece.size());
    }
  }
  void hyphen() {
    write_text(out, mark);
  }
};

struct Utf8Text {
  std::string& out;
  const libhyphen_rules::DicCharset& charset;
  void text(std::string_view bytes) {
    char decoded[256 * 4];
    while (!bytes.empty()) {
      std::string_view piece = bytes.substr(0, 256);
      out.append(decoded, libhyphen_rules::dic_decode(charset, piece, decoded));
      bytes.remove_prefix(piece.size());
    }
  }
  void hyphen() {
    out.push_back('-');
  }
};

}  // namespace

void write_dic_hyphenated(OutputStream& out, const DicRules& rules, const DicWord& word,
                          std::string_view mark) {
  libhyphen_rules::dic_lay_out(rules.file, std::string_view(word.bytes, word.length), word.hyphens,
                               Utf8Writer{out, rules.file.charset, mark});
}

std::string dic_hyphenated_text(const DicRules& rules, const DicWord& word) {
  std::string text;
  libhyphen_rules::dic_lay_out(rules.file, std::string_view(word.bytes, word.length), word.hyphens,
                               Utf8Text{text, rules.file.charset});
  return text;
}
