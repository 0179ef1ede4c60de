/*
 * Runs the system_ calls of platform/system.h against real pipes, devices and temporary folders,
 * and checks return values, error texts and what is left on disk. Two guard objects set the scene:
 * one swaps a standard stream for a pipe, the other makes a new folder the current one, so the
 * tests can use plain relative names. Failures that a real system won't produce on demand are
 * armed through the counters and error codes of posix_faults. These are shared by the whole
 * process, so a test sets them just before the call under test, and the folder guard clears them
 * at its end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hyphpat/streams.h"
#include "platform/system.h"
#include "posix_faults.h"

using namespace hyphtest;

namespace {

// One end of a pipe put in place of a standard stream for the life of the
// object; the other end is for the test.
class StreamOnPipe {
 public:
  explicit StreamOnPipe(int stream) : stream_(stream) {
    // Text still buffered by stdio goes to the real stream here; flushed later, it would land in
    // the pipe and mix with the bytes under test.
    std::fflush(nullptr);
    EXPECT_EQ(pipe(ends_), 0);
    saved_ = dup(stream);
    // Standard input gets the reading end, any other stream the writing end. Both ends also stay
    // open in ends_, so the test can work the opposite one.
    dup2(stream == STDIN_FILENO ? ends_[0] : ends_[1], stream);
  }
  ~StreamOnPipe() {
    // Restoring the stream also closes its copy of the pipe end. It has to come before saved_ is
    // closed, as that is the only handle left on the original stream.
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
  // A single read of at most 256 bytes. Call it only after something was written: the object holds
  // the writing end open itself, so an empty pipe blocks instead of reporting its end.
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
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char name[] = "/tmp/system-test-XXXXXX";
    EXPECT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  ~InFolder() {
    // Some tests end with a fault still armed, such as opendir_error, so the faults are dropped
    // before the cleanup and before the next test. The folder is then left before it is removed.
    posix_faults::clear();
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(folder_);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

  static void make(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // the next system call looks at it.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Every entry of the folder and what each regular file holds.
  static std::map<std::string, std::string> files() {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::ostringstream bytes;
      // Opening follows symbolic links: a link shows the bytes of its target, and a dangling one
      // shows an empty string.
      bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
      found[entry.path().filename().string()] = bytes.str();
    }
    return found;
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
  // One read into 64 bytes is enough for the short contents used here. An empty file and a failed
  // read both give "", unlike "(none)".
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
  // The count was set to 2 before the read, so zero shows that both interruptions were used up and
  // the read still delivered its 3 bytes.
  EXPECT_EQ(posix_faults::interruptions, 0);
}

TEST(SystemCalls, AFullDiskFailsTheWriteWithTheSystemsReason) {
  int handle = system_create_file("/dev/full");
  ASSERT_GE(handle, 0);
  // With an interruption ahead of the real failure, the reason reported must be the full device's
  // ENOSPC, not the interruption.
  posix_faults::interruptions = 1;
  EXPECT_EQ(system_write_file(handle, kBytes, 3), -1);
  EXPECT_STREQ(system_error_text(), std::strerror(ENOSPC));
  EXPECT_TRUE(system_close_written(handle));
  // The handle is already closed, so a second close has to report failure.
  EXPECT_FALSE(system_close_written(handle));
}

TEST(SystemCalls, AReadThatFailsSaysSo) {
  InFolder folder;
  // A folder can be opened for reading, but read on it fails with EISDIR, which gives a real read
  // error without an armed fault.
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
  // The link is judged itself, not followed; its target is a regular file and would give
  // PathKind::regular.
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

TEST(SystemCalls, AFolderIsMadeOrFoundButNotOverAFile) {
  InFolder folder;
  InFolder::make("file", "bytes");
  EXPECT_TRUE(system_make_folder("made"));
  EXPECT_EQ(system_path_kind("made"), PathKind::other);
  // A folder that already stands counts as success, while a plain file of that name or a missing
  // parent does not.
  EXPECT_TRUE(system_make_folder("made"));
  EXPECT_FALSE(system_make_folder("file"));
  EXPECT_STREQ(system_error_text(), std::strerror(ENOTDIR));
  EXPECT_FALSE(system_make_folder("missing/made"));
  EXPECT_STREQ(system_error_text(), std::strerror(ENOENT));
  EXPECT_EQ(rmdir("made"), 0);
}

TEST(SystemCalls, ANewFileIsMadeOnlyWhereNothingStands) {
  InFolder folder;
  InFolder::make("victim", "precious");
  ASSERT_EQ(symlink("victim", "link"), 0);
  ASSERT_EQ(symlink("nowhere", "dangling"), 0);
  // Links count as taken even when their target is missing, so a new file is never created through
  // "dangling"; the check on "nowhere" below confirms it.
  for (const char* taken : {"victim", "link", "dangling", "."}) {
    EXPECT_EQ(system_create_new_file(taken), -1) << taken;
    EXPECT_TRUE(system_error_is_taken_path()) << taken;
  }
  EXPECT_EQ(system_create_new_file("missing/file"), -1);
  EXPECT_FALSE(system_error_is_taken_path());
  int handle = system_create_new_file("free");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(system_write_file(handle, kBytes, 3), 3);
  EXPECT_TRUE(system_close_written(handle));
  EXPECT_EQ(InFolder::files(),
            (std::map<std::string, std::string>{
                {"victim", "precious"}, {"free", "abc"}, {"link", "precious"}, {"dangling", ""}}));
  EXPECT_EQ(system_path_kind("nowhere"), PathKind::none);
}

TEST(SystemCalls, ASecondNameForAFile) {
  InFolder folder;
  InFolder::make("old", "old");
  EXPECT_TRUE(system_link_file("old", "kept"));
  EXPECT_EQ(found_by("kept"), "old");
  // Unlike the rename above, linking does not replace a file that already has the name.
  EXPECT_FALSE(system_link_file("old", "kept"));
  EXPECT_TRUE(system_error_is_taken_path());
  EXPECT_FALSE(system_link_file("missing", "other"));
  EXPECT_FALSE(system_error_is_taken_path());
}

TEST(SystemCalls, RandomBytesDifferFromDrawToDraw) {
  std::set<std::string> drawn;
  for (int draw = 0; draw < 8; draw++) {
    unsigned char bytes[16];
    system_random_bytes(bytes, sizeof bytes);
    // The length is passed along, so zero bytes among the 16 don't cut the string short. Equal
    // draws would collapse in the set and leave fewer than 8.
    drawn.emplace(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  EXPECT_EQ(drawn.size(), 8U);
}

// More bytes than getentropy gives at once are drawn another way: every
// one of them is drawn, the last as well as the first.
TEST(SystemCalls, RandomBytesBeyondWhatOneCallGivesAreAllDrawn) {
  // 257 is one more than the 256 bytes getentropy accepts in a call.
  for (std::size_t count : {257, 1000}) {
    std::vector<unsigned char> bytes(count, 0);
    system_random_bytes(bytes.data(), count);
    // 200 random bytes hold about 139 different values on average, so 50 leaves ample room for
    // chance, while a stretch left at its initial zeros would hold just one.
    std::set<unsigned char> first(bytes.begin(), bytes.begin() + 200);
    std::set<unsigned char> last(bytes.end() - 200, bytes.end());
    EXPECT_GE(first.size(), 50U) << count;
    EXPECT_GE(last.size(), 50U) << count;
  }
}

// The hyph-utf8 pair on a real folder when a rename fails: the first file's
// rename is undone, and nothing of this run is left.
struct PairFaultCase {
  const char* name;
  bool old_pair;                             // a pair stood there before
  int rename_failures;                       // after the first rename succeeds; -1: every one
  std::map<std::string, std::string> after;  // without the kept old file
  std::string errors;
};

// GoogleTest finds this by argument lookup and shows the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PairFaultCase& c, std::ostream* out) {
  *out << c.name;
}

// In each case a.pat.txt is renamed into place and the rename of a.hyp.txt fails. With 1 failure
// the undoing works: the old file returns, or the new one is removed where there was none. With -1
// the rename back fails too, so a.pat.txt keeps the new text and the old file survives under
// another name.
const PairFaultCase kPairFaultCases[] = {
    {"old_pair_put_back",
     true,
     1,
     {{"a.pat.txt", "old1pat\n"}, {"a.hyp.txt", "old-ex\n"}},
     "hyphpat: cannot write a.hyp.txt: Permission denied\n"},
    {"new_file_removed_where_none_was",
     false,
     1,
     {},
     "hyphpat: cannot write a.hyp.txt: Permission denied\n"},
    {"old_file_kept_where_it_cannot_be_put_back",
     true,
     -1,
     {{"a.pat.txt", "new1pat\n"}, {"a.hyp.txt", "old-ex\n"}},
     "hyphpat: cannot write a.hyp.txt: Permission denied\n"
     "hyphpat: cannot put back the old a.pat.txt: Permission denied; it is kept as "},
};

class PairFaultTest : public testing::TestWithParam<PairFaultCase> {};

TEST_P(PairFaultTest, ASecondRenameThatFailsUndoesTheFirst) {
  const PairFaultCase& c = GetParam();
  InFolder folder;
  if (c.old_pair) {
    InFolder::make("a.pat.txt", "old1pat\n");
    InFolder::make("a.hyp.txt", "old-ex\n");
  }
  const WholeFile pair[] = {{"a.pat.txt", "new1pat\n"}, {"a.hyp.txt", "new-ex\n"}};
  std::string errors;
  {
    StreamOnPipe error_output(STDERR_FILENO);
    reset_streams();
    // Lets the rename of a.pat.txt through, so the failures begin with that of a.hyp.txt.
    posix_faults::renames_before_failure = 1;
    posix_faults::rename_failures = c.rename_failures;
    EXPECT_FALSE(write_whole_files(pair));
    posix_faults::clear();
    errors = error_output.take();
  }
  std::map<std::string, std::string> after = InFolder::files();
  ASSERT_EQ(errors.substr(0, c.errors.size()), c.errors);
  // What follows the expected text is the kept file's name and a line end, which the "- 1" drops.
  // That name isn't known beforehand, so its entry is checked and erased before the folder is
  // compared with the table.
  if (errors.size() > c.errors.size()) {
    // The kept file, named at the end of the message, holds the old file.
    std::string kept = errors.substr(c.errors.size(), errors.size() - c.errors.size() - 1);
    EXPECT_EQ(after[kept], "old1pat\n");
    after.erase(kept);
  }
  EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(PairFaults, PairFaultTest, testing::ValuesIn(kPairFaultCases),
                         [](const testing::TestParamInfo<PairFaultCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SystemCalls, TheSizeOfARegularFileAloneIsKnown) {
  InFolder folder;
  InFolder::make("five", "12345");
  InFolder::make("empty", "");
  // The first element is spelled as a std::pair to fix the type for the braced ones after it. An
  // empty file gives 0, which must stay distinct from the -1 for a folder or device.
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
  // Both spellings match apart from case, and "TxHyphen.dat" wins although it was made later: "T"
  // sorts before "t" in byte order. The shorter, longer and 80-character names must not match.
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
  // The exact name is missing, so the lower-case file could be found only by listing the folder,
  // and that is made to fail.
  EXPECT_EQ(found_by("TXHYPHEN.DAT"), "(none)");
}

TEST(OpenForReading, LooksNoFurtherWhenOpeningFailsForAnotherReason) {
  InFolder folder;
  InFolder::make("txhyphen.dat", "lower");
  posix_faults::open_error = EACCES;
  // A file differing only in case is present, so -1 with EACCES intact shows that the search by
  // case is not tried after this error.
  EXPECT_EQ(system_open_for_reading("TXHYPHEN.DAT"), -1);
  EXPECT_EQ(errno, EACCES);
}

TEST(SystemCalls, TheExitStatusIsPassedOn) {
  // The call runs in a child process, so the test program itself survives; the empty pattern
  // accepts any error output.
  EXPECT_EXIT(system_exit(3), testing::ExitedWithCode(3), "");
}

}  // namespace
