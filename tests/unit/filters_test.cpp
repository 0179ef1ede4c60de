// hyphpat's filters over the stand-in system: a read of standard input that
// fails inside a line longer than the buffer ends the run with a message
// and a failing status, after what was written before it, by each rule set
// and with --all-words.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fake_system.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"

namespace {

constexpr std::size_t kBuffer = 1 << 16;  // the input buffer's size
const char kReadError[] = "hyphpat: cannot read standard input: Input/output error\n";

struct FilterCase {
  const char* name;
  std::vector<const char*> args;  // behind "hyphenate"
  std::string input;
  std::size_t fails_after;  // bytes of input read before a read fails
  std::string written;      // the output before the failure
  std::string said = "";    // standard error before the read error
  // The file that -p names; nullptr: TeX patterns.
  const char* patterns = nullptr;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string kSpaces(65000, ' ');
const std::string kWords = [] {
  std::string words;
  for (int i = 0; i < 1000; i++)
    words += "hyphenation";
  return words;
}();

const FilterCase kFilterCases[] = {
    // The word is not whole in the buffer: what stands in front of it goes
    // out, and the read for the rest fails.
    {"word_behind_the_buffer",
     {"--tex", "-p", "patterns"},
     kSpaces + kWords + "\n",
     kBuffer + 10,
     kSpaces},
    // The word is at the front: it goes out hyphenated, then the rest of the
    // line cannot be read.
    {"rest_behind_the_word",
     {"--tex", "-p", "patterns"},
     "hyphenation" + kSpaces + kSpaces + "\n",
     kBuffer + 10,
     "hy-phen-ation" + kSpaces + std::string(kBuffer - 11 - kSpaces.size(), ' ')},
    // No valid UTF-8: the line goes out as it stands, until the read fails,
    // and is said.
    {"no_utf8",
     {"--tex", "-p", "patterns"},
     "\xff" + kSpaces + kSpaces + "\n",
     kBuffer + 10,
     "\xff" + std::string(kBuffer - 1, ' '),
     "hyphpat hyphenate: -:1: \"<0xff>" + std::string(39, ' ') +
         "...\": not UTF-8, left as it is\n"},
    // A line the tester does not answer goes out as it stands.
    {"not_answered_by_the_tester",
     {},
     " A" + kSpaces + kSpaces + "\n",
     kBuffer + 10,
     " A" + std::string(kBuffer - 2, ' ')},
    // libhyphen's rules take no such line: it goes out as it stands, and is
    // said.
    {"beyond_libhyphen",
     {"--libhyphen", "-p", "patterns"},
     "hyphenation" + kSpaces + kSpaces + "\n",
     kBuffer + 10,
     "hyphenation" + std::string(kBuffer - 11, ' '),
     "hyphpat hyphenate: -:1: longer than libhyphen's rules take here, left as it is\n",
     "UTF-8\nhy3ph\n"},
    // Every word, by either rule set: the words of the buffer go out
    // hyphenated, then the rest of the line cannot be read.
    {"all_words_by_tex",
     {"--all-words", "--tex", "-p", "patterns"},
     "hyphenation" + kSpaces + kSpaces + "\n",
     kBuffer + 10,
     "hy-phen-ation" + std::string(kBuffer - 11, ' ')},
    {"all_words_by_the_tester",
     {"--all-words"},
     "hyphen" + kSpaces + kSpaces + "\n",
     kBuffer + 10,
     "hy-phen" + std::string(kBuffer - 6, ' ')},
    // A run of letters that fills the buffer stands as it is, and the read
    // for the rest of it fails.
    {"all_words_long_run",
     {"--all-words"},
     std::string(kBuffer + 100, 'a') + "\n",
     kBuffer + 10,
     std::string(kBuffer, 'a')},
};

class FilterTest : public testing::TestWithParam<FilterCase> {};

// Runs the case's command as hyphpat runs it, once in a process: the
// command keeps its rules in static storage.  Exits with 0 when the run
// ended as the case says, else says how it ended.
[[noreturn]] void run_case(const FilterCase& c) {
  fake_system::World world;
  world.file = "a1b\nhy3ph\nz1z\n";
  world.file_at_path = c.patterns != nullptr
                           ? c.patterns
                           : "\\patterns{hy3ph he2n hena4 hen5at 1na n2at 1tio 2io o2n}";
  world.input = c.input;
  world.input_chunk = 4096;
  world.input_fails_after = c.fails_after;
  fake_system::start(world);
  reset_streams();
  std::vector<char*> args;
  for (const char* arg : c.args)
    args.push_back(const_cast<char*>(arg));
  int status = finish_streams(kHyphenateCommand.run(kHyphenateCommand, args));
  const fake_system::Record& done = fake_system::record();
  if (status == kExitTrouble && done.errors == c.said + kReadError && done.output == c.written)
    std::exit(0);
  std::fprintf(stderr, "status %d, errors '%s', %zu bytes of output\n", status, done.errors.c_str(),
               done.output.size());
  std::exit(1);
}

TEST_P(FilterTest, AFailedReadInsideALongLineEndsTheRun) {
  EXPECT_EXIT(run_case(GetParam()), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, FilterTest, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
