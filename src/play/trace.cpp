/*
 * Copies the runner, hair, money, level and HUD state out of a scene into a flat snapshot, and
 * writes a snapshot as one JSON object. take_snapshot reaches the runner through the game manager
 * on the object tagged GM. If either is absent the snapshot stays invalid, and trace_line then
 * leaves out the game keys but still writes step, scene and events.
 */
#include "play/trace.h"

#include <cmath>

#include "common/tags.h"
#include "flow/GameManager.h"
#include "platform/core/number_text.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "runner/hair.h"
#include "runner/player.h"

namespace tr {

std::string float_json(float v) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(v)) return "null";
  const std::string text = shortest_text(v);
  return text.empty() ? "null" : text;
}

std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without the cast. They are copied unchanged instead.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

namespace {
// Empty references are skipped, and an empty list gives false.
bool any_active(const std::vector<Ref<GameObject>>& objects) {
  for (const auto& o : objects)
    if (o && o->active_in_hierarchy()) return true;
  return false;
}
}  // namespace

GameSnapshot take_snapshot(Scene& scene) {
  GameSnapshot s;
  GameObject* gm_object = scene.find_with_tag(tags::GM);
  GameManager* gm = gm_object ? gm_object->get_component<GameManager>() : nullptr;
  // Returns the defaults, with valid still false.
  if (!gm || !gm->PL) return s;
  s.valid = true;
  player& runner = *gm->PL;
  s.mode = runner.mode();
  const Vec3 p = runner.transform().position();
  s.x = p.x;
  s.y = p.y;
  s.z = p.z;
  // Here length is the target and shown is the smoothed, wobbling value, whereas the hair's own
  // field called length is the shown one. Without a chain both stay 0.
  if (runner.roothair) {
    s.length = runner.roothair->target_length();
    s.shown = runner.roothair->shown_length();
  }
  s.money = gm->Money;
  s.level_money = gm->CurLevelMoney;
  s.level = gm->IndLevel;
  s.theme = gm->theme();
  // Progress is read from the bar's x scale, so it is what the HUD displays and not a distance
  // measured here.
  if (gm->ProgressBarLine) s.progress = gm->ProgressBarLine->transform().local_scale().x;
  if (gm->Timer) s.timer_text = gm->Timer->text();
  if (gm->LevelLabel) s.level_label = gm->LevelLabel->text();
  s.win = any_active(gm->Win);
  s.lose = any_active(gm->Lost);
  s.coins_flying = static_cast<int>(scene.find_all_with_tag(tags::Coin).size());
  return s;
}

std::string trace_line(long long step, const std::string& scene_name, const GameSnapshot& s,
                       const std::vector<std::string>& events) {
  std::string out = "{\"step\":" + std::to_string(step) + ",\"scene\":" + json_string(scene_name);
  if (s.valid) {
    out += ",\"mode\":" + std::to_string(s.mode);
    out += ",\"x\":" + float_json(s.x) + ",\"y\":" + float_json(s.y) + ",\"z\":" + float_json(s.z);
    out += ",\"length\":" + float_json(s.length) + ",\"shown\":" + float_json(s.shown);
    out += ",\"money\":" + std::to_string(s.money);
    out += ",\"level_money\":" + std::to_string(s.level_money);
    out += ",\"level\":" + std::to_string(s.level);
    out += ",\"theme\":" + std::to_string(s.theme);
    out += ",\"progress\":" + float_json(s.progress);
    out += ",\"timer_text\":" + json_string(s.timer_text);
    out += ",\"level_label\":" + json_string(s.level_label);
    // The std::string is needed because a literal and the chosen "true" or "false" are both
    // pointers, which cannot be added.
    out += std::string(",\"win\":") + (s.win ? "true" : "false");
    out += std::string(",\"lose\":") + (s.lose ? "true" : "false");
    out += ",\"coins_flying\":" + std::to_string(s.coins_flying);
  }
  out += ",\"events\":[";
  for (size_t i = 0; i < events.size(); ++i) {
    if (i) out += ',';
    out += json_string(events[i]);
  }
  return out + "]}";
}

}  // namespace tr
