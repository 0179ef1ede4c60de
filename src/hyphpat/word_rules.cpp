// Loading the rule sets of the word commands.
#include "hyphpat/word_rules.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hyphpat/streams.h"
#include "tex_rules/tex_load.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace sources;
using namespace tester_rules;
using namespace tex_rules;
using namespace utf8;

namespace {

bool load_tester_rules(const Subcommand& command, const std::vector<unsigned char>& bytes,
                       WordRules& rules);
bool load_tex_rules(const Subcommand& command, const CommandOptions& options,
                    std::vector<unsigned char>& bytes, WordRules& rules);
bool holds_utf8_letters(std::string_view text);
void report_at(const Subcommand& command, std::string_view file, std::uint32_t line,
               const std::string& message);

}  // namespace

bool load_word_rules(const Subcommand& command, const CommandOptions& options, WordRules& rules) {
  // Set before any check, and the libhyphen branch below returns on its own, so nothing from
  // rules.tex on is reached with --libhyphen: no header is read and no minimums are taken here.
  rules.libhyphen = options.libhyphen;
  if (options.libhyphen) {
    if (options.tex || options.both || options.exceptions != nullptr) {
      usage_error(command, "--libhyphen takes no --tex, --both or --exceptions");
      return false;
    }
    rules.tex = false;
    rules.tester = false;
    rules.mark = options.mark;
    rules.shown = options.patterns != nullptr ? options.patterns : "";
    return load_dic_rules(command, options, rules.dic);
  }
  rules.tex = options.tex || options.both;
  // No option gives the tester's rules alone, --tex gives TeX's alone, and --both gives the two,
  // also when --tex stands beside it.
  rules.tester = !options.tex || options.both;
  // The given flags are tested, not the values, since left and right hold their defaults when the
  // options are absent. With --both these options pass, as TeX's rules then use them.
  if (rules.tester && !rules.tex &&
      (options.left_given || options.right_given || options.exceptions != nullptr)) {
    usage_error(command, "--left, --right and --exceptions are TeX's rules: add --tex");
    return false;
  }
  if (rules.tester && !rules.tex && options.mark_given) {
    usage_error(command, "--mark is for TeX's rules: add --tex");
    return false;
  }
  // rules.mark is a view and owns nothing: the text behind options.mark has to outlive rules.
  rules.mark = options.mark;
  rules.shown = options.patterns != nullptr ? options.patterns : kTesterFileShown;
  std::vector<unsigned char> bytes;
  bool read = options.patterns != nullptr ? read_whole_file(options.patterns, bytes)
                                          : read_tester_file(bytes);
  if (!read)
    return false;
  std::vector<std::string_view> header =
      header_comments(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Copied into strings, because load_tex_rules moves bytes away at the end while rules.header has
  // to last as long as rules.
  rules.header.assign(header.begin(), header.end());
  take_minimums(options, header_minimums(header), rules);
  // The tester's tables are read first, while bytes is still whole. A failure here ends the load
  // even with --both, before TeX's rules are tried.
  if (rules.tester && !load_tester_rules(command, bytes, rules))
    return false;
  // This view is good only until load_tex_rules takes bytes, so both warnings are worked out
  // before that call.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (rules.tester && source_layout(text) == SourceLayout::tex) {
    report_line("hyphpat " + std::string(command.name) + ": warning: " + rules.shown +
                " is a TeX source, which the tester reads line by line as it stands" +
                " (hyphpat convert writes it in the tester's layout)");
  }
  // Not said with --both, where TeX's rules read the same characters as letters. Like the warning
  // above, it does not stop the load.
  if (rules.tester && !rules.tex && holds_utf8_letters(text)) {
    report_line("hyphpat " + std::string(command.name) + ": warning: " + rules.shown +
                " holds UTF-8 characters, which the tester's rules read byte by byte" +
                " (--tex reads them as letters)");
  }
  // TeX's set comes last because loading it empties bytes. For the tester alone the load has
  // succeeded by now.
  return !rules.tex || load_tex_rules(command, options, bytes, rules);
}

bool load_tex_rules_from(const Subcommand& command, const CommandOptions& options,
                         std::string_view shown, std::vector<unsigned char>&& bytes,
                         WordRules& rules) {
  rules.libhyphen = false;
  rules.tex = true;
  rules.tester = false;
  rules.mark = options.mark;
  rules.shown = shown;
  // A fresh set drops the patterns of an earlier load, so the same rules can be filled again from
  // another source.
  rules.tex_patterns = TexPatternSet();
  // load_tex_rules only ever sets this to true, so a refusal from an earlier load has to be
  // cleared here.
  rules.refused = false;
  std::vector<std::string_view> header =
      header_comments(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  rules.header.assign(header.begin(), header.end());
  take_minimums(options, header_minimums(header), rules);
  return load_tex_rules(command, options, bytes, rules);
}

void take_minimums(const CommandOptions& options, const SourceMinimums& header, WordRules& rules) {
  const bool typesetting = header.typesetting.left != 0 || header.typesetting.right != 0;
  // One kind is taken whole and the two are never mixed. With typesetting left 2 and right 0 and
  // generation right 4, the left becomes 2, but the right stays at options.right, not 4.
  const HeaderMinimums& taken = typesetting ? header.typesetting : header.generation;
  int left = static_cast<int>(options.left);
  int right = static_cast<int>(options.right);
  rules.left_from = MinimumOrigin::option;
  rules.right_from = MinimumOrigin::option;
  // Stays null unless a header value is taken below; minimum_shown reads it only when an origin is
  // the header.
  rules.header_kind = nullptr;
  if (!options.left_given && taken.left != 0) {
    left = taken.left;
    rules.left_from = MinimumOrigin::header;
  }
  if (!options.right_given && taken.right != 0) {
    right = taken.right;
    rules.right_from = MinimumOrigin::header;
  }
  if (rules.left_from == MinimumOrigin::header || rules.right_from == MinimumOrigin::header)
    rules.header_kind = typesetting ? "typesetting" : "generation";
  // minimum_shown prints what tex_minimums returns here, not the left and right passed in.
  rules.minimums = tex_minimums(left, right);
}

std::string minimum_shown(const WordRules& rules, bool left) {
  int value = left ? rules.minimums.left : rules.minimums.right;
  // A default is shown as an option too: a left minimum of 2 that nobody typed reads "--left=2".
  if ((left ? rules.left_from : rules.right_from) == MinimumOrigin::option)
    return (left ? "--left=" : "--right=") + std::to_string(value);
  return (left ? "left: " : "right: ") + std::to_string(value) + " of " + rules.shown +
         "'s hyphenmins (" + rules.header_kind + ")";
}

std::optional<int> start_word_command(const Subcommand& command, Arguments args,
                                      const WordCommandForm& form, CommandOptions& options,
                                      std::vector<const char*>& operands, WordRules& rules) {
  // The test is whether a status is present, not whether it is nonzero: a status of 0 ends the
  // command as well.
  if (std::optional<int> status =
          parse_command_options(command, args, kWordRuleOptions | form.options, options, operands))
    return status;
  // The words marked go to standard output, among what the command writes.
  if (options.list_file != nullptr)
    return usage_error(command, "option '--list' takes no file here");
  // Both bounds are inclusive, so equal fewest and most ask for an exact count. Operands are
  // counted before any file is opened.
  if (operands.size() < form.fewest)
    return usage_error(command, form.too_few);
  if (operands.size() > form.most)
    return usage_error(command, form.too_many);
  if (!load_word_rules(command, options, rules))
    return kExitTrouble;
  return std::nullopt;
}

void write_tex_hyphenated(OutputStream& out, std::string_view input, const TexHyphens& hyphens,
                          std::string_view mark) {
  // from is the first input byte not yet written. The offsets must rise and stay within input,
  // since the unsigned subtractions would wrap otherwise. For "abcdef" with offsets 2 and 4 and
  // the mark "-", the pieces "ab", "cd" and "ef" give "ab-cd-ef"; with no hyphens the input goes
  // out unchanged.
  std::size_t from = 0;
  for (int h = 0; h < hyphens.count; h++) {
    write_bytes(out, input.data() + from, hyphens.offsets[h] - from);
    write_text(out, mark);
    from = hyphens.offsets[h];
  }
  write_bytes(out, input.data() + from, input.size() - from);
}

namespace {

// Loads the tester's tables from the file's bytes, as hyphtest loads them.
bool load_tester_rules(const Subcommand& command, const std::vector<unsigned char>& bytes,
                       WordRules& rules) {
  if (load_tester_patterns(bytes.data(), bytes.size(), rules.tester_patterns))
    return true;
  report_line("hyphpat " + std::string(command.name) + ": " + rules.shown +
              ": no line of key letter z, on which hyphtest stops with \"end\"");
  return false;
}

// Loads TeX's pattern set from the pattern file and the exceptions file.
// The set takes the file's bytes and keeps their texts there.
bool load_tex_rules(const Subcommand& command, const CommandOptions& options,
                    std::vector<unsigned char>& bytes, WordRules& rules) {
  // Declared outside the block that fills it, because exception_text points into it and is used by
  // tex_load_sources further down.
  std::vector<unsigned char> exception_bytes;
  std::string_view exception_text;
  if (options.exceptions != nullptr) {
    if (!read_whole_file(options.exceptions, exception_bytes))
      return false;
    exception_text = std::string_view(reinterpret_cast<const char*>(exception_bytes.data()),
                                      exception_bytes.size());
  }
  TexLoaded loaded;
  // bytes is given up here, and views into it must not be used afterwards. An exceptions file that
  // is empty still passes a pointer, to an empty text; null means that the option was absent.
  bool fine = tex_load_sources(rules.tex_patterns, std::move(bytes),
                               options.exceptions != nullptr ? &exception_text : nullptr,
                               TexLoadOptions{}, loaded);
  rules.source_exceptions = loaded.source_exceptions;
  if (!fine) {
    // Tells a refusal from an exceptions file that could not be read, which returns false above
    // with this flag untouched.
    rules.refused = true;
    for (const TexLoadProblem& problem : loaded.problems) {
      // Problems that are not errors are passed over here, and after a successful load none are
      // reported.
      if (problem.is_error) {
        report_at(command,
                  problem.file == TexLoadFile::exceptions ? std::string_view(options.exceptions)
                                                          : std::string_view(rules.shown),
                  problem.line, problem.message);
      }
    }
    return false;
  }
  return true;
}

// Whether text holds characters beyond ASCII and is valid UTF-8 all
// through, as a pattern file for TeX's rules is and a file in a code page of
// one byte a letter is not.
bool holds_utf8_letters(std::string_view text) {
  bool beyond_ascii = false;
  for (std::size_t at = 0; at < text.size();) {
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there, pass as
    // below 0x80 and be skipped as ASCII.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      at++;
      continue;
    }
    std::uint32_t code_point = 0;
    int length = decode_utf8(text, at, code_point);
    // One bad sequence settles the answer, even after valid characters: 0xE9 followed by "t" gives
    // false. Going on with a length of 0 would also leave the loop at the same byte for ever.
    if (length == 0)
      return false;
    beyond_ascii = true;
    at += static_cast<std::size_t>(length);
  }
  return beyond_ascii;
}

// Says on standard error what is wrong at a line of a file.
void report_at(const Subcommand& command, std::string_view file, std::uint32_t line,
               const std::string& message) {
  report_line("hyphpat " + std::string(command.name) + ": " + std::string(file) + ":" +
              std::to_string(line) + ": " + message);
}

}  // namespace
