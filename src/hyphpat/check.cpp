// hyphpat check: where a pattern file breaks the tester's file rules, and
// what the tester makes of it, or what TeX would refuse in it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "console/console.h"
#include "hyphpat/dic_rules.h"
#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "sources/diagnostics.h"
#include "sources/pattern_source.h"
#include "tester_rules/file_rules.h"
#include "tex_rules/loader_letters.h"
#include "tex_rules/tex_load.h"
#include "tex_rules/tex_patterns.h"

using namespace sources;
using namespace tester_rules;
using namespace tex_rules;

namespace {

// The exit statuses promised at the end must stay in step with the code: run_check and
// check_as_tex give kExitFindings for errors only, and kExitTrouble when a file cannot be read.
constexpr char kCheckHelp[] =
    "Usage: hyphpat check [FILE]\n"
    "       hyphpat check --tex [--exceptions=LIST] [FILE]\n"
    "       hyphpat check --libhyphen FILE\n"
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
    "own, and the report says what TeX would refuse: the letters of a pattern\n"
    "with a digit again, with its digits or others (TeX's \"Duplicate pattern\"),\n"
    "two digits in a row, invalid UTF-8, a character that no loader can make a\n"
    "letter.  A character that Unicode calls no letter or mark (\"'\", \"-\", ZWJ)\n"
    "is a warning that names the \\lccode its loader must set.  A file without a\n"
    "pattern is a warning.\n"
    "\n"
    "With --libhyphen, FILE is a LibreOffice .dic read as libhyphen reads it, and\n"
    "the report says what libhyphen does with it: an unknown charset, a malformed\n"
    "pattern or non-standard change, what of a line it passes over, a duplicate\n"
    "(the last one stands), header keywords out of place, a NEXTLEVEL with nothing\n"
    "on one side; and each place where its answers differ from TeX's because a\n"
    "pattern inside a longer one is not applied there, with their count.\n"
    "\n"
    "Exit status: 0 when there is no error, 1 when there is one, 2 for a usage\n"
    "error or a file that cannot be read.\n";

// Settles every question about the options first, then reads the file, then takes one of three
// ways: check_as_tex, check_dic_file, or check_tester_file followed by write_summary. Declared
// ahead because kCheckCommand below needs its address.
int run_check(const Subcommand& self, Arguments args);
// Takes the bytes over from the caller; diagnostics must already carry the file's name, which the
// summary prints.
int check_as_tex(const CommandOptions& options, std::vector<unsigned char>&& bytes,
                 Diagnostics& diagnostics);
void write_summary(const TesterFileCheck& file);

}  // namespace

// Stands between the two unnamed namespaces, since a name inside one could not be reached from
// another source file.
const Subcommand kCheckCommand = {"check", "report where a pattern file breaks the tester's rules",
                                  kCheckHelp, run_check};

namespace {

// Checks the file named by the one operand, or the tester's own.
int run_check(const Subcommand& self, Arguments args) {
  CommandOptions options;
  std::vector<const char*> operands;
  // A status here means that the command is over already; an empty optional means go on. The flags
  // name the options this subcommand accepts.
  if (std::optional<int> status = parse_command_options(
          self, args, kTexOption | kExceptionsOption | kLibhyphenOption, options, operands))
    return *status;
  if (operands.size() > 1)
    return usage_error(self, "more than one file given");
  // Tested before the next rule, so --libhyphen with --exceptions is told about --libhyphen and
  // not advised to add --tex.
  if (options.libhyphen && (options.tex || options.exceptions != nullptr))
    return usage_error(self, "--libhyphen takes no --tex or --exceptions");
  if (options.exceptions != nullptr && !options.tex)
    return usage_error(self, "--exceptions is for TeX's rules: add --tex");

  // Declared before file, whose bytes member is a view into this vector: the vector has to live as
  // long as the view is used.
  std::vector<unsigned char> bytes;
  TesterFileCheck file;
  if (operands.empty()) {
    // Without an operand the messages carry kTesterFileShown as the file's name; with one, the
    // name as the user typed it.
    if (!read_tester_file(bytes))
      return kExitTrouble;
    file.diagnostics.file = kTesterFileShown;
  } else {
    if (!read_whole_file(operands[0], bytes))
      return kExitTrouble;
    file.diagnostics.file = operands[0];
  }
  // Set only after the read, which fills the vector and so may move its storage.
  file.bytes = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The vector is given away here, so file.bytes must not be used after this call; only the
  // diagnostics go along.
  if (options.tex)
    return check_as_tex(options, std::move(bytes), file.diagnostics);
  if (options.libhyphen) {
    // The status is held back until the messages are written; this way has no summary line from
    // write_summary.
    int status = check_dic_file(file.bytes, file.diagnostics);
    write_diagnostics(file.diagnostics, standard_output);
    return status;
  }

  // file is both input and result: the view set above is read, and the diagnostics, index and
  // length that write_summary needs are left in it.
  check_tester_file(file.bytes, file);
  write_diagnostics(file.diagnostics, standard_output);
  write_summary(file);
  // Warnings alone still count as success.
  return file.diagnostics.errors > 0 ? kExitFindings : kExitSuccess;
}

// Checks the file by TeX's rules: reads it as a source, adds its patterns
// and exceptions (and those of the exceptions list) to a pattern set as TeX
// would, and reports what TeX would refuse; then a summary.
int check_as_tex(const CommandOptions& options, std::vector<unsigned char>&& bytes,
                 Diagnostics& diagnostics) {
  // The exceptions list has messages of its own, under its name.
  Diagnostics list_diagnostics;
  // Owns the bytes that list_text views, so it stays in scope to the end of the function.
  std::vector<unsigned char> list_bytes;
  std::string_view list_text;
  if (options.exceptions != nullptr) {
    list_diagnostics.file = options.exceptions;
    if (!read_whole_file(options.exceptions, list_bytes))
      return kExitTrouble;
    list_text =
        std::string_view(reinterpret_cast<const char*>(list_bytes.data()), list_bytes.size());
  }
  // Noted before the move below, after which the vector's content can no longer be relied on. The
  // warning about a file without patterns needs it.
  const bool loaded_bytes_empty = bytes.empty();
  TexPatternSet set;
  TexLoaded loaded;
  // The null pointer keeps "no list given" apart from a list that is empty.
  tex_load_sources(set, std::move(bytes), options.exceptions != nullptr ? &list_text : nullptr,
                   TexLoadOptions{.keep_items = true}, loaded);
  const PatternSource& source = loaded.patterns;
  const PatternSource& list = loaded.exceptions;
  // loaded.problems has two stretches: the first reader_problems entries come from reading the
  // source, the rest are refusals. With reader_problems 2 and five problems, this loop takes 0 and
  // 1, and the later one takes 2 to 4.
  for (std::size_t i = 0; i < loaded.reader_problems; i++) {
    const TexLoadProblem& fault = loaded.problems[i];
    if (fault.is_error) {
      add_error(diagnostics, fault.line, fault.message);
    } else {
      add_warning(diagnostics, fault.line, fault.message);
    }
  }
  // One collection gathers the letters of the patterns and of the file's own exceptions, so that
  // both are warned of in a single call.
  LoaderLetters own_letters;
  find_loader_letters(source.patterns, false, own_letters);
  find_loader_letters(source.exceptions, true, own_letters);
  warn_of_loader_letters(own_letters, diagnostics);
  // Kept apart from own_letters so that these warnings appear under the list's name.
  LoaderLetters list_letters;
  find_loader_letters(list.exceptions, true, list_letters);
  warn_of_loader_letters(list_letters, list_diagnostics);
  // A refusal can concern either file, so each is filed under the one it names. All of them count
  // as errors.
  for (std::size_t i = loaded.reader_problems; i < loaded.problems.size(); i++) {
    const TexLoadProblem& refusal = loaded.problems[i];
    Diagnostics& said = refusal.file == TexLoadFile::exceptions ? list_diagnostics : diagnostics;
    // Without an item the message stands alone, not behind an empty pair of quotes; with the item
    // "a1b" it starts "'a1b': ".
    if (refusal.item.empty()) {
      add_error(said, refusal.line, refusal.message);
    } else {
      add_error(said, refusal.line,
                joined({"'", shown_pattern(refusal.item), "': ", refusal.message}));
    }
  }
  if (source.layout == SourceLayout::tex && source.patterns.empty()) {
    add_warning(diagnostics, 0, "no patterns: the source has no \\patterns{...} or it is empty");
  } else if (source.patterns.empty()) {
    add_warning(diagnostics, 0,
                loaded_bytes_empty ? "no patterns: the file is empty"
                                   : "no patterns: the file holds only white space and comments");
  }

  write_diagnostics(diagnostics, standard_output);
  write_diagnostics(list_diagnostics, standard_output);
  OutputStream& out = standard_output;
  write_text(out, diagnostics.file);
  write_text(out, ": ");
  write_number(out, source.patterns.size());
  write_text(out, source.patterns.size() == 1 ? " pattern, " : " patterns, ");
  // Exceptions, errors and warnings are summed over both files. One error in the list alone
  // therefore gives "1 error" and kExitFindings, although the pattern file has none.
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

// Writes the one-line summary: patterns in the head and in each range,
// bytes read, messages.
void write_summary(const TesterFileCheck& file) {
  TesterFileCounts counts = count_tester_patterns(file);
  OutputStream& out = standard_output;
  write_text(out, file.diagnostics.file);
  write_text(out, ": head ");
  write_number(out, counts.head);
  // The counts by letter are printed only with a complete index; otherwise a note takes their
  // place and the line goes on with the bytes.
  if (file.index_complete) {
    // Index 0 is "a" and 25 is "z"; a range without patterns is printed too, as 0, so the line
    // keeps its shape.
    for (int letter = 0; letter < 26; letter++) {
      write_text(out, ", ");
      write_byte(out, static_cast<unsigned char>('a' + letter));
      write_byte(out, ' ');
      write_number(out, counts.in_range[letter]);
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

}  // namespace
