// The tester's file rules, checked line by line as its scans see the lines.
#include "tester_rules/file_rules.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "sources/line_ends.h"
#include "sources/pattern_source.h"
#include "utf8/utf8.h"

using namespace hyphtest;
using namespace sources;
using namespace utf8;

namespace tester_rules {

namespace {

constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;
// Longest line the tester keeps of a typed word.
constexpr std::size_t kLongestWord = kInputLineLength;

void load_as_tester(TesterFileCheck& file);
void find_lines(TesterFileCheck& file);
void walk_as_index(TesterFileCheck& file);
void check_line(TesterFileCheck& file, std::size_t i);
void check_line_end(TesterFileCheck& file, const TesterLine& line, std::uint32_t& body_end);
void check_place(TesterFileCheck& file, std::size_t i, std::string_view body);
void check_bytes(TesterFileCheck& file, const TesterLine& line, std::string_view body);
void check_repeats(TesterFileCheck& file, std::size_t i, std::string_view body);
void check_beyond_room(TesterFileCheck& file);
std::size_t next_line_end(std::string_view bytes, std::size_t at);
int range_of(const TesterFileCheck& file, std::uint32_t start);
std::string shown_letter(int letter);

}  // namespace

void check_tester_file(std::string_view bytes, TesterFileCheck& check) {
  check.bytes = bytes;
  PatternSource source;
  read_pattern_source(bytes, source);
  if (source.layout == SourceLayout::tex) {
    add_warning(check.diagnostics, 0,
                "a TeX source, which the tester reads line by line as it stands (hyphpat "
                "convert writes it in the tester's layout)");
  }
  load_as_tester(check);
  find_lines(check);
  walk_as_index(check);
  for (std::size_t i = 0; i < check.lines.size(); i++)
    check_line(check, i);
  check_beyond_room(check);
  if (!check.index_complete) {
    add_error(check.diagnostics, 0,
              "no line of key letter 'z': the tester's index is never complete, and it stops "
              "with \"end\" at start-up");
  }
}

TesterFileCounts count_tester_patterns(const TesterFileCheck& check) {
  TesterFileCounts counts;
  for (std::size_t i = 0; i < check.lines.size(); i++) {
    if (check.lines[i].end == check.lines[i].start)
      continue;
    if (check.in_head[i]) {
      counts.head++;
    } else if (check.index_complete) {
      int range = range_of(check, check.lines[i].start);
      if (range >= 0)
        counts.in_range[range]++;
    }
  }
  return counts;
}

namespace {

// Loads the file's first bytes into the tester's table, zeros behind them,
// and indexes them with the tester's code.
void load_as_tester(TesterFileCheck& file) {
  std::size_t length = file.bytes.size() < kPatternTextRoom ? file.bytes.size() : kPatternTextRoom;
  std::memcpy(file.text->bytes, file.bytes.data(), length);
  std::memset(file.text->bytes + length, 0, sizeof file.text->bytes - length);
  file.length = static_cast<std::uint16_t>(length);
  file.index_complete = build_letter_index(*file.text, file.length, file.index);
}

// Cuts the loaded text into lines as the tester's scans do, and finds the
// head: the word-start lines that the tester tries at a word's start.
void find_lines(TesterFileCheck& file) {
  const unsigned char* text = file.text->bytes;
  std::uint32_t number = 1;
  for (std::uint32_t start = 0; start < file.length;) {
    std::uint32_t end = start;
    while (text[end] > kLineFeed)
      end++;
    file.lines.push_back({start, end, number});
    // A CR not followed by LF ends a line for an editor, inside the
    // tester's line.
    for (std::uint32_t at = start; at < end; at++)
      number += text[at] == kCarriageReturn && text[at + 1] != kLineFeed ? 1 : 0;
    if (text[end] == kLineFeed && end < file.length)
      number++;
    start = end + 1;
  }
  // The tester steps from a word-start line to the next while the next
  // begins with ".", from the start of the text on.
  file.in_head.assign(file.lines.size(), false);
  for (std::size_t i = 0; i < file.lines.size() && text[file.lines[i].start] == '.'; i++) {
    file.in_head[i] = true;
    file.head_end_line = file.lines[i].number;
  }
}

// Follows the index's walk over the lines, as build_letter_index steps:
// from the second byte of a line to its end, so that an empty line takes
// the line behind it along, and only until the first line of key letter
// "z" or above.
void walk_as_index(TesterFileCheck& file) {
  file.seen_by_index.assign(file.lines.size(), false);
  std::size_t i = 0;
  while (i < file.lines.size()) {
    file.seen_by_index[i] = true;
    if (key_letter(*file.text, static_cast<std::uint16_t>(file.lines[i].start)) >= 'z')
      return;
    i += file.lines[i].end == file.lines[i].start ? 2 : 1;
  }
}

// Reports what is amiss with one line, and what the tester does about it.
void check_line(TesterFileCheck& file, std::size_t i) {
  const TesterLine& line = file.lines[i];
  std::uint32_t body_end = line.end;
  check_line_end(file, line, body_end);
  std::string_view body(reinterpret_cast<const char*>(file.text->bytes) + line.start,
                        body_end - line.start);
  bool ends_head = !file.in_head[i] && (i == 0 || file.in_head[i - 1]);
  if (body.empty()) {
    std::string text = line.end == line.start ? "empty line" : "line without a pattern";
    if (ends_head && i + 1 < file.lines.size())
      text += ": the head of word-start patterns ends here";
    if (line.end == line.start && file.seen_by_index[i] && i + 1 < file.lines.size()) {
      text += ends_head ? ", and " : ": ";
      text += joined({"the tester's index passes over the line behind it (line ",
                      std::to_string(file.lines[i + 1].number), ")"});
    }
    add_warning(file.diagnostics, line.number, text);
    return;
  }
  check_place(file, i, body);
  check_bytes(file, line, body);
  check_repeats(file, i, body);
}

// Reports a line end other than LF or CR LF, and the bytes that end the
// pattern early; sets body_end to where the tester's matching ends it.
void check_line_end(TesterFileCheck& file, const TesterLine& line, std::uint32_t& body_end) {
  const unsigned char* text = file.text->bytes;
  if (line.end < file.length && text[line.end] != kLineFeed) {
    add_error(file.diagnostics, line.number,
              joined({"byte ", shown_byte(text[line.end]), " ends the line for the tester: ",
                      "what follows it is read as a line of its own"}));
  }
  for (std::uint32_t at = line.start; at < line.end; at++) {
    if (text[at] > kCarriageReturn)
      continue;
    body_end = at;
    bool crlf = text[at] == kCarriageReturn && at + 1 == line.end && line.end < file.length &&
                text[line.end] == kLineFeed;
    if (crlf)
      break;
    if (text[at] == kCarriageReturn && at + 1 == line.end && line.end == file.length) {
      add_warning(file.diagnostics, line.number,
                  "CR not followed by LF at the end of the text: the tester takes it as the line "
                  "end");
    } else if (text[at] == kCarriageReturn) {
      add_error(file.diagnostics, line.number,
                "CR not followed by LF: the tester ends the pattern there and never reads the "
                "rest of the line");
    } else {
      add_error(file.diagnostics, line.number,
                joined({"byte ", shown_byte(text[at]),
                        " ends the pattern for the tester: the rest of the line is never read"}));
    }
    break;
  }
}

// Reports a line that the tester does not try where its form says it
// belongs: a word-start pattern below the head, a line outside the range of
// its key letter.
void check_place(TesterFileCheck& file, std::size_t i, std::string_view body) {
  const TesterLine& line = file.lines[i];
  if (body[0] == '.') {
    if (file.in_head[i])
      return;
    std::string where =
        file.head_end_line == 0
            ? "the file does not begin with one"
            : joined({"the head ends at line ", std::to_string(file.head_end_line)});
    add_error(file.diagnostics, line.number,
              joined({"word-start pattern below the head of the file (", where,
                      "): the tester never applies it"}));
    return;
  }
  if (!file.index_complete)
    return;
  // The first byte that matching compares with the word's letter: digits
  // and the bytes from ":" to "`" are passed over.
  unsigned char compared = 0;
  for (char c : body) {
    auto b = static_cast<unsigned char>(c);
    if (b < '0' || b > '`') {
      compared = b;
      break;
    }
  }
  auto key = key_letter(*file.text, static_cast<std::uint16_t>(line.start));
  int range = range_of(file, line.start);
  if (range < 0) {
    add_error(file.diagnostics, line.number,
              joined({"line of key letter ", shown_byte(key),
                      " lies before the range of 'a' and is no word-start pattern of the head: ",
                      "the tester never tries it"}));
    return;
  }
  if (compared >= 'a' && compared <= 'z' && compared != 'a' + range) {
    add_error(file.diagnostics, line.number,
              joined({"line of key letter ", shown_byte(key),
                      " out of key-letter order: it lies in the range of ", shown_letter(range),
                      ", so the tester tries it only at the letter ", shown_letter(range),
                      " of a word, where it never occurs"}));
  }
}

// Reports bytes that break the form of a pattern, each kind once a line,
// and patterns that no typed word can hold.
void check_bytes(TesterFileCheck& file, const TesterLine& line, std::string_view body) {
  bool word_start = body[0] == '.';
  bool word_end = body.size() > 1 && body.back() == '.';
  std::size_t letters = 0;
  bool previous_digit = false;
  bool after_zero = false;
  bool said_two_digits = false;
  bool said_after_zero = false;
  bool said_dot = false;
  bool said_odd_byte = false;
  std::size_t first = word_start ? 1 : 0;
  std::size_t last = word_end ? body.size() - 1 : body.size();
  for (std::size_t at = first; at < last; at++) {
    auto b = static_cast<unsigned char>(body[at]);
    if (b >= 'a' && b <= 'z') {
      letters++;
      previous_digit = false;
      continue;
    }
    if (b >= '0' && b <= '9') {
      if (previous_digit && !said_two_digits) {
        said_two_digits = true;
        add_error(file.diagnostics, line.number,
                  joined({"two digits in a row ('", body.substr(at - 1, 2),
                          "'): the tester applies both to the same gap, so the larger counts"}));
      }
      if (after_zero && b != '0' && !said_after_zero) {
        said_after_zero = true;
        add_warning(file.diagnostics, line.number,
                    "digits behind a '0' have no effect: the tester stops applying the pattern "
                    "at the '0'");
      }
      after_zero = after_zero || b == '0';
      previous_digit = true;
      continue;
    }
    previous_digit = false;
    if (b == '.') {
      if (!said_dot) {
        said_dot = true;
        add_error(file.diagnostics, line.number,
                  "'.' inside the pattern: the tester takes it as the word's end, so the pattern "
                  "occurs only where the word ends there, and nothing behind it is applied");
      }
      continue;
    }
    if (said_odd_byte)
      continue;
    said_odd_byte = true;
    std::string shown = shown_byte(b);
    std::size_t length = b >= 0x80 ? utf8_character_length(body.substr(at)) : 0;
    if (length > 1) {
      shown = joined({"'", body.substr(at, length), "' ("});
      for (std::size_t k = 0; k < length; k++) {
        if (k > 0)
          shown += ' ';
        shown += shown_byte(static_cast<unsigned char>(body[at + k]));
      }
      shown += ")";
    }
    std::string what;
    if (b > '`') {
      what = ": the pattern occurs only in a word that holds it, and words are typed in a to z";
    } else if (b > '9') {
      what =
          ": the tester passes over it in matching but counts it as a letter for the digits, "
          "so the digits behind it land on the wrong gaps";
    } else {
      what = ": the tester's matching stops there, so the pattern never occurs";
    }
    add_error(file.diagnostics, line.number,
              joined({length > 1 ? "character " : "byte ", shown,
                      " is no letter a to z, digit or '.'", what}));
  }
  if (letters == 0 && !said_odd_byte && !said_dot) {
    add_error(file.diagnostics, line.number,
              "no letter in the pattern: the tester applies it at every place where it tries it");
  } else if (word_end && letters == 1) {
    add_error(file.diagnostics, line.number,
              "word-end pattern of one letter: no word the tester answers ends where it is tried, "
              "so it never occurs");
  } else if (letters > (word_end ? kLongestWord : kLongestWord - 1)) {
    add_error(file.diagnostics, line.number,
              joined({"the pattern has more letters than a typed word can hold (",
                      std::to_string(kLongestWord), " characters): it never occurs"}));
  }
}

// Reports a line with the letters of an earlier one: the same pattern
// again, or the same letters with other digits.
void check_repeats(TesterFileCheck& file, std::size_t i, std::string_view body) {
  std::string letters;
  for (char c : body) {
    if (c < '0' || c > '9')
      letters += c;
  }
  auto [found, added] = file.seen_letters.try_emplace(letters, file.lines[i].number, body);
  if (added)
    return;
  auto [earlier_line, earlier_body] = found->second;
  std::string where = std::to_string(earlier_line);
  if (earlier_body == body) {
    add_warning(file.diagnostics, file.lines[i].number,
                joined({"the same pattern as line ", where, ": it adds nothing"}));
  } else {
    add_warning(file.diagnostics, file.lines[i].number,
                joined({"the same letters as line ", where, " ('", shown_pattern(earlier_body),
                        "') with other digits: the tester applies both, ",
                        "the larger digit winning at each gap"}));
  }
}

// Reports text behind the first kPatternTextRoom bytes, which the tester
// never reads.
void check_beyond_room(TesterFileCheck& file) {
  if (file.bytes.size() <= kPatternTextRoom)
    return;
  std::uint32_t number = 1;
  std::size_t cut_line_start = 0;
  for (std::size_t at = next_line_end(file.bytes, 0); at < kPatternTextRoom;
       at = next_line_end(file.bytes, at + 1)) {
    number++;
    cut_line_start = at + 1;
  }
  bool cut = cut_line_start < kPatternTextRoom &&
             next_line_end(file.bytes, kPatternTextRoom) != kPatternTextRoom;

  // Count the patterns that start behind the room, line by line.
  std::size_t patterns = 0;
  std::uint32_t first_line = 0;
  std::uint32_t at_line = number;
  std::size_t at = kPatternTextRoom;
  if (cut) {
    // The cut line's rest is no pattern of its own.
    at = next_line_end(file.bytes, at) + 1;
    at_line++;
  } else if (at < file.bytes.size() && next_line_end(file.bytes, at) == at) {
    at++;
    at_line++;
  }
  while (at < file.bytes.size()) {
    std::size_t end = next_line_end(file.bytes, at);
    std::string_view text = file.bytes.substr(at, end - at);
    if (text.find_first_not_of(" \t\r\f\v") != std::string_view::npos) {
      if (patterns++ == 0)
        first_line = at_line;
    }
    at = end + 1;
    at_line++;
  }
  if (cut) {
    std::string_view kept = file.bytes.substr(cut_line_start, kPatternTextRoom - cut_line_start);
    add_error(file.diagnostics, number,
              joined({"the tester reads only the first 32,002 bytes: this line is cut to '",
                      shown_text_end(kept), "'"}));
  }
  if (patterns > 0) {
    add_error(
        file.diagnostics, first_line,
        patterns == 1
            ? std::string("text beyond byte 32,002: the tester never reads the pattern of this "
                          "line")
            : joined({"text beyond byte 32,002: the tester never reads the ",
                      std::to_string(patterns), " patterns from this line on"}));
  } else if (!cut) {
    add_warning(file.diagnostics, number,
                "text beyond byte 32,002, which the tester never reads (it holds no pattern)");
  }
}

// The letter (0 for "a") whose range holds the line starting at start, or
// -1 when it lies before them all.
int range_of(const TesterFileCheck& file, std::uint32_t start) {
  for (int letter = 25; letter >= 0; letter--) {
    if (file.index.entries[letter + 1] <= start)
      return letter;
  }
  return -1;
}

// A letter as messages show it, from 0 for "a".
std::string shown_letter(int letter) {
  return shown_byte(static_cast<unsigned char>('a' + letter));
}

// Where the line holding the byte at at ends: its LF, or a CR not followed
// by LF, as an editor ends lines; the text's length when none follows.
std::size_t next_line_end(std::string_view bytes, std::size_t at) {
  for (; at < bytes.size(); at++) {
    if (sources::ends_line(bytes, at))
      return at;
  }
  return bytes.size();
}

}  // namespace

}  // namespace tester_rules
