// Reading a subcommand's options.
#include "hyphpat/options.h"

#include <cstring>
#include <string>

#include "hyphpat/streams.h"

namespace {

// One option: its letter (0 for none), its long name and whether it takes a
// value.
struct OptionSpec {
  WordOption bit;
  char letter;
  const char* name;
  bool takes_value;
};

constexpr OptionSpec kOptionSpecs[] = {
    {kPatternsOption, 'p', "patterns", true},
    {kTexOption, 0, "tex", false},
    {kLeftOption, 0, "left", true},
    {kRightOption, 0, "right", true},
    {kBothOption, 0, "both", false},
    {kListOption, 0, "list", false},
    {kExceptionsOption, 0, "exceptions", true},
};

const OptionSpec* find_long(std::string_view name, unsigned accepted);
const OptionSpec* find_letter(char letter, unsigned accepted);
std::optional<int> store_option(const Subcommand& command, const OptionSpec& spec,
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

    const OptionSpec* spec = nullptr;
    const char* value = nullptr;
    std::string shown;
    if (arg[1] == '-') {
      const char* equals = std::strchr(arg, '=');
      std::string_view name =
          equals ? std::string_view(arg + 2, static_cast<std::size_t>(equals - arg - 2)) : arg + 2;
      shown = "--" + std::string(name);
      spec = find_long(name, accepted);
      if (spec == nullptr)
        return usage_error(command, "unknown option '" + shown + "'");
      if (equals && !spec->takes_value)
        return usage_error(command, "option '" + shown + "' takes no value");
      value = equals ? equals + 1 : nullptr;
    } else {
      shown = std::string("-") + arg[1];
      spec = find_letter(arg[1], accepted);
      if (spec == nullptr)
        return usage_error(command, "unknown option '" + shown + "'");
      if (arg[2] != 0) {
        if (!spec->takes_value)
          return usage_error(command, "unknown option '" + std::string(arg) + "'");
        value = arg + 2;
      }
    }
    if (spec->takes_value && value == nullptr) {
      if (i + 1 == args.size())
        return usage_error(command, "option '" + shown + "' needs a value");
      value = args[++i];
    }
    if (std::optional<int> status = store_option(command, *spec, shown, value, options))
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
const OptionSpec* find_long(std::string_view name, unsigned accepted) {
  for (const OptionSpec& spec : kOptionSpecs) {
    if ((accepted & spec.bit) != 0 && name == spec.name)
      return &spec;
  }
  return nullptr;
}

// The accepted option of the given letter, or nullptr.
const OptionSpec* find_letter(char letter, unsigned accepted) {
  for (const OptionSpec& spec : kOptionSpecs) {
    if ((accepted & spec.bit) != 0 && spec.letter != 0 && letter == spec.letter)
      return &spec;
  }
  return nullptr;
}

// Puts one option into options; returns 2 after a usage error.
std::optional<int> store_option(const Subcommand& command, const OptionSpec& spec,
                                std::string_view shown, const char* value, WordOptions& options) {
  switch (spec.bit) {
    case kPatternsOption:
      options.patterns = value;
      break;
    case kExceptionsOption:
      options.exceptions = value;
      break;
    case kTexOption:
      options.tex = true;
      break;
    case kBothOption:
      options.both = true;
      break;
    case kListOption:
      options.list = true;
      break;
    case kLeftOption:
    case kRightOption: {
      unsigned& minimum = spec.bit == kLeftOption ? options.left : options.right;
      if (!parse_minimum(value, minimum)) {
        return usage_error(command, "option '" + std::string(shown) +
                                        "' takes a number from 0 to " +
                                        std::to_string(kLargestMinimum) + ", not '" + value + "'");
      }
      (spec.bit == kLeftOption ? options.left_given : options.right_given) = true;
      break;
    }
  }
  if (spec.takes_value && value[0] == 0 && spec.bit != kLeftOption && spec.bit != kRightOption)
    return usage_error(command, "option '" + std::string(shown) + "' needs a file name");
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
