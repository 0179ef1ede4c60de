// Reading the word list, the starting patterns and the parameters.
#include "generate/readers.h"

#include <limits>

#include "sources/pattern_source.h"

using namespace sources;

namespace generation {

namespace {

// The scanner of the parameters: patgen reads its answers as C's scanf
// reads numbers, over line ends, and drops the rest of the line after each.
struct AnswerScanner {
  // Both are views of the caller's text, which must outlive the scanner.
  std::string_view bytes;
  std::string_view name;
  std::size_t at = 0;
  unsigned long long line = 1;
  unsigned long long answer_line = 0;  // the line of the last answer read
};

bool is_digit(unsigned char byte);
bool read_starting_pattern(std::string_view text, unsigned long long number, std::string_view name,
                           Alphabet& alphabet, std::vector<std::uint32_t>& codes,
                           std::vector<std::uint8_t>& values, StartingPatterns& patterns,
                           InputFault& fault);
bool read_answers(AnswerScanner& scanner, const char* what, std::size_t count, long long* numbers,
                  InputFault& fault);
void drop_rest_of_line(AnswerScanner& scanner);
bool in_range(long long value, long long low, long long high);
bool is_blank(char c);
bool parse_number(std::string_view text, unsigned long long high, unsigned long long& number);

}  // namespace

// Builds two parallel arrays: codes holds an edge, the letters and an edge for each word, and
// gaps[i] describes the place behind codes[i], its weight in the low bits and a hyphen bit beside
// it. With '-' as the hyphen, a first line "ab-c" gives the codes edge a b c edge, the hyphen bit
// on the gap of b, and starts 0, 5.
bool read_dictionary(std::string_view bytes, std::string_view name, Alphabet& alphabet,
                     Dictionary& dictionary, InputFault& fault) {
  dictionary = Dictionary();
  dictionary.starts.push_back(0);
  std::vector<std::uint32_t>& codes = dictionary.codes;
  std::vector<std::uint8_t>& gaps = dictionary.gaps;
  // The weight lives outside the loop: a digit in front of a word's first letter holds for that
  // word and those after it, until another such digit.
  std::uint8_t weight = 1;
  bool weight_changed = false;
  std::size_t at = 0;
  std::string_view line;
  unsigned long long number = 0;
  while (next_line_of(bytes, at, line)) {
    number++;
    std::size_t start = codes.size();
    codes.push_back(kEdgeCode);
    gaps.push_back(weight);
    std::size_t letters = 0;
    // The word ends at the first space; what follows on the line is not looked at.
    for (std::size_t k = 0; k < line.size() && line[k] != ' ';) {
      auto byte = static_cast<unsigned char>(line[k]);
      if (is_digit(byte)) {
        auto digit = static_cast<std::uint8_t>(byte - '0');
        if (letters == 0) {
          weight_changed |= digit != weight;
          weight = digit;
        } else {
          // A digit behind a letter replaces the weight of that one gap and leaves its hyphen bit
          // alone, so mark and digit may come in either order.
          gaps.back() = static_cast<std::uint8_t>((gaps.back() & ~kWeightBits) | digit);
        }
        k++;
        continue;
      }
      if (byte == alphabet.hyphen || byte == alphabet.found || byte == alphabet.erroneous) {
        // Marks in front of the first letter count for nothing; the last
        // mark of a gap wins.
        if (letters > 0) {
          // The list's own hyphen and a found one both set the bit, and an erroneous one clears
          // it, so a list that already carries the marks of a hyphenation reads back as the
          // hyphens it had.
          if (byte == alphabet.erroneous) {
            gaps.back() = static_cast<std::uint8_t>(gaps.back() & ~kHyphenBit);
          } else {
            gaps.back() |= kHyphenBit;
          }
        }
        k++;
        continue;
      }
      std::uint32_t code = 0;
      std::size_t length = 0;
      LetterRead read = read_letter(alphabet, line, k, code, length);
      if (read != LetterRead::letter) {
        // The half-read word is taken back, so codes and gaps still end at the last entry of
        // starts.
        codes.resize(start);
        gaps.resize(start);
        std::size_t shown =
            read == LetterRead::broken && alphabet.from_translate ? line.size() - k : 1;
        if (!alphabet.from_translate && read == LetterRead::broken) {
          return set_fault(fault, name, number,
                           "byte " + shown_text(line.substr(k, 1)) + " is no UTF-8 character");
        }
        if (!alphabet.from_translate)
          return set_fault(fault, name, number, quoted_character(line, k) + " is no letter");
        return set_fault(
            fault, name, number,
            quoted(line.substr(k, shown > 8 ? 8 : shown)) + " is no letter of the translate file");
      }
      codes.push_back(code);
      gaps.push_back(weight);
      letters++;
      k += length;
    }
    // A line without letters makes no word, and its edge is taken back. A weight digit on it still
    // counts: weight and weight_changed pass on to the next word kept.
    if (letters == 0) {
      codes.resize(start);
      gaps.resize(start);
      continue;
    }
    // Marks behind the last letter count for nothing.
    gaps.back() = static_cast<std::uint8_t>(gaps.back() & kWeightBits);
    codes.push_back(kEdgeCode);
    gaps.push_back(weight);
    // starts has one entry more than there are words, so word w runs from starts[w] up to, but not
    // including, starts[w + 1], the last word too.
    dictionary.starts.push_back(codes.size());
    dictionary.word_weight.push_back(weight);
    dictionary.weight_changed.push_back(weight_changed ? 1 : 0);
    weight_changed = false;
    // Counts letters alone, without the two edges stored around them.
    if (letters > dictionary.longest)
      dictionary.longest = letters;
  }
  return true;
}

bool read_starting_patterns(std::string_view bytes, std::string_view name, Alphabet& alphabet,
                            StartingPatterns& patterns, InputFault& fault) {
  patterns = StartingPatterns();
  std::vector<std::uint32_t> codes;
  std::vector<std::uint8_t> values;
  // A TeX source is cut into its patterns as everywhere else; its
  // exceptions are no starting patterns.
  if (source_layout(bytes) == SourceLayout::tex) {
    PatternSource source;
    read_pattern_source(bytes, source);
    for (const SourceDiagnostic& problem : source.diagnostics) {
      // Only an error stops the reading; other diagnostics of the source are passed over.
      if (problem.is_error)
        return set_fault(fault, name, problem.line, problem.message);
    }
    patterns.exceptions_passed_over = source.exceptions.size();
    for (const SourceItem& item : source.patterns) {
      // In a TeX source this counts patterns, not lines, since one line can hold several; a fault
      // takes its line from the item instead.
      patterns.lines++;
      if (!read_starting_pattern(item.text, item.line, name, alphabet, codes, values, patterns,
                                 fault))
        return false;
    }
    return true;
  }
  std::size_t at = 0;
  std::string_view line;
  while (next_line_of(bytes, at, line)) {
    // The count of lines doubles as the line number in faults, so an empty line counts too, though
    // it gives no pattern.
    unsigned long long number = ++patterns.lines;
    // patgen reads a line up to its first space.
    if (!read_starting_pattern(line.substr(0, line.find(' ')), number, name, alphabet, codes,
                               values, patterns, fault))
      return false;
  }
  return true;
}

// remap is indexed by the old code and holds the new one, so it needs an entry for each code in
// use, the edge's included. The codes are overwritten in place: a second call with the same remap
// would renumber the new codes again.
void renumber_codes(const std::vector<std::uint32_t>& remap, Dictionary& dictionary,
                    StartingPatterns& patterns) {
  for (std::uint32_t& code : dictionary.codes)
    code = remap[code];
  for (std::vector<std::uint32_t>& pattern : patterns.codes) {
    for (std::uint32_t& code : pattern)
      code = remap[code];
  }
}

// Answers come in a fixed order: the minimums if asked for, the first and last level, two lines
// for each level, then y or n. Without the minimums, the lines "1 1", "2 5", "1 2 20" and "y" give
// one level of lengths 2 to 5, weights 1 and 2 and threshold 20, with the word list to be written.
bool read_parameters(std::string_view bytes, std::string_view name, bool ask_minimums,
                     Parameters& parameters, InputFault& fault) {
  parameters = Parameters();
  AnswerScanner scanner{bytes, name};
  long long numbers[3] = {};
  if (ask_minimums) {
    if (!read_answers(scanner, "left_hyphen_min, right_hyphen_min", 2, numbers, fault))
      return false;
    if (!in_range(numbers[0], 1, 14) || !in_range(numbers[1], 1, 14)) {
      // The fault names answer_line, because the scanner has by now moved on to the line behind
      // the answer.
      return set_fault(fault, name, scanner.answer_line,
                       "left_hyphen_min and right_hyphen_min lie from 1 to 14, not " +
                           std::to_string(numbers[0]) + " " + std::to_string(numbers[1]));
    }
    parameters.minimums_read = true;
    parameters.left = static_cast<unsigned>(numbers[0]);
    parameters.right = static_cast<unsigned>(numbers[1]);
  }
  if (!read_answers(scanner, "hyph_start, hyph_finish", 2, numbers, fault))
    return false;
  if (!in_range(numbers[0], 1, kHighestLevel) || !in_range(numbers[1], 1, kHighestLevel)) {
    return set_fault(fault, name, scanner.answer_line,
                     "hyph_start and hyph_finish lie from 1 to 9, not " +
                         std::to_string(numbers[0]) + " " + std::to_string(numbers[1]));
  }
  parameters.first_level = static_cast<unsigned>(numbers[0]);
  parameters.last_level = static_cast<unsigned>(numbers[1]);
  // Each level takes its answers in turn, so their order in the file decides which level they
  // belong to. A first level above the last reads none.
  for (unsigned level = parameters.first_level; level <= parameters.last_level; level++) {
    LevelParameters each;
    if (!read_answers(scanner, "pat_start, pat_finish", 2, numbers, fault))
      return false;
    // The second range starts at the first number, so this one test also refuses a longest length
    // below the shortest, as in "5 3".
    if (!in_range(numbers[0], 1, kLongestPattern) ||
        !in_range(numbers[1], numbers[0], kLongestPattern)) {
      return set_fault(fault, name, scanner.answer_line,
                       "pat_start and pat_finish need 1 <= pat_start <= pat_finish <= 15, not " +
                           std::to_string(numbers[0]) + " " + std::to_string(numbers[1]));
    }
    each.shortest = static_cast<unsigned>(numbers[0]);
    each.longest = static_cast<unsigned>(numbers[1]);
    if (!read_answers(scanner, "good weight, bad weight, threshold", 3, numbers, fault))
      return false;
    constexpr long long kHighest = std::numeric_limits<int>::max();
    if (!in_range(numbers[0], 1, kHighest) || !in_range(numbers[1], 1, kHighest) ||
        !in_range(numbers[2], 1, kHighest)) {
      return set_fault(fault, name, scanner.answer_line,
                       "good weight, bad weight and threshold are 1 or more, not " +
                           std::to_string(numbers[0]) + " " + std::to_string(numbers[1]) + " " +
                           std::to_string(numbers[2]));
    }
    // The range check has refused zero and negative numbers, so the casts to unsigned keep the
    // values.
    each.good_weight = static_cast<unsigned long long>(numbers[0]);
    each.bad_weight = static_cast<unsigned long long>(numbers[1]);
    each.threshold = static_cast<unsigned long long>(numbers[2]);
    parameters.levels.push_back(each);
  }
  // The answer to "hyphenate word list?": the first byte of the next line.
  if (scanner.at >= bytes.size()) {
    return set_fault(fault, name, scanner.line,
                     "the file ends before the answer to 'hyphenate word list?' (y or n)");
  }
  // read_answers dropped the rest of the last line, so this is the first byte of a fresh line. No
  // blanks are skipped here: a space or an empty line counts as no.
  char answer = bytes[scanner.at];
  parameters.write_list = answer == 'y' || answer == 'Y';
  return true;
}

// Takes a level written as shortest-longest:good,bad,threshold, such as "2-5:1,2,20". On false the
// weights in level may already be overwritten, while its lengths are untouched.
bool parse_level(std::string_view text, LevelParameters& level) {
  std::size_t dash = text.find('-');
  std::size_t colon = text.find(':');
  if (dash == std::string_view::npos || colon == std::string_view::npos || colon < dash)
    return false;
  std::string_view weights = text.substr(colon + 1);
  // Commas are looked for behind the colon only. A third comma would fall into the threshold's
  // text, where parse_number refuses it.
  std::size_t first_comma = weights.find(',');
  if (first_comma == std::string_view::npos)
    return false;
  std::size_t second_comma = weights.find(',', first_comma + 1);
  if (second_comma == std::string_view::npos)
    return false;
  unsigned long long shortest = 0;
  unsigned long long longest = 0;
  constexpr unsigned long long kHighest = std::numeric_limits<int>::max();
  // With "2-5:1,2,20" the dash is at 1 and the colon at 3, so the lengths are cut out as "2" and
  // "5". The number parser allows 0, hence the separate tests against 1.
  if (!parse_number(text.substr(0, dash), kLongestPattern, shortest) ||
      !parse_number(text.substr(dash + 1, colon - dash - 1), kLongestPattern, longest) ||
      shortest < 1 || longest < shortest ||
      !parse_number(weights.substr(0, first_comma), kHighest, level.good_weight) ||
      !parse_number(weights.substr(first_comma + 1, second_comma - first_comma - 1), kHighest,
                    level.bad_weight) ||
      !parse_number(weights.substr(second_comma + 1), kHighest, level.threshold) ||
      level.good_weight < 1 || level.bad_weight < 1 || level.threshold < 1)
    return false;
  level.shortest = static_cast<unsigned>(shortest);
  level.longest = static_cast<unsigned>(longest);
  return true;
}

namespace {

// Reads one starting pattern, the text of the line number; keeps it when it
// has a digit.  codes and values are room for its letters and digits.
bool read_starting_pattern(std::string_view text, unsigned long long number, std::string_view name,
                           Alphabet& alphabet, std::vector<std::uint32_t>& codes,
                           std::vector<std::uint8_t>& values, StartingPatterns& patterns,
                           InputFault& fault) {
  codes.clear();
  // values stays one longer than codes: values[i] stands in front of codes[i] and the last one
  // behind the last code. ".a2b" gives the codes edge a b and the values 0 0 2 0.
  values.assign(1, 0);
  bool edge_last = false;
  for (std::size_t k = 0; k < text.size();) {
    auto byte = static_cast<unsigned char>(text[k]);
    if (is_digit(byte)) {
      unsigned digit = byte - '0';
      // A digit fills the place behind the last code read; of two digits in a row the later one
      // stands.
      values.back() = static_cast<std::uint8_t>(digit);
      if (digit > patterns.highest_value)
        patterns.highest_value = digit;
      k++;
      continue;
    }
    std::uint32_t code = 0;
    std::size_t length = 1;
    if (byte == '.') {
      code = kEdgeCode;
    } else if (read_letter(alphabet, text, k, code, length) != LetterRead::letter) {
      return set_fault(
          fault, name, number,
          (alphabet.from_translate ? quoted(text.substr(k, 1)) : quoted_character(text, k)) +
              " is no letter, digit or '.'");
    }
    // The edge stands first or last only.
    if (edge_last)
      return set_fault(fault, name, number, "'.' inside the pattern: it stands first or last");
    // A '.' behind some other code must be the last one, so the next letter or '.' is refused:
    // "a.b" fails at b. A leading '.' finds codes empty and does not set this, and a digit may
    // still follow a closing '.'.
    if (code == kEdgeCode && !codes.empty())
      edge_last = true;
    // Tested before the push, so a pattern of exactly kLongestPattern codes passes and one more is
    // refused. Edges count towards the length.
    if (codes.size() == kLongestPattern) {
      return set_fault(
          fault, name, number,
          "a pattern longer than " + std::to_string(kLongestPattern) + " letters and edges");
    }
    codes.push_back(code);
    values.push_back(0);
    k += length;
  }
  bool valued = false;
  for (std::uint8_t value : values)
    valued = valued || value != 0;
  // A pattern whose values are all zero is no fault; it is left out here but stays in the count of
  // lines.
  if (valued) {
    patterns.codes.push_back(codes);
    patterns.values.push_back(values);
  }
  return true;
}

// Whether byte is an ASCII digit.
bool is_digit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

// Whether c is a blank that C's scanf passes over, as around patgen's
// answers.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads count whole numbers, over line ends, then drops the rest of the
// line of the last; what names the question in a fault.
bool read_answers(AnswerScanner& scanner, const char* what, std::size_t count, long long* numbers,
                  InputFault& fault) {
  std::string_view bytes = scanner.bytes;
  for (std::size_t n = 0; n < count; n++) {
    // The blanks skipped may include line ends, so the numbers of one answer can lie on several
    // lines; counting the ends here keeps the line of a fault right.
    while (scanner.at < bytes.size() && is_blank(bytes[scanner.at])) {
      if (sources::ends_line(bytes, scanner.at))
        scanner.line++;
      scanner.at++;
    }
    if (scanner.at >= bytes.size()) {
      return set_fault(fault, scanner.name, scanner.line,
                       std::string("the file ends before the answer to '") + what + "'");
    }
    std::size_t start = scanner.at;
    if (bytes[scanner.at] == '+' || bytes[scanner.at] == '-')
      scanner.at++;
    long long value = 0;
    std::size_t digits = 0;
    while (scanner.at < bytes.size() && is_digit(static_cast<unsigned char>(bytes[scanner.at]))) {
      // Further digits are dropped once the value reaches 10^12, which keeps it from overflowing.
      // It is then still far above the limits the caller checks, so an overlong number is refused
      // there.
      if (value < 1000000000000LL)
        value = value * 10 + (bytes[scanner.at] - '0');
      scanner.at++;
      digits++;
    }
    std::size_t end = scanner.at;
    while (end < bytes.size() && !is_blank(bytes[end]))
      end++;
    // A number must reach up to a blank or the end of the file: "12x" and "2,3" are refused, and
    // the fault quotes them whole. A sign without digits fails as well.
    if (digits == 0 || end != scanner.at) {
      return set_fault(fault, scanner.name, scanner.line,
                       quoted(bytes.substr(start, end - start)) +
                           " is no number, in the answer to '" + what + "'");
    }
    numbers[n] = bytes[start] == '-' ? -value : value;
  }
  // Kept before the rest of the line is dropped, as that step moves line on.
  scanner.answer_line = scanner.line;
  drop_rest_of_line(scanner);
  return true;
}

// Moves the scanner past the end of its line.
void drop_rest_of_line(AnswerScanner& scanner) {
  std::size_t from = scanner.at;
  std::string_view rest;
  // The position passes the end of the text only where a line end was consumed, so a last line
  // without one does not raise the count. In "2 5 note" and a line end, from is 3 and the rest 5
  // bytes, and the position goes beyond 8.
  if (next_line_of(scanner.bytes, scanner.at, rest) && scanner.at > from + rest.size())
    scanner.line++;
}

// Whether value lies from low to high.
bool in_range(long long value, long long low, long long high) {
  return value >= low && value <= high;
}

// Reads a decimal number of no more than high; false for anything else.
bool parse_number(std::string_view text, unsigned long long high, unsigned long long& number) {
  // Without this an empty text would pass through the loop and count as 0.
  if (text.empty())
    return false;
  unsigned long long value = 0;
  for (char c : text) {
    if (!is_digit(static_cast<unsigned char>(c)))
      return false;
    value = value * 10 + static_cast<unsigned long long>(c - '0');
    // Tested after each digit, so value is at most high before the next multiplication and cannot
    // overflow for the int-sized limits used here. Leading zeros are accepted: "007" reads as 7.
    if (value > high)
      return false;
  }
  number = value;
  return true;
}

}  // namespace

}  // namespace generation
