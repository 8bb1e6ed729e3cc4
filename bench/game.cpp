// Whole-game benchmarks, headless: real-time headroom of full levels played by the bot, a crowd
// stress scene, the cost of sleeping stickmen, an assembled level's build and memory over many
// levels. Prints one line per figure: NAME value unit (target). Run by tools/bench.sh; a name
// runs one group: headroom, crowd, sleeping, build or memory.
// Timings are medians of repetitions on the monotonic clock (bench_clock.h), and every figure is
// a ratio of two measures taken in the same run (simulated time over the time it took, one cost
// over another), since the machine is shared.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_clock.h"
#include "common/spinmode.h"
#include "common/tags.h"
#include "crowd/money.h"
#include "crowd/stickman.h"
#include "flow/GameManager.h"
#include "game_engine.h"
#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "play/autoplay.h"
#include "play/play_session.h"
#include "play/trace.h"
#include "runner/hair.h"
#include "runner/player.h"

namespace {

using namespace tr;

constexpr double kFixedStep = 0.02;

using bench::checked;
using bench::line;
using bench::now_seconds;
using bench::seconds_since;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty()
             ? 0
             : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

long peak_rss_kb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A fixture that is not what its figure says is a failed benchmark, not a figure.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "bench_game: the fixture is wrong: %s\n", what);
  std::exit(1);
}

// A fresh engine with the game's content, the game scene loaded at `level`.
struct Game {
  explicit Game(int level) {
    engine = bench::game_engine(true);
    engine->store().set_int("IndLevel", level);
    engine->scenes().load_now("game");
  }
  Scene& scene() { return *engine->scenes().active(); }
  GameManager& gm() { return *scene().find_with_tag(tags::GM)->get_component<GameManager>(); }
  player& runner() { return *gm().PL; }
  // One loop iteration as the headless application runs it.
  void step() {
    scene().start_pending();
    engine->input().dispatch();
    engine->run_fixed_step(scene());
    engine->run_frame(scene(), engine->time().fixed_delta_time, engine->time().fixed_delta_time);
  }
  // Taps as the bot starts a level (down on one step, up on the next, until the level starts),
  // then steps until the runner runs.
  void start_running() {
    for (int i = 0; i < 600 && runner().mode() == Ready; ++i) {
      if (i % 2 == 0)
        engine->input().touch_down(Vec2(360, 400));
      else
        engine->input().touch_up();
      step();
    }
    engine->input().touch_up();
    for (int i = 0; i < 600 && runner().mode() != Run; ++i)
      step();
    require(runner().mode() == Run, "the runner never started running");
  }
  std::unique_ptr<Engine> engine;
};

// Plays one level with the collect bot; returns the per-step costs (bot and step) in seconds.
std::vector<double> play_level(int level) {
  Game g(level);
  Autoplay bot(Autoplay::Strategy::collect);
  std::vector<double> costs;
  for (long long step = 0; step < 20000; ++step) {
    const double t0 = now_seconds();
    bot.step(g.scene(), step, g.engine->input());
    g.step();
    costs.push_back(seconds_since(t0));
    const GameSnapshot s = take_snapshot(g.scene());
    if (s.win || s.lose) break;
  }
  return costs;
}

void headroom(const char* name, int level) {
  std::vector<double> times, p99s;
  for (int r = 0; r < 3; ++r) {
    const auto costs = play_level(level);
    double total = 0;
    for (double c : costs)
      total += c;
    times.push_back(static_cast<double>(costs.size()) * kFixedStep / checked(total, "a level"));
    p99s.push_back(checked(percentile(costs, 0.99), "a level's 99th percentile step") / kFixedStep);
  }
  char label[96];
  std::snprintf(label, sizeof label, "headroom_%s", name);
  line(label, median(times), "x_real_time", "target >= 200");
  std::snprintf(label, sizeof label, "p99_step_%s", name);
  line(label, median(p99s), "of_fixed_step", "target <= 0.05");
}

// The runner's hair made `count` segments long with copies of its last segment, as a longer
// chain in the runner's template would be.
void lengthen_hair(Game& g, size_t count) {
  hair& h = *g.scene().find_with_tag(tags::RootHair)->get_component<hair>();
  std::ifstream in(std::string(TRESSRUN_SOURCE_ASSETS) + "/templates/runner.json");
  const nlohmann::json runner = nlohmann::json::parse(in);
  nlohmann::json segment;
  for (const auto& child : runner["children"])
    if (child["name"] == "hair")
      for (const auto& part : child["children"])
        if (part.value("tag", "") == tags::Hair) segment = part;  // the last segment
  require(segment.is_object() && segment.value("tag", "") == tags::Hair,
          "the runner's hair has no segment to copy");
  g.engine->templates().add_text("bench/hair_segment", segment.dump());
  const Template* t = g.engine->templates().find("bench/hair_segment");
  while (h.hairbone.size() < count) {
    GameObject* s = g.scene().instantiate(*t, &h.transform());
    require(s && s->get_component<hairsigment>(), "a hair segment did not build");
    h.hairbone.emplace_back(s->get_component<hairsigment>());
  }
  h.FixHair(1.6f);
}

struct CrowdCosts {
  double p99 = 0;       // of the steps, over the fixed step
  double teardown = 0;  // of removing the level with the crowd, over a 60 Hz frame
};

// Sixty stickmen (ten rows of six across the road, 0.8 apart, rows 1.2 apart) knocked down at
// once by the hair of a running runner with a 20-segment chain, their sixty coins and forty more
// in flight to the counter; the 99th percentile of the next 150 steps' costs. Then the level and
// the crowd lying on it are removed in one frame, as a level is replaced, and the next step run.
CrowdCosts crowd_stress_once() {
  Game g(0);
  Scene& scene = g.scene();
  g.start_running();
  lengthen_hair(g, 20);
  player& runner = g.runner();
  const Vec3 at = runner.transform().position();
  const Template* stick = g.engine->templates().find("crowd/stickman");
  std::vector<stickman*> crowd;
  for (int i = 0; i < 60; ++i) {
    GameObject* s = scene.instantiate(*stick);
    s->transform().set_position(at + Vec3(-2.0f + (i % 6) * 0.8f, 0, 4 + (i / 6) * 1.2f));
    crowd.push_back(s->get_component<stickman>());
  }
  g.step();  // they wake: near the runner
  g.step();
  // Forty coins released as a knocked stickman releases its own.
  const Template* coin = g.engine->templates().find("crowd/coin");
  GameObject* cam = scene.find_with_tag(tags::MainCamera);
  for (int i = 0; i < 40; ++i) {
    GameObject* c = scene.instantiate(*coin);
    c->transform().set_position(at + Vec3((i % 10) * 0.5f - 2.4f, 2, 4 + (i / 10) * 1.5f));
    c->transform().set_parent(&cam->transform(), true);
    c->get_component<money>()->selftarget = c->transform().local_position() + Vec3(0, 2, 0);
  }
  hair& h = *scene.find_with_tag(tags::RootHair)->get_component<hair>();
  Collider& strand = *h.hairbone.back()->game_object().get_component<Collider>();
  for (stickman* s : crowd)
    s->on_trigger_enter(strand);
  require(static_cast<int>(scene.find_all_with_tag(tags::Coin).size()) >= 100,
          "fewer than 100 coins in flight");
  require(h.hairbone.size() == 20, "the hair is not 20 segments long");
  const std::vector<Ref<stickman>> left(crowd.begin(), crowd.end());  // some remove themselves
  std::vector<double> costs;
  for (int i = 0; i < 150; ++i) {
    const double t0 = now_seconds();
    g.step();
    costs.push_back(seconds_since(t0));
  }
  require(runner.mode() == Run, "the runner stopped running during the stress");
  CrowdCosts out;
  out.p99 = checked(percentile(costs, 0.99), "the crowd's 99th percentile step") / kFixedStep;

  GameObject* level = g.gm().CurLevel.get();
  require(level != nullptr, "the game has no level to remove");
  const double t0 = now_seconds();
  scene.destroy(*level);
  for (const Ref<stickman>& s : left)
    if (s) scene.destroy(s->game_object());  // those still lying there
  scene.end_frame();
  g.step();  // the physics world lets go of what left at its next step
  out.teardown = checked(seconds_since(t0), "the teardown") / (1.0 / 60);
  return out;
}

void crowd_stress() {
  std::vector<double> p99s, teardowns;
  for (int r = 0; r < 3; ++r) {
    const CrowdCosts c = crowd_stress_once();
    p99s.push_back(c.p99);
    teardowns.push_back(c.teardown);
  }
  line("crowd_stress_p99", median(p99s), "of_fixed_step", "target <= 0.15");
  line("crowd_teardown", median(teardowns), "of_60hz_frame", "level and crowd at once");
}

// The first level at its start (the runner waiting), with `sleeping` stickmen far down the road
// and `awake` ones within the runner's reach.
std::unique_ptr<Game> crowd_game(int sleeping, int awake, int* woke = nullptr) {
  auto g = std::make_unique<Game>(0);
  Scene& scene = g->scene();
  const Template* stick = g->engine->templates().find("crowd/stickman");
  const Vec3 at = g->runner().transform().position();
  for (int i = 0; i < sleeping; ++i)
    scene.instantiate(*stick)->transform().set_position(
        at + Vec3((i % 5) - 2.0f, 0, 2000 + static_cast<float>(i) * 0.5f));
  std::vector<stickman*> near;
  for (int i = 0; i < awake; ++i) {
    GameObject* s = scene.instantiate(*stick);
    s->transform().set_position(
        at + Vec3(-2.25f + (i % 10) * 0.5f, 0, 20 + static_cast<float>(i / 10) * 4));
    near.push_back(s->get_component<stickman>());
  }
  for (int i = 0; i < 20; ++i)
    g->step();
  if (woke)
    *woke = static_cast<int>(std::count_if(near.begin(), near.end(), [](const stickman* s) {
      return s->model && s->model->active_self();
    }));
  return g;
}

void sleeping_crowd() {
  constexpr int kSleeping = 10000, kAwake = 100;
  auto empty = crowd_game(0, 0);
  auto sleeping = crowd_game(kSleeping, 0);
  int woke = 0;
  auto awake = crowd_game(0, kAwake, &woke);
  require(woke == kAwake, "not every near stickman woke");
  // The three in turn, so a change in the machine's speed touches all of them alike.
  std::vector<double> e, s, a;
  auto cost = [](Game& g) {
    const double t0 = now_seconds();
    for (int i = 0; i < 50; ++i)
      g.step();
    return seconds_since(t0) / 50;
  };
  for (int r = 0; r < 9; ++r) {
    e.push_back(cost(*empty));
    s.push_back(cost(*sleeping));
    a.push_back(cost(*awake));
  }
  const double empty_cost = checked(median(e), "the empty level's step");
  const double per_sleeping =
      std::max(0.0, checked(median(s), "the sleeping crowd's step") - empty_cost) / kSleeping;
  const double per_awake =
      std::max(1e-12, checked(median(a), "the awake crowd's step") - empty_cost) / kAwake;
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
    const double t0 = now_seconds();
    gm.createlevel();
    runs.push_back(seconds_since(t0));
    g.step();
  }
  line("level_build_20_sections", checked(median(runs), "a level build") / (1.0 / 60),
       "of_60hz_frame", "target <= 0.5");
}

// The cost of a section as a level grows: a build of the most sections a level may have against
// one of few. The build is the level's replacement and the step after it, in which the new
// pieces start and meet the physics world. Linear work gives about 1.5 here, not 1: a level of
// the most sections outgrows the caches, so each of its objects costs more to reach.
void level_build_scaling() {
  Game g(0);
  GameManager& gm = g.gm();
  g.step();
  // A build replaces a level of the same size, whose removal is part of the cost.
  auto per_section = [&](int sections, int seed) {
    gm.RoadsNum = sections;
    gm.IndLevel = 40 + seed;
    gm.createlevel();
    g.step();
    gm.IndLevel = 50 + seed;
    const double t0 = now_seconds();
    gm.createlevel();
    g.step();
    return seconds_since(t0) / sections;
  };
  // In turn, so that a change in the machine's speed touches both sizes alike.
  std::vector<double> few, most;
  for (int r = 0; r < 15; ++r) {
    few.push_back(per_section(10, r));
    most.push_back(per_section(GameManager::kMostRoads, r));
  }
  line("level_build_section_cost_ratio",
       checked(median(most), "a build of the most sections") /
           checked(median(few), "a build of 10 sections"),
       "most_over_10_sections", "target <= 2");
}

// Forgets the peak so far: the peak from here on starts at what is resident now.
void reset_peak_rss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5" << std::flush;
  // Without the reset the figure would be the biggest level's peak, not level 0's.
  require(clear.good(), "the peak memory could not be reset (/proc/self/clear_refs)");
}

// The first level is played first and again as the hundredth, after 99 others (assembled ones
// among them, bigger than it): the peak of the same play both times, each from the moment its
// level is built, so whatever the levels in between leave behind (pools, caches, a fragmented
// heap) shows, and their own size does not.
void memory() {
  Game g(0);
  Autoplay bot(Autoplay::Strategy::collect);
  const long start_up = peak_rss_kb();
  reset_peak_rss();
  long first = 0, tenth = 0, highest = 0, last = 0;
  int levels = 0;
  bool was_end = false;
  long long tap_at = -1;
  int playing = g.gm().IndLevel;
  require(playing == 0, "the game did not start at level 0");
  for (long long step = 0; levels < 100 && step < 4000000; ++step) {
    if (tap_at >= 0 && step >= tap_at) {
      tap_at = -1;
      if (levels == 99) g.gm().IndLevel = 0;
      g.gm().createlevel();  // what the next or retry button calls
      playing = g.gm().IndLevel;
      if (levels == 99) {
        highest = peak_rss_kb();
        reset_peak_rss();
      }
    } else {
      bot.step(g.scene(), step, g.engine->input());
    }
    g.step();
    const GameSnapshot s = take_snapshot(g.scene());
    const bool end = s.win || s.lose;
    if (end && !was_end) {
      ++levels;
      if (levels == 1) first = peak_rss_kb();
      if (levels == 10) tenth = peak_rss_kb();
      last = peak_rss_kb();
      tap_at = step + 25;
      if (levels == 100) require(playing == 0, "the last level is not the first again");
    }
    was_end = end;
  }
  require(levels == 100, "the bot did not finish 100 levels");
  line("memory_100_levels", static_cast<double>(last) / static_cast<double>(first),
       "of_first_level", "target <= 1.1");
  // From the tenth level on the same kinds of level come and go: growth there would be a leak.
  line("memory_100_levels_vs_10", static_cast<double>(highest) / static_cast<double>(tenth),
       "of_tenth_level", "no leak: near 1");
  // The biggest level's peak over the first's: how much bigger the assembled levels are.
  line("memory_biggest_vs_first", static_cast<double>(highest) / static_cast<double>(first),
       "of_first_level", "for reference");
  line("memory_peak", static_cast<double>(std::max({start_up, highest, last})) / 1024, "MiB",
       "absolute");
}

}  // namespace

int main(int argc, char** argv) {
  tr::set_log_sink([](tr::LogLevel, std::string_view) {});
  const std::string only = argc > 1 ? argv[1] : "";
  const std::vector<std::pair<const char*, std::function<void()>>> benches = {
      {"headroom",
       [] {
         headroom("authored", 0);
         headroom("assembled", 12);
       }},
      {"crowd", crowd_stress},
      {"sleeping", sleeping_crowd},
      {"build", level_build},
      {"build", level_build_scaling},
      {"memory", memory},
  };
  bool ran = false;
  for (const auto& [name, run] : benches)
    if (only.empty() || only == name) {
      run();
      ran = true;
    }
  if (!ran) {
    std::fprintf(stderr, "bench_game: no benchmark named \"%s\"\n", only.c_str());
    return 2;
  }
  return 0;
}
