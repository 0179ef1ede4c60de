// Reading a subcommand's options.
#include "hyphpat/options.h"

#include <cstring>
#include <string>

#include "hyphpat/streams.h"

using namespace generation;

namespace {

// How an option takes its value.
enum class OptionValue {
  none,      // --name
  required,  // --name=VALUE, --name VALUE, -xVALUE, -x VALUE
  // Taking the next argument would swallow an operand: in "--list words" the word list stays an
  // operand, and a file for the list has to be joined with "=".
  attached,  // --name or --name=VALUE, never the next argument
};

// One option: its letter (0 for none), its long name and how it takes a
// value.
struct OptionEntry {
  // A single bit, serving both as the test against a subcommand's accepted mask and as the key of
  // the switches in store_option.
  CommandOption bit;
  char letter;
  const char* name;
  OptionValue value;
};

// A new row also needs a case in store_option. A row of kind none, or attached without a value,
// must be finished in the first switch there, because whatever leaves that switch has value[0]
// read.
constexpr OptionEntry kOptionTable[] = {
    {kPatternsOption, 'p', "patterns", OptionValue::required},
    {kTexOption, 0, "tex", OptionValue::none},
    {kLeftOption, 0, "left", OptionValue::required},
    {kRightOption, 0, "right", OptionValue::required},
    {kBothOption, 0, "both", OptionValue::none},
    {kListOption, 0, "list", OptionValue::attached},
    {kExceptionsOption, 0, "exceptions", OptionValue::required},
    {kToOption, 0, "to", OptionValue::required},
    {kMarkOption, 0, "mark", OptionValue::required},
    {kOutputOption, 'o', "output", OptionValue::required},
    {kTranslateOption, 0, "translate", OptionValue::required},
    {kParamsOption, 0, "params", OptionValue::required},
    {kLevelOption, 0, "level", OptionValue::required},
    {kFirstLevelOption, 0, "first-level", OptionValue::required},
    {kJobsOption, 0, "jobs", OptionValue::required},
    {kQuietOption, 0, "quiet", OptionValue::none},
    {kAllWordsOption, 0, "all-words", OptionValue::none},
    {kFoldsOption, 0, "folds", OptionValue::required},
    {kSeedOption, 0, "seed", OptionValue::required},
    {kKeepOption, 0, "keep", OptionValue::required},
    {kTsvOption, 0, "tsv", OptionValue::none},
    {kBudgetOption, 0, "budget", OptionValue::required},
    {kRoundsOption, 0, "rounds", OptionValue::required},
    {kLibhyphenOption, 0, "libhyphen", OptionValue::none},
    {kShorterOption, 0, "shorter", OptionValue::none},
};

const OptionEntry* find_long(std::string_view name, std::uint32_t accepted);
const OptionEntry* find_letter(char letter, std::uint32_t accepted);
std::optional<int> store_option(const Subcommand& command, const OptionEntry& entry,
                                const std::string& shown, const char* value, MinimumRange minimums,
                                CommandOptions& options);
std::optional<int> store_number(const Subcommand& command, const std::string& shown,
                                const char* value, unsigned smallest, unsigned largest,
                                unsigned& number);
bool parse_number(const char* text, unsigned smallest, unsigned largest, unsigned& number);

}  // namespace

// Options and operands may be mixed, and the first error ends the reading with the earlier options
// already stored. Text values and operands are kept as pointers into the arguments, so those
// strings must outlive options and operands.
std::optional<int> parse_command_options(const Subcommand& command, Arguments args,
                                         std::uint32_t accepted, CommandOptions& options,
                                         std::vector<const char*>& operands,
                                         MinimumRange minimums) {
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); i++) {
    const char* arg = args[i];
    // An empty argument fails the test for '-' and becomes an operand. That test also comes first
    // so that arg[1] is read only when there is a first character.
    if (options_ended || arg[0] != '-' || arg[1] == 0) {
      operands.push_back(arg);
      continue;
    }
    // This has to precede the long-name branch, which would look up "--" as an option with an
    // empty name.
    if (std::strcmp(arg, "--") == 0) {
      options_ended = true;
      continue;
    }
    // Help counts only where the loop reaches it: after "--" it is an operand, after an option
    // that requires a value it is that value, and an earlier bad option is reported instead.
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      write_text(standard_output, command.help);
      return kExitSuccess;
    }

    const OptionEntry* entry = nullptr;
    const char* value = nullptr;
    // The option as typed but without its value, so an error about "-pFILE" speaks of "-p" and not
    // of "--patterns".
    std::string shown;
    if (arg[1] == '-') {
      // The first "=" splits name from value, so a value may hold more of them: "--mark==" gives
      // the name "mark" and the value "=".
      const char* equals = std::strchr(arg, '=');
      std::string_view name =
          equals ? std::string_view(arg + 2, static_cast<std::size_t>(equals - arg - 2)) : arg + 2;
      shown = "--" + std::string(name);
      entry = find_long(name, accepted);
      if (entry == nullptr)
        return usage_error(command, "unknown option '" + shown + "'");
      // "--output=" yields an empty value, not a null one. The difference matters: an empty value
      // doesn't pull in the next argument, and store_option refuses it.
      value = equals ? equals + 1 : nullptr;
    } else {
      shown = std::string("-") + arg[1];
      entry = find_letter(arg[1], accepted);
      if (entry == nullptr)
        return usage_error(command, "unknown option '" + shown + "'");
      // Everything after the letter is its value, so letters can't be bundled, and "-p=x" names
      // the file "=x".
      value = arg[2] != 0 ? arg + 2 : nullptr;
    }
    if (value != nullptr && entry->value == OptionValue::none)
      return usage_error(command, "option '" + shown + "' takes no value");
    if (entry->value == OptionValue::required && value == nullptr) {
      if (i + 1 == args.size())
        return usage_error(command, "option '" + shown + "' needs a value");
      // The next argument is taken even when it starts with a dash: "-o --quiet" writes to a file
      // named "--quiet". Advancing i keeps the loop from reading it a second time.
      value = args[++i];
    }
    // The test is whether a status is present, not whether it is nonzero.
    if (std::optional<int> status = store_option(command, *entry, shown, value, minimums, options))
      return status;
  }
  return std::nullopt;
}

int usage_error(const Subcommand& command, std::string_view message) {
  std::string line = "hyphpat ";
  line += command.name;
  line += ": ";
  line += message;
  line += " (see hyphpat ";
  line += command.name;
  line += " --help)";
  report_line(line);
  return kExitTrouble;
}

namespace {

// The accepted option of the given long name, or nullptr.
const OptionEntry* find_long(std::string_view name, std::uint32_t accepted) {
  for (const OptionEntry& entry : kOptionTable) {
    // An option the subcommand doesn't accept is passed over like a missing one, so both get the
    // same "unknown option" message. Names must match in full; abbreviations aren't found.
    if ((accepted & entry.bit) != 0 && name == entry.name)
      return &entry;
  }
  return nullptr;
}

// The accepted option of the given letter, or nullptr.
const OptionEntry* find_letter(char letter, std::uint32_t accepted) {
  for (const OptionEntry& entry : kOptionTable) {
    if ((accepted & entry.bit) != 0 && entry.letter != 0 && letter == entry.letter)
      return &entry;
  }
  return nullptr;
}

// Puts one option into options; returns 2 after a usage error.  value is
// nullptr for an option without one.
std::optional<int> store_option(const Subcommand& command, const OptionEntry& entry,
                                const std::string& shown, const char* value, MinimumRange minimums,
                                CommandOptions& options) {
  // By now a required option has a non-null value. When an option is repeated, the later value
  // replaces the earlier one, except for levels, which add up.
  switch (entry.bit) {
    case kTexOption:
      options.tex = true;
      return std::nullopt;
    case kLibhyphenOption:
      options.libhyphen = true;
      return std::nullopt;
    case kBothOption:
      options.both = true;
      return std::nullopt;
    case kQuietOption:
      options.quiet = true;
      return std::nullopt;
    case kAllWordsOption:
      options.all_words = true;
      return std::nullopt;
    case kShorterOption:
      options.shorter = true;
      return std::nullopt;
    case kTsvOption:
      options.tsv = true;
      return std::nullopt;
    case kFoldsOption:
      // The lower bound of 2 keeps 0 free to mean that no number was given; the bounds of 1 below
      // do the same for rounds, first level and jobs.
      return store_number(command, shown, value, 2, kMostFolds, options.folds);
    case kSeedOption:
      return store_number(command, shown, value, 0, kLargestSeed, options.seed);
    case kBudgetOption:
      return store_number(command, shown, value, 1, kLargestBudget, options.budget);
    case kRoundsOption:
      return store_number(command, shown, value, 1, kLargestBudget, options.rounds);
    case kListOption:
      // Set before the value is looked at, since both forms ask for a list. With a file, the case
      // goes on to the shared empty check and the second switch.
      options.list = true;
      if (value == nullptr)
        return std::nullopt;
      break;
    case kMarkOption:
      // The limit counts bytes, so a character encoded in two bytes uses up two of the 16.
      if (value[0] == 0 || std::strlen(value) > kLongestMark) {
        return usage_error(command, "option '" + shown + "' takes a text of 1 to " +
                                        std::to_string(kLongestMark) + " bytes");
      }
      options.mark = value;
      options.mark_given = true;
      return std::nullopt;
    case kLeftOption:
      // Tells an explicit "--left=2" from the default 2. It is set even if the number is then
      // refused, but that refusal ends the command.
      options.left_given = true;
      return store_number(command, shown, value, minimums.smallest, minimums.largest, options.left);
    case kRightOption:
      options.right_given = true;
      return store_number(command, shown, value, minimums.smallest, minimums.largest,
                          options.right);
    case kFirstLevelOption:
      return store_number(command, shown, value, 1, kHighestLevel, options.first_level);
    case kJobsOption:
      return store_number(command, shown, value, 1, kMostJobs, options.jobs);
    case kLevelOption: {
      LevelParameters level;
      if (!parse_level(value, level)) {
        return usage_error(command, "option '" + shown +
                                        "' takes LO-HI:GOOD,BAD,THRESHOLD with 1 <= LO <= HI "
                                        "<= 15 and weights of 1 or more, not '" +
                                        value + "'");
      }
      // Levels keep the order of the command line.
      options.levels.push_back(level);
      return std::nullopt;
    }
    default:
      break;
  }
  // The rest name a file, or for --to a format.
  if (value[0] == 0) {
    return usage_error(command, "option '" + shown + "' needs " +
                                    (entry.bit == kToOption     ? "a format"
                                     : entry.bit == kKeepOption ? "a folder"
                                                                : "a file name"));
  }
  switch (entry.bit) {
    case kPatternsOption:
      options.patterns = value;
      break;
    case kExceptionsOption:
      options.exceptions = value;
      break;
    case kToOption:
      options.to = value;
      break;
    case kOutputOption:
      options.output = value;
      break;
    case kListOption:
      options.list_file = value;
      break;
    case kTranslateOption:
      options.translate = value;
      break;
    case kParamsOption:
      options.params = value;
      break;
    case kKeepOption:
      options.keep = value;
      break;
    default:
      break;
  }
  return std::nullopt;
}

// Reads the number of an option into number; returns 2 after a usage error.
std::optional<int> store_number(const Subcommand& command, const std::string& shown,
                                const char* value, unsigned smallest, unsigned largest,
                                unsigned& number) {
  // On failure number keeps its former value.
  if (parse_number(value, smallest, largest, number))
    return std::nullopt;
  return usage_error(command, "option '" + shown + "' takes a number from " +
                                  std::to_string(smallest) + " to " + std::to_string(largest) +
                                  ", not '" + value + "'");
}

// Reads a decimal number from smallest to largest; false for anything else.
bool parse_number(const char* text, unsigned smallest, unsigned largest, unsigned& number) {
  unsigned long long value = 0;
  // Without this, an empty text would pass as 0 wherever smallest is 0, as for the seed.
  if (text[0] == 0)
    return false;
  for (const char* c = text; *c != 0; c++) {
    // Signs and spaces are refused too, while leading zeros are accepted: "007" reads as 7.
    if (*c < '0' || *c > '9')
      return false;
    value = value * 10 + static_cast<unsigned>(*c - '0');
    // Checking after each digit keeps value from overflowing on long input: it is at most largest
    // before the next multiplication, which fits the wider type. With largest 14, "15" goes 1, 15
    // and is refused.
    if (value > largest)
      return false;
  }
  // The lower bound can be tested only at the end, because a prefix may lie below it: with
  // smallest 2, "10" passes through 1.
  if (value < smallest)
    return false;
  number = static_cast<unsigned>(value);
  return true;
}

}  // namespace
