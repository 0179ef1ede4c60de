// hyphpat convert: a TeX pattern source or a list in any order, written in
// the tester's layout, or, read by TeX's rules, for another program: a
// libhyphen dictionary, a TeX source, hyph-utf8's pair of lists.

#include <cstring>
#include <string>
#include <unordered_map>

#include "export/engine_table.h"
#include "export/libhyphen_dic.h"
#include "export/tex_layouts.h"
#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "hyphpat/word_rules.h"
#include "libhyphen_rules/dic_charsets.h"
#include "libhyphen_rules/dic_file.h"
#include "patterns/pattern_file.h"
#include "sources/diagnostics.h"
#include "sources/pattern_source.h"
#include "utf8/utf8.h"

using namespace engine_export;
using namespace hyphtest;
using namespace sources;
using namespace utf8;

namespace {

// The layouts convert writes.
enum class Format : std::uint8_t { tester, libhyphen, tex, hyph_utf8 };

// Each layout's name for --to.
struct FormatName {
  // Compared whole and with case by run_convert: "TeX" does not name the layout "tex".
  const char* name;
  Format format;
};
// The first entry is the default when --to is absent, so "tester" has to stay first.
constexpr FormatName kFormats[] = {
    {"tester", Format::tester},
    {"libhyphen", Format::libhyphen},
    {"tex", Format::tex},
    {"hyph-utf8", Format::hyph_utf8},
};

// The suffix of hyph-utf8's pattern list, and of its exception list.
constexpr std::string_view kPatternListSuffix = ".pat.txt";
// Put in place of kPatternListSuffix at the end of OUT: "de.pat.txt" gives "de.hyp.txt", and in
// the same way "de.lic.txt".
constexpr std::string_view kExceptionListSuffix = ".hyp.txt";
// The suffix of the file of the source's header comments beside them.
constexpr std::string_view kLicenceSuffix = ".lic.txt";

// TeX's rules for the other layouts; large, so kept here.
WordRules engine_rules;

// The refusals and defaults told here are spread over run_convert, which rejects options that do
// not go together, and the three converters it calls; a change in one of them needs a change here.
constexpr char kConvertHelp[] =
    "Usage: hyphpat convert [--to=FORMAT] [--tex] [--exceptions=FILE]\n"
    "                       [--left=N --right=N] [IN [OUT]]\n"
    "Reads a TeX pattern source (\\patterns{...}, % comments, patterns separated\n"
    "by white space; \\hyphenation{...} and other commands passed over) or a\n"
    "plain list in any order, and writes it in the layout FORMAT names:\n"
    "  tester     (the default) hyphtest's layout: word-start patterns first,\n"
    "             then the others grouped by key letter a to z, one a line\n"
    "  libhyphen  a dictionary for libhyphen (LibreOffice, Scribus, pyphen...)\n"
    "             that hyphenates as TeX does, the exceptions included\n"
    "  tex        a TeX source, \\patterns{...} and \\hyphenation{...}\n"
    "  hyph-utf8  hyph-utf8's lists: OUT.pat.txt, and OUT.hyp.txt beside it\n"
    "LF line ends.  IN and OUT default to standard input and output; \"-\" names\n"
    "them too.  The comment lines that open IN (its title, copyright, licence)\n"
    "are kept as % comments: in the tex and libhyphen outputs, and beside\n"
    "hyph-utf8's lists, which hold none, in OUT.lic.txt.\n"
    "\n"
    "IN is read as a LibreOffice .dic when its name ends in .dic or with\n"
    "--libhyphen: --to=libhyphen rewrites it as libhyphen reads it (its header's\n"
    "values, one pattern a line in the file's order, the last of the same letters\n"
    "kept, what libhyphen passes over left out); the other layouts take it when\n"
    "its patterns are TeX's (one level, no non-standard change), and else name\n"
    "the first line that is not.\n"
    "\n"
    "  --libhyphen          IN is a .dic\n"
    "  --tex                TeX's rules read IN, UTF-8 (implied by all but tester)\n"
    "  --exceptions=FILE    more exceptions, one a line (.hyp.txt)\n"
    "  --left=N, --right=N  the libhyphen dictionary's LEFTHYPHENMIN and\n"
    "                       RIGHTHYPHENMIN, TeX's minimums (default: those of\n"
    "                       IN's header, hyph-utf8's hyphenmins, else 2 and 3)\n"
    "\n"
    "For the tester, refuses with IN:LINE: messages what it cannot hold: letters\n"
    "other than a to z, two digits in a row; warns when the result is longer\n"
    "than the 32,002 bytes the tester reads, when it has no z group, and when an\n"
    "exception list is dropped.  For the others, refuses what TeX refuses, and,\n"
    "for libhyphen, an exception where the patterns give 9 between letters it\n"
    "does not hyphenate.\n"
    "\n"
    "Exit status: 0 when the file is written, 1 when the input is refused, 2 for\n"
    "a usage error or a file that cannot be read or written.  OUT is written\n"
    "whole or not at all, for hyph-utf8 all its files or none.\n";

// A pattern the tester can hold, and the group it goes in: 0 for the
// word-start patterns, 1 to 26 for the key letters "a" to "z".
struct ConvertedPattern {
  // A view, not a copy: the source it was taken from must stay alive until the output text has
  // been put together.
  std::string_view text;
  std::uint32_t line;
  int group;
};

int run_convert(const Subcommand& self, Arguments args);
// Only reads the file; the work is in convert_text_to_tester, which convert_from_dic shares.
int convert_to_tester(const char* in, const char* out);
// Works in stages: read the source, sort out what the tester cannot hold, drop repeats, group,
// warn, write. in serves only as the name in messages.
int convert_text_to_tester(std::string_view text, const char* in, const char* out);
// Expects OUT to end in kPatternListSuffix when the format is hyph_utf8; run_convert has seen to
// that.
int convert_from_dic(Format format, const char* in, const char* out);
// Changes options, setting the input's name and TeX's rules in them, because load_word_rules takes
// both from there. The same demand on OUT's suffix holds for hyph_utf8.
int convert_for_engine(const Subcommand& self, CommandOptions& options, Format format,
                       const char* in, const char* out);
// On true, group is 0 to 26. On false, an error has been added and group may still be -1, so it
// must not be used.
bool tester_can_hold(const SourceItem& item, Diagnostics& diagnostics, int& group);
// Expects the patterns in source order, so that the "earlier" line in its messages is the one that
// comes first in IN.
void drop_repeats(std::vector<ConvertedPattern>& patterns, Diagnostics& diagnostics);
// Expects the patterns in their final order, since it counts bytes and result lines from it. It
// only adds warnings and so cannot stop the output.
void warn_of_result(const std::vector<ConvertedPattern>& ordered, const PatternSource& source,
                    Diagnostics& diagnostics);

}  // namespace

const Subcommand kConvertCommand = {"convert",
                                    "write patterns in the tester's layout, libhyphen's or TeX's",
                                    kConvertHelp, run_convert};

namespace {

// Converts IN to OUT in the layout asked for; writes nothing when IN is
// refused.
int run_convert(const Subcommand& self, Arguments args) {
  CommandOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status =
          parse_command_options(self, args,
                                kTexOption | kLeftOption | kRightOption | kExceptionsOption |
                                    kToOption | kLibhyphenOption,
                                options, operands))
    return *status;
  if (operands.size() > 2)
    return usage_error(self, "more than two files given");
  // "-" stands for standard input and standard output, so a missing operand and a "-" take the
  // same way from here.
  const char* in = operands.empty() ? "-" : operands[0];
  const char* out = operands.size() < 2 ? "-" : operands[1];
  // Preset only when --to is absent. With --to it stays null until a name matches, and a null
  // after the loop means an unknown name; options.to can then be used in the message, as it is not
  // null.
  const FormatName* chosen = options.to == nullptr ? &kFormats[0] : nullptr;
  for (const FormatName& format : kFormats) {
    if (options.to != nullptr && std::strcmp(options.to, format.name) == 0)
      chosen = &format;
  }
  if (chosen == nullptr) {
    return usage_error(self, "unknown format '" + std::string(options.to) +
                                 "': tester, libhyphen, tex or hyph-utf8");
  }
  // Comes before the layouts are told apart, because a .dic has its own reader for all four. A
  // plain "convert x.dic" thus ends in convert_from_dic with the tester's layout.
  if (options.libhyphen || std::string_view(in).ends_with(".dic")) {
    if (options.tex || options.exceptions != nullptr || options.left_given || options.right_given) {
      return usage_error(self,
                         "a .dic is read as it stands: no --tex, --exceptions, --left or --right");
    }
    // The converter cuts the suffix's eight characters off OUT without looking, so a shorter name
    // must not get through. This also turns away "-", as several files cannot share standard
    // output.
    if (chosen->format == Format::hyph_utf8 && !std::string_view(out).ends_with(kPatternListSuffix))
      return usage_error(self, "--to=hyph-utf8 writes two files: name OUT ending in .pat.txt");
    return convert_from_dic(chosen->format, in, out);
  }
  if (chosen->format == Format::tester) {
    // The tester's way looks at none of these options, so they are refused and not passed over in
    // silence.
    if (options.tex || options.exceptions != nullptr || options.left_given || options.right_given) {
      return usage_error(
          self, "--tex, --exceptions, --left and --right go with --to=libhyphen, tex or hyph-utf8");
    }
    return convert_to_tester(in, out);
  }
  // Only make_libhyphen_dic is given the minimums, so for the other layouts they would have no
  // effect.
  if ((options.left_given || options.right_given) && chosen->format != Format::libhyphen)
    return usage_error(self, "--left and --right go with --to=libhyphen");
  // Needed again here because the test above is reached only for a .dic.
  if (chosen->format == Format::hyph_utf8 && !std::string_view(out).ends_with(kPatternListSuffix))
    return usage_error(self, "--to=hyph-utf8 writes two files: name OUT ending in .pat.txt");
  return convert_for_engine(self, options, chosen->format, in, out);
}

// Converts IN to OUT in the tester's layout.
int convert_to_tester(const char* in, const char* out) {
  // Lives until the conversion is over, which works on a view of it.
  std::vector<unsigned char> bytes;
  if (!read_whole_file(in, bytes))
    return kExitTrouble;
  return convert_text_to_tester(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), in, out);
}

// Converts the pattern source text, read from IN, to OUT in the tester's
// layout.
int convert_text_to_tester(std::string_view source_text, const char* in, const char* out) {
  PatternSource source;
  read_pattern_source(source_text, source);
  Diagnostics diagnostics;
  diagnostics.file = in;
  // The reader's messages join those of the checks below in one list, so an error from either
  // keeps OUT from being written.
  for (const SourceDiagnostic& d : source.diagnostics) {
    if (d.is_error) {
      add_error(diagnostics, d.line, d.message);
    } else {
      add_warning(diagnostics, d.line, d.message);
    }
  }

  std::vector<ConvertedPattern> patterns;
  // Goes on after a refused pattern, so that one run names each pattern that is refused and not
  // just the first.
  for (const SourceItem& item : source.patterns) {
    int group = 0;
    if (tester_can_hold(item, diagnostics, group))
      patterns.push_back({item.text, item.line, group});
  }
  // Done before the grouping, while the patterns still stand in the order of IN.
  drop_repeats(patterns, diagnostics);
  // Word-start patterns first, then the groups "a" to "z", each in the
  // order of the source.
  std::vector<ConvertedPattern> ordered;
  ordered.reserve(patterns.size());
  // One pass for each group keeps the source's order inside it. From "b1c", ".ab1", "a1b", "b2d"
  // come ".ab1" (0), "a1b" (1), "b1c" and "b2d" (2). Every pattern has a group from 0 to 26 here,
  // so none is lost.
  for (int group = 0; group <= 26; group++) {
    for (const ConvertedPattern& pattern : patterns) {
      if (pattern.group == group)
        ordered.push_back(pattern);
    }
  }
  // Skipped after an error, as there will be no result to warn about.
  if (diagnostics.errors == 0)
    warn_of_result(ordered, source, diagnostics);
  // Messages go to standard error because OUT may be standard output. They are flushed before the
  // output is written, so they come first.
  write_diagnostics(diagnostics, standard_error);
  flush_output(standard_error);
  // Leaves before anything is opened for writing: a refused input does not touch OUT.
  if (diagnostics.errors > 0)
    return kExitFindings;

  std::string text;
  // Each pattern takes its length plus one byte; warn_of_result counts on exactly this when it
  // measures the result.
  for (const ConvertedPattern& pattern : ordered) {
    text += pattern.text;
    text += '\n';
  }
  // The text is complete before the one call that writes it.
  return write_whole_file(out, text) ? kExitSuccess : kExitTrouble;
}

// Converts IN, read by TeX's rules, to OUT in libhyphen's, TeX's or hyph-utf8's
// layout.
int convert_for_engine(const Subcommand& self, CommandOptions& options, Format format,
                       const char* in, const char* out) {
  // The input's name and TeX's rules are set here, whether or not --tex was given: the layouts
  // that lead here imply it.
  options.patterns = in;
  options.tex = true;
  // No word is hyphenated here: the complete automaton is not built.
  tex_limit_automaton(engine_rules.tex_patterns, 0);
  // A false result has two meanings: refused tells an input that breaks the rules from a file that
  // could not be read, and the exit status follows it.
  if (!load_word_rules(self, options, engine_rules))
    return engine_rules.refused ? kExitFindings : kExitTrouble;
  EngineTable table;
  // Built from the set and the exceptions; the header comments are not part of that call and are
  // added on the next line.
  engine_table_from_set(engine_rules.tex_patterns, engine_rules.source_exceptions, table);
  table.header = engine_rules.header;
  std::string text;
  if (format == Format::hyph_utf8) {
    write_pattern_list(table, text);
    std::string exceptions;
    write_exception_list(table, exceptions);
    // For "out/de.pat.txt", 14 characters less 8 leave the stem "out/de". run_convert has made
    // sure of the suffix, so the subtraction cannot go below zero.
    std::string stem(out, std::strlen(out) - kPatternListSuffix.size());
    // A named string, because the file list below keeps only a pointer to its characters; the same
    // goes for licence.
    std::string beside = stem + std::string(kExceptionListSuffix);
    // The source's header goes beside the lists, which hold no comments.
    std::string licence = stem + std::string(kLicenceSuffix);
    // Written to a string first to see whether there is a header at all.
    std::string header;
    write_header_comments(table, header);
    // The files are written all or none.
    const WholeFile files[] = {
        {out, text}, {beside.c_str(), exceptions}, {licence.c_str(), header}};
    // An empty header shortens the span to two entries, so no empty licence file is made.
    return write_whole_files(std::span(files, header.empty() ? 2 : 3)) ? kExitSuccess
                                                                       : kExitTrouble;
  }
  if (format == Format::tex) {
    write_tex_source(table, text);
  } else {
    std::vector<EngineProblem> problems;
    // The only layout that can still be refused after the patterns have loaded. text is used only
    // when this succeeds.
    if (!make_libhyphen_dic(table, engine_rules.minimums, text, problems)) {
      for (const EngineProblem& problem : problems) {
        // Patterns and exceptions may come from different files, so each problem names the file
        // its line number belongs to.
        report_line(
            "hyphpat convert: " + std::string(problem.in_exception_file ? options.exceptions : in) +
            ":" + std::to_string(problem.line) + ": " + problem.message);
      }
      // Returns before the write below, so OUT stays as it was.
      return kExitFindings;
    }
  }
  return write_whole_file(out, text) ? kExitSuccess : kExitTrouble;
}

// Converts the .dic IN to OUT: to libhyphen's layout rewritten as libhyphen
// reads it, to the others when its patterns are TeX's, one level and no
// non-standard change.
int convert_from_dic(Format format, const char* in, const char* out) {
  std::vector<unsigned char> bytes;
  if (!read_whole_file(in, bytes))
    return kExitTrouble;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  libhyphen_rules::DicFile file;
  std::string shown = in;
  // A false result is reported as an empty file, with no line number because there is no line to
  // name.
  if (!libhyphen_rules::read_dic_file(text, file)) {
    report_line("hyphpat convert: " + shown + ": an empty file, not a .dic");
    return kExitFindings;
  }
  // Placed before the checks on charset and patterns on purpose: this layout rewrites the file by
  // libhyphen's own rules, so an unknown charset or a pattern that is not TeX's does not stop it.
  if (format == Format::libhyphen) {
    return write_whole_file(out, libhyphen_rules::dic_canonical_text(file, text)) ? kExitSuccess
                                                                                  : kExitTrouble;
  }
  if (!file.charset.known) {
    report_line("hyphpat convert: " + shown + ":1: unknown charset '" + file.charset_name +
                "': its patterns cannot be read as UTF-8");
    return kExitFindings;
  }
  std::string why;
  // 0 means that no line stands in the way; otherwise it is the line to report, and why has the
  // reason.
  if (std::uint32_t line = libhyphen_rules::dic_first_nontex_line(file, why); line != 0) {
    report_line("hyphpat convert: " + shown + ":" + std::to_string(line) + ": " + why +
                ": only --to=libhyphen takes this file");
    return kExitFindings;
  }
  // The patterns as UTF-8, one a line, in the file's order.
  const libhyphen_rules::DicLevel& level = file.levels[1];
  std::string list;
  // Adds exactly one line for each match, in the order of level.matches. The loop that places the
  // lines for the tester walks both together and depends on it.
  for (const libhyphen_rules::DicMatch& match : level.matches) {
    std::string pattern = libhyphen_rules::dic_canonical_pattern(file, level, match);
    // Room for the longest result: a character takes at most four bytes in UTF-8, so a pattern of
    // 5 bytes gets 20. The string is then cut to the length dic_decode gives.
    std::string decoded(pattern.size() * 4, '\0');
    decoded.resize(libhyphen_rules::dic_decode(file.charset, pattern, decoded.data()));
    list += decoded + "\n";
  }
  // Ends up in the header comment of the tex and hyph-utf8 outputs, which have no other place for
  // these values. They are shown as the file gives them, a 0 included.
  std::string minimums = "% LEFTHYPHENMIN " + std::to_string(level.left) + ", RIGHTHYPHENMIN " +
                         std::to_string(level.right) + " in " + shown + " (0: libhyphen's 2)\n";
  if (format == Format::tester) {
    // Each pattern on its line of IN, so that messages name IN's lines.
    std::string placed;
    std::uint32_t line = 1;
    std::size_t from = 0;
    for (const libhyphen_rules::DicMatch& match : level.matches) {
      // Finds a line end every time, because the loop above closed each match's pattern with one.
      std::size_t end = list.find('\n', from);
      // The difference is taken only when the match lies ahead: both numbers are unsigned, and a
      // match behind the current line would wrap round to a huge count.
      placed.append(match.line > line ? match.line - line : 0, '\n');
      // A match whose line has been passed already goes on the next free line, so line never runs
      // backwards.
      line = std::max(line, match.line);
      // The count takes in the line end at end, which is why line grows by one straight after.
      placed.append(list, from, end + 1 - from);
      line++;
      from = end + 1;
    }
    // From here the patterns meet the same checks as any other source, under IN's name. The empty
    // lines have no pattern in them and only keep the numbering.
    return convert_text_to_tester(placed, in, out);
  }
  // Both lines begin with "%", so they are comments where they precede \patterns.
  std::string header = "% The patterns of " + shown + ", a libhyphen dictionary.\n" + minimums;
  if (format == Format::tex) {
    // list ends in a line end already, so the closing brace stands on a line of its own.
    return write_whole_file(out, header + "\\patterns{\n" + list + "}\n") ? kExitSuccess
                                                                          : kExitTrouble;
  }
  // Cut as in convert_for_engine; run_convert tests the suffix on the way for a .dic as well.
  std::string stem(out, std::strlen(out) - kPatternListSuffix.size());
  std::string beside = stem + std::string(kExceptionListSuffix);
  std::string licence = stem + std::string(kLicenceSuffix);
  // The exception list is written empty, as only patterns are taken from the .dic. The header
  // always has text here, so the licence file is always among the three.
  const WholeFile files[] = {{out, list}, {beside.c_str(), ""}, {licence.c_str(), header}};
  return write_whole_files(std::span(files, 3)) ? kExitSuccess : kExitTrouble;
}

// Tells whether the tester can hold the pattern as it stands, reporting
// why not; sets group.  Letters "a" to "z" with single digits between and
// around them, and a "." at either end.
bool tester_can_hold(const SourceItem& item, Diagnostics& diagnostics, int& group) {
  std::string_view text = item.text;
  std::string shown = shown_pattern(text);
  // Reads the first byte without a test, so the pattern must not be empty.
  std::size_t first = text[0] == '.' ? 1 : 0;
  // Leaves out a "." at the end: ".ab1." is walked from 1 up to 4. The test on the size keeps a
  // lone "." from being taken for both ends; it gives an empty walk and is refused below for
  // having no letter.
  std::size_t last = text.size() > first && text.back() == '.' ? text.size() - 1 : text.size();
  std::size_t letters = 0;
  bool previous_digit = false;
  bool after_zero = false;
  // A word-start pattern is in group 0 for good. For the others -1 means that no letter has been
  // seen yet.
  group = first == 1 ? 0 : -1;
  for (std::size_t at = first; at < last; at++) {
    auto b = static_cast<unsigned char>(text[at]);
    if (b >= 'a' && b <= 'z') {
      // Only the first letter decides: "2b1c" goes to group 2, that of "b", whatever follows.
      if (group < 0)
        group = b - 'a' + 1;
      letters++;
      previous_digit = false;
      continue;
    }
    if (b >= '0' && b <= '9') {
      // A letter clears previous_digit, so "a1b2c" passes and "a12b" is refused at the 2.
      if (previous_digit) {
        add_error(diagnostics, item.line,
                  joined({"two digits in a row in '", shown, "': the tester cannot hold it"}));
        return false;
      }
      // A warning only, since the tester can hold such a pattern. "a0b1c" is warned of at the 1;
      // "a0b0c" is not, because a further 0 changes nothing.
      if (after_zero && b != '0') {
        add_warning(diagnostics, item.line,
                    joined({"digits behind the '0' of '", shown,
                            "' have no effect in the tester (TeX applies them)"}));
      }
      // Stays set to the end of the pattern, across letters, unlike previous_digit.
      after_zero = after_zero || b == '0';
      previous_digit = true;
      continue;
    }
    // The dots at the two ends lie outside the walk, so one met here stands between other
    // characters, as in "a.b".
    if (b == '.') {
      add_error(diagnostics, item.line,
                joined({"'.' inside '", shown, "': the tester cannot hold it"}));
      return false;
    }
    // Quotes a character of several bytes whole, so that "é" (two bytes in UTF-8) is not shown as
    // half a character. Everything else, a capital letter for instance, goes through shown_byte.
    std::size_t length = b >= 0x80 ? utf8_character_length(text.substr(at)) : 0;
    std::string what = length > 1 ? joined({"'", text.substr(at, length), "'"}) : shown_byte(b);
    add_error(diagnostics, item.line,
              joined({"'", shown, "' holds ", what,
                      ", no letter a to z, digit or '.': the tester cannot hold it"}));
    return false;
  }
  // Catches patterns such as ".1." or "." and so ensures that a pattern with no leading dot leaves
  // with a group set by a letter.
  if (letters == 0) {
    add_error(diagnostics, item.line,
              joined({"'", shown, "' holds no letter: the tester cannot hold it"}));
    return false;
  }
  return true;
}

// Drops a pattern that stands in the source once already, and warns of the
// same letters with other digits: the tester applies both, where TeX would
// refuse them.
void drop_repeats(std::vector<ConvertedPattern>& patterns, Diagnostics& diagnostics) {
  // Maps a pattern without its digits to the place in kept of the first one that has those
  // letters.
  std::unordered_map<std::string, std::size_t> by_letters;
  std::vector<ConvertedPattern> kept;
  kept.reserve(patterns.size());
  for (const ConvertedPattern& pattern : patterns) {
    std::string letters;
    // Only digits are left out, the dots stay: "a1b" and "a2b" share the key "ab", while ".a1b"
    // has the key ".ab" and does not clash with them.
    for (char c : pattern.text) {
      if (c < '0' || c > '9')
        letters += c;
    }
    // kept.size() is the place the pattern will take if its key is new, so the entry must be made
    // before the push.
    auto [found, added] = by_letters.try_emplace(letters, kept.size());
    if (added) {
      kept.push_back(pattern);
      continue;
    }
    const ConvertedPattern& earlier = kept[found->second];
    std::string where = std::to_string(earlier.line);
    // Same letters and same digits: the earlier copy stands for both, and this one is left out.
    if (earlier.text == pattern.text) {
      add_warning(diagnostics, pattern.line,
                  joined({"'", shown_pattern(pattern.text), "' stands at line ", where,
                          " already: written once"}));
      continue;
    }
    add_warning(diagnostics, pattern.line,
                joined({"'", shown_pattern(pattern.text), "' has the letters of '",
                        shown_pattern(earlier.text), "' (line ", where,
                        ") with other digits: the tester applies both, TeX refuses them"}));
    // Kept besides the earlier one, as the tester applies both; the map goes on pointing to the
    // first.
    kept.push_back(pattern);
  }
  patterns.swap(kept);
}

// Warns of what the tester will make of the result: more than it reads, no
// "z" group, the exceptions it has no room for.
void warn_of_result(const std::vector<ConvertedPattern>& ordered, const PatternSource& source,
                    Diagnostics& diagnostics) {
  // A pattern whose bytes all lie in the room is read whole, even when its
  // line end does not: the zero behind the text ends it.
  std::size_t size = 0;
  // size is the number of bytes in front of pattern i, line ends included. The loop ends at the
  // first pattern that reaches past the room, so the result's length is warned of once at most.
  for (std::size_t i = 0; i < ordered.size(); i++) {
    std::size_t text_end = size + ordered[i].text.size();
    // With a room of 32,002 bytes, 31,999 bytes in front and a pattern of 4, the text would end at
    // 32,003: only its first 3 bytes are read. The message gives both its line in IN and, as i +
    // 1, its line in the result.
    if (text_end > kPatternTextRoom) {
      add_warning(
          diagnostics, ordered[i].line,
          joined({"the result is longer than the 32,002 bytes the tester reads: ", "it reads '",
                  shown_pattern(ordered[i].text), "' (line ", std::to_string(i + 1),
                  " of the result) only in part, ", "and nothing behind it"}));
      break;
    }
    // With 31,998 bytes in front and a pattern of 4, the text ends exactly at 32,002 and is read
    // whole, so the warning goes to the next pattern. When there is none, nothing is lost and
    // nothing is said.
    if (text_end == kPatternTextRoom && i + 1 < ordered.size()) {
      add_warning(diagnostics, ordered[i + 1].line,
                  joined({"the result is longer than the 32,002 bytes the tester reads: ",
                          "it reads nothing from '", shown_pattern(ordered[i + 1].text), "' (line ",
                          std::to_string(i + 2), " of the result) on"}));
      break;
    }
    // One more for the line end that convert_text_to_tester writes behind each pattern.
    size = text_end + 1;
  }
  // The patterns are ordered by group, so a "z" pattern, if there is one, is the last. The test
  // for an empty list must come first, as back() needs an element.
  if (ordered.empty() || ordered.back().group != 26) {
    add_warning(diagnostics, 0,
                "no pattern of key letter 'z': the tester stops with \"end\" on the result");
  }
  if (!source.exceptions.empty()) {
    // One warning for all of them, placed at the line of the first and giving their number.
    add_warning(diagnostics, source.exceptions[0].line,
                joined({"the ", std::to_string(source.exceptions.size()),
                        source.exceptions.size() == 1 ? " exception of \\hyphenation{...} is"
                                                      : " exceptions of \\hyphenation{...} are",
                        " dropped: the tester has none"}));
  }
}

}  // namespace
