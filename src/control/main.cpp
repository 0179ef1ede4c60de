// hyphtest: shows how a list of TeX hyphenation patterns hyphenates words.
#include "control/program.h"

int main() {
  start_program();
}
