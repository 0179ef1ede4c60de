// hyphpat generate: patterns made from a hyphenated word list by Liang's
// method, level by level, as patgen makes them, without its limits.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "generate/alphabet.h"
#include "generate/engine.h"
#include "generate/list_generation.h"
#include "generate/readers.h"
#include "hyphpat/generate_options.h"
#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"

#ifdef _WIN32
#include <io.h>
#define standard_error_is_terminal() (_isatty(2) != 0)
#else
#include <unistd.h>
#define standard_error_is_terminal() (isatty(2) != 0)
#endif

namespace {

constexpr char kGenerateHelp[] =
    "Usage: hyphpat generate [OPTIONS] DICTIONARY\n"
    "Makes patterns from DICTIONARY, a list of hyphenated words in patgen's layout\n"
    "(one a line, \"-\" or \"*\" a hyphen, \".\" none, digits weights), level by level\n"
    "as patgen 2.4 makes them: the same input and parameters give the same patterns\n"
    "byte for byte.  Letters are the UTF-8 characters of the list and the starting\n"
    "patterns, upper case by Unicode's simple case mapping, ordered by the code\n"
    "point of their lower case; or those of a patgen translate file.  patgen's\n"
    "report of each pass goes to standard error.\n"
    "\n"
    "Options:\n"
    "  --level=LO-HI:G,B,T  one level: pattern lengths LO to HI, good weight G, bad\n"
    "                       weight B, threshold T; repeat for each level, in order\n"
    "  --first-level=N      the first level generated (default: one above the\n"
    "                       highest value of the starting patterns)\n"
    "  --params=FILE        the answers patgen reads at its terminal, in place of\n"
    "                       --level: hyph_start hyph_finish, each level's lengths and\n"
    "                       weights, then y or n; y writes pattmp.N here\n"
    "  -p FILE, --patterns=FILE  starting patterns, in patgen's pattern file layout\n"
    "  --translate=FILE     patgen's translate file: minimums, hyphen characters\n"
    "                       and letters\n"
    "  --left=N, --right=N  left and right hyphen minimums (default 2 and 3, or the\n"
    "                       translate file's)\n"
    "  -o FILE, --output=FILE  the patterns (default: standard output)\n"
    "  --list=FILE          the list hyphenated with the patterns made, marked as\n"
    "                       patgen's pattmp.N: \"*\" good, \".\" bad, \"-\" missed\n"
    "  --jobs=N             threads (default: the cores available); the patterns\n"
    "                       do not depend on it\n"
    "  --quiet              report nothing but errors\n"
    "\n"
    "Exit status: 0 when all went well, 1 when an input holds an error (said as\n"
    "FILE:LINE: error: ...), 2 for a usage error or a file that cannot be read or\n"
    "written.  Outputs are written whole or not at all.\n";

// The report's state: whether it is said, and the progress line shown.
struct ReportState {
  bool quiet;
  bool terminal;
  bool progress_shown;
};

int run_generate(const Subcommand& self, Arguments args);
std::optional<int> take_own_option(const Subcommand& self, Arguments args, const GenerateForm& form,
                                   std::size_t& i, bool& taken);
bool parse_count(const char* text, unsigned low, unsigned high, unsigned& number);
bool read_input(const char* path, std::vector<unsigned char>& bytes);
void report_line_of(void* context, std::string_view line);
void report_progress(void* context, unsigned level, unsigned length, unsigned dot, std::size_t done,
                     std::size_t total);

}  // namespace

const Subcommand kGenerateCommand = {"generate", "make patterns from a hyphenated list",
                                     kGenerateHelp, run_generate};

namespace {

// Reads the inputs, generates, and writes the patterns and the list.
int run_generate(const Subcommand& self, Arguments args) {
  GenerateOptions options;
  if (std::optional<int> status = parse_generate_options(self, args, GenerateForm{}, options))
    return *status;

  GenerationStart start;
  Parameters parameters;
  if (std::optional<int> status = read_generation_start(self, options, start, parameters))
    return *status;

  InputFault fault;
  std::vector<unsigned char> bytes;
  auto text = [&bytes]() {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  if (!read_input(options.dictionary, bytes))
    return kExitTrouble;
  ReportState state{options.quiet, !options.quiet && standard_error_is_terminal(), false};
  Reporter reporter{&state, report_line_of, state.terminal ? report_progress : nullptr};
  unsigned jobs = options.jobs != 0 ? options.jobs : available_cores();
  ListGeneration made;
  if (!generate_from_list(start, text(), options.dictionary, jobs, reporter, made, fault))
    return report_input_fault(self, fault, kExitFindings);
  std::vector<unsigned char>().swap(bytes);
  const PatternTrie& trie = made.trie;
  const Alphabet& letters = made.alphabet;

  std::string written;
  write_patterns(trie, letters, written);
  // With the parameters' y, the list goes where patgen puts it, named
  // after the last level, or the highest starting value when no level ran.
  std::string list_name;
  if (options.list != nullptr) {
    list_name = options.list;
  } else if (parameters.write_list) {
    unsigned digit =
        parameters.levels.empty() ? start.patterns.highest_value : parameters.last_level;
    list_name = "pattmp." + std::to_string(digit);
  }
  std::string list;
  HyphenTotals totals = hyphenate_list(trie, made.dictionary, letters, start.left, start.right,
                                       list_name.empty() ? nullptr : &list, jobs);
  // The patterns and the list are written both or neither.
  std::vector<WholeFile> outputs{{options.output, written}};
  if (!list_name.empty()) {
    report_line_of(&state, "writing " + list_name);
    outputs.push_back({list_name.c_str(), list});
  }
  if (!write_whole_files(outputs))
    return kExitTrouble;
  report_totals(totals, reporter);
  return kExitSuccess;
}

}  // namespace

std::optional<int> read_generation_start(const Subcommand& self, const GenerateOptions& options,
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
  if (options.patterns != nullptr) {
    if (!read_input(options.patterns, bytes))
      return kExitTrouble;
    if (!read_starting_patterns(text(), options.patterns, alphabet, patterns, fault))
      return report_input_fault(self, fault, kExitFindings);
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
  if (options.left != 0)
    left = options.left;
  if (options.right != 0)
    right = options.right;
  if (ask_minimums && !parameters.minimums_read && (options.left == 0 || options.right == 0)) {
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

// Reads the command line into options; returns an exit status when the
// command is done (help, or a usage error).
std::optional<int> parse_generate_options(const Subcommand& self, Arguments args,
                                          const GenerateForm& form, GenerateOptions& options) {
  std::vector<const char*> operands;
  bool options_ended = false;
  bool first_level_given = false;
  for (std::size_t i = 0; i < args.size(); i++) {
    const char* arg = args[i];
    if (options_ended || arg[0] != '-' || arg[1] == 0) {
      operands.push_back(arg);
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      options_ended = true;
      continue;
    }
    if (std::strcmp(arg, "--help") == 0) {
      write_text(standard_output, self.help);
      return kExitSuccess;
    }
    if (form.outputs && std::strcmp(arg, "--quiet") == 0) {
      options.quiet = true;
      continue;
    }
    bool taken = false;
    if (std::optional<int> status = take_own_option(self, args, form, i, taken))
      return *status;
    if (taken)
      continue;
    // The options with a value: --name=VALUE, --name VALUE, -xVALUE, -x VALUE.
    std::string name;
    const char* value = nullptr;
    if (arg[1] == '-') {
      const char* equals = std::strchr(arg, '=');
      name = equals != nullptr ? std::string(arg + 2, static_cast<std::size_t>(equals - arg - 2))
                               : std::string(arg + 2);
      if (equals != nullptr)
        value = equals + 1;
    } else if (arg[1] == 'p' || arg[1] == 'o') {
      name = arg[1] == 'p' ? "patterns" : "output";
      if (arg[2] != 0)
        value = arg + 2;
    } else {
      return usage_error(self, "unknown option '" + std::string(arg) + "'");
    }
    static const char* const kValued[] = {"patterns", "output",      "translate", "params", "list",
                                          "level",    "first-level", "left",      "right",  "jobs"};
    bool known = false;
    for (const char* valued : kValued)
      known = known || name == valued;
    if (!form.levels &&
        (name == "patterns" || name == "params" || name == "level" || name == "first-level"))
      known = false;
    if (!form.outputs && (name == "output" || name == "list"))
      known = false;
    if (!known)
      return usage_error(self, "unknown option '--" + name + "'");
    if (value == nullptr) {
      if (i + 1 == args.size())
        return usage_error(self, "option '" + std::string(arg) + "' needs a value");
      value = args[++i];
    }
    std::string shown = "option '--" + name + "'";
    if (name == "level") {
      LevelParameters level;
      if (!parse_level(value, level)) {
        return usage_error(self, shown +
                                     " takes LO-HI:GOOD,BAD,THRESHOLD with 1 <= LO <= HI "
                                     "<= 15 and weights of 1 or more, not '" +
                                     value + "'");
      }
      options.levels.push_back(level);
    } else if (name == "first-level" || name == "left" || name == "right" || name == "jobs") {
      unsigned low = 1;
      unsigned high = name == "first-level" ? kHighestLevel : name == "jobs" ? 1024 : 14;
      unsigned number = 0;
      if (!parse_count(value, low, high, number)) {
        return usage_error(self, shown + " takes a number from " + std::to_string(low) + " to " +
                                     std::to_string(high) + ", not '" + value + "'");
      }
      if (name == "first-level") {
        options.first_level = number;
        first_level_given = true;
      } else {
        (name == "left" ? options.left : name == "right" ? options.right : options.jobs) = number;
      }
    } else {
      if (value[0] == 0)
        return usage_error(self, shown + " needs a file name");
      const char** file = name == "patterns"    ? &options.patterns
                          : name == "output"    ? &options.output
                          : name == "translate" ? &options.translate
                          : name == "params"    ? &options.params
                                                : &options.list;
      *file = value;
    }
  }
  if (operands.size() != 1) {
    return usage_error(self, std::string(operands.empty() ? "no " : "more than one ") +
                                 form.operand + (operands.empty() ? " given" : ""));
  }
  options.dictionary = operands[0];
  if (options.params != nullptr && (!options.levels.empty() || first_level_given)) {
    return usage_error(self,
                       "--params gives the levels: it goes without --level and --first-level");
  }
  if (form.levels && options.params == nullptr && options.levels.empty())
    return usage_error(self, "no --level or --params given");
  return std::nullopt;
}

namespace {

// Takes the command's own option at args[i], if it is one, and moves i
// past its value; returns an exit status for a usage error.
std::optional<int> take_own_option(const Subcommand& self, Arguments args, const GenerateForm& form,
                                   std::size_t& i, bool& taken) {
  const char* arg = args[i];
  if (arg[1] != '-')
    return std::nullopt;
  std::string_view text(arg + 2);
  std::size_t equals = text.find('=');
  std::string_view name = text.substr(0, equals);
  for (const CommandOption& own : form.own) {
    if (name != own.name)
      continue;
    const char* value = nullptr;
    if (equals != std::string_view::npos) {
      if (!own.valued)
        return usage_error(self, "option '--" + std::string(name) + "' takes no value");
      value = arg + 2 + equals + 1;
    } else if (own.valued) {
      if (i + 1 == args.size())
        return usage_error(self, "option '" + std::string(arg) + "' needs a value");
      value = args[++i];
    }
    std::string fault = form.take(form.context, name, value);
    if (!fault.empty())
      return usage_error(self, "option '--" + std::string(name) + "' " + fault);
    taken = true;
    return std::nullopt;
  }
  return std::nullopt;
}

// Reads a decimal number from low to high; false for anything else.
bool parse_count(const char* text, unsigned low, unsigned high, unsigned& number) {
  unsigned long long value = 0;
  if (text[0] == 0)
    return false;
  for (const char* c = text; *c != 0; c++) {
    if (*c < '0' || *c > '9')
      return false;
    value = value * 10 + static_cast<unsigned>(*c - '0');
    if (value > high)
      return false;
  }
  if (value < low)
    return false;
  number = static_cast<unsigned>(value);
  return true;
}

// Reads a whole input file; said on standard error when it cannot.
bool read_input(const char* path, std::vector<unsigned char>& bytes) {
  return read_whole_file(path, bytes);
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
  (void)std::snprintf(line, sizeof line, "\rlevel %u, pat_len %u, pat_dot %u: %3u%%", level, length,
                      dot, total == 0 ? 100U : static_cast<unsigned>(done * 100 / total));
  write_text(standard_error, line);
  flush_output(standard_error);
  state.progress_shown = true;
}

}  // namespace
