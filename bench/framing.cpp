// Framing: how much of what the game is about the main camera shows. Plays every authored level
// headless with a bot (collect unless named) and prints per level, through the camera's own
// projection at the default 9:16 view:
//   the share of Run steps with the hair's last segment on screen, and
//   the share of cut and shave notes with the object that cut on screen at that moment, and
//   of the bonus coins released at the boss's landing, how many reached the counter while the
//   player could watch them, before the win screen's sweep counted the rest.
// A figure under its target marks the line with "MISS"; the program exits 0 either way, since
// the figures are for looking at while tuning the camera.
//   bench_framing [collect|straight|reckless]
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/spinmode.h"
#include "common/tags.h"
#include "course/scissors.h"
#include "course/trimmer.h"
#include "flow/GameManager.h"
#include "game_engine.h"
#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "play/autoplay.h"
#include "play/play_session.h"
#include "play/trace.h"
#include "runner/hair.h"
#include "runner/hairsigment.h"
#include "runner/player.h"

namespace {

using namespace tr;

constexpr double kHairTarget = 0.90;
constexpr double kCutterTarget = 0.95;

bool on_screen(const Camera& cam, const Vec3& world) {
  const Vec3 p = cam.world_to_screen_point(world);
  const Vec2 size = cam.viewport_size();
  return p.z > cam.near_clip && p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y;
}

// The cutter of `Kind` nearest to any hair segment: the one whose trigger just fired.
template <typename Kind>
GameObject* nearest_cutter(Scene& scene, const hair& h) {
  GameObject* best = nullptr;
  float best_d = std::numeric_limits<float>::max();
  for (Kind* k : scene.find_components<Kind>())
    for (const Ref<hairsigment>& s : h.hairbone) {
      if (!s) continue;
      const float d = distance(k->transform().position(), s->transform().position());
      if (d < best_d) best_d = d, best = &k->game_object();
    }
  return best;
}

struct Shares {
  int run_steps = 0, tip_seen = 0;
  int cuts = 0, cutter_seen = 0;
  int bonus_released = 0, bonus_seen = 0;
  int levels = 0;
  bool won = false;
};

std::vector<Ref<GameObject>> coins_in_flight(const Scene& scene) {
  std::vector<Ref<GameObject>> out;
  for (GameObject* coin : scene.find_all_with_tag(tags::Coin))
    out.emplace_back(coin);
  return out;
}

Shares frame_level(int level, Autoplay::Strategy strategy) {
  const std::unique_ptr<Engine> engine_kept = bench::game_engine(true);
  Engine& engine = *engine_kept;
  engine.store().set_int("IndLevel", level);
  engine.scenes().load_now("game");
  Scene& scene = *engine.scenes().active();
  const auto main_camera = [&]() -> Camera* {
    GameObject* cam = scene.find_with_tag(tags::MainCamera);
    return cam ? cam->get_component<Camera>() : nullptr;
  };
  const auto root_hair = [&]() -> hair* {
    GameObject* h = scene.find_with_tag(tags::RootHair);
    return h ? h->get_component<hair>() : nullptr;
  };

  Shares out;
  out.levels =
      static_cast<int>(scene.find_with_tag(tags::GM)->get_component<GameManager>()->Levels.size());
  // Judged when the note is raised, inside the physics step, with the cutter where it cut.
  bool landed = false;
  engine.listen_to_notes([&](const std::string& note) {
    if (note.rfind("boss_land:", 0) == 0) landed = true;
    if (note != "cut" && note != "shave") return;
    Camera* cam = main_camera();
    hair* h = root_hair();
    if (!cam || !h) return;
    GameObject* cutter =
        note == "cut" ? nearest_cutter<scissors>(scene, *h) : nearest_cutter<trimmer>(scene, *h);
    ++out.cuts;
    if (cutter && on_screen(*cam, cutter->transform().position())) ++out.cutter_seen;
  });

  // Coins flying before the landing (a late stickman's) are not the bonus: the bonus is what
  // the landing step adds. A bonus coin gone before the win screen reached the counter.
  std::vector<Ref<GameObject>> before_landing, bonus;
  bool bonus_taken = false;
  Autoplay bot(strategy);
  for (long long step = 0; step < 20000; ++step) {
    bot.step(scene, step, engine.input());
    scene.start_pending();
    engine.input().dispatch();
    engine.run_fixed_step(scene);
    engine.run_frame(scene, engine.time().fixed_delta_time, engine.time().fixed_delta_time);
    const GameObject* runner = scene.find_with_tag(tags::Player);
    const player* pl = runner ? runner->get_component<player>() : nullptr;
    if (pl && pl->mode() == Run) {
      Camera* cam = main_camera();
      hair* h = root_hair();
      ++out.run_steps;
      if (cam && h && !h->hairbone.empty() && h->hairbone.back() &&
          on_screen(*cam, h->hairbone.back()->transform().position()))
        ++out.tip_seen;
    }
    const GameSnapshot s = take_snapshot(scene);
    if (!landed) {
      before_landing = coins_in_flight(scene);
    } else if (!bonus_taken) {
      bonus_taken = true;
      for (const Ref<GameObject>& coin : coins_in_flight(scene))
        if (std::find(before_landing.begin(), before_landing.end(), coin) == before_landing.end())
          bonus.push_back(coin);
      out.bonus_released = static_cast<int>(bonus.size());
    } else if (!s.win) {
      out.bonus_seen = static_cast<int>(
          std::count_if(bonus.begin(), bonus.end(), [](const Ref<GameObject>& c) { return !c; }));
    }
    if (s.win || s.lose) {
      out.won = s.win;
      break;
    }
  }
  return out;
}

double share(int part, int whole) {
  return whole > 0 ? static_cast<double>(part) / whole : 1.0;
}

}  // namespace

int main(int argc, char** argv) {
  tr::set_log_sink([](tr::LogLevel, std::string_view) {});
  const std::string name = argc > 1 ? argv[1] : "collect";
  Autoplay::Strategy strategy = Autoplay::Strategy::collect;
  if (name == "straight")
    strategy = Autoplay::Strategy::straight;
  else if (name == "reckless")
    strategy = Autoplay::Strategy::reckless;
  else if (name != "collect") {
    std::fprintf(stderr, "bench_framing: no bot named \"%s\"\n", name.c_str());
    return 2;
  }
  std::printf("level  run_steps  tip_in_view  cuts  cutter_in_view  bonus_seen  end  (%s bot)\n",
              name.c_str());
  int levels = 1;
  for (int level = 0; level < levels; ++level) {
    const Shares s = frame_level(level, strategy);
    levels = s.levels;
    const double tip = share(s.tip_seen, s.run_steps), cut = share(s.cutter_seen, s.cuts);
    std::printf("%5d  %9d  %10.1f%%  %4d  %13.1f%%  %4d / %-4d  %s%s%s%s\n", level, s.run_steps,
                tip * 100, s.cuts, cut * 100, s.bonus_seen, s.bonus_released,
                s.won ? "win " : "lose", tip < kHairTarget ? "  MISS tip" : "",
                cut < kCutterTarget ? "  MISS cutter" : "",
                s.bonus_seen < s.bonus_released ? "  MISS bonus" : "");
  }
  return 0;
}
