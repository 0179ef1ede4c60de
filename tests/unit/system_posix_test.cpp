#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/system.h"
#include "posix_faults.h"

using namespace hyphtest;

namespace {

// One end of a pipe put in place of a standard stream for the life of the
// object; the other end is for the test.
class StreamOnPipe {
 public:
  explicit StreamOnPipe(int stream) : stream_(stream) {
    std::fflush(nullptr);
    EXPECT_EQ(pipe(ends_), 0);
    saved_ = dup(stream);
    dup2(stream == STDIN_FILENO ? ends_[0] : ends_[1], stream);
  }
  ~StreamOnPipe() {
    dup2(saved_, stream_);
    close(saved_);
    close(ends_[0]);
    close(ends_[1]);
  }
  StreamOnPipe(const StreamOnPipe&) = delete;
  StreamOnPipe& operator=(const StreamOnPipe&) = delete;

  void put(const std::string& bytes) const {
    ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string take() const {
    char bytes[256];
    ssize_t got = read(ends_[0], bytes, sizeof bytes);
    return std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0);
  }

 private:
  int stream_;
  int ends_[2]{};
  int saved_;
};

// A fresh folder made the current one for the life of the object.
class InFolder {
 public:
  InFolder() {
    char name[] = "/tmp/system-test-XXXXXX";
    EXPECT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  ~InFolder() {
    posix_faults::clear();
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(folder_);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

  static void make(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path saved_;
};

// What the pattern file found under name holds, or "(none)".
std::string found_by(const char* name) {
  int handle = system_open_for_reading(name);
  if (handle < 0)
    return "(none)";
  unsigned char bytes[64];
  long got = system_read_file(handle, bytes, sizeof bytes);
  system_close(handle);
  return std::string(reinterpret_cast<const char*>(bytes), got > 0 ? got : 0);
}

const unsigned char kBytes[] = {'a', 'b', 'c'};

TEST(SystemCalls, InterruptedCallsAreResumed) {
  {
    StreamOnPipe out(STDOUT_FILENO);
    posix_faults::interruptions = 2;
    EXPECT_EQ(system_write_output(kBytes, 3), 3);
    EXPECT_EQ(out.take(), "abc");
  }
  {
    StreamOnPipe errors(STDERR_FILENO);
    posix_faults::interruptions = 2;
    EXPECT_EQ(system_write_error(kBytes, 3), 3);
    EXPECT_EQ(errors.take(), "abc");
  }
  StreamOnPipe in(STDIN_FILENO);
  in.put("xyz");
  posix_faults::interruptions = 2;
  unsigned char got[8];
  EXPECT_EQ(system_read_input(got, sizeof got), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 3), "xyz");
  EXPECT_FALSE(system_input_is_terminal());
  EXPECT_EQ(posix_faults::interruptions, 0);
}

TEST(SystemCalls, AFullDiskFailsTheWriteWithTheSystemsReason) {
  int handle = system_create_file("/dev/full");
  ASSERT_GE(handle, 0);
  posix_faults::interruptions = 1;
  EXPECT_EQ(system_write_file(handle, kBytes, 3), -1);
  EXPECT_STREQ(system_error_text(), std::strerror(ENOSPC));
  EXPECT_TRUE(system_close_written(handle));
  EXPECT_FALSE(system_close_written(handle));
}

TEST(SystemCalls, AReadThatFailsSaysSo) {
  InFolder folder;
  int handle = system_open_path(".");
  ASSERT_GE(handle, 0);
  unsigned char got[8];
  EXPECT_EQ(system_read_file(handle, got, sizeof got), -1);
  EXPECT_STREQ(system_error_text(), std::strerror(EISDIR));
  system_close(handle);
  EXPECT_EQ(system_open_path("missing"), -1);
}

TEST(SystemCalls, PathKindsAndARenameOverAFile) {
  InFolder folder;
  InFolder::make("new", "new");
  InFolder::make("old", "old");
  ASSERT_EQ(symlink("old", "link"), 0);
  EXPECT_EQ(system_path_kind("old"), PathKind::regular);
  EXPECT_EQ(system_path_kind("link"), PathKind::other);
  EXPECT_EQ(system_path_kind("."), PathKind::other);
  EXPECT_EQ(system_path_kind("/dev/null"), PathKind::other);
  EXPECT_EQ(system_path_kind("missing"), PathKind::none);
  EXPECT_TRUE(system_rename_file("new", "old"));
  EXPECT_EQ(found_by("old"), "new");
  EXPECT_EQ(system_path_kind("new"), PathKind::none);
  EXPECT_FALSE(system_rename_file("new", "old"));
  EXPECT_STREQ(system_error_text(), std::strerror(ENOENT));
  EXPECT_TRUE(system_remove_file("old"));
  EXPECT_FALSE(system_remove_file("old"));
  EXPECT_STREQ(system_error_text(), std::strerror(ENOENT));
}

TEST(SystemCalls, TheSizeOfARegularFileAloneIsKnown) {
  InFolder folder;
  InFolder::make("five", "12345");
  InFolder::make("empty", "");
  for (auto [name, size] :
       {std::pair{"five", 5LL}, {"empty", 0LL}, {".", -1LL}, {"/dev/null", -1LL}}) {
    int handle = system_open_path(name);
    ASSERT_GE(handle, 0) << name;
    EXPECT_EQ(system_file_size(handle), size) << name;
    system_close(handle);
  }
  StreamOnPipe input(STDIN_FILENO);
  EXPECT_EQ(system_file_size(STDIN_FILENO), -1);
}

TEST(OpenForReading, TakesTheExactNameFirst) {
  InFolder folder;
  InFolder::make("TXHYPHEN.DAT", "exact");
  InFolder::make("txhyphen.dat", "lower");
  EXPECT_EQ(found_by("TXHYPHEN.DAT"), "exact");
}

TEST(OpenForReading, ElseTheFirstNameThatDiffersInCaseAlone) {
  InFolder folder;
  InFolder::make("txhyphen.dat", "lower");
  InFolder::make("TxHyphen.dat", "mixed");
  InFolder::make("txhyphen.da", "shorter");
  InFolder::make("txhyphen.datx", "longer");
  InFolder::make(std::string(80, 't'), "long name");
  EXPECT_EQ(found_by("TXHYPHEN.DAT"), "mixed");
  EXPECT_EQ(found_by("txHYPHEN.dat"), "mixed");
  EXPECT_EQ(found_by("OTHER.DAT"), "(none)");
  // Bytes above "z" have no case.
  InFolder::make("txhyphen.da~", "tilde");
  EXPECT_EQ(found_by("TXHYPHEN.DA~"), "tilde");
}

TEST(OpenForReading, FailsWhenTheFolderCannotBeListed) {
  InFolder folder;
  InFolder::make("txhyphen.dat", "lower");
  posix_faults::opendir_error = EACCES;
  EXPECT_EQ(found_by("TXHYPHEN.DAT"), "(none)");
}

TEST(OpenForReading, LooksNoFurtherWhenOpeningFailsForAnotherReason) {
  InFolder folder;
  InFolder::make("txhyphen.dat", "lower");
  posix_faults::open_error = EACCES;
  EXPECT_EQ(system_open_for_reading("TXHYPHEN.DAT"), -1);
  EXPECT_EQ(errno, EACCES);
}

TEST(SystemCalls, TheExitStatusIsPassedOn) {
  EXPECT_EXIT(system_exit(3), testing::ExitedWithCode(3), "");
}

}  // namespace
