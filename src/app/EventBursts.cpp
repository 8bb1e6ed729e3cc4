/*
 * Answers notes by spawning particle templates at places worked out from the scene as it stands
 * when the inbox is drained. Hair segments, cutters and afromen are looked up afresh for each note
 * that needs them; between frames only the inbox and the time of the last shave burst are kept.
 * One nearest-point search serves both cuts and knock-outs, with the braid as the searched list in
 * the first and as the target in the second. A note whose place cannot be found spawns nothing.
 */
#include "app/EventBursts.h"

#include <limits>

#include "common/road_object.h"
#include "common/tags.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "runner/hair.h"

namespace tr {

namespace {
// A trimmer shaves every physics step while the hair is in it: one handful of clippings this
// often keeps a stream going without piling up hundreds of emitters.
constexpr double kShaveBurstGap = 0.12;
// Where an afroman is struck, above its root at its feet.
const Vec3 kChest(0, 1.3f, 0);
}  // namespace

void EventBursts::visit_fields(FieldVisitor& v) {
  v.field("balm_burst", balm_burst);
  v.field("clippings", clippings);
  v.field("knockout", knockout);
}

void EventBursts::validate(ContentErrors& errors) const {
  if (!balm_burst) errors.add("balm_burst", "needs the balm's burst template");
  if (!clippings) errors.add("clippings", "needs the clippings template");
  if (!knockout) errors.add("knockout", "needs the knock-out flash template");
}

void EventBursts::awake() {
  inbox_.listen(engine());
}

// Tries every pair and compares squared distances, which rank the same as distances without a
// square root. With hair at x = 0, 1 and 2 and a cutter at 1.2, the squares are 1.44, 0.04 and
// 0.64, so the point at 1 wins. On a tie the first pair found stays. The zero vector for an empty
// list is no real place, so callers check for emptiness first.
Vec3 EventBursts::cut_point(const std::vector<Vec3>& hair_points,
                            const std::vector<Vec3>& cutters) {
  if (hair_points.empty()) return Vec3(0);
  Vec3 best = hair_points.back();
  float best_d = std::numeric_limits<float>::infinity();
  for (const Vec3& c : cutters)
    for (const Vec3& p : hair_points) {
      const Vec3 d = p - c;
      if (glm::dot(d, d) < best_d) {
        best_d = glm::dot(d, d);
        best = p;
      }
    }
  return best;
}

std::vector<Vec3> EventBursts::hair_points() const {
  std::vector<Vec3> out;
  GameObject* root = scene().find_with_tag(tags::RootHair);
  const hair* chain = root ? root->get_component<hair>() : nullptr;
  if (!chain) return out;
  // Empty segments are skipped but the chain's order is kept, since cut_point falls back on the
  // last point as the tip.
  for (const auto& seg : chain->hairbone)
    if (seg) out.push_back(seg->transform().position());
  return out;
}

std::vector<Vec3> EventBursts::cutter_points() const {
  std::vector<Vec3> out;
  // A cutter is recognised by the effect it reports, so a new kind of blade needs no change here.
  for (Component* c : scene().find_components<Component>()) {
    const auto* road_object = dynamic_cast<const RoadObject*>(c);
    if (road_object && road_object->road_view().effect == RoadEffect::cuts_hair)
      out.push_back(c->transform().position());
  }
  return out;
}

std::vector<Vec3> EventBursts::afroman_points() const {
  // Afromen are known by their kind's name: the shell sees no crowd code.
  std::vector<Vec3> out;
  const ComponentRegistry& kinds = context().registry();
  for (Component* c : scene().find_components<Component>())
    if (kinds.name_of(*c) == "afroman") out.push_back(c->transform().position() + kChest);
  return out;
}

// The place is set after the burst has its parent, so `at` is a world position with or without
// one. The result can be null, so callers test it before using the burst.
GameObject* EventBursts::spawn(const TemplateRef& t, const Vec3& at, Transform* parent) {
  GameObject* burst = scene().instantiate(t, parent);
  if (burst) burst->transform().set_position(at);
  return burst;
}

void EventBursts::colour_as_hair(GameObject& burst) const {
  auto hair_material = context().find_material("runner_hair");
  auto* ps = burst.get_component<ParticleSystem>();
  if (!hair_material || !ps) return;
  const ColorRGBA c = hair_material->color();
  // The material's own alpha is ignored: clippings start opaque and fade to nothing while
  // darkening to 70 %, so a channel of 0.5 ends at 0.35.
  ps->start_color = ColorRGBA{c.r, c.g, c.b, 1};
  ps->end_color = ColorRGBA{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 0};
}

void EventBursts::update() {
  const double now = engine().time().time;
  for (const std::string& note : inbox_.take()) {
    if (note == "balm") {
      GameObject* root = scene().find_with_tag(tags::RootHair);
      GameObject* runner = scene().find_with_tag(tags::Player);
      if (root && runner) spawn(balm_burst, root->transform().position(), &runner->transform());
    } else if (note == "cut" || note == "shave") {
      // Only shaves are held back; a cut passes at any time and leaves the shave clock alone.
      if (note == "shave" && now - last_shave_ < kShaveBurstGap) continue;
      if (note == "shave") last_shave_ = now;
      const std::vector<Vec3> points = hair_points();
      if (points.empty()) continue;
      // Clippings take the hair's colour, whatever look the runner wears.
      if (GameObject* b = spawn(clippings, cut_point(points, cutter_points()), nullptr))
        colour_as_hair(*b);
    } else if (note == "afroman_down") {
      // The one struck is the afroman nearest the whirling braid, at this moment in its reach.
      std::vector<Vec3> points = hair_points();
      // Without hair segments the runner's own position still gives the search a target; with
      // none, it would just return the last afroman in the list.
      if (GameObject* runner = scene().find_with_tag(tags::Player))
        points.push_back(runner->transform().position());
      const std::vector<Vec3> afromen = afroman_points();
      if (!afromen.empty()) spawn(knockout, cut_point(afromen, points), nullptr);
    }
  }
}

}  // namespace tr
