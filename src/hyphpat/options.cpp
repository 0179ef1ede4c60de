// Reading a subcommand's options.
#include "hyphpat/options.h"

#include <cstring>
#include <string>

#include "hyphpat/streams.h"

namespace {

// One option: its letter (0 for none), its long name and whether it takes a
// value.
struct OptionEntry {
  WordOption bit;
  char letter;
  const char* name;
  bool takes_value;
};

constexpr OptionEntry kOptionTable[] = {
    {kPatternsOption, 'p', "patterns", true},
    {kTexOption, 0, "tex", false},
    {kLeftOption, 0, "left", true},
    {kRightOption, 0, "right", true},
    {kBothOption, 0, "both", false},
    {kListOption, 0, "list", false},
    {kExceptionsOption, 0, "exceptions", true},
    {kToOption, 0, "to", true},
    {kMarkOption, 0, "mark", true},
    {kLibhyphenOption, 0, "libhyphen", false},
};

const OptionEntry* find_long(std::string_view name, unsigned accepted);
const OptionEntry* find_letter(char letter, unsigned accepted);
std::optional<int> store_option(const Subcommand& command, const OptionEntry& entry,
                                std::string_view shown, const char* value, WordOptions& options);
bool parse_minimum(const char* text, unsigned& number);

}  // namespace

std::optional<int> parse_word_options(const Subcommand& command, Arguments args, unsigned accepted,
                                      WordOptions& options, std::vector<const char*>& operands) {
  bool options_ended = false;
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
      write_text(standard_output, command.help);
      return kExitSuccess;
    }

    const OptionEntry* entry = nullptr;
    const char* value = nullptr;
    std::string shown;
    if (arg[1] == '-') {
      const char* equals = std::strchr(arg, '=');
      std::string_view name =
          equals ? std::string_view(arg + 2, static_cast<std::size_t>(equals - arg - 2)) : arg + 2;
      shown = "--" + std::string(name);
      entry = find_long(name, accepted);
      if (entry == nullptr)
        return usage_error(command, "unknown option '" + shown + "'");
      if (equals && !entry->takes_value)
        return usage_error(command, "option '" + shown + "' takes no value");
      value = equals ? equals + 1 : nullptr;
    } else {
      shown = std::string("-") + arg[1];
      entry = find_letter(arg[1], accepted);
      if (entry == nullptr)
        return usage_error(command, "unknown option '" + shown + "'");
      if (arg[2] != 0) {
        if (!entry->takes_value)
          return usage_error(command, "unknown option '" + std::string(arg) + "'");
        value = arg + 2;
      }
    }
    if (entry->takes_value && value == nullptr) {
      if (i + 1 == args.size())
        return usage_error(command, "option '" + shown + "' needs a value");
      value = args[++i];
    }
    if (std::optional<int> status = store_option(command, *entry, shown, value, options))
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
const OptionEntry* find_long(std::string_view name, unsigned accepted) {
  for (const OptionEntry& entry : kOptionTable) {
    if ((accepted & entry.bit) != 0 && name == entry.name)
      return &entry;
  }
  return nullptr;
}

// The accepted option of the given letter, or nullptr.
const OptionEntry* find_letter(char letter, unsigned accepted) {
  for (const OptionEntry& entry : kOptionTable) {
    if ((accepted & entry.bit) != 0 && entry.letter != 0 && letter == entry.letter)
      return &entry;
  }
  return nullptr;
}

// Puts one option into options; returns 2 after a usage error.
std::optional<int> store_option(const Subcommand& command, const OptionEntry& entry,
                                std::string_view shown, const char* value, WordOptions& options) {
  switch (entry.bit) {
    case kPatternsOption:
      options.patterns = value;
      break;
    case kExceptionsOption:
      options.exceptions = value;
      break;
    case kMarkOption:
      if (value[0] == 0 || std::strlen(value) > kLongestMark) {
        return usage_error(command, "option '" + std::string(shown) + "' takes a text of 1 to " +
                                        std::to_string(kLongestMark) + " bytes");
      }
      options.mark = value;
      options.mark_given = true;
      break;
    case kToOption:
      options.to = value;
      break;
    case kTexOption:
      options.tex = true;
      break;
    case kLibhyphenOption:
      options.libhyphen = true;
      break;
    case kBothOption:
      options.both = true;
      break;
    case kListOption:
      options.list = true;
      break;
    case kLeftOption:
    case kRightOption: {
      unsigned& minimum = entry.bit == kLeftOption ? options.left : options.right;
      if (!parse_minimum(value, minimum)) {
        return usage_error(command, "option '" + std::string(shown) +
                                        "' takes a number from 0 to " +
                                        std::to_string(kLargestMinimum) + ", not '" + value + "'");
      }
      (entry.bit == kLeftOption ? options.left_given : options.right_given) = true;
      break;
    }
  }
  if (entry.takes_value && value[0] == 0 && entry.bit != kLeftOption && entry.bit != kRightOption) {
    return usage_error(command, "option '" + std::string(shown) + "' needs " +
                                    (entry.bit == kToOption ? "a format" : "a file name"));
  }
  return std::nullopt;
}

// Reads a decimal number from 0 to kLargestMinimum; false for anything else.
bool parse_minimum(const char* text, unsigned& number) {
  unsigned value = 0;
  if (text[0] == 0)
    return false;
  for (const char* c = text; *c != 0; c++) {
    if (*c < '0' || *c > '9')
      return false;
    value = value * 10 + static_cast<unsigned>(*c - '0');
    if (value > kLargestMinimum)
      return false;
  }
  number = value;
  return true;
}

}  // namespace
