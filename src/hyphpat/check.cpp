// hyphpat check: where a pattern file breaks the tester's file rules, and
// what the tester makes of it.  The file is loaded as the tester loads it
// and indexed by the tester's own code; the head and the letter ranges that
// result say where each line is really tried.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "console/console.h"
#include "hyphpat/diagnostics.h"
#include "hyphpat/options.h"
#include "hyphpat/pattern_source.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "patterns/letter_index.h"
#include "patterns/pattern_file.h"
#include "tex_rules/tex_load.h"
#include "tex_rules/tex_patterns.h"
#include "tex_rules/unicode.h"

namespace {

constexpr char kCheckHelp[] =
    "Usage: hyphpat check [FILE]\n"
    "       hyphpat check --tex [--exceptions=LIST] [FILE]\n"
    "Reads FILE as hyphtest reads its pattern file (the first 32,002 bytes),\n"
    "indexes it with the tester's own code, and reports each place where it\n"
    "breaks the file rules, as FILE:LINE: error: or FILE:LINE: warning:, with\n"
    "what the tester does there.  Ends with a summary: the patterns in the head\n"
    "and in the range of each letter, and the bytes read.\n"
    "\n"
    "FILE defaults to the txhyphen.dat that hyphtest opens in the current\n"
    "folder, found the same way; \"-\" is standard input.\n"
    "\n"
    "With --tex, FILE is read as TeX reads its patterns (a TeX source or a list\n"
    "in any order, UTF-8), with the exceptions of LIST (one a line) besides its\n"
    "own, and the report says what TeX would refuse: the same letters twice\n"
    "with other digits, two digits in a row, invalid UTF-8, a character that no\n"
    "loader can make a letter.  A character that Unicode calls no letter or mark\n"
    "(\"'\", \"-\", ZWJ) is a warning that names the \\lccode its loader must set.\n"
    "\n"
    "Exit status: 0 when there is no error, 1 when there is one, 2 for a usage\n"
    "error or a file that cannot be read.\n";

constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;
// Longest line the tester keeps of a typed word.
constexpr std::size_t kLongestWord = kInputLineLength;

// A character of the patterns or exceptions that Unicode calls no letter
// or mark: where it first stands, and in how many items.
struct LoaderLetter {
  std::uint32_t code_point;
  std::uint32_t line;
  std::string_view item;       // the first item that holds it
  std::string_view character;  // as it stands there
  const char* last_item;       // the last item counted
  std::size_t items;
};

// The loader's letters of a file in the order met, and where each stands
// among them by its code point.
struct LoaderLetters {
  std::vector<LoaderLetter> found;
  std::unordered_map<std::uint32_t, std::size_t> index;
};

// One line as the tester's scans see it: from its start up to the first
// byte of 0x0A or below, LF or any other.
struct TesterLine {
  std::uint32_t start;
  std::uint32_t end;     // the byte that ends it, or the text's length
  std::uint32_t number;  // as an editor counts lines: by LF
};

// The file as the tester has it, and what is found in it.
struct CheckedFile {
  std::string_view bytes;  // all of the file
  std::unique_ptr<PatternText> text = std::make_unique<PatternText>();
  std::uint16_t length = 0;
  LetterIndex index{};
  bool index_complete = false;
  std::vector<TesterLine> lines;
  std::vector<bool> in_head;
  std::vector<bool> seen_by_index;  // the index's walk looked at its key letter
  std::uint32_t head_end_line = 0;  // the last line of the head; 0: no head
  // The letters (and dots) of each pattern met -> its line number and text.
  std::unordered_map<std::string, std::pair<std::uint32_t, std::string_view>> seen_letters;
  Diagnostics diagnostics;
};

int run_check(const Subcommand& self, Arguments args);
int check_as_tex(const WordOptions& options, std::vector<unsigned char>&& bytes,
                 Diagnostics& diagnostics);
void find_loader_letters(const std::vector<SourceItem>& items, bool exceptions,
                         LoaderLetters& letters);
void warn_of_loader_letters(const LoaderLetters& letters, Diagnostics& diagnostics);
std::string tex_character(std::uint32_t code_point);
void load_as_tester(CheckedFile& file);
void find_lines(CheckedFile& file);
void walk_as_index(CheckedFile& file);
void check_line(CheckedFile& file, std::size_t i);
void check_line_end(CheckedFile& file, const TesterLine& line, std::uint32_t& body_end);
void check_place(CheckedFile& file, std::size_t i, std::string_view body);
void check_bytes(CheckedFile& file, const TesterLine& line, std::string_view body);
void check_repeats(CheckedFile& file, std::size_t i, std::string_view body);
void check_beyond_room(CheckedFile& file);
int range_of(const CheckedFile& file, std::uint32_t start);
void write_summary(const CheckedFile& file);
std::string shown_letter(int letter);

}  // namespace

const Subcommand kCheckCommand = {"check", "report where a pattern file breaks the tester's rules",
                                  kCheckHelp, run_check};

namespace {

// Checks the file named by the one operand, or the tester's own.
int run_check(const Subcommand& self, Arguments args) {
  WordOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status =
          parse_word_options(self, args, kTexOption | kExceptionsOption, options, operands))
    return *status;
  if (operands.size() > 1)
    return usage_error(self, "more than one file given");
  if (options.exceptions != nullptr && !options.tex)
    return usage_error(self, "--exceptions is for TeX's rules: add --tex");

  std::vector<unsigned char> bytes;
  CheckedFile file;
  if (operands.empty()) {
    if (!read_tester_file(bytes))
      return kExitTrouble;
    file.diagnostics.file = kTesterFileShown;
  } else {
    if (!read_whole_file(operands[0], bytes))
      return kExitTrouble;
    file.diagnostics.file = operands[0];
  }
  file.bytes = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (options.tex)
    return check_as_tex(options, std::move(bytes), file.diagnostics);

  PatternSource source;
  read_pattern_source(file.bytes, source);
  if (source.layout == SourceLayout::tex) {
    add_warning(file.diagnostics, 0,
                "a TeX source, which the tester reads line by line as it stands (hyphpat "
                "convert writes it in the tester's layout)");
  }

  load_as_tester(file);
  find_lines(file);
  walk_as_index(file);
  for (std::size_t i = 0; i < file.lines.size(); i++)
    check_line(file, i);
  check_beyond_room(file);
  if (!file.index_complete) {
    add_error(file.diagnostics, 0,
              "no line of key letter 'z': the tester's index is never complete, and it stops "
              "with \"end\" at start-up");
  }
  write_diagnostics(file.diagnostics, standard_output);
  write_summary(file);
  return file.diagnostics.errors > 0 ? kExitFindings : kExitSuccess;
}

// Checks the file by TeX's rules: reads it as a source, adds its patterns
// and exceptions (and those of the exceptions list) to a pattern set as TeX
// would, and reports what TeX would refuse; then a summary.
int check_as_tex(const WordOptions& options, std::vector<unsigned char>&& bytes,
                 Diagnostics& diagnostics) {
  // The exceptions list has messages of its own, under its name.
  Diagnostics list_diagnostics;
  std::vector<unsigned char> list_bytes;
  std::string_view list_text;
  if (options.exceptions != nullptr) {
    list_diagnostics.file = options.exceptions;
    if (!read_whole_file(options.exceptions, list_bytes))
      return kExitTrouble;
    list_text =
        std::string_view(reinterpret_cast<const char*>(list_bytes.data()), list_bytes.size());
  }
  TexPatternSet set;
  TexLoaded loaded;
  tex_load_sources(set, std::move(bytes), options.exceptions != nullptr ? &list_text : nullptr,
                   TexLoadOptions{.keep_items = true}, loaded);
  const PatternSource& source = loaded.patterns;
  const PatternSource& list = loaded.exceptions;
  for (std::size_t i = 0; i < loaded.reader_problems; i++) {
    const TexLoadProblem& fault = loaded.problems[i];
    if (fault.is_error) {
      add_error(diagnostics, fault.line, fault.message);
    } else {
      add_warning(diagnostics, fault.line, fault.message);
    }
  }
  LoaderLetters own_letters;
  find_loader_letters(source.patterns, false, own_letters);
  find_loader_letters(source.exceptions, true, own_letters);
  warn_of_loader_letters(own_letters, diagnostics);
  LoaderLetters list_letters;
  find_loader_letters(list.exceptions, true, list_letters);
  warn_of_loader_letters(list_letters, list_diagnostics);
  for (std::size_t i = loaded.reader_problems; i < loaded.problems.size(); i++) {
    const TexLoadProblem& refusal = loaded.problems[i];
    add_error(
        refusal.file == TexLoadFile::exceptions ? list_diagnostics : diagnostics, refusal.line,
        refusal.item.empty() ? refusal.message
                             : joined({"'", shown_pattern(refusal.item), "': ", refusal.message}));
  }
  if (source.layout == SourceLayout::tex && source.patterns.empty())
    add_warning(diagnostics, 0, "no patterns: the source has no \\patterns{...} or it is empty");

  write_diagnostics(diagnostics, standard_output);
  write_diagnostics(list_diagnostics, standard_output);
  OutputStream& out = standard_output;
  write_text(out, diagnostics.file);
  write_text(out, ": ");
  write_number(out, source.patterns.size());
  write_text(out, source.patterns.size() == 1 ? " pattern, " : " patterns, ");
  std::size_t exceptions = source.exceptions.size() + list.exceptions.size();
  write_number(out, exceptions);
  write_text(out,
             exceptions == 1 ? " exception, by TeX's rules; " : " exceptions, by TeX's rules; ");
  std::size_t errors = diagnostics.errors + list_diagnostics.errors;
  std::size_t warnings = diagnostics.warnings + list_diagnostics.warnings;
  write_number(out, errors);
  write_text(out, errors == 1 ? " error, " : " errors, ");
  write_number(out, warnings);
  write_text(out, warnings == 1 ? " warning\n" : " warnings\n");
  return errors > 0 ? kExitFindings : kExitSuccess;
}

// Adds to the problem just recorded the pattern or exception it is about.
// Gathers the characters of items that TeX takes as letters only where a
// loader gives them an \lccode: neither letters nor marks to Unicode, nor
// a digit, ".", or an exception's "-", nor a character no loader can make
// a letter (that is an error of its own).
void find_loader_letters(const std::vector<SourceItem>& items, bool exceptions,
                         LoaderLetters& letters) {
  for (const SourceItem& item : items) {
    std::uint32_t code_point = 0;
    for (std::size_t at = 0, length = 0; at < item.text.size(); at += length) {
      length = static_cast<std::size_t>(decode_utf8(item.text, at, code_point));
      if (length == 0)
        break;
      if (code_point == '.' || (exceptions && code_point == '-') ||
          !unicode_may_be_letter(code_point) || unicode_is_letter_or_mark(code_point))
        continue;
      auto [place, is_new] = letters.index.try_emplace(code_point, letters.found.size());
      if (is_new) {
        letters.found.push_back(
            {code_point, item.line, item.text, item.text.substr(at, length), item.text.data(), 1});
        continue;
      }
      LoaderLetter& same = letters.found[place->second];
      if (same.last_item != item.text.data()) {
        same.last_item = item.text.data();
        same.items++;
      }
    }
  }
}

// Warns of each loader's letter once, at the first item that holds it.
void warn_of_loader_letters(const LoaderLetters& letters, Diagnostics& diagnostics) {
  for (const LoaderLetter& letter : letters.found) {
    std::uint32_t c = letter.code_point;
    std::string count = std::to_string(letter.items);
    std::string_view rule =
        "\" is no letter or mark to Unicode: TeX takes it as a letter where the loader sets "
        "\\lccode";
    add_warning(diagnostics, letter.line,
                joined({"'", shown_pattern(letter.item), "': \"", shown_pattern(letter.character),
                        rule, tex_character(c), "=", tex_character(unicode_lowercase(c)), " (",
                        count, letter.items == 1 ? " item holds it)" : " items hold it)"}));
  }
}

// A character as TeX's \lccode names it: `\x for printable ASCII, else
// its code in hexadecimal, "2019.
std::string tex_character(std::uint32_t code_point) {
  if (code_point > 0x20 && code_point < 0x7F)
    return std::string("`\\") + static_cast<char>(code_point);
  const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (int shift = 20; shift >= 0; shift -= 4) {
    if (shift < 16 || (code_point >> shift) != 0)
      hex += digits[code_point >> shift & 0xF];
  }
  return "\"" + hex;
}

// Loads the file's first bytes into the tester's table, zeros behind them,
// and indexes them with the tester's code.
void load_as_tester(CheckedFile& file) {
  std::size_t length = file.bytes.size() < kPatternTextRoom ? file.bytes.size() : kPatternTextRoom;
  std::memcpy(file.text->bytes, file.bytes.data(), length);
  std::memset(file.text->bytes + length, 0, sizeof file.text->bytes - length);
  file.length = static_cast<std::uint16_t>(length);
  file.index_complete = build_letter_index(*file.text, file.length, file.index);
}

// Cuts the loaded text into lines as the tester's scans do, and finds the
// head: the word-start lines that the tester tries at a word's start.
void find_lines(CheckedFile& file) {
  const unsigned char* text = file.text->bytes;
  std::uint32_t number = 1;
  for (std::uint32_t start = 0; start < file.length;) {
    std::uint32_t end = start;
    while (text[end] > kLineFeed)
      end++;
    file.lines.push_back({start, end, number});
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
void walk_as_index(CheckedFile& file) {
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
void check_line(CheckedFile& file, std::size_t i) {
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
void check_line_end(CheckedFile& file, const TesterLine& line, std::uint32_t& body_end) {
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
void check_place(CheckedFile& file, std::size_t i, std::string_view body) {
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
void check_bytes(CheckedFile& file, const TesterLine& line, std::string_view body) {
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
void check_repeats(CheckedFile& file, std::size_t i, std::string_view body) {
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
void check_beyond_room(CheckedFile& file) {
  if (file.bytes.size() <= kPatternTextRoom)
    return;
  std::string_view read = file.bytes.substr(0, kPatternTextRoom);
  auto number = static_cast<std::uint32_t>(1 + std::count(read.begin(), read.end(), '\n'));
  std::size_t cut_line_start = read.rfind('\n');
  cut_line_start = cut_line_start == std::string_view::npos ? 0 : cut_line_start + 1;
  bool cut = cut_line_start < kPatternTextRoom && file.bytes[kPatternTextRoom] != '\n';

  // Count the patterns that start behind the room, line by line.
  std::size_t patterns = 0;
  std::uint32_t first_line = 0;
  std::uint32_t at_line = number;
  std::size_t at = kPatternTextRoom;
  if (cut) {
    // The cut line's rest is no pattern of its own.
    std::size_t end = file.bytes.find('\n', at);
    at = end == std::string_view::npos ? file.bytes.size() : end + 1;
    at_line++;
  } else if (at < file.bytes.size() && file.bytes[at] == '\n') {
    at++;
    at_line++;
  }
  while (at < file.bytes.size()) {
    std::size_t end = file.bytes.find('\n', at);
    if (end == std::string_view::npos)
      end = file.bytes.size();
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
                      shown_pattern(kept), "'"}));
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
int range_of(const CheckedFile& file, std::uint32_t start) {
  for (int letter = 25; letter >= 0; letter--) {
    if (file.index.entries[letter + 1] <= start)
      return letter;
  }
  return -1;
}

// Writes the one-line summary: patterns in the head and in each range,
// bytes read, messages.
void write_summary(const CheckedFile& file) {
  std::size_t head = 0;
  std::size_t in_range[26] = {};
  for (std::size_t i = 0; i < file.lines.size(); i++) {
    if (file.lines[i].end == file.lines[i].start)
      continue;
    if (file.in_head[i]) {
      head++;
    } else if (file.index_complete) {
      int range = range_of(file, file.lines[i].start);
      if (range >= 0)
        in_range[range]++;
    }
  }
  OutputStream& out = standard_output;
  write_text(out, file.diagnostics.file);
  write_text(out, ": head ");
  write_number(out, head);
  if (file.index_complete) {
    for (int letter = 0; letter < 26; letter++) {
      write_text(out, ", ");
      write_byte(out, static_cast<unsigned char>('a' + letter));
      write_byte(out, ' ');
      write_number(out, in_range[letter]);
    }
  } else {
    write_text(out, ", no letter index");
  }
  write_text(out, "; ");
  write_number(out, file.length);
  write_text(out, " of 32002 bytes read; ");
  write_number(out, file.diagnostics.errors);
  write_text(out, file.diagnostics.errors == 1 ? " error, " : " errors, ");
  write_number(out, file.diagnostics.warnings);
  write_text(out, file.diagnostics.warnings == 1 ? " warning\n" : " warnings\n");
}

// A letter as messages show it, from 0 for "a".
std::string shown_letter(int letter) {
  return shown_byte(static_cast<unsigned char>('a' + letter));
}

}  // namespace
