// tressrun_render_audio: renders the game's sounds through the real mixer to WAV files and prints
// how each carries on a phone speaker (tools/render-audio.sh runs it).
//   sounds DIR          every sound of the bank alone, DIR/<name>.wav and a spectrogram .png
//   trace TRACE DIR     a played level again from its trace's notes: DIR/level.wav (the mix),
//                       level_effects.wav and level_music.wav
//   measure FILE [CH]   a WAV of ours or raw 32-bit float samples with CH channels (SDL's disk
//                       audio driver writes those; 2 by default), first channel measured;
//                       its spectrogram goes to FILE.png
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_sounds.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_meter.h"
#include "platform/core/time.h"
#include "platform/render/png_file.h"

namespace {

constexpr int kRate = 48000;
constexpr double kStepSeconds = 0.02;  // the game's fixed step
constexpr int kStepFrames = 960;

void put(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A mono 32-bit float WAV.
bool write_wav(const std::string& path, const std::vector<float>& s) {
  std::ofstream out(path, std::ios::binary);
  const auto data = static_cast<std::uint32_t>(s.size() * 4);
  out.write("RIFF", 4);
  put(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 3, 2);  // IEEE float
  put(out, 1, 2);
  put(out, kRate, 4);
  put(out, kRate * 4, 4);
  put(out, 4, 2);
  put(out, 32, 2);
  out.write("data", 4);
  put(out, data, 4);
  out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(data));
  return static_cast<bool>(out);
}

// Samples of the first channel: a float WAV, or raw interleaved floats.
bool read_samples(const std::string& path, int channels, std::vector<float>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0, end = bytes.size();
  if (bytes.size() >= 12 && std::string(bytes.data(), 4) == "RIFF") {
    // Walk the chunks to "data"; ours are mono floats.
    channels = 1;
    at = 12;
    while (at + 8 <= bytes.size()) {
      std::uint32_t size = 0;
      for (int i = 0; i < 4; ++i)
        size |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 4 + i]))
                << (8 * i);
      if (std::string(bytes.data() + at, 4) == "data") {
        end = std::min(bytes.size(), at + 8 + size);
        at += 8;
        break;
      }
      at += 8 + size;
    }
  }
  const size_t frame = 4 * static_cast<size_t>(channels);
  for (; at + frame <= end; at += frame) {
    float x = 0;
    std::memcpy(&x, bytes.data() + at, 4);
    out.push_back(x);
  }
  return true;
}

// A spectrogram beside each WAV, time across and frequency up on a log scale (50 Hz to 24 kHz),
// dim lines at 300 Hz and 8 kHz: aliasing shows as partials falling while the pitch rises.
bool write_spectrogram(const std::string& path, const std::vector<float>& s) {
  constexpr int kWindow = 1024, kHeight = 256;
  const int hop = std::max<int>(24, static_cast<int>(s.size() / 1600));
  const int width = std::max<int>(1, static_cast<int>(s.size()) / hop);
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * kHeight * 4, 255);
  const double lo = std::log(50.0), hi = std::log(kRate / 2.0);
  auto row_of = [&](double hz) {
    return kHeight - 1 - static_cast<int>((std::log(hz) - lo) / (hi - lo) * (kHeight - 1));
  };
  std::vector<double> frame(kWindow);
  for (int x = 0; x < width; ++x) {
    for (int i = 0; i < kWindow; ++i) {
      const long long at = static_cast<long long>(x) * hop + i - kWindow / 2;
      const double w = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * i / kWindow);
      frame[i] = at >= 0 && at < static_cast<long long>(s.size()) ? s[at] * w : 0;
    }
    const std::vector<double> power = tr::power_spectrum(frame);
    for (int y = 0; y < kHeight; ++y) {
      const double hz = std::exp(lo + (hi - lo) * (kHeight - 1 - y) / (kHeight - 1));
      const auto bin =
          std::min<size_t>(power.size() - 1, static_cast<size_t>(hz * kWindow / kRate));
      // 0 dB is a full-scale sine; the picture spans 90 dB below it.
      const double db = 10 * std::log10(power[bin] / (kWindow * kWindow / 16.0) + 1e-12);
      const double v = std::clamp((db + 90) / 90, 0.0, 1.0);
      std::uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      px[0] = static_cast<std::uint8_t>(255 * std::clamp(v * 3 - 1, 0.0, 1.0));
      px[1] = static_cast<std::uint8_t>(255 * std::clamp(v * 3 - 2, 0.0, 1.0));
      px[2] = static_cast<std::uint8_t>(255 * std::clamp(v < 0.5 ? v * 2 : 2 - v * 3, 0.0, 1.0));
    }
    for (double mark : {300.0, 8000.0}) {
      std::uint8_t* px = &rgba[(static_cast<size_t>(row_of(mark)) * width + x) * 4];
      px[0] = px[1] = px[2] = static_cast<std::uint8_t>(std::max<int>(px[0], 90));
    }
  }
  return tr::write_png(path, width, kHeight, rgba).empty();
}

bool write_files(const std::string& dir, const std::string& name, const std::vector<float>& s) {
  return write_wav(dir + "/" + name + ".wav", s) && write_spectrogram(dir + "/" + name + ".png", s);
}

void print_header() {
  std::printf("%-16s %6s %8s %8s %8s %8s %9s\n", "sound", "secs", "peak dB", "RMS dB", "300-8k%",
              ">300Hz%", "HP300 dB");
}

void print_row(const std::string& name, const std::vector<float>& s) {
  const tr::SoundMeasure m = tr::measure_sound(s, kRate);
  std::printf("%-16s %6.2f %8.1f %8.1f %8.1f %8.1f %9.1f\n", name.c_str(),
              static_cast<double>(s.size()) / kRate, m.peak_db, m.rms_db, 100 * m.band_share,
              100 * m.above_300_share, m.high_passed_rms_db);
}

std::vector<float> render(tr::Mixer& mixer, double seconds) {
  std::vector<float> out(static_cast<size_t>(seconds * kRate));
  mixer.render(out.data(), static_cast<int>(out.size()));
  return out;
}

int render_sounds(const std::string& dir) {
  const tr::SoundBank bank = tr::game_sound_bank();
  print_header();
  for (const tr::Sound& s : bank.sounds) {
    tr::SoundBank alone = bank;
    alone.music.clear();
    tr::Mixer mixer;
    if (!mixer.set_bank(alone).empty()) return 1;
    mixer.set_muted(tr::Channel::music, !s.music);
    mixer.set_muted(tr::Channel::effects, s.music);
    mixer.start(kRate);
    if (s.music) render(mixer, 0.5);  // past the music channel's first rise
    const float held = 1.0f;
    if (s.held)
      mixer.hold(s.name, held);
    else
      mixer.play(s.name);
    // Measured over the sound's own length; the file keeps its tail too.
    const double length = s.held ? held : s.duration();
    std::vector<float> out = render(mixer, length + 0.1);
    if (!write_files(dir, s.name, out)) return 1;
    out.resize(static_cast<size_t>(length * kRate));
    print_row(s.name, out);
  }
  return 0;
}

// The level of a trace, as the game would have sounded with the given channels on.
std::vector<float> replay(const std::vector<nlohmann::json>& lines, bool effects, bool music) {
  tr::Mixer mixer;
  if (!mixer.set_bank(tr::game_sound_bank()).empty()) return {};
  mixer.set_muted(tr::Channel::effects, !effects);
  mixer.set_muted(tr::Channel::music, !music);
  mixer.start(kRate);
  tr::Time time;
  tr::SoundCues cues(mixer, time);
  std::vector<float> out;
  auto step = [&] {
    const size_t at = out.size();
    out.resize(at + kStepFrames);
    mixer.render(out.data() + at, kStepFrames);
  };
  for (const nlohmann::json& line : lines) {
    time.fixed_step_count = line.value("step", 0LL);
    time.time = static_cast<double>(time.fixed_step_count) * kStepSeconds;
    for (const auto& e : line.value("events", nlohmann::json::array())) {
      const std::string note = e.get<std::string>();
      // The win and lose panels play their sounds as they show.
      if (note == "win_screen")
        mixer.play("fanfare");
      else if (note == "lose_screen")
        mixer.play("sad_fall");
      else
        cues.hear(note);
    }
    step();
  }
  for (int i = 0; i < 150; ++i)  // three seconds for the last sounds to ring out
    step();
  return out;
}

int render_trace(const std::string& trace, const std::string& dir) {
  std::ifstream in(trace);
  if (!in) {
    std::fprintf(stderr, "render_audio: cannot read %s\n", trace.c_str());
    return 2;
  }
  std::vector<nlohmann::json> lines;
  for (std::string text; std::getline(in, text);) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      std::fprintf(stderr, "render_audio: %s: line %zu is not a trace line\n", trace.c_str(),
                   lines.size() + 1);
      return 2;
    }
    lines.push_back(std::move(j));
  }
  print_header();
  const struct {
    const char* name;
    bool effects, music;
  } parts[] = {{"level", true, true}, {"level_effects", true, false}, {"level_music", false, true}};
  for (const auto& p : parts) {
    const std::vector<float> out = replay(lines, p.effects, p.music);
    if (!write_files(dir, p.name, out)) return 1;
    print_row(p.name, out);
  }
  return 0;
}

int measure_file(const std::string& path, int channels) {
  std::vector<float> s;
  if (channels < 1 || !read_samples(path, channels, s)) {
    std::fprintf(stderr, "render_audio: cannot read %s\n", path.c_str());
    return 2;
  }
  print_header();
  print_row(path.substr(path.find_last_of('/') + 1), s);
  return write_spectrogram(path + ".png", s) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "sounds") return render_sounds(args[1]);
  if (args.size() == 3 && args[0] == "trace") return render_trace(args[1], args[2]);
  if ((args.size() == 2 || args.size() == 3) && args[0] == "measure")
    return measure_file(args[1], args.size() == 3 ? std::atoi(args[2].c_str()) : 2);
  std::fprintf(stderr,
               "usage: tressrun_render_audio sounds DIR | trace TRACE DIR | measure FILE "
               "[CHANNELS]\n");
  return 2;
}
