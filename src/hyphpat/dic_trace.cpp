// trace --libhyphen: each pass of libhyphen's levels over a word, the
// patterns it applied under the word, what the minimums and NOHYPHEN took,
// and the patterns that TeX's matching would apply there and libhyphen's
// does not.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "hyphpat/dic_rules.h"
#include "hyphpat/streams.h"
#include "utf8/utf8.h"

using namespace libhyphen_rules;

namespace {

// The column of the word's first character in a picture row.
constexpr std::size_t kFirstColumn = 14;

// A row of the picture, one text a column.
std::vector<std::string> cells;

// The length of the character of text at byte at: as its lead byte tells in
// UTF-8, so that a pattern's stray or cut byte is a character of its own.
std::size_t character_length(const DicFile& file, std::string_view text, std::size_t at) {
  std::size_t length = file.utf8 ? dic_utf8_length(static_cast<unsigned char>(text[at])) : 1;
  return std::min(length, text.size() - at);
}

// The characters of text (bytes of the charset), each as UTF-8.
std::vector<std::string> characters_of(const DicFile& file, std::string_view text) {
  std::vector<std::string> out;
  char decoded[16];
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = character_length(file, text, at);
    out.emplace_back(decoded, dic_decode(file.charset, text.substr(at, length), decoded));
    at += length;
  }
  return out;
}

void clear_cells() {
  cells.assign(kFirstColumn, " ");
}

void put(std::size_t column, const std::string& text) {
  if (cells.size() <= column)
    cells.resize(column + 1, " ");
  cells[column] = text;
}

// Writes a row under its label, UTF-8.  A label too wide for its column
// stands on a line of its own above the row, so that the row keeps the
// word's columns.
void write_cells(std::string_view label) {
  std::size_t label_columns = utf8::utf8_character_count(label);
  std::string line(label);
  if (label_columns >= kFirstColumn) {
    line += '\n';
    label_columns = 0;
  }
  line.append(kFirstColumn - label_columns, ' ');
  // A row ends in the word's closing dot or a note, never in a blank.
  for (std::size_t i = kFirstColumn; i < cells.size(); i++)
    line += cells[i];
  write_text(standard_output, line);
  write_byte(standard_output, '\n');
}

// The byte offset of each character of text, as characters_of splits it,
// and its end.
std::vector<std::size_t> character_starts(const DicFile& file, std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at += character_length(file, text, at))
    starts.push_back(at);
  starts.push_back(text.size());
  return starts;
}

// The index of the character that holds byte at.
std::size_t character_at(const std::vector<std::size_t>& starts, std::size_t at) {
  return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) -
                                  starts.begin()) -
         1;
}

// Puts a pattern's letters and values under the characters of the dotted
// part it matched, its last letter at byte end.
void place_match(const DicFile& file, const DicLevel& level, const DicMatch& match,
                 const std::vector<std::size_t>& starts, std::size_t end) {
  std::string_view written = dic_pattern_text(level, match);
  written = written.substr(0, written.find('/'));
  std::string letters;
  for (char c : written) {
    if (c < '0' || c > '9')
      letters.push_back(c);
  }
  std::size_t first = end + 1 - letters.size();
  std::vector<std::string> shown = characters_of(file, letters);
  std::vector<std::size_t> own = character_starts(file, letters);
  std::string_view digits =
      std::string_view(level.digits).substr(match.digits_offset, match.digits_length);
  std::size_t gaps = letters.size() + 1;
  for (std::size_t k = 0; k + 1 < own.size(); k++) {
    std::size_t column = kFirstColumn + 2 * character_at(starts, first + own[k]);
    put(column, shown[k]);
    // The value behind the character, and in front of the first.
    std::size_t after = own[k + 1];  // the gap behind the character's last byte
    std::size_t from_end = gaps - after;
    if (from_end <= digits.size() && digits[digits.size() - from_end] != '0')
      put(column + 1, std::string(1, digits[digits.size() - from_end]));
    if (k == 0 && gaps <= digits.size() && digits[digits.size() - gaps] != '0')
      put(column - 1, std::string(1, digits[digits.size() - gaps]));
  }
}

// Every pattern of level that stands in dotted, as TeX finds them: walked
// down the automaton from each byte, without fallbacks.
void all_occurrences(const DicLevel& level, std::string_view dotted,
                     std::vector<DicApplied>& found) {
  for (std::size_t start = 0; start < dotted.size(); start++) {
    std::uint32_t state = 0;
    for (std::size_t i = start; i < dotted.size(); i++) {
      const DicState& here = level.states[state];
      const DicTransition* t = level.transitions.data() + here.first_transition;
      const DicTransition* last = t + here.transition_count;
      while (t != last && t->byte != static_cast<unsigned char>(dotted[i]))
        t++;
      if (t == last)
        break;
      state = t->target;
      if (level.states[state].match >= 0) {
        found.push_back(
            {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(level.states[state].match)});
      }
    }
  }
}

std::string shown_text(const DicFile& file, std::string_view bytes) {
  std::string out;
  for (const std::string& c : characters_of(file, bytes))
    out += c;
  return out;
}

// Traces one pass: the part with its dots, the patterns under it, what
// TeX would apply beside them, the minimums' cuts.
void trace_pass(const DicRules& rules, std::string_view word, const DicTrace& trace,
                const DicPass& pass) {
  const DicFile& file = rules.file;
  std::string indent(2 * static_cast<std::size_t>(pass.depth), ' ');
  std::string_view part = word.substr(pass.from, pass.to - pass.from);
  if (pass.level == kDicMinimumsPass) {
    // The minimums of a broken part, once its parts are hyphenated.
    if (pass.cut_count == 0)
      return;
    write_text(standard_output, indent + "minimums " + std::to_string(pass.left) + " and " +
                                    std::to_string(pass.right) + " of \"" + shown_text(file, part) +
                                    "\" take the hyphen behind:");
    for (std::uint32_t c = pass.first_cut; c < pass.first_cut + pass.cut_count; c++) {
      write_text(
          standard_output,
          " \"" + shown_text(file, word.substr(pass.from, trace.cut[c] + 1 - pass.from)) + "\"");
    }
    write_byte(standard_output, '\n');
    return;
  }
  const DicLevel& level = file.levels[pass.level];
  std::string dotted(1, '.');
  dotted.append(part);
  dotted.push_back('.');
  for (char& c : dotted) {
    if (c >= '0' && c <= '9')
      c = '.';
  }
  std::string name = pass.level == 1 ? "parts' level"
                     : level.own     ? "compound level (libhyphen's own, breaks at - and ')"
                                     : "compound level";
  write_text(standard_output, indent + name + ", \"" + shown_text(file, part) + "\":\n");
  std::vector<std::size_t> starts = character_starts(file, dotted);
  std::vector<std::string> shown = characters_of(file, dotted);
  clear_cells();
  for (std::size_t k = 0; k < shown.size(); k++)
    put(kFirstColumn + 2 * k, shown[k]);
  write_cells(indent + "word");
  if (pass.applied_count == 0)
    write_text(standard_output, indent + "  no pattern\n");
  for (std::uint32_t a = pass.first_applied; a < pass.first_applied + pass.applied_count; a++) {
    const DicApplied& applied = trace.applied[a];
    const DicMatch& match = level.matches[applied.match];
    clear_cells();
    place_match(file, level, match, starts, applied.end);
    std::string note = "line " + std::to_string(match.line);
    if (match.replacement >= 0) {
      std::string canonical = dic_canonical_pattern(file, level, match);
      note += ", change " + shown_text(file, canonical.substr(canonical.find('/') + 1)) +
              " (text, first letter, letters cut)";
    }
    put(cells.size() + 2, note);
    write_cells(indent + shown_text(file, dic_pattern_text(level, match)));
  }
  // Where TeX's matching parts from libhyphen's: a pattern inside another
  // that libhyphen's automaton passes by, told when it would raise a value.
  std::vector<unsigned char> ours(dotted.size() + 1, '0');
  std::vector<unsigned char> tex(dotted.size() + 1, '0');
  auto apply = [&](std::vector<unsigned char>& values, const DicApplied& applied) {
    const DicMatch& match = level.matches[applied.match];
    std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(applied.end) + 1 -
                            static_cast<std::ptrdiff_t>(match.digits_length);
    for (std::size_t k = 0; k < match.digits_length; k++) {
      std::ptrdiff_t gap = offset + static_cast<std::ptrdiff_t>(k);
      auto value = static_cast<unsigned char>(level.digits[match.digits_offset + k]);
      if (gap >= -1 && values[static_cast<std::size_t>(gap + 1)] < value)
        values[static_cast<std::size_t>(gap + 1)] = value;
    }
  };
  for (std::uint32_t a = pass.first_applied; a < pass.first_applied + pass.applied_count; a++)
    apply(ours, trace.applied[a]);
  std::vector<DicApplied> every;
  all_occurrences(level, dotted, every);
  for (const DicApplied& occurrence : every) {
    std::vector<unsigned char> alone = ours;
    apply(alone, occurrence);
    apply(tex, occurrence);
    if (alone == ours)
      continue;
    bool hyphen = false;
    for (std::size_t g = 0; g < alone.size(); g++)
      hyphen = hyphen || (((alone[g] - '0') & 1) != ((ours[g] - '0') & 1));
    const DicMatch& match = level.matches[occurrence.match];
    write_text(standard_output,
               indent + "  TeX would apply " + shown_text(file, dic_pattern_text(level, match)) +
                   " (line " + std::to_string(match.line) + ") too" +
                   (hyphen ? ", which changes a hyphen" : ", which raises a value") +
                   "; libhyphen applies at each byte only the pattern its automaton stands on\n");
  }
  if (pass.cut_count > 0) {
    write_text(standard_output, indent + "  minimums " + std::to_string(pass.left) + " and " +
                                    std::to_string(pass.right) + " take the hyphen behind:");
    for (std::uint32_t c = pass.first_cut; c < pass.first_cut + pass.cut_count; c++) {
      write_text(
          standard_output,
          " \"" + shown_text(file, word.substr(pass.from, trace.cut[c] + 1 - pass.from)) + "\"");
    }
    write_byte(standard_output, '\n');
  }
}

DicTrace dic_trace;
DicWord traced;

}  // namespace

void trace_dic_word(const DicRules& rules, std::string_view input) {
  const DicFile& file = rules.file;
  const DicMinimums& m = rules.minimums;
  write_text(standard_output,
             std::string("by libhyphen's rules (") +
                 (rules.third ? "hnj_hyphen_hyphenate3" : "hnj_hyphen_hyphenate2") + ", minimums " +
                 std::to_string(m.left) + " and " + std::to_string(m.right) + ", compound " +
                 std::to_string(m.compound_left) + " and " + std::to_string(m.compound_right) +
                 "; 0 is libhyphen's 2):\n");
  DicWordStatus status = dic_hyphenate_text(rules, input, traced);
  if (status != DicWordStatus::hyphenated) {
    write_text(standard_output,
               status == DicWordStatus::too_long
                   ? "result        none: longer than libhyphen's rules take here\n"
                   : "result        none: not UTF-8, or a character that the file's charset (" +
                         file.charset_name + ") does not hold\n");
    return;
  }
  std::string_view word(traced.bytes, traced.length);
  dic_hyphenate(file, word, m, traced.hyphens, &dic_trace);
  for (const DicPass& pass : dic_trace.passes)
    trace_pass(rules, word, dic_trace, pass);
  if (!dic_trace.no_hyphen_cut.empty()) {
    write_text(standard_output, "NOHYPHEN takes the hyphen behind:");
    for (std::uint32_t gap : dic_trace.no_hyphen_cut)
      write_text(standard_output, " \"" + shown_text(file, word.substr(0, gap + 1)) + "\"");
    write_byte(standard_output, '\n');
  }
  write_text(standard_output, "result        " + dic_hyphenated_text(rules, traced) + "\n");
}
