// hyphpat: checks and converts pattern files for hyphtest, and traces,
// hyphenates and scores words with them.
#include "hyphpat/subcommands.h"
#include "platform/platform.h"
#include "platform/system.h"

using namespace hyphtest;

int main(int argc, char** argv) {
  // Messages of the shared platform layer name this program.
  platform_set_program_name("hyphpat");
  system_utf8_arguments(argc, argv);
  // Words beyond ASCII typed at a Windows console, and letters shown there,
  // are the console's characters, not its code page's bytes.  The tester
  // keeps its bytes: its rules are byte rules.
  system_use_console_text();
  return run_hyphpat(argc, argv);
}
