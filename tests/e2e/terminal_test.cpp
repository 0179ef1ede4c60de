// The tester on a real pseudo-terminal, as a person at a console meets it.
#include <gtest/gtest.h>

#include <string>

#include "terminal_run.h"

namespace {

TEST(Terminal, AnswersRightBelowTheWordAndEndsOnCtrlD) {
  TerminalRun run(HYPHTEST_EXAMPLES "/en-us", {HYPHTEST_BINARY});
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.read_until("? "), "Hyphenation test of TeX macro.\n? ");
  run.type("hyphenation\n");
  // The result is dropped because the screen text accumulates: a wrong or late answer here still
  // shows in the full comparison below.
  run.read_until("hy-phen-ation\n? ");
  run.type("\n");
  // Waiting for "? " alone would return at once, since the screen already ends with that prompt.
  run.read_until("? \n? ");
  run.type("concatenation\n");
  std::string screen = run.read_until("con-cate-na-tion\n? ");
  EXPECT_EQ(screen,
            "Hyphenation test of TeX macro.\n"
            "? hyphenation\nhy-phen-ation\n"
            "? \n"
            "? concatenation\ncon-cate-na-tion\n? ");
  run.type("\x04");
  EXPECT_EQ(run.read_until("? \n"), screen + "\n");
  EXPECT_EQ(run.exit_status(), 0);
}

TEST(Terminal, HyphpatAnswersEachTypedWordAtOnce) {
  TerminalRun run(HYPHTEST_EXAMPLES "/en-us", {HYPHPAT_BINARY, "hyphenate"});
  ASSERT_TRUE(run.started());
  run.type("hyphenation\n");
  // The first line is the terminal's echo. Ctrl-D follows only afterwards, so output held back
  // until end of input would time out here.
  EXPECT_EQ(run.read_until("hy-phen-ation\n"), "hyphenation\nhy-phen-ation\n");
  run.type("\x04");
  EXPECT_EQ(run.exit_status(), 0);
}

}  // namespace
