// Motion and touch latency as a 60, 90 or 120 Hz display shows them. The game's own loop runs
// on the first level behind a window back-end whose clock is fake: each poll moves it on by one
// frame time, hands the input system the touches a script gives for that frame (as the desktop
// back-end hands it a finger's), and each render takes the runner where the renderer's draw list
// draws it: blended between the last two step poses, and, side by side in the same run, at the
// last step's pose (as drawn with no blending). No GL is needed.
//   smoothness_<hz>hz_{blended,last_step}  the coefficient of variation of the runner's motion on
//     screen from one drawn frame to the next while it runs straight: where it is drawn against
//     where it was drawn the frame before, both seen through this frame's camera (which follows
//     it), so the figure is how evenly it moves over the road. 0: every frame moves alike.
//   latency_<hz>hz_{blended,last_step}_{mean,worst}  drawn frames from the one whose poll applies
//     a drag of the finger to the first that draws the runner moved by it (1: that same frame),
//     over every phase of the frames against the 50 Hz steps.
// Run by tools/bench.sh.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "common/spinmode.h"
#include "common/tags.h"
#include "game_engine.h"
#include "platform/app/application.h"
#include "platform/app/backend.h"
#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_list.h"
#include "platform/render/step_blend.h"
#include "platform/scene/scene.h"
#include "play/autoplay.h"
#include "runner/player.h"

namespace {

using namespace tr;
using bench::line;

constexpr int kRates[] = {60, 90, 120};
// Frames run after the runner starts running before any is measured, and how many are.
constexpr int kSettle = 30, kMeasured = 150;
// Where the finger goes down once the runner runs, and how far it is then dragged.
const Vec2 kPress(360, 400);
constexpr float kDrag = 60;
// A drawn frame shows the drag once the runner stands this many pixels from where the same
// frame of a run without the drag draws it.
constexpr float kVisible = 0.5f;

// Where one drawn frame puts the runner on screen, and where the runner of the frame before
// lands on the same screen.
struct Drawn {
  Vec2 runner{0}, runner_before{0};
};

// The runner's place on screen as `list` draws it with `blend`; `previous` is its world position
// in the frame before, and becomes this frame's.
Drawn draw(Scene& scene, const StepBlend& blend, DrawList& list, Vec3& previous) {
  RenderList& renderers = scene.system<RenderList>();
  const Camera& camera = *renderers.main_camera();
  list.build(renderers, camera, resolve_frame_settings(renderers.settings(), camera), 0, false,
             blend);
  const Vec3 runner = Vec3(drawn_world(scene.find_with_tag(tags::Player)->transform(), blend)[3]);
  const Mat4 view_projection = camera.projection_matrix() * list.view();
  const Vec2 size = camera.viewport_size();
  auto screen = [&](const Vec3& p) {
    const Vec4 clip = view_projection * Vec4(p, 1);
    return (Vec2(clip) / clip.w + Vec2(1)) * 0.5f * size;
  };
  const Drawn d{screen(runner), screen(previous)};
  previous = runner;
  return d;
}

// A window whose clock moves on by one frame at each poll, fed touches by a script of frames.
class ScriptedWindow final : public Backend {
 public:
  explicit ScriptedWindow(int hz) : frame_(1.0 / hz) {}
  std::map<int, std::vector<TouchEvent>> script;  // by frame, counting from 0
  std::vector<Drawn> blended, last_step;          // one of each per drawn frame

  bool poll(Engine& engine) override {
    now_ += frame_;
    if (const auto it = script.find(polls_); it != script.end())
      for (const TouchEvent& e : it->second)
        engine.input().touch(e);
    ++polls_;
    return true;
  }
  void render(Engine&, Scene& scene) override {
    blended.push_back(draw(scene, StepBlend::of(scene), list_, previous_blended_));
    last_step.push_back(draw(scene, StepBlend{scene.fixed_steps(), 1}, list_, previous_last_));
  }
  double seconds() const override { return now_; }
  void sleep_until(double) override {}
  bool headless() const override { return false; }
  int frames() const { return polls_; }

 private:
  double frame_, now_ = 0;
  int polls_ = 0;
  DrawList list_;
  Vec3 previous_blended_{0}, previous_last_{0};
};

// The first level in a window's engine at `hz`, the straight bot starting the run.
class Play {
 public:
  explicit Play(int hz) : window_(hz) {
    engine_ = bench::game_engine(false);
    engine_->store().set_int("IndLevel", 0);
    bool ok = engine_->scenes().load_now("game");
    app_ = std::make_unique<Application>(*engine_, window_);
    app_->before_fixed_step = [this](Scene& scene, long long step) {
      bot_.step(scene, step, engine_->input());
    };
    engine_->input().touch_events.subscribe([this](const TouchEvent& e) {
      if (e.kind == TouchEvent::move && dragged_at_ < 0) dragged_at_ = window_.frames() - 1;
    });
    // Played until the runner runs; the bot has let go by then and touches nothing more.
    for (int i = 0; ok && i < 2000 && !running(); ++i)
      app_->run_once();
    if (!ok || !running()) {
      std::fprintf(stderr, "bench_frame_motion: the first level does not run at %d Hz\n", hz);
      std::exit(2);
    }
    app_->before_fixed_step = nullptr;
    start_ = window_.frames();
  }
  // Plays `frames` more, with `script`'s touches at frames counted from the run's start.
  void play(int frames, const std::map<int, std::vector<TouchEvent>>& script) {
    for (const auto& [frame, touches] : script)
      window_.script[start_ + frame] = touches;
    for (int i = 0; i < frames; ++i)
      app_->run_once();
  }
  // What each frame since the run's start drew, blended and at the last step.
  std::vector<Drawn> blended() const { return since_start(window_.blended); }
  std::vector<Drawn> last_step() const { return since_start(window_.last_step); }
  // The frame since the run's start whose poll applied the first drag, or -1.
  int dragged_at() const { return dragged_at_ < 0 ? -1 : dragged_at_ - start_; }

 private:
  bool running() {
    const GameObject* g = engine_->scenes().active()->find_with_tag(tags::Player);
    return g && g->get_component<player>()->mode() == Run;
  }
  std::vector<Drawn> since_start(const std::vector<Drawn>& all) const {
    return std::vector<Drawn>(all.begin() + start_, all.end());
  }

  ScriptedWindow window_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Application> app_;
  Autoplay bot_{Autoplay::Strategy::straight};
  int start_ = 0, dragged_at_ = -1;
};

double coefficient_of_variation(const std::vector<double>& v) {
  const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  double sq = 0;
  for (double x : v)
    sq += (x - mean) * (x - mean);
  return std::sqrt(sq / static_cast<double>(v.size())) / mean;
}

std::vector<double> motion(const std::vector<Drawn>& frames) {
  std::vector<double> out;
  for (size_t i = kSettle; i < frames.size(); ++i)
    out.push_back(glm::length(frames[i].runner - frames[i].runner_before));
  return out;
}

void smoothness(int hz) {
  Play play(hz);
  play.play(kSettle + kMeasured, {});
  const std::string name = "smoothness_" + std::to_string(hz) + "hz";
  line((name + "_blended").c_str(), coefficient_of_variation(motion(play.blended())), "cv",
       "target <= 0.05");
  line((name + "_last_step").c_str(), coefficient_of_variation(motion(play.last_step())), "cv",
       "no blending, side by side");
}

// Drawn frames from the one the drag was applied in up to the first that visibly differs from
// the run without it: 1 when that same frame shows it; -1 if none does.
int frames_to_show(const std::vector<Drawn>& dragged, const std::vector<Drawn>& still, int from) {
  for (size_t i = static_cast<size_t>(from); i < dragged.size() && i < still.size(); ++i)
    if (glm::length(dragged[i].runner - still[i].runner) >= kVisible)
      return static_cast<int>(i) - from + 1;
  return -1;
}

void latency(int hz) {
  // The frames repeat their pattern against the steps every 0.1 s: 6, 9 or 12 frames.
  const int period = hz / 10;
  const int frames = kSettle + period + 20;
  // The finger goes down and stays still on the second frame of both runs: the press alone
  // leaves the runner where it is, so the runs part only where the drag shows.
  const std::map<int, std::vector<TouchEvent>> press = {{1, {{TouchEvent::down, kPress}}}};
  Play still(hz);
  still.play(frames, press);
  double sum_blended = 0, sum_last = 0;
  int worst_blended = 0, worst_last = 0;
  for (int phase = 0; phase < period; ++phase) {
    auto script = press;
    script[kSettle + phase] = {{TouchEvent::move, kPress + Vec2(kDrag, 0)}};
    Play dragged(hz);
    dragged.play(frames, script);
    const int from = dragged.dragged_at();
    const int b = from < 0 ? -1 : frames_to_show(dragged.blended(), still.blended(), from);
    const int l = from < 0 ? -1 : frames_to_show(dragged.last_step(), still.last_step(), from);
    if (from != kSettle + phase || b < 0 || l < 0) {
      std::fprintf(stderr, "bench_frame_motion: the drag at %d Hz, phase %d, never showed\n", hz,
                   phase);
      std::exit(1);
    }
    sum_blended += b;
    sum_last += l;
    worst_blended = std::max(worst_blended, b);
    worst_last = std::max(worst_last, l);
  }
  const std::string name = "latency_" + std::to_string(hz) + "hz";
  line((name + "_blended_mean").c_str(), sum_blended / period, "frames", "target <= 1");
  line((name + "_blended_worst").c_str(), worst_blended, "frames", "1: the next drawn frame");
  line((name + "_last_step_mean").c_str(), sum_last / period, "frames",
       "no blending, side by side");
  line((name + "_last_step_worst").c_str(), worst_last, "frames", "no blending, side by side");
}

}  // namespace

int main() {
  set_log_sink([](LogLevel, std::string_view) {});
  for (const int hz : kRates)
    smoothness(hz);
  for (const int hz : kRates)
    latency(hz);
  return 0;
}
