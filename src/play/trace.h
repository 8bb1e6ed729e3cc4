// The trace: one JSON object per line after every fixed step, with the runner, hair, coins,
// level and HUD state and the events noted during the step. Outside tools read this format.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tr {

class Scene;

// The game state a trace line and the autoplay bot read, gathered from the scene.
struct GameSnapshot {
  bool valid = false;  // false when the scene has no game manager (title scene)
  int mode = 0;
  float x = 0, y = 0, z = 0;
  float length = 0, shown = 0;
  int money = 0, level_money = 0, level = 0, theme = 0;
  float progress = 0;
  std::string timer_text, level_label;
  bool win = false, lose = false;
  int coins_flying = 0;
};

GameSnapshot take_snapshot(Scene& scene);

// Writes `step` and the snapshot as one JSON line (no newline).
std::string trace_line(long long step, const std::string& scene_name, const GameSnapshot& s,
                       const std::vector<std::string>& events);

// Shortest decimal text that reads back as the same float.
std::string float_json(float v);
std::string json_string(const std::string& s);

}  // namespace tr
