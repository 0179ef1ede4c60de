// The Windows build at a console: hyphtest.exe under Wine on a
// pseudo-terminal, which Wine presents to the program as a Windows console.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "terminal_run.h"

namespace {

bool wine_installed() {
  return std::system("command -v wine >/dev/null 2>&1") == 0;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(WineConsole, AnswersRightBelowTheWordAndEndsOnCtrlZEnter) {
  if (!wine_installed())
    GTEST_SKIP() << "wine is not installed: the Windows console session is not tested";
  // Wine's console takes Ctrl-Z as Windows does only if the terminal hands
  // it through instead of suspending the run.
  TerminalRun run(HYPHTEST_EXAMPLES "/en-us", {"wine", HYPHTEST_EXE}, true);
  ASSERT_TRUE(run.started());
  // A first run in a new Wine prefix sets the prefix up, which is slow; Wine
  // may say so on the terminal ahead of the banner.
  const std::string banner = "Hyphenation test of TeX macro.\n? ";
  std::string screen = run.read_until(banner, 240);
  ASSERT_TRUE(ends_with(screen, banner)) << screen;
  // Keys typed before Wine's console has the terminal would meet the
  // terminal's own line editing.
  ASSERT_TRUE(run.wait_for_raw_keys(60)) << "Wine's console never took the terminal over";
  run.type("hyphenation\r");
  screen = run.read_until("hy-phen-ation\n? ", 30);
  EXPECT_TRUE(ends_with(screen, banner + "hyphenation\nhy-phen-ation\n? ")) << screen;
  // The console echoes Ctrl-Z as ^Z and moves down at Enter; the tester
  // ends the run with a line end, as at the end of piped input.
  run.type("\x1a\r");
  screen = run.read_until("? ^Z\n\n", 30);
  EXPECT_TRUE(ends_with(screen, "hy-phen-ation\n? ^Z\n\n")) << screen;
  EXPECT_EQ(run.exit_status(30), 0);
}

TEST(WineConsole, HyphpatAnswersEachTypedWordAndEndsOnCtrlZEnter) {
  if (!wine_installed())
    GTEST_SKIP() << "wine is not installed: the Windows console session is not tested";
  TerminalRun run(HYPHTEST_EXAMPLES "/en-us", {"wine", HYPHPAT_EXE, "hyphenate"}, true);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for_raw_keys(240)) << "Wine's console never took the terminal over";
  run.type("hyphenation\r");
  std::string screen = run.read_until("hyphenation\nhy-phen-ation\n", 30);
  EXPECT_TRUE(ends_with(screen, "hyphenation\nhy-phen-ation\n")) << screen;
  run.type("\x1a\r");
  screen = run.read_until("^Z\n", 30);
  EXPECT_TRUE(ends_with(screen, "hy-phen-ation\n^Z\n")) << screen;
  EXPECT_EQ(run.exit_status(30), 0);
}

}  // namespace
