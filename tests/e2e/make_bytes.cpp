// Writes count pseudo-random bytes from a seed to standard output, the same
// on every machine, for golden cases that need large hostile files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_bytes count seed\n");
    return 2;
  }
  unsigned long count = std::strtoul(argv[1], nullptr, 10);
  std::uint64_t state = std::strtoull(argv[2], nullptr, 10) | 1;
  for (unsigned long i = 0; i < count; i++) {
    // xorshift64*
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    std::putchar(static_cast<int>((state * 2685821657736338717ULL) >> 56));
  }
  return 0;
}
