// Whole-game benchmarks, headless: real-time headroom of full levels played by the bot, a crowd
// stress scene, the cost of sleeping stickmen, an assembled level's build and memory over many
// levels. Prints one line per figure: NAME value unit (target). Run by tools/bench.sh.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/game_components.h"
#include "common/tags.h"
#include "crowd/stickman.h"
#include "flow/GameManager.h"
#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "platform/app/scene_manager.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "play/autoplay.h"
#include "play/trace.h"
#include "runner/player.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tr;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

long peak_rss_kb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void line(const char* name, double value, const char* unit, const char* target) {
  std::printf("%s %.4g %s (%s)\n", name, value, unit, target);
  std::fflush(stdout);
}

// A fresh engine with the game's content, the game scene loaded at `level`.
struct Game {
  explicit Game(int level) {
    EngineConfig config;
    config.assets_dir = TRESSRUN_SOURCE_ASSETS;
    engine = std::make_unique<Engine>(config);
    register_platform_components(engine->registry());
    register_game_components(engine->registry());
    const auto errors = engine->load_content();
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.to_string().c_str());
    engine->store().set_int("IndLevel", level);
    engine->scenes().load_now("game");
  }
  Scene& scene() { return *engine->scenes().active(); }
  GameManager& gm() { return *scene().find_with_tag(tags::GM)->get_component<GameManager>(); }
  // One loop iteration as the headless application runs it.
  void step() {
    engine->input().dispatch();
    engine->run_fixed_step(scene());
    engine->run_frame(scene(), engine->time().fixed_delta_time, engine->time().fixed_delta_time);
  }
  std::unique_ptr<Engine> engine;
};

// Plays one level with the collect bot; returns the per-step costs in seconds.
std::vector<double> play_level(int level) {
  Game g(level);
  Autoplay bot(Autoplay::Strategy::collect);
  std::vector<double> costs;
  InputSystem& input = g.engine->input();
  for (long long step = 0; step < 20000; ++step) {
    const auto t0 = Clock::now();
    bot.step(g.scene(), step, [&](ScriptEvent::Kind k, Vec2 p) {
      if (k == ScriptEvent::down) input.touch_down(p);
      else if (k == ScriptEvent::move) input.touch_move(p);
      else if (k == ScriptEvent::up) input.touch_up();
    });
    g.step();
    costs.push_back(seconds_since(t0));
    const GameSnapshot s = take_snapshot(g.scene());
    if (s.win || s.lose) break;
  }
  return costs;
}

void headroom(const char* name, int level) {
  const auto costs = play_level(level);
  double total = 0;
  for (double c : costs) total += c;
  const double fixed = 0.02;
  char label[96];
  std::snprintf(label, sizeof label, "headroom_%s", name);
  line(label, (static_cast<double>(costs.size()) / total) * fixed, "x_real_time", "target >= 200");
  std::snprintf(label, sizeof label, "p99_step_%s", name);
  line(label, percentile(costs, 0.99) / fixed, "of_fixed_step", "target <= 0.05");
}

void crowd_stress() {
  Game g(0);
  Scene& scene = g.scene();
  g.step();
  player& runner = *g.gm().PL;
  const Vec3 at = runner.transform().position();
  const Template* stick = g.engine->templates().find("crowd/stickman");
  const Template* coin = g.engine->templates().find("crowd/coin");
  GameObject* cam = scene.find_with_tag(tags::MainCamera);
  std::vector<stickman*> crowd;
  for (int i = 0; i < 60; ++i) {
    GameObject* s = scene.instantiate(*stick);
    s->transform().set_position(at + Vec3(-2.4f + (i % 10) * 0.5f, 0, 4 + (i / 10) * 1.5f));
    crowd.push_back(s->get_component<stickman>());
  }
  for (int i = 0; i < 100; ++i) {
    GameObject* c = scene.instantiate(*coin);
    c->transform().set_position(cam->transform().position() + Vec3((i % 10) * 0.3f - 1.5f, -3, 8));
    c->transform().set_parent(&cam->transform(), true);
  }
  g.step();
  g.step();
  // Every stickman knocked down at once by the runner's own collider.
  Collider* hitter = runner.game_object().get_component<Collider>();
  for (stickman* s : crowd) s->on_trigger_enter(*hitter);
  std::vector<double> costs;
  for (int i = 0; i < 200; ++i) {
    const auto t0 = Clock::now();
    g.step();
    costs.push_back(seconds_since(t0));
  }
  line("crowd_stress_p99", percentile(costs, 0.99) / 0.02, "of_fixed_step", "target <= 0.15");
}

double cost_per_step(int sleeping, int awake) {
  Game g(0);
  Scene& scene = g.scene();
  const Template* stick = g.engine->templates().find("crowd/stickman");
  for (int i = 0; i < sleeping; ++i)
    scene.instantiate(*stick)->transform().set_position(Vec3((i % 5) - 2.0f, 0, 2000 + i * 0.5f));
  for (int i = 0; i < awake; ++i)
    scene.instantiate(*stick)->transform().set_position(Vec3(0, 0, 30 + i));
  for (int i = 0; i < 20; ++i) g.step();
  std::vector<double> runs;
  for (int r = 0; r < 5; ++r) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 100; ++i) g.step();
    runs.push_back(seconds_since(t0) / 100);
  }
  return median(runs);
}

void sleeping_crowd() {
  const double empty = cost_per_step(0, 0);
  const double sleeping = cost_per_step(10000, 0);
  const double awake = cost_per_step(0, 1);
  const double per_sleeping = std::max(0.0, sleeping - empty) / 10000;
  const double per_awake = std::max(1e-12, awake - empty);
  line("sleeping_crowd_ratio", per_sleeping / per_awake, "of_awake", "target <= 0.01");
  line("sleeping_stickman_cost", per_sleeping * 1e9, "ns_per_step", "added cost of one");
}

void level_build() {
  Game g(0);
  GameManager& gm = g.gm();
  gm.RoadsNum = 20;
  g.step();
  std::vector<double> runs;
  for (int r = 0; r < 7; ++r) {
    gm.IndLevel = 50 + r;  // beyond the authored levels: assembled
    const auto t0 = Clock::now();
    gm.createlevel();
    runs.push_back(seconds_since(t0));
    g.step();
  }
  line("level_build_20_sections", median(runs) / (1.0 / 60), "of_60hz_frame", "target <= 0.5");
}

void memory() {
  Game g(0);
  Autoplay bot(Autoplay::Strategy::collect);
  InputSystem& input = g.engine->input();
  long first = 0, last = 0;
  int levels = 0;
  bool was_end = false;
  long long tap_at = -1;
  for (long long step = 0; levels < 100 && step < 4000000; ++step) {
    auto touch = [&](ScriptEvent::Kind k, Vec2 p) {
      if (k == ScriptEvent::down) input.touch_down(p);
      else if (k == ScriptEvent::move) input.touch_move(p);
      else if (k == ScriptEvent::up) input.touch_up();
    };
    if (tap_at >= 0 && step >= tap_at) {
      tap_at = -1;
      g.gm().createlevel();  // what the next or retry button calls
    } else {
      bot.step(g.scene(), step, touch);
    }
    g.step();
    const GameSnapshot s = take_snapshot(g.scene());
    const bool end = s.win || s.lose;
    if (end && !was_end) {
      ++levels;
      if (levels == 1) first = peak_rss_kb();
      last = peak_rss_kb();
      tap_at = step + 25;
    }
    was_end = end;
  }
  line("memory_100_levels", first ? static_cast<double>(last) / first : 0, "of_first_level", "target <= 1.1");
  line("memory_peak", static_cast<double>(last) / 1024, "MiB", "absolute");
}

}  // namespace

int main(int argc, char** argv) {
  tr::set_log_sink([](tr::LogLevel, std::string_view) {});
  const std::string only = argc > 1 ? argv[1] : "";
  const std::vector<std::pair<const char*, std::function<void()>>> benches = {
      {"headroom", [] {
         headroom("authored", 0);
         headroom("assembled", 12);
       }},
      {"crowd", crowd_stress},
      {"sleeping", sleeping_crowd},
      {"build", level_build},
      {"memory", memory},
  };
  for (const auto& [name, run] : benches)
    if (only.empty() || only == name) run();
  return 0;
}
