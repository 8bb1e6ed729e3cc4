// PlaySession: drives and watches a game through the application loop's step hooks. Before each
// fixed step it feeds the input system a touch script's lines, or lets the autoplay bot play (it
// taps START on the title, next or retry on the end screens); after the step it writes a trace
// line. It records the touches the input system applies, plays several levels in a row and
// decides when to stop.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/touch_event.h"
#include "play/script.h"
#include "play/trace.h"

namespace tr {

class Engine;
class Scene;
class Autoplay;

struct PlayOptions {
  std::string script_file;
  std::string record_file;
  std::string trace_file;
  enum class Until { none, win, lose, end } until = Until::none;
  std::string autoplay;  // "", "straight", "collect", "reckless"
  int levels = 1;        // with autoplay: levels to play, tapping next or retry between them
};

// Finds the centre of the UI button named `name` in the scene, in game-view pixels.
using ButtonFinder = std::function<std::optional<Vec2>(Scene&, const std::string& name)>;

class PlaySession {
 public:
  PlaySession(Engine& engine, PlayOptions options, ButtonFinder buttons);
  ~PlaySession();

  // Reads the script and opens the trace and record files; false with a message on error.
  bool open(std::string& error);

  void before_step(Scene& scene, long long step);
  void after_step(Scene& scene, long long step);
  // For --record: a touch the input system applied before the fixed step `step`.
  void record(const TouchEvent& touch, long long step);

  bool finished() const { return finished_; }
  // Flushes and closes the trace and record files (the destructor does it too); a write that
  // failed, a full disk say, becomes the run's failure.
  void close();
  // Non-empty when the run failed (a scripted click on a missing button, a trace that could
  // not be written).
  const std::string& failure() const { return failure_; }

 private:
  // A down and an up on the centre of the button named `name`; false if there is none.
  bool tap(Scene& scene, const std::string& name);
  // Notes the first failed write (to the file at `path`) as the run's failure.
  void wrote(const std::string& path, bool ok);
  void end_level(const GameSnapshot& s, bool won, long long step);

  Engine& engine_;
  PlayOptions options_;
  ButtonFinder buttons_;
  std::vector<ScriptEvent> script_;
  size_t next_event_ = 0;
  std::FILE* trace_ = nullptr;
  std::FILE* record_ = nullptr;
  std::unique_ptr<Autoplay> bot_;
  bool finished_ = false;
  std::string failure_;
  bool was_win_ = false, was_lose_ = false;
  long long level_start_step_ = 0;
  int level_played_ = 0;
  int previous_mode_ = 5;
  int levels_done_ = 0;
  std::string landing_;
  long long tap_at_ = -1;  // the step at which the bot taps next or retry
};

}  // namespace tr
