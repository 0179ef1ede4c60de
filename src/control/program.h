// The program frame: start-up, the prompt loop, and the ways the run ends.
#pragma once

#include "console/console.h"
#include "hyphenation/gap_values.h"
#include "hyphenation/pattern_trie.h"
#include "patterns/letter_index.h"
#include "patterns/pattern_file.h"

namespace hyphtest {

// Exit status at the end of input.
constexpr int kExitEndOfInput = 0;
// Exit status after " error ", "E error " or "end".
constexpr int kExitStopped = 1;
// A console write or input read that fails ends the run with
// kExitFailedCall (platform/platform.h).

// All the tester's working storage, of fixed size.
struct WorkingStorage {
  FileNameBuffer file_name;
  PatternText pattern_text;
  LetterIndex letter_index;
  InputLine input_line;
  GapValues gap_values;
  PatternTrie pattern_trie;
};

// Starts the tester: banner, pattern file, letter index, then the prompt loop.
[[noreturn]] void start_program();

// Writes letter (none when it is 0) and " error ", then ends the run.
[[noreturn]] void fatal_error(ConsoleColumn& column, char letter);

// Writes "end" and a line end, then ends the run.
[[noreturn]] void stop_with_end(ConsoleColumn& column);

// Ends the run with the given exit status.
[[noreturn]] void terminate(int status);

// Answers typed words until the input ends.
[[noreturn]] void run_prompt_loop(WorkingStorage& storage, ConsoleColumn& column);

}  // namespace hyphtest
