// The mixer's cost: how much faster than real time it mixes the game's opening music alone,
// with a handful of effects, and with the voice pool full. `rt_factor` is seconds of sound made per
// second of work (above 1 keeps up; the audio thread needs it far above).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/game_sounds.h"
#include "platform/audio/mixer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

void mix(benchmark::State& state, int effects) {
  tr::Mixer mixer;
  const tr::SoundBank bank = tr::game_sound_bank();
  if (!mixer.set_bank(bank).empty()) {
    state.SkipWithError("the bank is refused");
    return;
  }
  mixer.start(kRate);
  std::vector<float> out(kBlock);
  std::vector<std::string> names;  // the one-shot effects
  for (const tr::Sound& s : bank.sounds)
    if (!s.music && !s.held) names.push_back(s.name);
  long long blocks = 0;
  for (auto _ : state) {
    // Keep `effects` sounds going: each lasts well over 20 blocks, so renew one in turn.
    if (effects > 0 && blocks % 4 == 0) {
      for (int i = 0; i < (effects + 4) / 5; ++i)
        mixer.play(names[static_cast<size_t>(blocks / 4 + i) % names.size()]);
      mixer.hold("buzz", 0.2f);
    }
    mixer.render(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
    ++blocks;
  }
  state.SetItemsProcessed(blocks * kBlock);
  state.counters["rt_factor"] =
      benchmark::Counter(static_cast<double>(blocks) * kBlock / kRate, benchmark::Counter::kIsRate);
}

void BM_MixMusicOnly(benchmark::State& state) {
  mix(state, 0);
}
void BM_MixMusicAndEffects(benchmark::State& state) {
  mix(state, 5);
}
void BM_MixFullPool(benchmark::State& state) {
  mix(state, 40);
}

BENCHMARK(BM_MixMusicOnly);
BENCHMARK(BM_MixMusicAndEffects);
BENCHMARK(BM_MixFullPool);

}  // namespace

BENCHMARK_MAIN();
