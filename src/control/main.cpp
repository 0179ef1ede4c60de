// hyphtest: shows how a list of TeX hyphenation patterns hyphenates words.
#include <cstring>

#include "control/program.h"
#include "platform/platform.h"

using namespace hyphtest;

namespace {

constexpr char kHelp[] =
    "Usage: hyphtest\n"
    "Shows how TeX hyphenation patterns hyphenate words.  Loads the pattern file\n"
    "txhyphen.dat from the current folder, then asks for word after word (\"? \")\n"
    "and answers each with a \"-\" wherever the patterns permit a hyphen.  End it\n"
    "with Ctrl-D (Ctrl-Z Enter on Windows), or Ctrl-C.  Other arguments are\n"
    "ignored.\n"
    "\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "\"E error \" means the pattern file cannot be opened or read, \"end\" that it\n"
    "has no line of key letter z.  Exit status: 0 at the end of input, 1 after\n"
    "either message, 2 when the output cannot be written or the input cannot be\n"
    "read.  hyphpat checks and converts pattern files.\n";

constexpr char kVersion[] = "hyphtest " HYPHTEST_VERSION "\n";

[[noreturn]] void show(const char* text);

}  // namespace

int main(int argc, char** argv) {
  // The tester takes no arguments; these two alone are answered, and any
  // other is passed over.
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0)
      show(kHelp);
    if (std::strcmp(argv[i], "--version") == 0)
      show(kVersion);
  }
  start_program();
}

namespace {

// Writes text to standard output and ends the run.
void show(const char* text) {
  platform_write(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
  platform_terminate(kExitEndOfInput);
}

}  // namespace
