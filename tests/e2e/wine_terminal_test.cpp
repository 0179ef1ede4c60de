// The Windows build at a console: hyphtest.exe and hyphpat.exe under Wine on
// a pseudo-terminal, which Wine presents to the program as a Windows console.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal_run.h"

namespace {

bool wine_installed() {
  return std::system("command -v wine >/dev/null 2>&1") == 0;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The path as Wine's Windows programs see it: on drive Z:, with backslashes.
std::string windows_path(std::string path) {
  for (char& c : path) {
    if (c == '/')
      c = '\\';
  }
  return "Z:" + path;
}

// What the program writes, standard error included, run under Wine from
// folder with its output piped: byte for byte as on Linux, which the golden
// cases show.
std::string piped_run(const std::string& folder, const std::string& command) {
  std::string text;
  FILE* run = popen(("cd '" + folder + "' && wine " + command + " 2>&1").c_str(), "r");
  if (run == nullptr)
    return text;
  char bytes[4096];
  std::size_t got;
  while ((got = std::fread(bytes, 1, sizeof bytes, run)) > 0)
    text.append(bytes, got);
  pclose(run);
  return text;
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

// Words typed in a language's letters, with the answers the Linux build
// gives for them by TeX's rules; the console's code page is Wine's own.
struct TypedWords {
  const char* patterns;                                    // in the test data folder
  const char* left;                                        // --left=N
  const char* right;                                       // --right=N
  std::vector<std::pair<std::string, std::string>> words;  // typed, answered
};

TEST(WineConsole, HyphpatHyphenatesWordsTypedInAnyLanguage) {
  if (!wine_installed())
    GTEST_SKIP() << "wine is not installed: the Windows console session is not tested";
  const TypedWords languages[] = {
      {"de/hyph-de-1996.pat.txt",
       "--left=2",
       "--right=2",
       {{"Bärenhöhle", "Bä-ren-höh-le"},
        {"Straßenbahn", "Stra-ßen-bahn"},
        {"ÜBERFÜHRUNG", "ÜBER-FÜH-RUNG"}}},
      {"fr/hyph-fr.pat.txt", "--left=2", "--right=3", {{"éléphant", "élé-phant"}}},
      {"bg/hyph-bg.pat.txt",
       "--left=2",
       "--right=2",
       {{"България", "Бъл-га-рия"}, {"граматика", "гра-ма-ти-ка"}}},
  };
  for (const TypedWords& language : languages) {
    TerminalRun run(HYPHPAT_DATA,
                    {"wine", HYPHPAT_EXE, "hyphenate", "--tex", "-p", language.patterns,
                     language.left, language.right},
                    true);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.wait_for_raw_keys(240)) << "Wine's console never took the terminal over";
    // The console echoes the word, and the answer stands below it.
    std::string screen;
    for (const auto& [typed, answer] : language.words) {
      run.type(typed + "\r");
      screen = run.read_until(typed + "\n" + answer + "\n", 30);
      EXPECT_TRUE(ends_with(screen, typed + "\n" + answer + "\n")) << screen;
    }
    run.type("\x1a\r");
    screen = run.read_until("^Z\n", 30);
    EXPECT_TRUE(ends_with(screen, language.words.back().second + "\n^Z\n")) << screen;
    EXPECT_EQ(run.exit_status(30), 0) << language.patterns;
  }
}

TEST(WineConsole, HyphpatShowsCharactersThatLongOutputSplits) {
  if (!wine_installed())
    GTEST_SKIP() << "wine is not installed: the Windows console session is not tested";
  // Lines of no letters, written back as they are, of three-byte characters:
  // one write of them is cut into pieces for the console in the middle of
  // characters, which must show whole all the same.
  std::string line;
  for (int i = 0; i < 20; i++)
    line += "\u20ac";
  line += "\n";
  std::string lines;
  for (int i = 0; i < 200; i++)
    lines += line;
  char folder[] = "/tmp/wine-console-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string input = std::string(folder) + "/lines";
  FILE* file = std::fopen(input.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(lines.data(), 1, lines.size(), file);
  std::fclose(file);
  TerminalRun run(HYPHPAT_DATA, {"sh", "-c",
                                 std::string("exec wine '") + HYPHPAT_EXE +
                                     "' hyphenate --tex -p en-us/hyphen.tex <" + input});
  ASSERT_TRUE(run.started());
  std::string screen = run.read_until(lines, 240);
  EXPECT_EQ(screen.size(), lines.size());
  EXPECT_TRUE(screen == lines) << screen.substr(0, 400);
  EXPECT_EQ(run.exit_status(30), 0);
  std::remove(input.c_str());
  rmdir(folder);
}

TEST(WineConsole, HyphpatTakesACharacterThatTwoConsoleReadsSplit) {
  if (!wine_installed())
    GTEST_SKIP() << "wine is not installed: the Windows console session is not tested";
  // A line of no letters, written back as it is, longer than one read of
  // the console takes: the first read ends in the high half of the emoji's
  // surrogate pair, the next begins with its low half.  The console shows
  // no emoji, so the output goes to a file.
  const std::string line = std::string(4095, '1') + "\U0001F600" + "2";
  char folder[] = "/tmp/wine-console-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string output = std::string(folder) + "/output";
  TerminalRun run(HYPHPAT_DATA,
                  {"sh", "-c",
                   std::string("exec wine '") + HYPHPAT_EXE +
                       "' hyphenate --tex -p en-us/hyphen.tex >" + output},
                  true);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for_raw_keys(240)) << "Wine's console never took the terminal over";
  // Wine's console decodes the terminal's bytes a read at a time, so the
  // keys go in pieces that reach it whole.
  ASSERT_TRUE(run.type_in_pieces(line + "\r", 60)) << "Wine's console did not read the line";
  run.read_until("2\n", 30);
  run.type("\x1a\r");
  EXPECT_EQ(run.exit_status(30), 0);
  std::string written;
  if (FILE* file = std::fopen(output.c_str(), "rb")) {
    char bytes[8192];
    std::size_t got;
    while ((got = std::fread(bytes, 1, sizeof bytes, file)) > 0)
      written.append(bytes, got);
    std::fclose(file);
  }
  EXPECT_TRUE(written == line + "\n") << written.size() << " bytes: " << written.substr(4090);
  std::remove(output.c_str());
  rmdir(folder);
}

TEST(WineConsole, HyphpatTracesWordsTypedOnItsCommandLine) {
  if (!wine_installed())
    GTEST_SKIP() << "wine is not installed: the Windows console session is not tested";
  // At Wine's command prompt, as a Windows user types the command; each
  // screen, standard error too, must show what the piped run writes.
  const std::string exe = windows_path(HYPHPAT_EXE);
  const std::string prompt = windows_path(HYPHPAT_DATA) + ">";
  // Each command, and a line of what the Linux build writes for it.
  const std::vector<std::pair<std::string, std::string>> commands = {
      {" trace --tex -p de/hyph-de-1996.pat.txt --left=2 --right=2 Bärenhöhle",
       "\nresult        Bä-ren-höh-le\n"},
      {" trace --tex -p fr/hyph-fr.pat.txt éléphant", "\nresult        élé-phant\n"},
      {" trace --tex -p bg/hyph-bg.pat.txt --left=2 --right=2 България",
       "\nresult        Бъл-га-рия\n"},
      {" trace --tex -p Bär.txt Bär",
       "hyphpat trace: cannot open Bär.txt: No such file or directory\n"},
  };
  TerminalRun run(HYPHPAT_DATA, {"wine", "cmd"}, true);
  ASSERT_TRUE(run.started());
  std::string screen = run.read_until(prompt, 240);
  ASSERT_TRUE(ends_with(screen, prompt)) << screen;
  ASSERT_TRUE(run.wait_for_raw_keys(60)) << "Wine's console never took the terminal over";
  for (const auto& [arguments, linux_line] : commands) {
    std::string shown = piped_run(HYPHPAT_DATA, std::string("'") + HYPHPAT_EXE + "'" + arguments);
    ASSERT_NE(shown.find(linux_line), std::string::npos) << arguments << "\n" << shown;
    run.type(exe + arguments + "\r");
    // cmd puts an empty line between the output and its next prompt.
    screen = run.read_until(shown + "\n" + prompt, 30);
    EXPECT_TRUE(ends_with(screen, "\n" + shown + "\n" + prompt)) << arguments << "\n" << screen;
  }
  run.type("exit\r");
  EXPECT_EQ(run.exit_status(30), 0);
}

}  // namespace
