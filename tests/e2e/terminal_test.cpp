// The tester on a real pseudo-terminal, as a person at a console meets it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

namespace {

// A hyphtest run on the slave side of a pseudo-terminal.
class TerminalRun {
 public:
  explicit TerminalRun(const char* folder) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (chdir(folder) == 0)
        execl(HYPHTEST_BINARY, "hyphtest", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  ~TerminalRun() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
      close(master_);
  }

  bool started() const {
    return pid_ > 0;
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Reads the screen until it ends with tail or five seconds have passed;
  // returns what was read, CRs left out.
  std::string read_until(const std::string& tail) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ends_with(screen_, tail) && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0)
        continue;
      char bytes[256];
      ssize_t got = read(master_, bytes, sizeof bytes);
      if (got <= 0)
        break;
      for (ssize_t i = 0; i < got; i++)
        if (bytes[i] != '\r')
          screen_ += bytes[i];
    }
    return screen_;
  }

  // Waits for the program to end; returns its exit status, or -1.
  int exit_status() {
    for (int tries = 0; tries < 50; tries++) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(100000);
    }
    return -1;
  }

 private:
  static bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool waited_ = false;
  std::string screen_;
};

TEST(Terminal, AnswersRightBelowTheWordAndEndsOnCtrlD) {
  TerminalRun run(HYPHTEST_EXAMPLES "/en-us");
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.read_until("? "), "Hyphenation test of TeX macro.\n? ");
  run.type("hyphenation\n");
  run.read_until("hy-phen-ation\n? ");
  run.type("\n");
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

}  // namespace
