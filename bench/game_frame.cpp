// The busiest frame of a real level with the renderer on: the first level played by the collect
// bot, the frame with the most mesh instances found, then at that frame our own CPU preparation
// (the 3D draw list with its particles, and the UI's draw list) against a 60 Hz frame, the whole
// render call (our preparation plus the GL calls, where a software GL does its vertex work), and
// the frames per second the loop shows from there on. Needs a display at 720 x 1280:
//   xvfb-run -a -s "-screen 0 720x1280x24" build/release/bench/bench_game_frame
// Prints NAME value unit (target) lines, as bench_game does; run by tools/bench.sh.
//   bench_game_frame startup SCENE LAUNCH   the time from LAUNCH (the launcher's clock in
//     nanoseconds since the epoch, taken just before it started this process) to the first
//     rendered frame of SCENE, going through the game's own start-up: content, window, scene,
//     one frame shown and finished. Started afresh for each figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "game_engine.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_services.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_list.h"
#include "platform/scene/scene.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/ui_draw_list.h"
#include "play/autoplay.h"
#include "play/play_session.h"
#include "play/trace.h"

namespace {

using namespace tr;
using bench::checked;
using bench::line;
using bench::now_seconds;
using bench::seconds_since;

constexpr double kFrame = 1.0 / 60;
constexpr int kWidth = 720, kHeight = 1280;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The first level played by the bot in a window's engine. Each step is followed by the frame's
// update and a draw list built from the scene, as a rendered frame would build it, so that two
// plays advance particles alike and reach the same frame.
class Play {
 public:
  Play() {
    engine_ = bench::game_engine(false);
    engine_->set_services(std::make_unique<SdlServices>());
    engine_->store().set_int("IndLevel", 0);
    ok_ = engine_->scenes().load_now("game");
  }
  bool ok() const { return ok_; }
  Scene& scene() { return *engine_->scenes().active(); }
  Engine& engine() { return *engine_; }

  // One loop iteration; returns false once the level is over.
  bool step() {
    scene().start_pending();
    bot_.step(scene(), steps_++, engine_->input());
    engine_->input().dispatch();
    engine_->run_fixed_step(scene());
    const float dt = engine_->time().fixed_delta_time;
    engine_->run_frame(scene(), dt, dt);
    const GameSnapshot s = take_snapshot(scene());
    return !(s.win || s.lose);
  }
  // The frame's mesh instances, building the draw list as the renderer does.
  size_t prepare(DrawList& list, float frame_seconds) {
    RenderList& render_list = scene().system<RenderList>();
    const Camera* camera = render_list.main_camera();
    if (!camera) return 0;
    list.build(render_list, *camera, resolve_frame_settings(render_list.settings(), *camera),
               frame_seconds, false, StepBlend::of(scene()));
    return list.instances().size();
  }
  long long steps() const { return steps_; }

 private:
  std::unique_ptr<Engine> engine_;
  Autoplay bot_{Autoplay::Strategy::collect};
  long long steps_ = 0;
  bool ok_ = false;
};

int startup(const std::string& scene_name, long long launch_ns) {
  const std::unique_ptr<Engine> engine_kept = bench::game_engine(false);
  Engine& engine = *engine_kept;
  SdlBackend window(SdlBackendOptions{kWidth, kHeight, false, "tressrun bench"});
  std::string problem;
  if (!window.open(problem)) {
    std::fprintf(stderr, "bench_game_frame: %s (run it under xvfb-run)\n", problem.c_str());
    return 1;
  }
  engine.set_services(std::make_unique<SdlServices>());
  if (!engine.scenes().load_now(scene_name)) return 2;
  Application app(engine, window);
  if (!window.poll(engine)) return 1;
  app.frame(0);
  window.render(engine, *engine.scenes().active());
  window.renderer().finish();
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double ms =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() -
                          launch_ns) /
      1e6;
  const std::string name = "startup_" + scene_name + "_first_frame";
  line(name.c_str(), checked(ms / 1e3, "the start-up") * 1e3, "ms", "target <= 400");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  set_log_sink([](LogLevel, std::string_view) {});
  if (argc == 4 && std::string(argv[1]) == "startup") return startup(argv[2], std::atoll(argv[3]));
  if (argc != 1) {
    std::fprintf(stderr, "usage: bench_game_frame [startup SCENE LAUNCH_NS]\n");
    return 2;
  }
  SdlBackend window(SdlBackendOptions{kWidth, kHeight, false, "tressrun bench"});
  std::string problem;
  if (!window.open(problem)) {
    std::fprintf(stderr, "bench_game_frame: %s (run it under xvfb-run)\n", problem.c_str());
    return 1;
  }
  // The busiest frame: the most mesh instances in the whole level.
  long long busiest = 0;
  size_t most = 0;
  {
    Play play;
    if (!play.ok()) {
      std::fprintf(stderr, "bench_game_frame: the game scene does not load\n");
      return 2;
    }
    DrawList list;
    while (play.step()) {
      const size_t n = play.prepare(list, static_cast<float>(kFrame));
      if (n > most) most = n, busiest = play.steps();
    }
  }
  Play play;
  DrawList list;
  size_t again = 0;
  while (play.steps() < busiest && play.step())
    again = play.prepare(list, static_cast<float>(kFrame));
  if (again != most) {
    std::fprintf(stderr, "bench_game_frame: the second play did not reach the same frame\n");
    return 1;
  }

  window.poll(play.engine());  // takes the window's size: the game view to draw into
  std::string tried, error;
  const auto font = FontAtlas::load(find_ui_font(TRESSRUN_SOURCE_ASSETS, tried), error);
  UiDrawList ui;
  RenderList& render_list = play.scene().system<RenderList>();
  const Camera& camera = *render_list.main_camera();
  const Vec3 right = camera.transform().right();
  Renderer& renderer = window.renderer();
  const ViewFit view = window.view();
  // Our preparation, the whole render call and the finished frame, in turn at the same frame.
  std::vector<double> prep, render;
  for (int r = 0; r < 31; ++r) {
    double t0 = now_seconds();
    play.prepare(list, static_cast<float>(kFrame));
    ui.build(play.scene(), font.get(), Rect{Vec2(0), Vec2(view.width, view.height)}, right);
    prep.push_back(seconds_since(t0));
    t0 = now_seconds();
    renderer.render(play.scene(), kWidth, kHeight, view.pixels, static_cast<float>(kFrame));
    render.push_back(seconds_since(t0));
    renderer.finish();
  }
  // The loop from there on, as a player sees it: step, frame, render and show.
  std::vector<double> loop;
  for (int r = 0; r < 60; ++r) {
    const double t0 = now_seconds();
    if (!play.step()) break;
    window.render(play.engine(), play.scene());
    renderer.finish();
    loop.push_back(seconds_since(t0));
  }
  std::printf("frame_busiest %zu mesh_instances (at step %lld of the first level)\n", most,
              busiest);
  line("frame_prep_busiest", checked(median(prep), "the frame's preparation") / kFrame,
       "of_60hz_frame", "target <= 0.25");
  line("frame_render_call_busiest", checked(median(render), "the render call") / kFrame,
       "of_60hz_frame", "ours and the GL driver's, for reference");
  line("fps_software_720x1280", 1 / checked(median(loop), "a shown frame"), "fps",
       "shown on llvmpipe");
  return 0;
}
