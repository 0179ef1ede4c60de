// The options shared by hyphpat's subcommands, read from small command
// lines; usage errors are one line on standard error.
#include "hyphpat/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_system.h"
#include "hyphpat/streams.h"

using namespace generation;

namespace {

// The name "tool" comes back in every expected error line, and the usage text is what the help
// test expects. The last member can stay null because the tests call the parser directly.
const Subcommand kTool = {"tool", "a word tool", "Usage: hyphpat tool\n", nullptr};
// Each option is a bit, and a set of them is what a subcommand accepts. An option outside the set
// is refused as unknown even though the parser knows it: "--tex" passes with this set but fails
// with kPatternsOption alone.
constexpr unsigned kAll = kPatternsOption | kTexOption | kLeftOption | kRightOption | kBothOption |
                          kListOption | kExceptionsOption | kMarkOption;
// What generate takes.
constexpr unsigned kGenerate = kGenerationOptions | kOutputOption | kListOption;

// One command line and its expected outcome. The status decides how the text in shown is read:
// with -1 it is the summary built by the function below, otherwise the exact line on standard
// error.
struct OptionsCase {
  std::vector<const char*> args;
  unsigned accepted;
  int status;         // -1: the command goes on
  std::string shown;  // the options and operands read, or the usage line
  // The bounds for --left and --right, which also appear in the error text. By default they are 0
  // to 999; the generation range is 1 to 14, so there "--left=0" is refused.
  MinimumRange minimums = kTexMinimumRange;
};

// What was read, in one line.
std::string shown(const CommandOptions& o, const std::vector<const char*>& operands) {
  // A "-" stands for a file name that was not given, as a null pointer must not be appended to a
  // string. The "!" behind a minimum tells a given value from a default: "--left=1" shows as
  // "left=1!", an untouched one as "left=2".
  std::string s = std::string("p=") + (o.patterns ? o.patterns : "-") +
                  " e=" + (o.exceptions ? o.exceptions : "-") + " tex=" + (o.tex ? "1" : "0") +
                  " both=" + (o.both ? "1" : "0") + " list=" + (o.list ? "1" : "0") +
                  " left=" + std::to_string(o.left) + (o.left_given ? "!" : "") +
                  " right=" + std::to_string(o.right) + (o.right_given ? "!" : "") +
                  (o.mark_given ? std::string(" mark=") + o.mark : "");
  // A generation's options, where given.
  auto add = [&s](const char* name, const char* value) {
    // Options left null add nothing, so the rows for the word tools need not mention them.
    if (value != nullptr)
      s += std::string(" ") + name + "=" + value;
  };
  add("o", o.output);
  add("list-file", o.list_file);
  add("translate", o.translate);
  add("params", o.params);
  // Levels are written in the order they were read and in the option's own syntax, so a row shows
  // both that repeated --level options add up and that all five numbers land in the right fields.
  for (const LevelParameters& level : o.levels) {
    s += " level=" + std::to_string(level.shortest) + "-" + std::to_string(level.longest) + ":" +
         std::to_string(level.good_weight) + "," + std::to_string(level.bad_weight) + "," +
         std::to_string(level.threshold);
  }
  // 0 means not given here; it cannot be mistaken for an answer, because the option takes 1 to 9.
  if (o.first_level != 0)
    s += " first=" + std::to_string(o.first_level);
  // The same holds for the jobs, which run from 1 to 1024.
  if (o.jobs != 0)
    s += " jobs=" + std::to_string(o.jobs);
  if (o.quiet)
    s += " quiet";
  // The brackets keep operands apart from options: after "--", the argument "--tex" shows as
  // "[--tex]" while tex stays 0.
  for (const char* operand : operands)
    s += std::string(" [") + operand + "]";
  return s;
}

// The rows fix these rules. Options and operands may be mixed, a lone "-" is an operand, and "--"
// makes all that follows operands. A later value replaces an earlier one, so "-pa.tex" gives way
// to "--patterns=b.tex". A long option's value starts behind the first "=", so "--mark==" sets the
// mark "=". Limits are tried on both sides: a mark of 16 bytes passes, one of 17 fails. The twenty
// nines for --jobs do not fit 64 bits and must be refused, not wrapped into range.
const OptionsCase kCases[] = {
    {{}, kAll, -1, "p=- e=- tex=0 both=0 list=0 left=2 right=3"},
    {{"-p", "a.tex", "--tex", "--left=1", "--right", "4", "w1", "--both", "w2"},
     kAll,
     -1,
     "p=a.tex e=- tex=1 both=1 list=0 left=1! right=4! [w1] [w2]"},
    {{"-pa.tex", "--patterns=b.tex", "--exceptions=x.hyp.txt", "--list"},
     kAll,
     -1,
     "p=b.tex e=x.hyp.txt tex=0 both=0 list=1 left=2 right=3"},
    {{"--", "--tex", "-", "-p"},
     kAll,
     -1,
     "p=- e=- tex=0 both=0 list=0 left=2 right=3 [--tex] [-] [-p]"},
    {{"-", "--tex"}, kAll, -1, "p=- e=- tex=1 both=0 list=0 left=2 right=3 [-]"},
    {{"-p", "a.tex"},
     kTexOption,
     2,
     "hyphpat tool: unknown option '-p' (see hyphpat tool --help)\n"},
    {{"--frob"}, kAll, 2, "hyphpat tool: unknown option '--frob' (see hyphpat tool --help)\n"},
    {{"--tex"},
     kPatternsOption,
     2,
     "hyphpat tool: unknown option '--tex' (see hyphpat tool --help)\n"},
    {{"-x"}, kAll, 2, "hyphpat tool: unknown option '-x' (see hyphpat tool --help)\n"},
    {{"-p"}, kAll, 2, "hyphpat tool: option '-p' needs a value (see hyphpat tool --help)\n"},
    {{"--tex", "--mark==", "--mark", "<->"},
     kAll,
     -1,
     "p=- e=- tex=1 both=0 list=0 left=2 right=3 mark=<->"},
    {{"--mark="},
     kAll,
     2,
     "hyphpat tool: option '--mark' takes a text of 1 to 16 bytes (see hyphpat tool --help)\n"},
    {{"--mark=12345678901234567"},
     kAll,
     2,
     "hyphpat tool: option '--mark' takes a text of 1 to 16 bytes (see hyphpat tool --help)\n"},
    {{"--tex", "--mark=1234567890123456"},
     kAll,
     -1,
     "p=- e=- tex=1 both=0 list=0 left=2 right=3 mark=1234567890123456"},
    {{"--mark=="},
     kPatternsOption,
     2,
     "hyphpat tool: unknown option '--mark' (see hyphpat tool --help)\n"},
    {{"--patterns="},
     kAll,
     2,
     "hyphpat tool: option '--patterns' needs a file name (see hyphpat tool --help)\n"},
    {{"--tex=1"},
     kAll,
     2,
     "hyphpat tool: option '--tex' takes no value (see hyphpat tool --help)\n"},
    {{"--left=x"},
     kAll,
     2,
     "hyphpat tool: option '--left' takes a number from 0 to 999, not 'x' (see hyphpat tool "
     "--help)\n"},
    {{"--left=-1"},
     kAll,
     2,
     "hyphpat tool: option '--left' takes a number from 0 to 999, not '-1' (see hyphpat tool "
     "--help)\n"},
    {{"--right=1000"},
     kAll,
     2,
     "hyphpat tool: option '--right' takes a number from 0 to 999, not '1000' (see hyphpat tool "
     "--help)\n"},
    {{"--right="},
     kAll,
     2,
     "hyphpat tool: option '--right' takes a number from 0 to 999, not '' (see hyphpat tool "
     "--help)\n"},
    // A generation's options, from the same table.
    {{"--level=1-2:1,2,3", "--level", "2-5:1,1,1", "-o", "out.pat", "--first-level=2",
      "--jobs=1024", "--quiet", "--translate=t.tr", "w.dic"},
     kGenerate,
     -1,
     "p=- e=- tex=0 both=0 list=0 left=2 right=3 o=out.pat translate=t.tr level=1-2:1,2,3 "
     "level=2-5:1,1,1 first=2 jobs=1024 quiet [w.dic]",
     kGenerationMinimumRange},
    {{"-oout.pat", "--output=o2.pat", "--params", "answers", "--left=1", "--right=14"},
     kGenerate,
     -1,
     "p=- e=- tex=0 both=0 list=0 left=1! right=14! o=o2.pat params=answers",
     kGenerationMinimumRange},
    // --list takes its file after "=" only: the next argument is never it.
    {{"--list", "--level=1-2:1,1,1", "w.dic"},
     kGenerate,
     -1,
     "p=- e=- tex=0 both=0 list=1 left=2 right=3 level=1-2:1,1,1 [w.dic]",
     kGenerationMinimumRange},
    {{"--list", "w.dic"}, kGenerate, -1, "p=- e=- tex=0 both=0 list=1 left=2 right=3 [w.dic]"},
    {{"--list=marked.txt", "w.dic"},
     kGenerate,
     -1,
     "p=- e=- tex=0 both=0 list=1 left=2 right=3 list-file=marked.txt [w.dic]"},
    {{"--list="},
     kGenerate,
     2,
     "hyphpat tool: option '--list' needs a file name (see hyphpat tool --help)\n"},
    {{"--output="},
     kGenerate,
     2,
     "hyphpat tool: option '--output' needs a file name (see hyphpat tool --help)\n"},
    {{"-o"}, kGenerate, 2, "hyphpat tool: option '-o' needs a value (see hyphpat tool --help)\n"},
    {{"--quiet=yes"},
     kGenerate,
     2,
     "hyphpat tool: option '--quiet' takes no value (see hyphpat tool --help)\n"},
    {{"--left=0"},
     kGenerate,
     2,
     "hyphpat tool: option '--left' takes a number from 1 to 14, not '0' (see hyphpat tool "
     "--help)\n",
     kGenerationMinimumRange},
    {{"--right=15"},
     kGenerate,
     2,
     "hyphpat tool: option '--right' takes a number from 1 to 14, not '15' (see hyphpat tool "
     "--help)\n",
     kGenerationMinimumRange},
    {{"--jobs=0"},
     kGenerate,
     2,
     "hyphpat tool: option '--jobs' takes a number from 1 to 1024, not '0' (see hyphpat tool "
     "--help)\n"},
    {{"--jobs=99999999999999999999"},
     kGenerate,
     2,
     "hyphpat tool: option '--jobs' takes a number from 1 to 1024, not '99999999999999999999' "
     "(see hyphpat tool --help)\n"},
    {{"--first-level=10"},
     kGenerate,
     2,
     "hyphpat tool: option '--first-level' takes a number from 1 to 9, not '10' (see hyphpat "
     "tool --help)\n"},
    {{"--level=2-1:1,1,1"},
     kGenerate,
     2,
     "hyphpat tool: option '--level' takes LO-HI:GOOD,BAD,THRESHOLD with 1 <= LO <= HI <= 15 and "
     "weights of 1 or more, not '2-1:1,1,1' (see hyphpat tool --help)\n"},
    // The word tools do not take a generation's options, nor generate TeX's.
    {{"--level=1-2:1,1,1"},
     kAll,
     2,
     "hyphpat tool: unknown option '--level' (see hyphpat tool --help)\n"},
    {{"-o", "x"}, kAll, 2, "hyphpat tool: unknown option '-o' (see hyphpat tool --help)\n"},
    {{"--tex"}, kGenerate, 2, "hyphpat tool: unknown option '--tex' (see hyphpat tool --help)\n"},
    // An empty value says what the option wants.
    {{"--to="},
     kToOption,
     2,
     "hyphpat tool: option '--to' needs a format (see hyphpat tool --help)\n"},
    {{"--keep="},
     kKeepOption,
     2,
     "hyphpat tool: option '--keep' needs a folder (see hyphpat tool --help)\n"},
};

class OptionsTest : public testing::TestWithParam<OptionsCase> {};

// Runs one row through the parser, then compares the status and either the options read or the
// error line.
TEST_P(OptionsTest, ReadsOptionsOrSaysWhatIsWrong) {
  const OptionsCase& c = GetParam();
  fake_system::start(fake_system::World{});
  // The parser takes char* as main does, so the constness of the literals is cast away. Nothing
  // may write through these pointers. The list holds only what follows the subcommand's name.
  std::vector<char*> args;
  for (const char* arg : c.args)
    args.push_back(const_cast<char*>(arg));
  // A new object for each row, so that the defaults show wherever an option is not given: minimums
  // 2 and 3, no files, all switches off.
  CommandOptions options;
  std::vector<const char*> operands;
  // An empty result means that the command goes on; a value is the exit status to end with, 2 for
  // a usage error.
  std::optional<int> status =
      parse_command_options(kTool, args, c.accepted, options, operands, c.minimums);
  // The error line must be flushed before the record is read below.
  flush_output(standard_error);
  // An empty result becomes -1, the table's sign for going on.
  EXPECT_EQ(status.value_or(-1), c.status);
  // Options and operands are compared only when parsing succeeded; after an error they may be half
  // filled, so the message is compared instead.
  EXPECT_EQ(c.status < 0 ? shown(options, operands) : fake_system::record().errors, c.shown);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, OptionsTest, testing::ValuesIn(kCases));

TEST(Options, HelpWritesTheCommandsHelp) {
  for (const char* spelling : {"--help", "-h"}) {
    fake_system::start(fake_system::World{});
    // Help stands between a valid option and an unknown one. Status 0 shows that parsing ends at
    // the help option, since reaching "--frob" would give 2.
    char* args[] = {const_cast<char*>("--tex"), const_cast<char*>(spelling),
                    const_cast<char*>("--frob")};
    CommandOptions options;
    std::vector<const char*> operands;
    // An empty result does not equal 0, so this also fails if the command would go on after the
    // help.
    EXPECT_EQ(parse_command_options(kTool, args, kTexOption, options, operands), 0) << spelling;
    flush_output(standard_output);
    // Help that was asked for goes to standard output, unlike usage errors.
    EXPECT_EQ(fake_system::record().output, "Usage: hyphpat tool\n") << spelling;
  }
}

}  // namespace
