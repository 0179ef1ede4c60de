// Start-up and the question-and-answer loop.
#include "control/program.h"

#include "hyphenation/hyphenated_output.h"
#include "platform/platform.h"

namespace hyphtest {

namespace {

constexpr char kBanner[] = "Hyphenation test of TeX macro.";
constexpr char kPrompt[] = "? ";

// The one working storage of the run; static, so it is zero when the run
// starts.
WorkingStorage storage;

// The console's column count, kept apart from the working storage.
ConsoleColumn console_column;

}  // namespace

void start_program() {
  // The system grants the storage and the stack before the first instruction
  // runs, so there is no memory check to make here; and static storage is
  // zero when the process starts.  Each table is written before it is read
  // all the same, so a run never sees what an earlier one left.
  put_text(console_column, kBanner);
  new_line(console_column);

  std::optional<std::uint16_t> length = load_pattern_file(storage.file_name, storage.pattern_text);
  if (!length)
    fatal_error(console_column, 'E');
  // The letter index and the trie come from one pass over the text.
  if (!index_and_compile_patterns(storage.pattern_text, *length, storage.letter_index,
                                  storage.pattern_trie))
    stop_with_end(console_column);
  run_prompt_loop(storage, console_column);
}

void run_prompt_loop(WorkingStorage& storage, ConsoleColumn& column) {
  const unsigned char* word = storage.input_line.text;
  for (;;) {
    put_text(column, kPrompt);
    if (!read_line(column, storage.input_line)) {
      new_line(column);
      terminate(kExitEndOfInput);
    }
    // A test on bits, not on length: it refuses an empty line and a single
    // character, and lets every pair of lowercase letters through.
    if ((word[0] & word[1]) == 0)
      continue;
    storage.gap_values = GapValues{};
    // Words of letters "a" to "z" take the compiled trie, all others the
    // scan; both give the same values.
    if (!trie_gap_values(storage.input_line, storage.pattern_trie, storage.gap_values)) {
      compute_gap_values(storage.input_line, storage.pattern_text, storage.letter_index,
                         storage.gap_values);
    }
    print_hyphenated(column, storage.input_line, storage.gap_values);
  }
}

void fatal_error(ConsoleColumn& column, char letter) {
  if (letter != 0)
    put_char(column, static_cast<unsigned char>(letter));
  put_text(column, " error ");
  terminate(kExitStopped);
}

void stop_with_end(ConsoleColumn& column) {
  put_text(column, "end");
  new_line(column);
  terminate(kExitStopped);
}

void terminate(int status) {
  platform_terminate(status);
}

}  // namespace hyphtest
