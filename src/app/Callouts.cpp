/*
 * Turns queued notes into short-lived text objects and animates them by age. Each update first
 * drains the inbox and creates a child object for each note that has a look, then ages the live
 * entries and rewrites their size, position and alpha. Expired objects are destroyed last and
 * their entries dropped. An entry keeps its starting values, so a frame follows from the age alone
 * and no rounding builds up.
 */
#include "app/Callouts.h"

#include <algorithm>

#include "app/LandedStep.h"
#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tr {

namespace {
// A trimmer shaves every physics step while the hair touches it: one "-" this often.
constexpr double kShaveCalloutGap = 0.25;
const ColorRGBA kGain{0.45f, 1, 0.45f, 1};
const ColorRGBA kLoss{1, 0.35f, 0.35f, 1};
const ColorRGBA kGold{1, 0.85f, 0.15f, 1};
}  // namespace

bool Callouts::look_for(const std::string& note, Look& out) {
  const Vec2 top_right(1, 1);
  const Vec2 by_gauge(-134, -250);
  if (note == "balm") {
    out = {"+", top_right, by_gauge, 64, kGain};
  } else if (note == "cut" || note == "shave") {
    out = {"-", top_right, by_gauge, 64, kLoss};
  } else if (note == "stickman_down") {
    out = {"+1", top_right, Vec2(-98, -130), 48, kGold};
  } else if (note.rfind("boss_land:", 0) == 0 && note.size() > 10) {
    // Copies the note from index 10, just past the colon, so "boss_land:4.7" gives "x4.7". The
    // size check above turns away a note with nothing after the colon.
    out = {std::string("x").append(note, 10), Vec2(0.5f, 0.42f), Vec2(0), 150, kGold, 2.0f, 40};
  } else {
    return false;
  }
  return true;
}

void Callouts::awake() {
  inbox_.listen(engine());
}

void Callouts::show(const Look& look) {
  GameObject& o = scene().create_object("callout", &transform());
  UIRect& rect = o.add_component<UIRect>();
  rect.anchor_min = rect.anchor_max = look.anchor;
  rect.anchored_position = look.position;
  rect.size_delta = Vec2(400, look.font_size * 1.4f);
  rect.safe_area = true;
  Text& text = o.add_component<Text>();
  text.set_text(look.text);
  text.font_size = look.font_size;
  text.color = look.color;
  live_.push_back(
      {&rect, &text, look.position, 0, look.seconds, look.rise, look.font_size, look.color.a});
}

std::optional<ColorRGBA> Callouts::landing_color(const std::string& multiplier) const {
  // The step keeps its own colour while it is lit, so ask the lighting first.
  for (const LandedStep* lit : scene().find_components<LandedStep>())
    if (auto c = lit->landed_color()) return c;
  // Reached while no step is lit, for instance when this update runs before the lighting's; the
  // block then still has its unlit colour, so either order gives the same result.
  return LandedStep::step_color(scene(), multiplier);
}

void Callouts::update() {
  const double now = engine().time().time;
  for (const std::string& note : inbox_.take()) {
    if (note == "shave") {
      // A skipped shave does not move last_shave_: of shaves at 0, 0.1, 0.2 and 0.3 s, the first
      // and the last show.
      if (now - last_shave_ < kShaveCalloutGap) continue;
      last_shave_ = now;
    }
    Look look;
    if (!look_for(note, look)) continue;
    if (note.rfind("boss_land:", 0) == 0)
      if (auto c = landing_color(note.substr(10))) look.color = *c;
    show(look);
  }
  const float dt = engine().time().delta_time;
  for (Live& l : live_) {
    l.age += dt;
    if (!l.rect || !l.text) continue;
    const float t = std::clamp(l.age / l.seconds, 0.0f, 1.0f);
    // Swells in over the first tenth, rises all along, fades over the last third.
    const float swell = 1 + 0.6f * std::max(0.0f, 1 - t * 10);
    // Starts at 1.6 times the size and is back to normal at t = 0.1; a 64-unit label at t = 0.05
    // is drawn at 83.2.
    l.text->font_size = l.font_size * swell;
    l.rect->anchored_position = l.from + Vec2(0, l.rise * t);
    l.text->color.a = l.alpha * std::min(1.0f, (1 - t) * 3);
  }
  // Destroying comes before erasing, because the entry holds the reference needed to reach the
  // object.
  for (Live& l : live_)
    if (l.age >= l.seconds && l.rect) scene().destroy(l.rect->game_object());
  std::erase_if(live_, [](const Live& l) { return l.age >= l.seconds || !l.rect; });
}

}  // namespace tr
