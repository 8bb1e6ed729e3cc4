// Saves without end through the game's key-value store, for the save durability test. Every
// save holds a count n and values that follow from n, so a file that mixes two saves, is cut
// short or holds garbage fails the check.
//   save_writer FILE          loads FILE (continuing from its n), then saves n+1, n+2, ... until
//                             killed, printing each n once its save has returned
//   save_writer --check FILE  prints the n that FILE holds; exit 1 if it is not a whole save
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/kv_store.h"

namespace {

constexpr int kPads = 6;

void fill(tr::KeyValueStore& store, int n) {
  store.set_int("IndLevel", n);
  store.set_int("Money", 3 * n + 1);
  for (int i = 0; i < kPads; ++i)
    store.set_int("Pad" + std::to_string(i), n * (i + 2) % 1000003);
}

int check(const char* file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::printf("none\n");
    return 0;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto values = tr::KeyValueStore::parse(text.str(), &error);
  if (!values) {
    std::fprintf(stderr, "save_writer: %s is damaged: %s\n", file, error.c_str());
    return 1;
  }
  const auto n = values->find("IndLevel");
  if (n == values->end()) {
    std::fprintf(stderr, "save_writer: %s has no IndLevel\n", file);
    return 1;
  }
  tr::KeyValueStore expected;
  fill(expected, n->second);
  for (const auto& [key, value] : *values) {
    if (expected.get_int(key, value + 1) != value) {
      std::fprintf(stderr, "save_writer: %s mixes saves: %s is %d beside IndLevel %d\n", file,
                   key.c_str(), value, n->second);
      return 1;
    }
  }
  if (values->size() != 2 + kPads) {
    std::fprintf(stderr, "save_writer: %s has %zu keys\n", file, values->size());
    return 1;
  }
  std::printf("%d\n", n->second);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--check") return check(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_writer FILE | --check FILE\n");
    return 2;
  }
  tr::KeyValueStore store(argv[1]);
  store.load();
  if (store.set_aside()) return 1;  // the warning names the damage
  for (int n = store.get_int("IndLevel", 0) + 1;; ++n) {
    fill(store, n);
    if (!store.save()) return 1;
    std::printf("%d\n", n);
    std::fflush(stdout);
  }
}
