// The options shared by hyphpat's subcommands, read from small command
// lines; usage errors are one line on standard error.
#include "hyphpat/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_system.h"
#include "hyphpat/streams.h"

namespace {

const Subcommand kTool = {"tool", "a word tool", "Usage: hyphpat tool\n", nullptr};
constexpr unsigned kAll = kPatternsOption | kTexOption | kLeftOption | kRightOption | kBothOption |
                          kListOption | kExceptionsOption | kMarkOption;

struct OptionsCase {
  std::vector<const char*> args;
  unsigned accepted;
  int status;         // -1: the command goes on
  std::string shown;  // the options and operands read, or the usage line
};

// What was read, in one line.
std::string shown(const WordOptions& o, const std::vector<const char*>& operands) {
  std::string s = std::string("p=") + (o.patterns ? o.patterns : "-") +
                  " e=" + (o.exceptions ? o.exceptions : "-") + " tex=" + (o.tex ? "1" : "0") +
                  " both=" + (o.both ? "1" : "0") + " list=" + (o.list ? "1" : "0") +
                  " left=" + std::to_string(o.left) + (o.left_given ? "!" : "") +
                  " right=" + std::to_string(o.right) + (o.right_given ? "!" : "") +
                  (o.mark_given ? std::string(" mark=") + o.mark : "");
  for (const char* operand : operands)
    s += std::string(" [") + operand + "]";
  return s;
}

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
};

class OptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, ReadsOptionsOrSaysWhatIsWrong) {
  const OptionsCase& c = GetParam();
  fake_system::start(fake_system::World{});
  std::vector<char*> args;
  for (const char* arg : c.args)
    args.push_back(const_cast<char*>(arg));
  WordOptions options;
  std::vector<const char*> operands;
  std::optional<int> status = parse_word_options(kTool, args, c.accepted, options, operands);
  flush_output(standard_error);
  EXPECT_EQ(status.value_or(-1), c.status);
  EXPECT_EQ(c.status < 0 ? shown(options, operands) : fake_system::record().errors, c.shown);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, OptionsTest, testing::ValuesIn(kCases));

TEST(Options, HelpWritesTheCommandsHelp) {
  fake_system::start(fake_system::World{});
  char help[] = "--help";
  char* args[] = {help};
  WordOptions options;
  std::vector<const char*> operands;
  EXPECT_EQ(parse_word_options(kTool, args, 0, options, operands), 0);
  flush_output(standard_output);
  EXPECT_EQ(fake_system::record().output, "Usage: hyphpat tool\n");
}

}  // namespace
