// Reading a translate file, and the letters of words and patterns.
#include "generate/alphabet.h"

#include <algorithm>
#include <cstdio>

#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace tex_rules;
using namespace utf8;

namespace generation {

namespace {

// Turns the bytes of words and patterns into letter codes, in one of two modes. With a translate
// file, read_translate_file first builds the whole alphabet, and read_letter then only looks bytes
// up in byte_letter or walks the trie in longer. In UTF-8 mode the alphabet starts without
// letters, read_letter adds each new letter as it meets it, and order_utf8_letters renumbers them
// at the end, so codes stored before that call must go through remap. In both modes a code is an
// index into written, where 0 and 1 are taken before the first letter.
constexpr char kHex[] = "0123456789abcdef";

bool read_first_line(std::string_view line, Alphabet& alphabet, std::string_view name,
                     InputFault& fault);
bool read_minimum(char tens, char ones, unsigned& minimum);
bool read_letter_line(std::string_view line, unsigned long long number, Alphabet& alphabet,
                      std::string_view name, InputFault& fault);
bool add_representation(std::string_view representation, std::uint32_t code, Alphabet& alphabet,
                        std::string& reason);
bool is_mark(const Alphabet& alphabet, unsigned char byte);
std::uint32_t add_letter(Alphabet& alphabet, std::string written);

}  // namespace

std::string shown_text(std::string_view text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t point = 0;
    auto byte = static_cast<unsigned char>(text[at]);
    // ASCII skips the decoder and keeps length 0, so it falls through to the single-byte branch
    // below. A byte that does not decode goes there too and is passed alone, so decoding starts
    // afresh at the next byte; a tab comes out as <0x09>.
    int length = byte >= 0x80 ? decode_utf8(text, at, point) : 0;
    if (length > 1) {
      shown += text.substr(at, static_cast<std::size_t>(length));
      at += static_cast<std::size_t>(length);
      continue;
    }
    if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
    } else {
      shown += "<0x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0F];
      shown += '>';
    }
    at++;
  }
  return shown;
}

std::string quoted(std::string_view text) {
  std::string shown(1, '\'');
  shown += shown_text(text);
  shown += '\'';
  return shown;
}

std::string quoted_character(std::string_view text, std::size_t at) {
  std::uint32_t point = 0;
  int length = decode_utf8(text, at, point);
  if (length <= 1)
    return quoted(text.substr(at, 1));
  // The longest code point gives " (U+10FFFF)", 11 characters and the end byte, which fits.
  char code[16];
  (void)std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(point));
  return quoted(text.substr(at, static_cast<std::size_t>(length))) + code;
}

bool set_fault(InputFault& fault, std::string_view file, unsigned long long line,
               std::string reason) {
  if (!fault.found) {
    fault.found = true;
    fault.file = file;
    fault.line = line;
    fault.reason = std::move(reason);
  }
  return false;
}

void start_utf8_alphabet(Alphabet& alphabet) {
  alphabet = Alphabet();
  alphabet.written = {"", "."};
  // Both vectors are indexed by code, so the two places before the first letter are filled in
  // each; from here on they must grow together.
  alphabet.point_of_code = {0, 0};
}

bool read_translate_file(std::string_view bytes, std::string_view name, Alphabet& alphabet,
                         InputFault& fault) {
  alphabet = Alphabet();
  alphabet.from_translate = true;
  alphabet.written = {"", "."};
  // The root must exist even when no representation is longer than one byte, since read_letter and
  // add_representation use longer[0] unchecked.
  alphabet.longer.emplace_back();
  // An empty file stands for the letters a to z and their upper case.
  if (bytes.empty()) {
    // The minimums count as given here, with the values 2 and 3 that a fresh Alphabet holds.
    alphabet.minimums_given = true;
    for (char c = 'a'; c <= 'z'; c++) {
      // Both cases share one code, and only the lower case is kept as the written form: a and A
      // give 2, z and Z give 27.
      std::uint32_t code = add_letter(alphabet, std::string(1, c));
      alphabet.byte_letter[static_cast<unsigned char>(c)] = code;
      alphabet.byte_letter[static_cast<unsigned char>(c - 'a' + 'A')] = code;
    }
    return true;
  }
  std::size_t at = 0;
  std::string_view line;
  unsigned long long number = 1;
  next_line_of(bytes, at, line);
  // This must come before the letter lines, because add_representation checks them against the
  // marks set here.
  if (!read_first_line(line, alphabet, name, fault))
    return false;
  while (next_line_of(bytes, at, line)) {
    number++;
    if (!read_letter_line(line, number, alphabet, name, fault))
      return false;
  }
  return true;
}

LetterRead read_letter(Alphabet& alphabet, std::string_view text, std::size_t at,
                       std::uint32_t& code, std::size_t& length) {
  // The caller must keep at below text.size(). The outputs code and length are set only when the
  // result is LetterRead::letter.
  auto byte = static_cast<unsigned char>(text[at]);
  if (alphabet.from_translate) {
    if (alphabet.byte_letter[byte] != 0) {
      code = alphabet.byte_letter[byte];
      length = 1;
      return LetterRead::letter;
    }
    const std::unordered_map<unsigned char, std::uint32_t>& first = alphabet.longer[0].next;
    // This is where not_letter and broken part: once the root has the byte, a walk that fails is
    // reported as broken.
    if (first.find(byte) == first.end())
      return LetterRead::not_letter;
    std::uint32_t node = 0;
    for (std::size_t k = at; k < text.size(); k++) {
      const RepresentationNode& here = alphabet.longer[node];
      auto next = here.next.find(static_cast<unsigned char>(text[k]));
      if (next == here.next.end())
        return LetterRead::broken;
      node = next->second;
      // The first node with a letter ends the walk. No longer match can be missed, since
      // add_representation refuses a representation that is a prefix of another.
      if (alphabet.longer[node].letter != 0) {
        code = alphabet.longer[node].letter;
        length = k - at + 1;
        return LetterRead::letter;
      }
    }
    return LetterRead::broken;
  }
  std::uint32_t point = 0;
  int size = decode_utf8(text, at, point);
  if (size == 0)
    return LetterRead::broken;
  std::uint32_t lower = unicode_lowercase(point);
  if (!unicode_may_be_letter(lower))
    return LetterRead::not_letter;
  // The length is that of the character as it stands in text, which may differ from the length of
  // its lower-case form.
  length = static_cast<std::size_t>(size);
  auto known = alphabet.code_of_point.find(lower);
  if (known != alphabet.code_of_point.end()) {
    code = known->second;
    return LetterRead::letter;
  }
  std::string written;
  append_utf8(written, lower);
  code = add_letter(alphabet, std::move(written));
  alphabet.code_of_point.emplace(lower, code);
  // Keeps point_of_code in step with the push to written inside add_letter, so that
  // point_of_code[code] is this letter's code point.
  alphabet.point_of_code.push_back(lower);
  return LetterRead::letter;
}

void order_utf8_letters(Alphabet& alphabet, std::vector<std::uint32_t>& remap) {
  std::uint32_t highest = highest_code(alphabet);
  std::vector<std::uint32_t> codes;
  for (std::uint32_t code = 2; code <= highest; code++)
    codes.push_back(code);
  std::sort(codes.begin(), codes.end(), [&](std::uint32_t a, std::uint32_t b) {
    return alphabet.point_of_code[a] < alphabet.point_of_code[b];
  });
  // With b met first (2) and a second (3), remap becomes {0, 1, 3, 2}: old 2 is now 3, and old 3
  // is now 2.
  remap.assign(highest + 1, 0);
  remap[kEdgeCode] = kEdgeCode;
  // The new order is built aside because the loop still reads the old vectors by old code.
  std::vector<std::uint32_t> points = {0, 0};
  std::vector<std::string> written = {"", "."};
  for (std::uint32_t code : codes) {
    auto new_code = static_cast<std::uint32_t>(points.size());
    remap[code] = new_code;
    points.push_back(alphabet.point_of_code[code]);
    written.push_back(alphabet.written[code]);
    // Lets a later read_letter of a known letter return its new code.
    alphabet.code_of_point[alphabet.point_of_code[code]] = new_code;
  }
  alphabet.point_of_code = std::move(points);
  alphabet.written = std::move(written);
}

namespace {

// Reads the minimums of columns 1 to 4 and the marks of columns 5 to 7.
bool read_first_line(std::string_view line, Alphabet& alphabet, std::string_view name,
                     InputFault& fault) {
  // The line is read as patgen reads it: padded with spaces on the right.
  auto column = [&](std::size_t k) { return k < line.size() ? line[k] : ' '; };
  unsigned left = 0;
  unsigned right = 0;
  // Both minimums must be valid, or neither is taken and the defaults stand. A line starting " 2
  // 3" gives left 2 and right 3.
  if (read_minimum(column(0), column(1), left) && read_minimum(column(2), column(3), right)) {
    alphabet.minimums_given = true;
    alphabet.left = left;
    alphabet.right = right;
  }
  unsigned char* marks[] = {&alphabet.erroneous, &alphabet.hyphen, &alphabet.found};
  for (std::size_t k = 0; k < 3; k++) {
    char c = column(4 + k);
    if (c != ' ')
      *marks[k] = static_cast<unsigned char>(c);
  }
  // The three steps compare each pair once, the last wrapping round to the first. Blank columns
  // have kept their defaults, so a '*' in column 5 clashes with a blank column 7.
  for (std::size_t k = 0; k < 3; k++) {
    unsigned char mark = *marks[k];
    bool digit = mark >= '0' && mark <= '9';
    if (digit || mark == *marks[(k + 1) % 3]) {
      return set_fault(fault, name, 1,
                       "the hyphen characters of columns 5 to 7 must differ from each other "
                       "and from the digits");
    }
  }
  return true;
}

// Reads a minimum from a blank or digit and a digit; false unless it is
// 1 to 14.
bool read_minimum(char tens, char ones, unsigned& minimum) {
  // Accepts " 2" or "14"; "15" and " 0" fail the range test below, but minimum is written by then,
  // so the caller reads into locals.
  if (ones < '0' || ones > '9' || (tens != ' ' && (tens < '0' || tens > '9')))
    return false;
  minimum = (tens == ' ' ? 0U : static_cast<unsigned>(tens - '0') * 10U) +
            static_cast<unsigned>(ones - '0');
  return minimum >= 1 && minimum <= 14;
}

// Reads one line after the first: a comment, or a letter's representations
// between delimiters, the lower-case one first.
bool read_letter_line(std::string_view line, unsigned long long number, Alphabet& alphabet,
                      std::string_view name, InputFault& fault) {
  // An empty line counts as blanks, so its first two columns are equal and it is skipped as a
  // comment.
  char delimiter = line.empty() ? ' ' : line[0];
  char second = line.size() > 1 ? line[1] : ' ';
  if (second == delimiter)
    return true;
  std::uint32_t code = 0;
  std::size_t at = 1;
  for (;;) {
    std::size_t end = at;
    while (end < line.size() && line[end] != delimiter)
      end++;
    // Only a blank delimiter may be left out at the line's end, as the line counts as padded with
    // spaces.
    if (end == line.size() && delimiter != ' ') {
      return set_fault(fault, name, number,
                       "a representation not ended by " + quoted(std::string_view(&delimiter, 1)) +
                           " (the line ends with the delimiter twice)");
    }
    std::string_view representation = line.substr(at, end - at);
    if (representation.empty())
      break;
    // Code 0 means no letter has been made for this line yet. The first representation makes it
    // and the later ones reuse its code: "/a/A//" makes both a and A read as one letter written
    // "a".
    if (code == 0)
      code = add_letter(alphabet, std::string(representation));
    std::string reason;
    if (!add_representation(representation, code, alphabet, reason)) {
      return set_fault(fault, name, number,
                       "bad representation " + quoted(representation) + ": " + reason);
    }
    if (end == line.size())
      break;
    at = end + 1;
  }
  return true;
}

// Makes representation read as the letter code, unless it would clash.
bool add_representation(std::string_view representation, std::uint32_t code, Alphabet& alphabet,
                        std::string& reason) {
  auto first = static_cast<unsigned char>(representation[0]);
  // Only the first byte is tested, so these characters may stand further inside a longer
  // representation.
  if ((first >= '0' && first <= '9') || first == ' ' || first == '.' || is_mark(alphabet, first)) {
    reason = "it starts with a digit, a space, '.' or a hyphen character";
    return false;
  }
  // read_letter tries single bytes first, so a longer representation starting with such a byte
  // would not be reached. This also refuses a single byte given twice.
  if (alphabet.byte_letter[first] != 0) {
    reason = "its first byte is a letter already";
    return false;
  }
  std::vector<RepresentationNode>& longer = alphabet.longer;
  if (representation.size() == 1) {
    if (longer[0].next.count(first) != 0) {
      reason = "longer representations start with it";
      return false;
    }
    alphabet.byte_letter[first] = code;
    return true;
  }
  std::uint32_t node = 0;
  for (char c : representation) {
    auto byte = static_cast<unsigned char>(c);
    // Tested before each step, so it sees the proper prefixes: "abc" is refused here when "ab" is
    // known. A refusal can only happen on nodes that were there before, so it leaves the trie
    // unchanged.
    if (longer[node].letter != 0) {
      reason = "another representation is a prefix of it";
      return false;
    }
    auto next = longer[node].next.find(byte);
    if (next == longer[node].next.end()) {
      // Nodes are named by index, since emplace_back may move them all in memory.
      auto added = static_cast<std::uint32_t>(longer.size());
      longer[node].next.emplace(byte, added);
      longer.emplace_back();
      node = added;
    } else {
      node = next->second;
    }
  }
  // Catches the opposite order, "ab" after "abc", where the node reached has children, and the
  // same representation given twice.
  if (longer[node].letter != 0 || !longer[node].next.empty()) {
    reason = "it is another representation or a prefix of one";
    return false;
  }
  longer[node].letter = code;
  return true;
}

// Whether byte is one of the three hyphen characters.
bool is_mark(const Alphabet& alphabet, unsigned char byte) {
  return byte == alphabet.hyphen || byte == alphabet.found || byte == alphabet.erroneous;
}

// Gives the next code to a letter written as written.
std::uint32_t add_letter(Alphabet& alphabet, std::string written) {
  // The new code is the index of the string just pushed, 2 for the first letter. A caller in UTF-8
  // mode must also extend code_of_point and point_of_code.
  alphabet.written.push_back(std::move(written));
  return highest_code(alphabet);
}

}  // namespace

}  // namespace generation
