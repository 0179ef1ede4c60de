// hyphpat: checks and converts pattern files for hyphtest, and traces,
// hyphenates and scores words with them.
#include "hyphpat/subcommands.h"

int main(int argc, char** argv) {
  return run_hyphpat(argc, argv);
}
