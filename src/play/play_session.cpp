/*
 * Works from the two step hooks and ends a run by setting finished_. open comes first, as it loads
 * the script, makes the bot and opens the output files. Before a step, due script events go in
 * ahead of the bot's touches. After it, a snapshot of the game is compared with the state kept
 * from earlier steps, which shows when a level starts or an end screen appears; that in turn
 * schedules the bot's next tap or stops the run.
 */
#include "play/play_session.h"

#include <cerrno>
#include <cstring>

#include "common/tags.h"
#include "platform/app/engine.h"
#include "platform/core/file_read.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene.h"
#include "play/autoplay.h"

namespace tr {

namespace {
// Steps between the end screen appearing and the bot's tap, as a player would take.
constexpr long long kTapDelay = 25;
// Far more than hours of recorded touches.
constexpr std::size_t kScriptFileCap = std::size_t{64} << 20;
}  // namespace

PlaySession::PlaySession(Engine& engine, PlayOptions options, ButtonFinder buttons)
    : engine_(engine), options_(std::move(options)), buttons_(std::move(buttons)) {
  // after_step drains these notes for the trace and for the landing.
  engine_.enable_notes(true);
}

PlaySession::~PlaySession() {
  close();
}

void PlaySession::wrote(const std::string& path, bool ok) {
  // Only the first failure is kept, so later ones, such as those met while closing, do not hide
  // the cause.
  if (ok || !failure_.empty()) return;
  // A trace or recording with a hole is no record of the run: stop here and say why.
  failure_ = path + ": cannot be written: " + std::strerror(errno);
  finished_ = true;
}

void PlaySession::close() {
  // fclose writes out what is still buffered, so a full disk may show only here.
  if (trace_) wrote(options_.trace_file, std::fclose(trace_) == 0);
  if (record_) wrote(options_.record_file, std::fclose(record_) == 0);
  // Cleared so that the destructor's call after an explicit close does not close the files twice.
  trace_ = record_ = nullptr;
}

bool PlaySession::open(std::string& error) {
  if (!options_.script_file.empty()) {
    const FileText text = read_file(options_.script_file, kScriptFileCap);
    if (!text.ok()) {
      error = options_.script_file + ": " + text.message;
      return false;
    }
    auto parsed = parse_script(text.text);
    if (!parsed.ok()) {
      error = options_.script_file + ": " + parsed.error;
      return false;
    }
    script_ = std::move(parsed.events);
  }
  if (!options_.autoplay.empty()) {
    bot_ = Autoplay::make(options_.autoplay);
    if (!bot_) {
      error =
          "unknown autoplay strategy \"" + options_.autoplay + "\" (straight, collect, reckless)";
      return false;
    }
  }
  auto open_file = [&](const std::string& path, std::FILE*& f) {
    if (path.empty()) return true;
    f = std::fopen(path.c_str(), "w");
    if (!f) error = path + ": cannot be written: " + std::strerror(errno);
    return f != nullptr;
  };
  return open_file(options_.trace_file, trace_) && open_file(options_.record_file, record_);
}

bool PlaySession::tap(Scene& scene, const std::string& name) {
  const auto centre = buttons_(scene, name);
  if (!centre) return false;
  engine_.input().touch({TouchEvent::down, *centre});
  engine_.input().touch({TouchEvent::up, *centre});
  return true;
}

void PlaySession::before_step(Scene& scene, long long step) {
  // Takes every event due by now, in script order, so several on one step all go in before it
  // runs.
  while (next_event_ < script_.size() && script_[next_event_].step <= step) {
    const ScriptEvent& e = script_[next_event_++];
    if (e.click.empty()) {
      engine_.input().touch(e.touch);
    } else if (!tap(scene, e.click)) {
      failure_ =
          "script: no button named " + quoted_text(e.click) + " at step " + std::to_string(step);
      finished_ = true;
      return;
    }
  }
  if (!bot_) return;
  // With a delay of 25, the taps on the title fall on steps 24, 49, 74 and so on.
  if (!scene.find_with_tag(tags::GM)) {
    // The title: the bot starts the game as a player does, with a tap on START after a moment
    // (and again now and then, should one not take). A script given with it has the title
    // first (a visit to the shop, say).
    if (next_event_ < script_.size() || step % kTapDelay != kTapDelay - 1) return;
    if (!tap(scene, "start")) {
      failure_ = "autoplay: no start button in the scene \"" + scene.name() + "\"";
      finished_ = true;
    }
    return;
  }
  // -1 means no tap is pending. It is cleared before tapping, so each end screen gets one tap;
  // until it is due the bot keeps stepping.
  if (tap_at_ >= 0 && step >= tap_at_) {
    tap_at_ = -1;
    tap(scene, was_win_ ? "NextButton" : "RetryButton");
  } else {
    bot_->step(scene, step, engine_.input());
  }
}

void PlaySession::record(const TouchEvent& touch, long long step) {
  if (!record_) return;
  ScriptEvent e;
  e.step = step;
  e.touch = touch;
  // Flushed line by line, so the touches so far are out of the buffer if the program dies.
  wrote(options_.record_file, std::fprintf(record_, "%s\n", format_script_event(e).c_str()) >= 0 &&
                                  std::fflush(record_) == 0);
}

void PlaySession::end_level(const GameSnapshot& s, bool won, long long step) {
  // The step count includes both ends: a start at step 100 and an end at 400 gives 301.
  std::printf(
      "{\"level\":%d,\"result\":\"%s\",\"coins\":%d,\"money\":%d,\"steps\":%lld,\"landing\":%s}\n",
      level_played_, won ? "win" : "lose", s.level_money, s.money, step - level_start_step_ + 1,
      landing_.empty() ? "null" : json_string(landing_).c_str());
  std::fflush(stdout);
  ++levels_done_;
  landing_.clear();
  if (bot_) {
    if (levels_done_ >= options_.levels) {
      finished_ = true;
    } else {
      tap_at_ = step + kTapDelay;
    }
  }
}

void PlaySession::after_step(Scene& scene, long long step) {
  std::vector<std::string> events = engine_.take_notes();
  const GameSnapshot s = take_snapshot(scene);
  if (s.valid) {
    // was_win_ and was_lose_ still hold the earlier state here; updating them before this point
    // would lose the events.
    if (s.win && !was_win_) events.emplace_back("win_screen");
    if (s.lose && !was_lose_) events.emplace_back("lose_screen");
  }
  // The first landing of a level wins, and the 10 skips the prefix: "boss_land:x2" gives "x2".
  for (const std::string& e : events)
    if (e.rfind("boss_land:", 0) == 0 && landing_.empty()) landing_ = e.substr(10);
  if (s.valid && s.mode != 5 && previous_mode_ == 5) {
    // The attempt starts when the runner leaves its waiting mode.
    level_start_step_ = step;
    level_played_ = s.level;
  }
  // An invalid snapshot keeps the earlier mode, so a gap between scenes does not hide the next
  // start.
  previous_mode_ = s.valid ? s.mode : previous_mode_;
  if (trace_) {
    const std::string line = trace_line(step, scene.name(), s, events);
    wrote(options_.trace_file, std::fprintf(trace_, "%s\n", line.c_str()) >= 0);
  }
  // Steps without a valid snapshot are traced all the same, but leave the win and lose flags
  // alone.
  if (!s.valid) return;
  const bool won_now = s.win && !was_win_;
  const bool lost_now = s.lose && !was_lose_;
  was_win_ = s.win;
  was_lose_ = s.lose;
  if (won_now || lost_now) {
    if (bot_ || options_.until != PlayOptions::Until::none) end_level(s, won_now, step);
    using U = PlayOptions::Until;
    // Stops even when the bot has levels left: with three levels and a stop on win, the first win
    // ends the run.
    if ((options_.until == U::win && won_now) || (options_.until == U::lose && lost_now) ||
        options_.until == U::end)
      finished_ = true;
  }
}

}  // namespace tr
