// CPU time to prepare and submit one frame (the draw list, particles and the GL calls, not the
// GPU's own work) for the sandbox scene with 300 extra objects, against an empty frame (a scene
// with only a camera), in one run. Needs a display: run it under
//   xvfb-run -a -s "-screen 0 720x1280x24" build/release/bench/bench_render
// The last lines give the ratios: the whole frame against the empty one, and the share of the
// frame that is our own preparation (the draw list and particles, no GL).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "game_engine.h"
#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_services.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_list.h"
#include "platform/scene/scene.h"

namespace {

tr::SdlBackend* g_window = nullptr;
tr::Engine* g_engine = nullptr;

const char* const kMeshes[] = {"box", "sphere", "capsule", "cylinder", "cone", "plane", "quad"};
const char* const kMaterials[] = {"sandbox_coral", "sandbox_sun", "sandbox_floor", "sandbox_ice"};

// The sandbox plus rows of props along the floor, as a level's road would have.
void add_props(tr::Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    tr::GameObject& g = scene.create_object("prop" + std::to_string(i));
    g.transform().set_position(tr::Vec3(static_cast<float>(i % 10) * 1.5f - 7, 0.6f,
                                        static_cast<float>(i / 10) * 3.0f + 4));
    g.transform().set_euler_angles(tr::Vec3(0, static_cast<float>(i * 37 % 360), 0));
    auto& r = g.add_component<tr::MeshRenderer>();
    r.mesh = kMeshes[i % 7];
    r.flat = i % 3 != 0;
    r.blob_shadow = i % 4 == 0;
    r.set_shared_material(g_engine->materials().find(kMaterials[i % 4]));
  }
}

void run_frames(benchmark::State& state, tr::Scene& scene) {
  tr::Renderer& renderer = g_window->renderer();
  const tr::ViewRect view{0, 0, 720, 1280};
  for (auto _ : state) {
    renderer.render(scene, 720, 1280, view, 1.0f / 60);
    state.PauseTiming();
    renderer.finish();
    state.ResumeTiming();
  }
}

// Our own share of a frame: the draw list and particles, without any GL call.
void prepare_frames(benchmark::State& state, tr::Scene& scene) {
  tr::RenderList& list = scene.system<tr::RenderList>();
  const tr::Camera& camera = *list.main_camera();
  const tr::FrameSettings settings = tr::resolve_frame_settings(list.settings(), camera);
  tr::DrawList draw_list;
  for (auto _ : state) {
    draw_list.build(list, camera, settings, 1.0f / 60, false, tr::StepBlend::of(scene));
    benchmark::DoNotOptimize(draw_list.instances().data());
  }
}

void make_empty(tr::Scene& scene) {
  tr::GameObject& camera = scene.create_object("camera");
  camera.set_tag("MainCamera");
  camera.add_component<tr::Camera>();
}

tr::Scene& load_full() {
  g_engine->scenes().load_now("sandbox");
  tr::Scene& scene = *g_engine->scenes().active();
  add_props(scene, 300);
  return scene;
}

void BM_EmptyFrame(benchmark::State& state) {
  tr::Scene scene(*g_engine, "empty");
  make_empty(scene);
  run_frames(state, scene);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_SandboxWith300Objects(benchmark::State& state) {
  tr::Scene& scene = load_full();
  run_frames(state, scene);
  state.counters["objects"] = static_cast<double>(scene.object_count());
}
BENCHMARK(BM_SandboxWith300Objects)->Unit(benchmark::kMicrosecond);

void BM_PrepareSandboxWith300Objects(benchmark::State& state) {
  prepare_frames(state, load_full());
}
BENCHMARK(BM_PrepareSandboxWith300Objects)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the ratio of the two frames' CPU times.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      cpu_[r.benchmark_name()] = r.GetAdjustedCPUTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    ratio("frame (prepare and submit)", "BM_SandboxWith300Objects", "BM_EmptyFrame");
    ratio("prepare share of the full frame", "BM_PrepareSandboxWith300Objects",
          "BM_SandboxWith300Objects");
  }

 private:
  void ratio(const char* what, const char* a, const char* b) {
    if (cpu_[a] > 0 && cpu_[b] > 0)
      std::printf("%s: %s / %s = %.3g\n", what, a, b, cpu_[a] / cpu_[b]);
  }
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::unique_ptr<tr::Engine> engine_kept = bench::game_engine(false);
  tr::Engine& engine = *engine_kept;
  tr::SdlBackend window;
  std::string problem;
  if (!window.open(problem)) {
    std::fprintf(stderr, "bench_render: %s (run it under xvfb-run)\n", problem.c_str());
    return 1;
  }
  engine.set_services(std::make_unique<tr::SdlServices>());
  g_window = &window;
  g_engine = &engine;

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
