// hyphpat hyphenate: a filter that writes each word back with its hyphens.
#include <cstring>
#include <string>
#include <string_view>

#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "hyphpat/word_rules.h"
#include "sources/diagnostics.h"
#include "sources/line_ends.h"

using namespace hyphtest;
using namespace sources;
using namespace tester_rules;
using namespace tex_rules;

namespace {

constexpr auto kHyphenateHelp = joined_text(
    "Usage: hyphpat hyphenate [OPTIONS] [WORD...]\n"
    "Writes each WORD, or else each line of standard input, back on a line of its\n"
    "own with a \"-\" (or --mark) at each hyphen: one output line for each input\n"
    "line (ended by LF, CR LF or a CR alone), LF line ends, nothing else on\n"
    "standard output.\n"
    "\n"
    "By the tester's rules a line is exactly the result line that hyphtest writes\n"
    "for it as typed (its first 127 bytes, at most 40 characters shown); a line\n"
    "hyphtest would not answer is written back as it was typed.  By TeX's rules\n"
    "the first run of letters is hyphenated, at most 63 of them, and the rest of\n"
    "the line stands as it is; a line that is no UTF-8 stands as it is, and is\n"
    "said on standard error.\n"
    "\n"
    "Options:\n",
    kPatternsHelp, kLibhyphenHelp, kMinimumsHelp,
    "  --all-words               hyphenate every run of letters of a line, as each\n"
    "                            would be hyphenated on a line of its own, the rest\n"
    "                            as it stands; by the tester's rules the letters\n"
    "                            are A to Z, a to z and every byte beyond ASCII, and\n"
    "                            a run of 2 to 40 of them is written as hyphtest\n"
    "                            answers it typed alone\n",
    "\n", kWriterExitHelp);

// --all-words, and any number of words, or none.
constexpr WordCommandForm kHyphenateForm = {kAllWordsOption, 0, static_cast<std::size_t>(-1), "",
                                            ""};

// Lines up to this length are laid out in the output buffer in one piece.
constexpr std::size_t kLaidOutLength = 4096;

// Lines that are no UTF-8 said one by one; the rest are counted.
constexpr unsigned long long kWarningsShown = 10;

// Where the input stands, for the lines said to be no UTF-8.
struct InputPlace {
  bool from_input = false;      // lines of standard input, else words given
  unsigned long long line = 0;  // of standard input, or the word given
  unsigned long long not_utf8 = 0;
};

int run_hyphenate(const Subcommand& self, Arguments args);
void hyphenate_line(const WordRules& rules, bool all_words, const unsigned char* line,
                    std::size_t length, bool ended);
bool hyphenate_cut_line(const WordRules& rules, bool all_words, InputLineView& line);
bool hyphenate_cut_tex_line(const WordRules& rules, InputLineView& line);
void hyphenate_line_words(const WordRules& rules, std::string_view input);
bool hyphenate_cut_line_words(const WordRules& rules, InputLineView& line);
std::size_t write_words(const WordRules& rules, std::string_view input, bool last);
TexLetterRun next_tester_run(std::string_view input, std::size_t at);
void write_word(const WordRules& rules, std::string_view input, std::size_t begin);
std::size_t whole_characters(const unsigned char* bytes, std::size_t length);
void say_not_utf8(std::string_view input);
void hyphenate_dic_line(std::string_view input);
std::string input_place();
int finish_hyphenate(int status);

// The rule set, and where a long line's word is found, in static storage for
// their size.
WordRules rules;
TexTrace long_line_trace;
InputPlace place;
DicWord dic_word;

}  // namespace

const Subcommand kHyphenateCommand = {"hyphenate",
                                      "write words back with their hyphens, as a filter",
                                      kHyphenateHelp.data(), run_hyphenate};

namespace {

// Hyphenates the words given, or else every line of standard input.
int run_hyphenate(const Subcommand& self, Arguments args) {
  CommandOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status =
          start_word_command(self, args, kHyphenateForm, options, operands, rules))
    return *status;

  if (!operands.empty()) {
    // A word given is taken as that word typed and Enter: a line end in it
    // ends a line there, and an empty word is an empty line.
    for (const char* word : operands) {
      std::string_view text(word);
      place.line++;
      std::size_t at = 0;
      do {
        std::string_view line;
        (void)next_line_of(text, at, line);
        hyphenate_line(rules, options.all_words,
                       reinterpret_cast<const unsigned char*>(line.data()), line.size(), true);
      } while (at < text.size());
    }
    return finish_hyphenate(kExitSuccess);
  }
  place.from_input = true;
  InputLineView line;
  for (;;) {
    LineRead read = read_input_line(line);
    if (read == LineRead::end)
      return finish_hyphenate(kExitSuccess);
    if (read == LineRead::failed)
      return finish_hyphenate(kExitTrouble);
    place.line++;
    if (!line.cut) [[likely]] {
      hyphenate_line(rules, options.all_words, line.bytes, line.length, line.ended);
    } else if (!hyphenate_cut_line(rules, options.all_words, line)) {
      return finish_hyphenate(kExitTrouble);
    }
  }
}

// Says how many lines beyond those said were no UTF-8; gives status back.
int finish_hyphenate(int status) {
  if (place.not_utf8 > kWarningsShown) {
    report_line("hyphpat hyphenate: " + std::to_string(place.not_utf8 - kWarningsShown) +
                " more lines not UTF-8, left as they are");
  }
  return status;
}

// Where the line or word just read stands, for messages.
std::string input_place() {
  return (place.from_input ? "-:" : "word ") + std::to_string(place.line);
}

// Writes a line hyphenated by libhyphen's rules, and a LF; a line that
// they cannot take is left as it is, and standard error says why.
void hyphenate_dic_line(std::string_view input) {
  DicWordStatus status = dic_hyphenate_text(rules.dic, input, dic_word);
  if (status == DicWordStatus::hyphenated) {
    write_dic_hyphenated(standard_output, rules.dic, dic_word, rules.mark);
  } else {
    std::string line = "hyphpat hyphenate: " + input_place();
    if (status == DicWordStatus::too_long) {
      line += ": longer than libhyphen's rules take here";
    } else {
      line += ": not UTF-8, or a character that the charset of " + rules.dic.shown + " (" +
              rules.dic.file.charset_name + ") does not hold";
    }
    report_line(line + ", left as it is");
    write_text(standard_output, input);
  }
  write_byte(standard_output, '\n');
}

// Says that input, the line or word just read, is no UTF-8, up to
// kWarningsShown times; a long one is shown cut.
void say_not_utf8(std::string_view input) {
  constexpr std::size_t kShownBytes = 40;
  if (++place.not_utf8 > kWarningsShown)
    return;
  report_line("hyphpat hyphenate: " + input_place() + ": \"" +
              shown_pattern(input.substr(0, kShownBytes)) +
              (input.size() > kShownBytes ? "...\"" : "\"") + ": not UTF-8, left as it is");
}

// Writes one line of input back with its hyphens and a LF.
void hyphenate_line(const WordRules& rules, bool all_words, const unsigned char* line,
                    std::size_t length, bool ended) {
  if (rules.libhyphen) {
    hyphenate_dic_line(std::string_view(reinterpret_cast<const char*>(line), length));
    return;
  }
  if (all_words) {
    hyphenate_line_words(rules, std::string_view(reinterpret_cast<const char*>(line), length));
    write_byte(standard_output, '\n');
    return;
  }
  if (rules.tex) {
    std::string_view input(reinterpret_cast<const char*>(line), length);
    // A line of the usual length is laid out in the output buffer itself,
    // as the C library lays out its answer.
    if (input.size() <= kLaidOutLength) {
      const std::size_t room = input.size() + kTexHyphenRoom * kLongestMark + 1;
      unsigned char* out = reserve_output(standard_output, room);
      // The room holds every answer: there is no kTexNoRoom.
      // The mark is --mark's text, which ends in a NUL.
      std::ptrdiff_t written = tex_hyphenate_into(
          rules.tex_patterns, input.data(), input.size(), rules.minimums.left, rules.minimums.right,
          rules.mark.data(), reinterpret_cast<char*>(out), room);
      if (written == kTexInvalidUtf8) [[unlikely]] {
        say_not_utf8(input);
        written = static_cast<std::ptrdiff_t>(input.size());
      }
      commit_output_line(standard_output, out, static_cast<std::size_t>(written));
      return;
    }
    TexHyphens hyphens;
    tex_hyphenate(rules.tex_patterns, input, rules.minimums, hyphens);
    if (hyphens.status == TexWordStatus::invalid_utf8) [[unlikely]]
      say_not_utf8(input);
    write_tex_hyphenated(standard_output, input, hyphens, rules.mark);
    write_byte(standard_output, '\n');
    return;
  }
  // The result line is laid out in the output buffer itself.
  unsigned char* result = reserve_output(standard_output, kResultLineRoom + 1);
  std::size_t result_length = 0;
  if (tester_result_line(rules.tester_patterns, line, length, ended, result, result_length)) {
    commit_output_line(standard_output, result, result_length);
    return;
  }
  // Not answered by the tester: the line as it was typed, without its line end.
  write_bytes(standard_output, line, length);
  write_byte(standard_output, '\n');
}

// Writes a line longer than the buffer back with its hyphens and a LF; all
// of its bytes that stand as they are go through, a buffer at a time.
// False when the rest of it cannot be read.
bool hyphenate_cut_line(const WordRules& rules, bool all_words, InputLineView& line) {
  if (rules.libhyphen) {
    report_line("hyphpat hyphenate: " + input_place() +
                ": longer than libhyphen's rules take here, left as it is");
    if (!write_rest_of_line(line, 0, standard_output))
      return false;
    write_byte(standard_output, '\n');
    return true;
  }
  if (all_words) {
    if (!hyphenate_cut_line_words(rules, line))
      return false;
    write_byte(standard_output, '\n');
    return true;
  }
  if (rules.tex) {
    if (!hyphenate_cut_tex_line(rules, line))
      return false;
    write_byte(standard_output, '\n');
    return true;
  }
  // The tester's answer is made of the first 127 bytes alone.
  unsigned char* result = reserve_output(standard_output, kResultLineRoom + 1);
  std::size_t result_length = 0;
  if (tester_result_line(rules.tester_patterns, line.bytes, line.length, false, result,
                         result_length)) {
    commit_output_line(standard_output, result, result_length);
    return true;
  }
  if (!write_rest_of_line(line, 0, standard_output))
    return false;
  write_byte(standard_output, '\n');
  return true;
}

// Writes a cut line hyphenated by TeX's rules, without its line end.  What
// stands in front of the word passes through until the word is at the
// front of the buffer, which then holds all of it; what follows the word
// passes through as it stands.  The bytes beyond the buffer are not read
// before the word is written, so only the buffer's bytes are checked for
// being valid UTF-8.
bool hyphenate_cut_tex_line(const WordRules& rules, InputLineView& line) {
  for (;;) {
    if (!line.cut) {
      std::string_view input(reinterpret_cast<const char*>(line.bytes), line.length);
      TexHyphens hyphens;
      tex_hyphenate(rules.tex_patterns, input, rules.minimums, hyphens);
      if (hyphens.status == TexWordStatus::invalid_utf8)
        say_not_utf8(input);
      write_tex_hyphenated(standard_output, input, hyphens, rules.mark);
      return true;
    }
    // A character cut by the buffer's end waits for the rest of it.
    std::size_t whole = whole_characters(line.bytes, line.length);
    std::string_view window(reinterpret_cast<const char*>(line.bytes), whole);
    TexHyphens hyphens;
    tex_hyphenate(rules.tex_patterns, window, rules.minimums, hyphens);
    if (hyphens.status == TexWordStatus::invalid_utf8) {
      say_not_utf8(window);
      return write_rest_of_line(line, 0, standard_output);
    }
    std::size_t passed = whole;
    if (hyphens.status == TexWordStatus::hyphenated) {
      tex_trace(rules.tex_patterns, window, rules.minimums, long_line_trace);
      passed = long_line_trace.letter_offsets[0];
      if (passed == 0) {
        write_tex_hyphenated(standard_output, window, hyphens, rules.mark);
        return write_rest_of_line(line, whole, standard_output);
      }
    }
    write_bytes(standard_output, line.bytes, passed);
    if (read_more_of_line(line, passed) == LineRead::failed)
      return false;
  }
}

// Writes a line, without its line end, with every run of letters
// hyphenated; by TeX's rules a line that is not valid UTF-8 stands as it is.
void hyphenate_line_words(const WordRules& rules, std::string_view input) {
  TexHyphens hyphens;
  if (rules.tex) {
    tex_hyphenate(rules.tex_patterns, input, rules.minimums, hyphens);
    if (hyphens.status == TexWordStatus::invalid_utf8) {
      say_not_utf8(input);
      write_text(standard_output, input);
      return;
    }
  }
  write_words(rules, input, true);
}

// Writes a cut line, without its line end, with every run of letters
// hyphenated, a buffer at a time: a run that reaches the buffer's end waits
// at its front for the rest.  A run that fills the whole buffer is
// hyphenated there and its other letters pass through.  By TeX's rules a
// buffer that is not valid UTF-8 stands as it is with the rest of the line.
bool hyphenate_cut_line_words(const WordRules& rules, InputLineView& line) {
  bool in_long_run = false;
  for (;;) {
    std::size_t shown = !line.cut   ? line.length
                        : rules.tex ? whole_characters(line.bytes, line.length)
                                    : line.length;
    std::string_view window(reinterpret_cast<const char*>(line.bytes), shown);
    if (rules.tex) {
      TexHyphens hyphens;
      tex_hyphenate(rules.tex_patterns, window, rules.minimums, hyphens);
      if (hyphens.status == TexWordStatus::invalid_utf8) {
        say_not_utf8(window);
        return write_rest_of_line(line, 0, standard_output);
      }
    }
    std::size_t written = 0;
    if (in_long_run) {
      TexLetterRun run = rules.tex ? tex_next_letter_run(rules.tex_patterns, window, 0)
                                   : next_tester_run(window, 0);
      written = run.begin == 0 ? run.end : 0;
      write_text(standard_output, window.substr(0, written));
      in_long_run = written == window.size() && line.cut;
    }
    if (!in_long_run) {
      std::size_t more = write_words(rules, window.substr(written), !line.cut);
      if (more == 0 && written == 0 && line.cut) {
        write_word(rules, window, 0);
        more = window.size();
        in_long_run = true;
      }
      written += more;
    }
    if (!line.cut)
      return true;
    if (read_more_of_line(line, written) == LineRead::failed)
      return false;
  }
}

// Writes input with each run of letters hyphenated, up to the run that
// reaches its end unless it is the last of the line (a cut line goes on
// there); returns the bytes written.
std::size_t write_words(const WordRules& rules, std::string_view input, bool last) {
  std::size_t from = 0;
  for (;;) {
    TexLetterRun run = rules.tex ? tex_next_letter_run(rules.tex_patterns, input, from)
                                 : next_tester_run(input, from);
    if (run.begin == input.size()) {
      write_text(standard_output, input.substr(from));
      return input.size();
    }
    if (run.end == input.size() && !last) {
      write_text(standard_output, input.substr(from, run.begin - from));
      return run.begin;
    }
    write_word(rules, input.substr(from, run.end - from), run.begin - from);
    from = run.end;
  }
}

// The first run of the tester's letters in input at or after at: A to Z, a
// to z and the bytes beyond ASCII, as its byte rules cannot tell a letter
// there from anything else.
TexLetterRun next_tester_run(std::string_view input, std::size_t at) {
  auto letter = [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
  };
  while (at < input.size() && !letter(input[at]))
    at++;
  TexLetterRun run{at, at};
  while (run.end < input.size() && letter(input[run.end]))
    run.end++;
  return run;
}

// Writes input, whose one run of letters starts at begin and goes to its
// end, with the run hyphenated as a line of its own would be.
void write_word(const WordRules& rules, std::string_view input, std::size_t begin) {
  if (rules.tex) {
    TexHyphens hyphens;
    tex_hyphenate(rules.tex_patterns, input, rules.minimums, hyphens);
    write_tex_hyphenated(standard_output, input, hyphens, rules.mark);
    return;
  }
  write_text(standard_output, input.substr(0, begin));
  std::string_view word = input.substr(begin);
  // hyphtest shows 40 characters of an answer: a longer run stands whole.
  unsigned char result[kResultLineRoom];
  std::size_t length = 0;
  if (word.size() > kShownCharacters ||
      !tester_result_line(rules.tester_patterns,
                          reinterpret_cast<const unsigned char*>(word.data()), word.size(), false,
                          result, length)) {
    write_text(standard_output, word);
    return;
  }
  write_bytes(standard_output, result, length);
}

// The length of bytes without a UTF-8 character that its end cuts short.
std::size_t whole_characters(const unsigned char* bytes, std::size_t length) {
  for (std::size_t back = 1; back <= 3 && back <= length; back++) {
    unsigned char byte = bytes[length - back];
    if (byte < 0x80)
      return length;
    if (byte >= 0xC0) {
      std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      return needed > back ? length - back : length;
    }
  }
  return length;
}

}  // namespace
