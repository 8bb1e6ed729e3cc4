// SavedSession: the two numbers a player keeps between runs in the key-value store, the level
// number "IndLevel" and the coin total "Money". Each is read once at start, a damaged one (out
// of what play can reach) read as a safe one with a warning; both are written together when a
// level is built and when one is won. Made by the game manager where it reads or saves.
#pragma once

namespace tr {

class KeyValueStore;

class SavedSession {
 public:
  explicit SavedSession(KeyValueStore& store) : store_(store) {}

  int read_level() const;
  int read_coins() const;
  // Stores "Money", then "IndLevel", and writes the save; false if it could not be written.
  bool save(int coins, int level);

 private:
  KeyValueStore& store_;
};

}  // namespace tr
