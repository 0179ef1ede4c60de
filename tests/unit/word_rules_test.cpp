// Which rule sets the word commands' options ask for, and the options of
// TeX's rules refused without them.
#include "hyphpat/word_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_system.h"

using namespace tex_rules;

namespace {

// The name given here is what the expected messages below repeat after "hyphpat", as in "hyphpat
// tool: --mark ...".
const Subcommand kTool = {"tool", "a word tool", "Usage: hyphpat tool\n", nullptr};

struct RulesCase {
  const char* name;
  CommandOptions options;
  bool loaded;
  // A refused row still expects true here and false in tex: the tester's rules are the choice when
  // neither --tex nor --both is given, whether or not the load succeeds.
  bool tester;  // the rule sets loaded
  bool tex;
  // The whole text expected on standard error, compared exactly; empty for the rows that load.
  std::string errors;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// failures instead of its raw bytes.
void PrintTo(const RulesCase& c, std::ostream* out) {
  *out << c.name;
}

// Builds a row's options inside the table's initializer. The parameter is a plain function
// pointer, so the lambdas passed in cannot capture anything.
CommandOptions with(void (*set)(CommandOptions&)) {
  CommandOptions options;
  options.patterns = "p.dat";
  set(options);
  return options;
}

const char kTexOnly[] =
    "hyphpat tool: --left, --right and --exceptions are TeX's rules: add --tex (see hyphpat tool "
    "--help)\n";

// Giving tex and both together expects the same as both alone. The last row shows that --both is
// enough for --mark, since it brings in TeX's rules too.
const RulesCase kRulesCases[] = {
    {"tester", with([](CommandOptions&) {}), true, true, false, ""},
    {"tex", with([](CommandOptions& o) { o.tex = true; }), true, false, true, ""},
    {"both", with([](CommandOptions& o) { o.both = true; }), true, true, true, ""},
    {"tex_and_both", with([](CommandOptions& o) { o.tex = o.both = true; }), true, true, true, ""},
    {"left_without_tex", with([](CommandOptions& o) { o.left_given = true; }), false, true, false,
     kTexOnly},
    {"right_without_tex", with([](CommandOptions& o) { o.right_given = true; }), false, true, false,
     kTexOnly},
    {"exceptions_without_tex", with([](CommandOptions& o) { o.exceptions = "x.txt"; }), false, true,
     false, kTexOnly},
    {"mark_without_tex", with([](CommandOptions& o) { o.mark_given = true; }), false, true, false,
     "hyphpat tool: --mark is for TeX's rules: add --tex (see hyphpat tool --help)\n"},
    {"mark_with_both", with([](CommandOptions& o) { o.mark_given = o.both = true; }), true, true,
     true, ""},
};

class WordRulesTest : public testing::TestWithParam<RulesCase> {};

TEST_P(WordRulesTest, LoadsTheRuleSetsAskedFor) {
  const RulesCase& c = GetParam();
  fake_system::World world;
  world.file_at_path = "a1b\nz1z\n";
  fake_system::start(world);
  reset_streams();
  // Too large for the stack; a set of TeX's rules is loaded once only.
  static WordRules rules;
  // The static object outlives each row, so the flags and the TeX patterns are cleared here;
  // otherwise a row could pass on what an earlier one loaded.
  rules.tester = rules.tex = false;
  rules.tex_patterns = TexPatternSet{};
  EXPECT_EQ(load_word_rules(kTool, c.options, rules), c.loaded);
  EXPECT_EQ(rules.tester, c.tester);
  EXPECT_EQ(rules.tex, c.tex);
  // Flush before reading the record, so that text still held in the stream is counted.
  flush_output(standard_error);
  EXPECT_EQ(fake_system::record().errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Options, WordRulesTest, testing::ValuesIn(kRulesCases),
                         [](const testing::TestParamInfo<RulesCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the names in kRulesCases must keep to them and be unique.
                           return std::string(info.param.name);
                         });

// The minimums taken from the options, the header's kinds and the
// defaults, and how messages name them.
struct MinimumsCase {
  const char* name;
  CommandOptions options;
  sources::SourceMinimums header;
  int left;
  int right;
  const char* left_shown;
  const char* right_shown;
};

void PrintTo(const MinimumsCase& c, std::ostream* out) {
  *out << c.name;
}

// Each side is settled by itself: the option, then the typesetting pair, then the generation pair,
// then 2 and 3. A zero counts as not given, but the generation pair does not fill it: in the last
// row {0, 4} with {1, 1} gives left 2, the default, not 1.
const MinimumsCase kMinimumsCases[] = {
    {"defaults without a header", with([](CommandOptions&) {}), {}, 2, 3, "--left=2", "--right=3"},
    {"typesetting before generation",
     with([](CommandOptions&) {}),
     {{1, 2}, {4, 5}},
     1,
     2,
     "left: 1 of f's hyphenmins (typesetting)",
     "right: 2 of f's hyphenmins (typesetting)"},
    {"generation alone",
     with([](CommandOptions&) {}),
     {{}, {4, 5}},
     4,
     5,
     "left: 4 of f's hyphenmins (generation)",
     "right: 5 of f's hyphenmins (generation)"},
    {"an option over the header, the other side from it",
     with([](CommandOptions& o) {
       o.left = 3;
       // The value counts as an option only with its flag, so both are set.
       o.left_given = true;
     }),
     {{1, 1}, {}},
     3,
     1,
     "--left=3",
     "right: 1 of f's hyphenmins (typesetting)"},
    {"one side in the header, the default for the other",
     with([](CommandOptions&) {}),
     {{0, 4}, {1, 1}},
     2,
     4,
     "--left=2",
     "right: 4 of f's hyphenmins (typesetting)"},
};

class MinimumsTest : public testing::TestWithParam<MinimumsCase> {};

TEST_P(MinimumsTest, TakesAndNamesThem) {
  const MinimumsCase& c = GetParam();
  // Shared by the rows and not cleared between them, so take_minimums has to replace both the
  // values and where they came from.
  static WordRules rules;
  rules.shown = "f";
  take_minimums(c.options, c.header, rules);
  EXPECT_EQ(rules.minimums.left, c.left);
  EXPECT_EQ(rules.minimums.right, c.right);
  // The second argument picks the side: true for left, false for right.
  EXPECT_EQ(minimum_shown(rules, true), c.left_shown);
  EXPECT_EQ(minimum_shown(rules, false), c.right_shown);
}

// No name generator here, as the row names contain spaces; the tests are numbered, and PrintTo
// supplies the name.
INSTANTIATE_TEST_SUITE_P(Minimums, MinimumsTest, testing::ValuesIn(kMinimumsCases));

}  // namespace
