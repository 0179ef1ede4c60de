// A stand-in for the operating system's raw calls: console output is
// recorded, input and the pattern file are given by the test, and so are
// the ways the calls fail.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fake_system {

// What the platform layer sees of the system, set up by a test.
struct World {
  std::string input;                  // bytes of standard input
  std::size_t input_chunk = 1 << 20;  // bytes handed out by one read at most
  // A read of standard input fails ("Input/output error") once this many
  // bytes have been handed out.
  std::optional<std::size_t> input_fails_after;
  bool terminal = false;               // standard input is a terminal
  std::size_t output_chunk = 1 << 20;  // bytes taken by one write at most
  // The disk is full once standard output holds this many bytes: a write
  // then takes what fits, and the next one fails ("No space left on device").
  std::optional<std::size_t> output_room;
  bool error_output_fails = false;    // every write to standard error fails
  std::size_t error_chunk = 1 << 20;  // bytes taken by one write to standard error at most
  std::optional<std::string> file;    // the pattern file, when there is one
  bool file_read_fails = false;
  std::size_t file_chunk = 1 << 20;  // bytes handed out by one file read at most
  // hyphpat's output files: whether they can be created; a write fails
  // ("No space left on device") once the file holds file_room bytes; a
  // close says that what was written may be lost ("Input/output error").
  std::optional<std::string> file_at_path;  // what a file opened by its path holds
  bool file_creatable = false;
  std::optional<std::size_t> file_room;
  bool file_close_fails = false;
  // The folder that hyphpat writes in: its regular files by path, the
  // paths where a device stands, and the links there, by path, to the path
  // of the file each names.  Renames succeed this many times, then fail
  // ("Permission denied"): so many times, or every time when not given.
  // Second names for a file (links) cannot be made where links_fail.
  std::map<std::string, std::string> folder;
  std::set<std::string> devices;
  std::set<std::string> unremovable;  // paths that cannot be removed ("Permission denied")
  std::map<std::string, std::string> links;
  std::optional<int> renames_before_failure;
  std::optional<int> rename_failures;
  bool links_fail = false;
};

// What the platform layer did to the system.
struct Record {
  std::string output;  // every byte written, in order
  int write_calls = 0;
  std::string output_at_read;  // the output as it stood at the last input read
  std::string errors;          // every byte written to standard error
  std::string opened_name;
  bool file_closed = false;
  std::string created_name;  // the output file created last, and what it holds
  std::string created_file;
  std::vector<std::string> created_names;            // every output file created, in order
  std::map<std::string, std::string> folder;         // the world's folder as it stands now
  std::map<std::string, std::string> device_output;  // bytes written to each device
  int renames = 0;
};

// Resets the platform layer and sets up a new world for it.
void start(const World& world);

// What has been done since start.
const Record& record();

// Thrown in place of ending the process, so a test can look at the end.
struct Terminated {
  int status;
};

// Starts a new world and runs the tester in it from its start to the end of
// the run; returns the exit status.
int run_tester(const World& world);

}  // namespace fake_system
