// hyphpat generate: patterns made from a hyphenated word list by Liang's
// method, level by level, as patgen makes them, without its limits.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "generate/alphabet.h"
#include "generate/engine.h"
#include "generate/list_generation.h"
#include "generate/readers.h"
#include "hyphpat/generation_inputs.h"
#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "sources/pattern_source.h"

#ifdef _WIN32
#include <io.h>
#define standard_error_is_terminal() (_isatty(2) != 0)
#else
#include <unistd.h>
#define standard_error_is_terminal() (isatty(2) != 0)
#endif

using namespace generation;
using namespace sources;

namespace {

constexpr auto kGenerateHelp = joined_text(
    "Usage: hyphpat generate [OPTIONS] DICTIONARY\n"
    "Makes patterns from DICTIONARY, a list of hyphenated words in patgen's layout\n"
    "(one a line, \"-\" or \"*\" a hyphen, \".\" none, digits weights), level by level\n"
    "as patgen 2.4 makes them: the same input and parameters give the same patterns\n"
    "byte for byte.  Letters are the UTF-8 characters of the list and the starting\n"
    "patterns, upper case by Unicode's simple case mapping, ordered by the code\n"
    "point of their lower case; or those of a patgen translate file.  patgen's\n"
    "report of each pass goes to standard error, and last a line that says how\n"
    "many patterns were written where.\n"
    "\n"
    "Options:\n",
    kGenerationLevelsHelp,
    "  -o FILE, --output=FILE  the patterns (default: standard output)\n"
    "  --list=FILE          the list hyphenated with the patterns made, marked as\n"
    "                       patgen's pattmp.N: \"*\" good, \".\" bad, \"-\" missed;\n"
    "                       without =FILE, to standard output beside -o FILE\n",
    kGenerationReportHelp,
    "\n"
    "Exit status: 0 when all went well, 1 when an input holds an error (said as\n"
    "FILE:LINE: error: ...), 2 for a usage error or a file that cannot be read or\n"
    "written.  Outputs are written whole or not at all.\n");

// The report's state: whether it is said, and the progress line shown.
struct ReportState {
  bool quiet;
  bool terminal;
  bool progress_shown;
  unsigned last_level;  // for the progress line
};

int run_generate(const Subcommand& self, Arguments args);
std::optional<int> parse_generate_options(const Subcommand& self, Arguments args,
                                          CommandOptions& options, const char*& dictionary);
bool read_input(const char* path, std::vector<unsigned char>& bytes);
bool same_output(const char* first, const char* second);
bool output_can_be_made(const char* path);
void report_line_of(void* context, std::string_view line);
void report_progress(void* context, unsigned level, unsigned length, unsigned dot, std::size_t done,
                     std::size_t total);

}  // namespace

const Subcommand kGenerateCommand = {"generate", "make patterns from a hyphenated list",
                                     kGenerateHelp.data(), run_generate};

namespace {

// Reads the inputs, generates, and writes the patterns and the list.
int run_generate(const Subcommand& self, Arguments args) {
  CommandOptions options;
  const char* dictionary_path = nullptr;
  if (std::optional<int> status = parse_generate_options(self, args, options, dictionary_path))
    return *status;

  GenerationStart start;
  Parameters parameters;
  if (std::optional<int> status = read_generation_start(self, options, start, parameters))
    return *status;

  // With the parameters' y, the list goes where patgen puts it, named
  // after the last level, or the highest starting value when no level ran.
  std::string list_name;
  if (options.list) {
    list_name = options.list_file != nullptr ? options.list_file : "-";
  } else if (parameters.write_list) {
    unsigned digit =
        parameters.levels.empty() ? start.patterns.highest_value : parameters.last_level;
    list_name = "pattmp." + std::to_string(digit);
  }
  const char* output = options.output != nullptr ? options.output : "-";
  if (!list_name.empty() && same_output(output, list_name.c_str())) {
    return usage_error(self, list_name == "-"
                                 ? std::string("the patterns and the list both go to "
                                               "standard output: give -o FILE or "
                                               "--list=FILE")
                                 : "the patterns and the list both go to " + list_name);
  }

  // A file that cannot be made is found before the work, not after it.
  if (!output_can_be_made(output) || (!list_name.empty() && !output_can_be_made(list_name.c_str())))
    return kExitTrouble;

  InputFault fault;
  std::vector<unsigned char> bytes;
  if (!read_input(dictionary_path, bytes))
    return kExitTrouble;
  ReportState state{options.quiet, !options.quiet && standard_error_is_terminal(), false,
                    parameters.last_level};
  Reporter reporter{&state, report_line_of, state.terminal ? report_progress : nullptr};
  unsigned jobs = options.jobs != 0 ? options.jobs : available_cores();
  ListGeneration made;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!generate_from_list(start, text, dictionary_path, jobs, reporter, made, fault))
    return report_input_fault(self, fault, kExitFindings);
  std::vector<unsigned char>().swap(bytes);

  std::string written;
  write_patterns(made.trie, made.alphabet, written);
  std::string list;
  HyphenTotals totals = hyphenate_list(made.trie, made.dictionary, made.alphabet, start.left,
                                       start.right, list_name.empty() ? nullptr : &list, jobs);
  // The patterns and the list are written both or neither.
  std::vector<WholeFile> outputs{{output, written}};
  if (!list_name.empty()) {
    report_line_of(&state, "writing " + list_name);
    outputs.push_back({list_name.c_str(), list});
  }
  if (!write_whole_files(outputs))
    return kExitTrouble;
  report_totals(totals, reporter);
  // Written to standard output only once it took them.
  if (!flush_output(standard_output))
    return kExitTrouble;
  std::size_t lines = static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n'));
  auto shown = [](const std::string& name) {
    return name == "-" ? std::string("standard output") : name;
  };
  report_line_of(&state, "hyphpat generate: " + std::to_string(lines) +
                             (lines == 1 ? " pattern" : " patterns") + " written to " +
                             shown(output) +
                             (list_name.empty() ? "" : ", the list to " + shown(list_name)));
  return kExitSuccess;
}

}  // namespace

std::optional<int> read_generation_start(const Subcommand& self, const CommandOptions& options,
                                         GenerationStart& start, Parameters& parameters) {
  Alphabet& alphabet = start.alphabet;
  InputFault fault;
  std::vector<unsigned char> bytes;
  auto text = [&bytes]() {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  if (options.translate != nullptr) {
    if (!read_input(options.translate, bytes))
      return kExitTrouble;
    if (!read_translate_file(text(), options.translate, alphabet, fault))
      return report_input_fault(self, fault, kExitFindings);
  } else {
    start_utf8_alphabet(alphabet);
  }
  StartingPatterns& patterns = start.patterns;
  // The minimums the starting patterns' header gives: those they were made
  // with (generation), else those to hyphenate with.
  HeaderMinimums header;
  if (options.patterns != nullptr) {
    if (!read_input(options.patterns, bytes))
      return kExitTrouble;
    if (!read_starting_patterns(text(), options.patterns, alphabet, patterns, fault))
      return report_input_fault(self, fault, kExitFindings);
    SourceMinimums stated = header_minimums(header_comments(text()));
    header = stated.generation.left != 0 || stated.generation.right != 0 ? stated.generation
                                                                         : stated.typesetting;
    if (patterns.exceptions_passed_over > 0) {
      report_line("hyphpat " + std::string(self.name) + ": " + std::string(options.patterns) +
                  ": warning: the " + std::to_string(patterns.exceptions_passed_over) +
                  (patterns.exceptions_passed_over == 1 ? " exception of \\hyphenation{...} is"
                                                        : " exceptions of \\hyphenation{...} are") +
                  " passed over: starting patterns are patterns alone");
    }
  }
  bool ask_minimums = alphabet.from_translate && !alphabet.minimums_given;
  if (options.params != nullptr) {
    if (!read_input(options.params, bytes))
      return kExitTrouble;
    // A missing or bad answer is a usage error, as a bad --level is.
    if (!read_parameters(text(), options.params, ask_minimums, parameters, fault))
      return report_input_fault(self, fault, kExitTrouble);
  } else {
    unsigned first = options.first_level != 0 ? options.first_level : patterns.highest_value + 1;
    if (first + options.levels.size() - 1 > kHighestLevel) {
      return usage_error(self, "levels " + std::to_string(first) + " to " +
                                   std::to_string(first + options.levels.size() - 1) +
                                   " go beyond level 9");
    }
    parameters.first_level = first;
    parameters.last_level = first + static_cast<unsigned>(options.levels.size()) - 1;
    parameters.levels = options.levels;
  }
  unsigned left = parameters.minimums_read ? parameters.left : alphabet.left;
  unsigned right = parameters.minimums_read ? parameters.right : alphabet.right;
  // Where neither the parameters nor the translate file give minimums, the
  // header's stand in for the defaults.
  if (!parameters.minimums_read && !alphabet.minimums_given) {
    left = header.left != 0 ? static_cast<unsigned>(header.left) : left;
    right = header.right != 0 ? static_cast<unsigned>(header.right) : right;
  }
  if (options.left_given)
    left = options.left;
  if (options.right_given)
    right = options.right;
  if (ask_minimums && !parameters.minimums_read && (!options.left_given || !options.right_given)) {
    return usage_error(self, std::string(options.translate) +
                                 ":1: no minimums in columns 1 to 4; give --left and --right");
  }

  start.first_level = parameters.first_level;
  start.levels = parameters.levels;
  start.left = left;
  start.right = right;
  return std::nullopt;
}

int report_input_fault(const Subcommand& self, const InputFault& fault, int status) {
  std::string line = "hyphpat ";
  line += self.name;
  line += ": ";
  line += fault.file;
  if (fault.line != 0) {
    line += ':';
    line += std::to_string(fault.line);
  }
  line += ": error: ";
  line += fault.reason;
  report_line(line);
  return status;
}

namespace {

// Reads the command line into options and the dictionary's path; returns
// an exit status when the command is done (help, or a usage error).
std::optional<int> parse_generate_options(const Subcommand& self, Arguments args,
                                          CommandOptions& options, const char*& dictionary) {
  std::vector<const char*> operands;
  if (std::optional<int> status =
          parse_command_options(self, args, kGenerationOptions | kOutputOption | kListOption,
                                options, operands, kGenerationMinimumRange))
    return status;
  if (operands.size() != 1)
    return usage_error(self, operands.empty() ? "no dictionary given" : "more than one dictionary");
  dictionary = operands[0];
  if (options.params != nullptr && (!options.levels.empty() || options.first_level != 0)) {
    return usage_error(self,
                       "--params gives the levels: it goes without --level and --first-level");
  }
  if (options.params == nullptr && options.levels.empty())
    return usage_error(self, "no --level or --params given");
  return std::nullopt;
}

// Reads a whole input file; said on standard error when it cannot.
bool read_input(const char* path, std::vector<unsigned char>& bytes) {
  return read_whole_file(path, bytes);
}

// Whether two output paths name one file, which would keep only the one
// written last.
bool same_output(const char* first, const char* second) {
  if (std::strcmp(first, second) == 0)
    return true;
  if (std::strcmp(first, "-") == 0 || std::strcmp(second, "-") == 0)
    return false;
  std::error_code failed;
  if (std::filesystem::equivalent(first, second, failed))
    return true;
  std::filesystem::path one = std::filesystem::weakly_canonical(first, failed);
  if (failed)
    return false;
  std::filesystem::path other = std::filesystem::weakly_canonical(second, failed);
  return !failed && one == other;
}

// Whether an output file can be made at path as far as its folder tells:
// the folder is there and path is no folder.  Said on standard error when
// not; the writing itself finds the rest.
bool output_can_be_made(const char* path) {
  if (std::strcmp(path, "-") == 0)
    return true;
  std::filesystem::path file(path);
  std::filesystem::path folder = file.parent_path();
  std::error_code failed;
  std::errc fault{};
  if (std::filesystem::is_directory(file, failed)) {
    fault = std::errc::is_a_directory;
  } else if (!folder.empty()) {
    std::filesystem::file_status status = std::filesystem::status(folder, failed);
    if (status.type() == std::filesystem::file_type::not_found) {
      fault = std::errc::no_such_file_or_directory;
    } else if (!failed && status.type() != std::filesystem::file_type::directory) {
      fault = std::errc::not_a_directory;
    }
  }
  if (fault == std::errc{})
    return true;
  report_error(std::string("cannot create ") + path + ": " + std::make_error_code(fault).message());
  return false;
}

// Writes a report line to standard error, over the progress line if one is
// shown, unless the report is quiet.
void report_line_of(void* context, std::string_view line) {
  auto& state = *static_cast<ReportState*>(context);
  if (state.quiet)
    return;
  if (state.progress_shown) {
    write_text(standard_error, "\r\033[K");
    state.progress_shown = false;
  }
  report_line(line);
  flush_output(standard_error);
}

// Shows at a terminal how far the pass has gone.
void report_progress(void* context, unsigned level, unsigned length, unsigned dot, std::size_t done,
                     std::size_t total) {
  auto& state = *static_cast<ReportState*>(context);
  char line[96];
  (void)std::snprintf(line, sizeof line, "\rlevel %u of %u, pat_len %u, pat_dot %u: %3u%%", level,
                      state.last_level, length, dot,
                      static_cast<unsigned>(done * 100 / std::max<std::size_t>(total, 1)));
  write_text(standard_error, line);
  flush_output(standard_error);
  state.progress_shown = true;
}

}  // namespace
