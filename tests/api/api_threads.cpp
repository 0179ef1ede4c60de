// One loaded set hyphenating on several threads at once: every thread's
// answers equal those of one thread alone.  Built and run under
// ThreadSanitizer by the test command, which then also finds any data race.
//   api_threads PATTERNS WORDS
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hyphpat.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 3;

// Each word with the minimums and mark of its place in the list, so that
// the threads use the set in every way at once.
std::string answer(const hyphpat_patterns* patterns, const std::string& word, std::size_t i) {
  static const char* const kMarks[] = {"-", "=", "\xc2\xad"};
  std::string out(HYPHPAT_ANSWER_ROOM(word.size(), 2), '\0');
  long length =
      hyphpat_hyphenate(patterns, word.data(), word.size(), 1 + static_cast<int>(i % 3),
                        2 + static_cast<int>(i % 2), kMarks[i % 3], out.data(), out.size());
  if (length < 0)
    return hyphpat_error_name(static_cast<int>(length));
  out.resize(static_cast<std::size_t>(length));
  std::size_t positions[HYPHPAT_MOST_LETTERS];
  int count =
      hyphpat_positions(patterns, word.data(), word.size(), 2, 3, positions, HYPHPAT_MOST_LETTERS);
  out.append(" ").append(std::to_string(count));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: api_threads PATTERNS WORDS\n");
    return 2;
  }
  hyphpat_patterns* patterns = nullptr;
  char message[256];
  if (hyphpat_load_file(argv[1], nullptr, &patterns, message, sizeof message) != HYPHPAT_OK) {
    std::fprintf(stderr, "api_threads: %s\n", message);
    return 2;
  }
  std::vector<std::string> words;
  std::ifstream list(argv[2]);
  for (std::string word; std::getline(list, word);)
    words.push_back(word);
  if (words.empty()) {
    std::fprintf(stderr, "api_threads: no words in %s\n", argv[2]);
    return 2;
  }
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < words.size(); i++)
    expected.push_back(answer(patterns, words[i], i));

  std::vector<std::size_t> differences(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; round++) {
        // Each thread starts elsewhere in the list.
        for (std::size_t n = 0; n < words.size(); n++) {
          std::size_t i =
              (n + static_cast<std::size_t>(t) * words.size() / kThreads) % words.size();
          if (answer(patterns, words[i], i) != expected[i])
            differences[t]++;
        }
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  hyphpat_free(patterns);
  std::size_t total = 0;
  for (std::size_t d : differences)
    total += d;
  if (total != 0) {
    std::fprintf(stderr, "api_threads: %zu answers differ from one thread's\n", total);
    return 1;
  }
  std::printf("%d threads, %zu words each %d times: the answers of one thread\n", kThreads,
              words.size(), kRounds);
  return 0;
}
