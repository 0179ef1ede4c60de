// The random numbers of the folds and of the search: splitmix64, the same
// sequence from the same seed on every machine.
#pragma once

#include <cstdint>

namespace tuning {

// A random sequence's state, started from a seed.
struct RandomSequence {
  std::uint64_t state = 0;
};

// The next 64 random bits.
inline std::uint64_t next_random(RandomSequence& random) {
  std::uint64_t z = random.state += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// A random number from 0 to bound - 1 (bound at least 1), each as likely.
inline std::uint64_t random_below(RandomSequence& random, std::uint64_t bound) {
  // The values below this many would make the low numbers likelier.
  std::uint64_t unfair = (0 - bound) % bound;
  for (;;) {
    std::uint64_t bits = next_random(random);
    if (bits >= unfair)
      return bits % bound;
  }
}

}  // namespace tuning
