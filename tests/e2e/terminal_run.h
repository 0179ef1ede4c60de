// A program run on the slave side of a pseudo-terminal, read as a person at
// the terminal would see it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

class TerminalRun {
 public:
  // Starts the program in folder with the given arguments, the first of
  // them its path; with keep_ctrl_z the terminal does not take Ctrl-Z as
  // its suspend key but hands it through.
  TerminalRun(const char* folder, std::vector<std::string> command, bool keep_ctrl_z = false) {
    std::vector<char*> argv;
    for (std::string& word : command)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      termios modes{};
      if (keep_ctrl_z && tcgetattr(STDIN_FILENO, &modes) == 0) {
        modes.c_cc[VSUSP] = _POSIX_VDISABLE;
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
      }
      if (chdir(folder) == 0)
        execvp(argv[0], argv.data());
      _exit(127);
    }
  }

  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  ~TerminalRun() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0)
      close(slave_);
    if (master_ >= 0)
      close(master_);
  }

  bool started() const {
    return pid_ > 0;
  }

  void type(const std::string& keys) const {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Reads the screen until it ends with tail or the given seconds have
  // passed; returns what was read as text: CRs are left out, a cursor move
  // to the right is the spaces it passes, other control sequences are
  // dropped.
  std::string read_until(const std::string& tail, int seconds = 5) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ends_with(screen_, tail) && std::chrono::steady_clock::now() < deadline) {
      if (!read_some(100))
        break;
    }
    return screen_;
  }

  // Types keys in pieces of whole characters, at most 512 bytes each, each
  // once the program has read the one before: a terminal hands over no more
  // than its buffer holds, so a longer run typed at once may reach the
  // program in pieces cut at any byte, inside a character too.  Returns
  // whether each piece was read within the given seconds.
  bool type_in_pieces(const std::string& keys, int seconds) {
    if (slave_ < 0)
      slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0)
      return false;
    for (std::size_t at = 0, end; at < keys.size(); at = end) {
      // A piece ends in front of a character's first byte.
      end = std::min(at + 512, keys.size());
      while (end < keys.size() && end > at + 1 && (keys[end] & 0xC0) == 0x80)
        end--;
      std::size_t echoed = read_bytes_;
      type(keys.substr(at, end - at));
      // Read once it has echoed some of the piece and left none waiting:
      // a piece reaches the terminal's buffer whole, or not at all.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
      for (;;) {
        int waiting = 0;
        if (read_bytes_ > echoed && ioctl(slave_, FIONREAD, &waiting) == 0 && waiting == 0)
          break;
        if (std::chrono::steady_clock::now() >= deadline || !read_some(10))
          return false;
      }
    }
    return true;
  }

  // Waits up to the given seconds for the terminal to hand each key over
  // as it is typed, as a console program sets it; returns whether it does.
  bool wait_for_raw_keys(int seconds) const {
    for (int tries = 0; tries < 10 * seconds; tries++) {
      termios modes{};
      if (tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) == 0)
        return true;
      usleep(100000);
    }
    return false;
  }

  // Waits up to the given seconds for the program to end; returns its exit
  // status, or -1.
  int exit_status(int seconds = 5) {
    for (int tries = 0; tries < 10 * seconds; tries++) {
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

  // Reads what the program wrote, waiting up to milliseconds for it; false
  // when the terminal is closed.
  bool read_some(int milliseconds) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, milliseconds) <= 0)
      return true;
    char bytes[256];
    ssize_t got = read(master_, bytes, sizeof bytes);
    if (got <= 0)
      return false;
    read_bytes_ += static_cast<std::size_t>(got);
    pending_.append(bytes, static_cast<std::size_t>(got));
    take_pending();
    return true;
  }

  // Moves the complete part of what was read onto the screen text, keeping
  // an unfinished control sequence for the next read.
  void take_pending() {
    std::size_t at = 0;
    while (at < pending_.size()) {
      char c = pending_[at];
      if (c != '\x1b') {
        if (c != '\r')
          screen_ += c;
        at++;
        continue;
      }
      // ESC [ parameters final-byte
      if (at + 1 >= pending_.size())
        break;
      if (pending_[at + 1] != '[') {
        at += 2;
        continue;
      }
      std::size_t end = at + 2;
      while (end < pending_.size() && (pending_[end] < 0x40 || pending_[end] > 0x7e))
        end++;
      if (end == pending_.size())
        break;
      if (pending_[end] == 'C') {
        std::string count = pending_.substr(at + 2, end - at - 2);
        screen_.append(count.empty() ? 1 : std::stoul(count), ' ');
      }
      at = end + 1;
    }
    pending_.erase(0, at);
  }

  int master_ = -1;
  int slave_ = -1;              // the program's side, opened to see what it has not read
  std::size_t read_bytes_ = 0;  // all that the program has written
  pid_t pid_ = -1;
  bool waited_ = false;
  std::string pending_;
  std::string screen_;
};
