// hyphpat trace: which pattern put each hyphen where, by the tester's rules
// and by TeX's, in the classic picture of the method: each pattern under the
// letters where it occurred, the gap values under the word, the result.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "hyphpat/word_rules.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace hyphtest;
using namespace sources;
using namespace tester_rules;
using namespace tex_rules;
using namespace utf8;

namespace {

constexpr auto kTraceHelp = joined_text(
    "Usage: hyphpat trace [OPTIONS] WORD...\n"
    "Shows for each WORD every pattern that occurred in it, as it stands in the\n"
    "file and placed under the letters where it occurred, then the gap values\n"
    "under the word and the result.\n"
    "\n"
    "By the tester's rules the patterns whose letters stand in the word but that\n"
    "do not count are shown too, marked with the reason, and the result is the\n"
    "line hyphtest writes.  By TeX's rules the word stands between its boundary\n"
    "dots; an exception is shown when one applies, and the hyphens that the left\n"
    "and right minimum cut are marked.\n"
    "\n"
    "Options:\n",
    kPatternsHelp, kLibhyphenHelp,
    "  --both                    both rule sets, and where their results differ\n", kMinimumsHelp,
    "\n", kWriterExitHelp);

// --both, and one word at least.
constexpr WordCommandForm kTraceForm = {kBothOption, 1, static_cast<std::size_t>(-1),
                                        "no word given", ""};

// The picture's columns: the slot of the leading ".", then for each
// character of the word the slot of the gap in front of it and its own,
// then the gap behind the last and the slot of the closing ".".
constexpr std::size_t kPictureColumns = 2 * kInputLineLength + 3;

// The width of the left column, which holds the patterns as in the file.
constexpr std::size_t kLabelWidth = 14;

// One row of the picture: a character in each cell, as UTF-8 bytes.
struct PictureRow {
  char cells[kPictureColumns][4];
  std::uint8_t sizes[kPictureColumns];
  std::size_t used;  // the cells up to the last one written
};

// The column of the character at position q of the dotted word (0 the
// leading ".", 1 the first letter), and of the gap in front of it.
constexpr std::size_t character_column(std::size_t q) {
  return 2 * q;
}
constexpr std::size_t gap_column(std::size_t gap) {
  return 2 * gap + 1;
}

// How a word's result came out under each rule set, for --both: a hyphen
// at which byte offsets of the input.
struct ResultGaps {
  bool hyphen[kInputLineLength + 2];
};

int run_trace(const Subcommand& self, Arguments args);
void trace_tester(const WordRules& rules, std::string_view input, ResultGaps& result,
                  GapValues& gaps, InputLine& word, bool& answered);
void trace_tex(const WordRules& rules, std::string_view input, ResultGaps& result);
void compare_results(const WordRules& rules, std::string_view input, const ResultGaps& tester,
                     const GapValues& tester_gaps, bool answered, const ResultGaps& tex);
std::string_view tester_line_text(const PatternText& text, std::uint16_t line);
void place_pattern(PictureRow& row, std::string_view pattern, std::size_t first_q, bool bytes);
std::string_view shown_byte(const char& byte);
void clear_row(PictureRow& row);
void put_cell(PictureRow& row, std::size_t column, std::string_view character);
void write_row(std::string_view label, const PictureRow& row);
void write_row(std::string_view label, std::size_t label_columns, const PictureRow& row);
void write_row_for_note(std::string_view label, std::size_t label_columns, const PictureRow& row,
                        std::size_t note_column);
std::size_t character_length(std::string_view bytes, std::size_t at);
void write_result_row(std::string_view label, std::string_view shown, const ResultGaps& result);
void write_difference(const WordRules& rules, std::size_t at, const GapValues& tester_gaps,
                      bool answered, bool tex_hyphen);
void write_value_difference(const WordRules& rules, std::size_t at, std::size_t j,
                            unsigned tester_value, unsigned tex_value);
void write_unmet_reason(std::string_view text, std::size_t first_q);
int tex_gap_at(std::size_t at);
const char* tester_reason(TesterCount count);
unsigned digit_at(std::string_view pattern, std::size_t first_q, std::size_t gap);
std::size_t tester_first_q(std::string_view line_text, unsigned position);

// In static storage for their size.
WordRules rules;
TesterOccurrence tester_found[kOccurrenceRoom];
std::size_t tester_found_count;
TexTrace tex_trace_of_word;
std::string_view traced_input;  // the word that tex_trace_of_word traced
PictureRow row;

}  // namespace

const Subcommand kTraceCommand = {"trace", "show which pattern put each hyphen where",
                                  kTraceHelp.data(), run_trace};

namespace {

// Traces each word given.
int run_trace(const Subcommand& self, Arguments args) {
  CommandOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status =
          start_word_command(self, args, kTraceForm, options, operands, rules))
    return *status;

  // Minimums the pattern file's header gave are said before the words.
  if (rules.tex && rules.header_kind != nullptr) {
    write_text(standard_output, "TeX's minimums: ");
    write_text(standard_output, minimum_shown(rules, true));
    write_text(standard_output, ", ");
    write_text(standard_output, minimum_shown(rules, false));
    write_text(standard_output, "\n\n");
  }
  bool first = true;
  for (const char* operand : operands) {
    std::string_view input(operand);
    if (!first)
      write_byte(standard_output, '\n');
    first = false;
    if (rules.libhyphen) {
      trace_dic_word(rules.dic, input);
      continue;
    }
    ResultGaps tester_result{};
    ResultGaps tex_result{};
    GapValues gaps{};
    InputLine word{};
    bool answered = false;
    if (rules.tester)
      trace_tester(rules, input, tester_result, gaps, word, answered);
    if (rules.tester && rules.tex)
      write_byte(standard_output, '\n');
    if (rules.tex)
      trace_tex(rules, input, tex_result);
    if (rules.tester && rules.tex) {
      write_byte(standard_output, '\n');
      compare_results(rules, input, tester_result, gaps, answered, tex_result);
    }
  }
  return kExitSuccess;
}

// Traces one word by the tester's rules.
void trace_tester(const WordRules& rules, std::string_view input, ResultGaps& result,
                  GapValues& gaps, InputLine& word, bool& answered) {
  const TesterPatterns& patterns = rules.tester_patterns;
  answered =
      tester_word(reinterpret_cast<const unsigned char*>(input.data()), input.size(), true, word);
  std::size_t length = std::strlen(reinterpret_cast<const char*>(word.text));
  write_text(standard_output, "by the tester's rules:\n");
  clear_row(row);
  for (std::size_t i = 0; i < length; i++) {
    put_cell(row, character_column(i + 1), shown_byte(reinterpret_cast<const char&>(word.text[i])));
  }
  write_row("word", row);
  if (!answered) {
    write_text(standard_output,
               "result        none: hyphtest answers no line whose first two bytes share no bit\n");
    return;
  }

  std::size_t count = tester_occurrences(patterns, word, tester_found, kOccurrenceRoom, gaps);
  tester_found_count = count;
  std::size_t note_column = gap_column(length) + 3;
  for (std::size_t i = 0; i < count; i++) {
    const TesterOccurrence& found = tester_found[i];
    std::string_view text = tester_line_text(patterns.text, found.line);
    clear_row(row);
    place_pattern(row, text, tester_first_q(text, found.position), true);
    if (found.count == TesterCount::counted) {
      write_row(text, row);
    } else {
      write_row_for_note(text, text.size(), row, note_column);
      write_text(standard_output, "not counted: ");
      write_text(standard_output, tester_reason(found.count));
      write_byte(standard_output, '\n');
    }
  }

  clear_row(row);
  std::size_t shown_gaps = std::min<std::size_t>(length, kGapCount - 1);
  for (std::size_t k = 0; k <= shown_gaps; k++) {
    char digit = static_cast<char>('0' + gaps.g[k]);
    put_cell(row, gap_column(k), std::string_view(&digit, 1));
  }
  write_row("gap values", row);

  unsigned char line[kResultLineRoom];
  std::size_t line_length = hyphenated_line(word, gaps, line);
  write_text(standard_output, "result        ");
  write_bytes(standard_output, line, line_length);
  write_byte(standard_output, '\n');
  // From the gaps, not from the line: a "-" of the word's own is no hyphen.
  std::uint64_t places = tester_hyphen_places(word, gaps);
  for (unsigned k = 0; k <= kShownCharacters; k++)
    result.hyphen[k] = ((places >> k) & 1U) != 0;
}

// Traces one word by TeX's rules.
void trace_tex(const WordRules& rules, std::string_view input, ResultGaps& result) {
  const TexPatternSet& set = rules.tex_patterns;
  TexTrace& trace = tex_trace_of_word;
  tex_trace(set, input, rules.minimums, trace);
  traced_input = input;
  write_text(standard_output, "by TeX's rules:\n");
  if (trace.status == TexWordStatus::invalid_utf8) {
    write_text(standard_output, "result        the word is no valid UTF-8; it stays as it is\n");
    return;
  }
  if (trace.status == TexWordStatus::no_letters) {
    write_text(standard_output, "result        no letter in the word; it stays as it is\n");
    return;
  }
  auto letter = [&](int j) {
    return input.substr(trace.letter_offsets[j],
                        trace.letter_offsets[j + 1] - trace.letter_offsets[j]);
  };
  clear_row(row);
  put_cell(row, character_column(0), ".");
  for (int j = 0; j < trace.letters; j++)
    put_cell(row, character_column(static_cast<std::size_t>(j) + 1), letter(j));
  put_cell(row, character_column(static_cast<std::size_t>(trace.letters) + 1), ".");
  write_row("word", row);

  if (trace.exception >= 0) {
    TexSourceText exception = tex_exception_text(set, static_cast<std::uint32_t>(trace.exception));
    write_text(standard_output, "exception     ");
    write_text(standard_output, exception.text);
    write_text(standard_output, "   (line ");
    write_number(standard_output, exception.line);
    write_text(standard_output, ")\n");
  }
  std::size_t note_column = gap_column(static_cast<std::size_t>(trace.letters)) + 3;
  for (std::size_t i = 0; i < trace.occurrence_count; i++) {
    const TexOccurrence& found = trace.occurrences[i];
    TexSourceText pattern = tex_pattern_text(set, found.pattern);
    clear_row(row);
    place_pattern(row, pattern.text, found.start, false);
    write_row(pattern.text, utf8_character_count(pattern.text), row);
  }

  clear_row(row);
  bool cut = false;
  // The gaps in front of the first letter and behind the last are no
  // places for a hyphen, odd or not; the marks show the ones inside.
  auto is_cut = [&](int j) {
    return j > 0 && j < trace.letters && trace.gaps[j] != TexGap::none &&
           trace.gaps[j] != TexGap::hyphen;
  };
  for (int j = 0; j <= trace.letters; j++) {
    char digit = static_cast<char>('0' + trace.values[j]);
    put_cell(row, gap_column(static_cast<std::size_t>(j)), std::string_view(&digit, 1));
    cut = cut || is_cut(j);
  }
  write_row("gap values", row);
  if (cut) {
    clear_row(row);
    for (int j = 0; j <= trace.letters; j++) {
      if (is_cut(j))
        put_cell(row, gap_column(static_cast<std::size_t>(j)), "x");
    }
    write_row_for_note("minimums", std::strlen("minimums"), row, note_column);
    write_text(standard_output, "x: odd, cut by ");
    write_text(standard_output, minimum_shown(rules, true));
    write_text(standard_output, " or ");
    write_text(standard_output, minimum_shown(rules, false));
    write_byte(standard_output, '\n');
  }

  write_text(standard_output, "result        ");
  write_tex_hyphenated(standard_output, input, trace.hyphens, rules.mark);
  write_byte(standard_output, '\n');
  // The comparison with the tester's result looks at its 127 bytes only.
  for (int h = 0; h < trace.hyphens.count && trace.hyphens.offsets[h] <= kInputLineLength; h++)
    result.hyphen[trace.hyphens.offsets[h]] = true;
}

// Shows the two results one under the other, marks where they differ and
// says which rule made each difference.
void compare_results(const WordRules& rules, std::string_view input, const ResultGaps& tester,
                     const GapValues& tester_gaps, bool answered, const ResultGaps& tex) {
  std::string_view shown = input.substr(0, std::min<std::size_t>(input.size(), kInputLineLength));
  write_result_row("tester       ", shown, tester);
  write_result_row("TeX          ", shown, tex);
  std::size_t last_difference = shown.size() + 1;
  for (std::size_t at = 0; at <= shown.size(); at++) {
    if (tester.hyphen[at] != tex.hyphen[at])
      last_difference = at;
  }
  if (last_difference > shown.size()) {
    write_text(standard_output, "no difference\n");
    return;
  }
  // A mark under each gap that differs, in the gap's column of the rows.
  write_text(standard_output, "differ       ");
  for (std::size_t at = 0; at <= last_difference;) {
    write_byte(standard_output, tester.hyphen[at] != tex.hyphen[at] ? '^' : ' ');
    if (at == last_difference)
      break;
    write_byte(standard_output, ' ');
    at += character_length(shown, at);
  }
  write_byte(standard_output, '\n');

  for (std::size_t at = 0; at <= shown.size(); at++) {
    if (tester.hyphen[at] == tex.hyphen[at])
      continue;
    write_text(standard_output, "at \"");
    write_text(standard_output, shown.substr(0, at));
    write_text(standard_output, "-\": ");
    write_difference(rules, at, tester_gaps, answered, tex.hyphen[at]);
    write_byte(standard_output, '\n');
  }
}

// Writes a result over the bytes shown, a character and the gap in front of
// it in turn, "-" where the gap has a hyphen; no spaces at its end.
void write_result_row(std::string_view label, std::string_view shown, const ResultGaps& result) {
  write_text(standard_output, label);
  for (std::size_t at = 0; at < shown.size();) {
    write_byte(standard_output, result.hyphen[at] ? '-' : ' ');
    std::size_t size = character_length(shown, at);
    write_text(standard_output, shown.substr(at, size));
    at += size;
  }
  if (result.hyphen[shown.size()])
    write_byte(standard_output, '-');
  write_byte(standard_output, '\n');
}

// Says which rule made the results differ at byte offset at: tex_hyphen
// tells whether TeX has the hyphen there (and the tester none) or the
// other way round.
void write_difference(const WordRules& rules, std::size_t at, const GapValues& tester_gaps,
                      bool answered, bool tex_hyphen) {
  const TexTrace& trace = tex_trace_of_word;
  int j = tex_gap_at(at);
  unsigned tester_value = at < kGapCount ? tester_gaps.g[at] : 0;
  unsigned tex_value = j >= 0 ? trace.values[j] : 0;
  if (!answered) {
    write_text(standard_output, "hyphtest does not answer this line");
  } else if (tex_hyphen && at == 1 && tester_value % 2 == 1) {
    write_text(standard_output, "the tester writes no hyphen behind the first character");
  } else if (tex_hyphen && at >= kShownCharacters) {
    write_text(standard_output, "the tester shows 40 characters, with no hyphen behind the 40th");
  } else if (!tex_hyphen && trace.status == TexWordStatus::invalid_utf8) {
    write_text(standard_output, "TeX leaves a word that is no valid UTF-8 as it is");
  } else if (!tex_hyphen && j < 0) {
    write_text(standard_output, "TeX hyphenates the first run of letters only, at most 63");
  } else if (!tex_hyphen && trace.gaps[j] == TexGap::cut_left) {
    write_text(standard_output, "TeX's left minimum, ");
    write_text(standard_output, minimum_shown(rules, true));
  } else if (!tex_hyphen && trace.gaps[j] == TexGap::cut_right) {
    write_text(standard_output, "TeX's right minimum, ");
    write_text(standard_output, minimum_shown(rules, false));
  } else if (!tex_hyphen && trace.gaps[j] == TexGap::cut_short) {
    write_text(standard_output, "TeX's minimums: the word is shorter than the two together");
  } else if (trace.exception >= 0) {
    write_text(standard_output, "TeX takes the exception");
  } else {
    write_value_difference(rules, at, static_cast<std::size_t>(j), tester_value, tex_value);
  }
}

// Says which pattern won the gap under one rule set, and why the other one
// did not count it.
void write_value_difference(const WordRules& rules, std::size_t at, std::size_t j,
                            unsigned tester_value, unsigned tex_value) {
  const TexTrace& trace = tex_trace_of_word;
  if (tex_value > tester_value) {
    for (std::size_t i = 0; i < trace.occurrence_count; i++) {
      const TexOccurrence& found = trace.occurrences[i];
      std::string_view text = tex_pattern_text(rules.tex_patterns, found.pattern).text;
      if (digit_at(text, found.start, j) != tex_value)
        continue;
      write_text(standard_output, "TeX counts ");
      write_text(standard_output, text);
      write_text(standard_output, "; the tester does not");
      for (std::size_t t = 0; t < tester_found_count; t++) {
        const TesterOccurrence& line = tester_found[t];
        std::string_view line_text = tester_line_text(rules.tester_patterns.text, line.line);
        if (line_text == text && tester_first_q(line_text, line.position) == found.start) {
          write_text(standard_output, " (");
          write_text(standard_output, tester_reason(line.count));
          write_byte(standard_output, ')');
          return;
        }
      }
      write_text(standard_output, " meet it");
      write_unmet_reason(text, found.start);
      return;
    }
  } else {
    for (std::size_t t = 0; t < tester_found_count; t++) {
      const TesterOccurrence& line = tester_found[t];
      std::string_view text = tester_line_text(rules.tester_patterns.text, line.line);
      if (line.count == TesterCount::counted &&
          digit_at(text, tester_first_q(text, line.position), at) == tester_value) {
        write_text(standard_output, "the tester counts ");
        write_text(standard_output, text);
        write_text(standard_output, "; TeX does not meet it there");
        return;
      }
    }
  }
  write_text(standard_output, "the values differ");
}

// Says why the tester met no line of a pattern that TeX counted with its
// first character at position first_q of the dotted word: a letter of the
// word in upper case, which the tester takes as typed, or no such line.
void write_unmet_reason(std::string_view text, std::size_t first_q) {
  const TexTrace& trace = tex_trace_of_word;
  std::size_t q = first_q;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t size = character_length(text, at);
    std::string_view c = text.substr(at, size);
    at += size;
    if (c[0] >= '0' && c[0] <= '9')
      continue;
    if (q >= 1 && q <= static_cast<std::size_t>(trace.letters)) {
      std::string_view typed = traced_input.substr(
          trace.letter_offsets[q - 1], trace.letter_offsets[q] - trace.letter_offsets[q - 1]);
      if (typed != c) {
        write_text(standard_output, " (it takes the word's bytes as typed, and ");
        write_text(standard_output, typed);
        write_text(standard_output, " is no ");
        write_text(standard_output, c);
        write_byte(standard_output, ')');
        return;
      }
    }
    q++;
  }
  write_text(standard_output, " (it has no such line in the bytes it reads)");
}

// The TeX gap at a byte offset of the input, or -1 where the TeX word has
// none.
int tex_gap_at(std::size_t at) {
  const TexTrace& trace = tex_trace_of_word;
  if (trace.status != TexWordStatus::hyphenated)
    return -1;
  for (int j = 0; j <= trace.letters; j++) {
    if (trace.letter_offsets[j] == at)
      return j;
  }
  return -1;
}

// The text of the tester's line that starts at line, without its line end.
std::string_view tester_line_text(const PatternText& text, std::uint16_t line) {
  std::uint16_t end = line;
  while (text.bytes[end] > 0x0D)
    end++;
  return {reinterpret_cast<const char*>(text.bytes + line), static_cast<std::size_t>(end - line)};
}

// Puts the pattern's characters into the row, its first character at
// position first_q of the dotted word and each digit in the gap slot in
// front of the character that follows it; by bytes for the tester's rules,
// by UTF-8 characters for TeX's.
void place_pattern(PictureRow& row, std::string_view pattern, std::size_t first_q, bool bytes) {
  std::size_t q = first_q;
  for (std::size_t at = 0; at < pattern.size();) {
    std::size_t size = bytes ? 1 : character_length(pattern, at);
    std::string_view c = bytes ? shown_byte(pattern[at]) : pattern.substr(at, size);
    if (c[0] >= '0' && c[0] <= '9') {
      if (q > 0)
        put_cell(row, gap_column(q - 1), c);
    } else {
      put_cell(row, character_column(q), c);
      q++;
    }
    at += size;
  }
}

// A byte as the tester's picture shows it: itself when it is printable
// ASCII, else "?", so that the columns stay one byte each and no control
// byte reaches the terminal.
std::string_view shown_byte(const char& byte) {
  auto c = static_cast<unsigned char>(byte);
  if (c > 0x20 && c < 0x7F)
    return {&byte, 1};
  return "?";
}

// Empties a row.
void clear_row(PictureRow& row) {
  row.used = 0;
}

// Writes one character into a cell of the row; cells beyond the row's room
// are dropped.
void put_cell(PictureRow& row, std::size_t column, std::string_view character) {
  if (column >= kPictureColumns)
    return;
  for (std::size_t c = row.used; c < column; c++)
    row.sizes[c] = 0;
  if (column >= row.used)
    row.used = column + 1;
  std::size_t size = std::min<std::size_t>(character.size(), sizeof row.cells[column]);
  std::memcpy(row.cells[column], character.data(), size);
  row.sizes[column] = static_cast<std::uint8_t>(size);
}

// Writes a labelled row, a character a cell, and its line end; the label
// takes a column a byte, as the tester's bytes and the names do.
void write_row(std::string_view label, const PictureRow& row) {
  write_row(label, label.size(), row);
}

// The same, the label taking label_columns columns.
void write_row(std::string_view label, std::size_t label_columns, const PictureRow& row) {
  write_row_for_note(label, label_columns, row, 0);
  write_byte(standard_output, '\n');
}

// Writes a labelled row, a character a cell, and spaces up to note_column,
// where the caller writes a note and the line end.  A label too wide for
// its column stands on a line of its own above the row, so that the row
// keeps the word's columns.
void write_row_for_note(std::string_view label, std::size_t label_columns, const PictureRow& row,
                        std::size_t note_column) {
  write_text(standard_output, label);
  if (label_columns >= kLabelWidth) {
    write_byte(standard_output, '\n');
    label_columns = 0;
  }
  for (std::size_t c = label_columns; c < kLabelWidth; c++)
    write_byte(standard_output, ' ');
  for (std::size_t c = 0; c < row.used; c++) {
    if (row.sizes[c] == 0) {
      write_byte(standard_output, ' ');
    } else {
      write_bytes(standard_output, row.cells[c], row.sizes[c]);
    }
  }
  for (std::size_t c = row.used; c < note_column; c++)
    write_byte(standard_output, ' ');
}

// The length of the character at bytes[at]: that of a well-formed UTF-8
// character, else one byte.
std::size_t character_length(std::string_view bytes, std::size_t at) {
  std::uint32_t code_point;
  int size = decode_utf8(bytes, at, code_point);
  return size > 0 ? static_cast<std::size_t>(size) : 1;
}

// The digit that the pattern, its first character at position first_q of
// the dotted word, puts on the gap in front of the word's character gap;
// 0 for none.
unsigned digit_at(std::string_view pattern, std::size_t first_q, std::size_t gap) {
  std::size_t q = first_q;
  for (std::size_t at = 0; at < pattern.size();) {
    std::size_t size = character_length(pattern, at);
    char c = pattern[at];
    if (c >= '0' && c <= '9') {
      // In front of the character at q of the dotted word, which is the
      // word's character q - 1.
      if (q == gap + 1)
        return static_cast<unsigned>(c - '0');
    } else {
      q++;
    }
    at += size;
  }
  return 0;
}

// Where the tester's line, its first letter at the word's position, starts
// in the dotted word: a leading "." stands in front of the first letter.
std::size_t tester_first_q(std::string_view line_text, unsigned position) {
  return position + (line_text.starts_with('.') ? 0U : 1U);
}

// Why a line did not count, in a few words.
const char* tester_reason(TesterCount count) {
  switch (count) {
    case TesterCount::counted:
      return "";
    case TesterCount::word_end:
      return "no closing \".\", and the word ends there";
    case TesterCount::last_letter:
      return "no pattern starts at the word's last letter";
    case TesterCount::word_start:
      return "a \".\" line behind the head of the file";
    case TesterCount::wrong_group:
      return "outside the group of its key letter";
    case TesterCount::not_tried:
      break;
  }
  return "the byte rules pass it over";
}

}  // namespace
