#include "flow/level_builder.h"

#include <cstdint>
#include <string>

#include "course/balzam.h"
#include "flow/GameManager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/material.h"
#include "platform/scene/scene.h"

namespace tr {

namespace {

struct Theme {
  ColorRGBA sky;
  ColorRGBA road;
};

constexpr Theme kThemes[] = {
    {{0, 0.53f, 1, 1}, {0, 1, 0.31f, 1}},
    {{0.9811321f, 0.4118904f, 0.5960567f, 1}, {0, 0.6769228f, 1, 1}},
    {{0.6690474f, 0, 1, 1}, {0, 1, 0.6497362f, 1}},
};

// Where the pieces of an assembled level go while its root stands at the origin; the root then
// moves back so that the runner's start lies where the authored levels have it.
constexpr Vec3 kStartPiece{-149.0269f, -177.3949f, 19.82854f};
constexpr float kFirstSectionZ = 59.00412f;
constexpr float kSectionSpacing = 60.80658f;
constexpr float kFinishBeyond = 102.071f;
constexpr float kLevelRootZ = -22.8f;

// The hair a level's balm adds up to, whatever the number of pickups.
constexpr float kBalmPerLevel = 1.6f;

}  // namespace

int LevelBuilder::apply_theme(Random& random, int level) const {
  random.set_seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(design_.ccid_color)));
  int theme = 0;
  if (level >= 0) {
    // A walk of themes in which no theme follows itself; the level takes draw number `level`.
    int previous = -1;
    for (int accepted = 0;;) {
      const int w = random.range(0, 3);
      if (w == previous) continue;
      previous = w;
      if (accepted == level) {
        theme = w;
        break;
      }
      ++accepted;
    }
  }
  const Theme& t = kThemes[theme];
  if (design_.Sky) design_.Sky->set_color("_FogColor", t.sky);
  if (design_.RoadFast) design_.RoadFast->set_color(t.road);
  if (design_.Road) design_.Road->set_color(t.road);
  return theme;
}

void LevelBuilder::place(Scene& scene, Random& random, int level, Ref<GameObject>& root) const {
  const auto& authored = design_.Levels;
  if (level >= 0 && level < static_cast<int>(authored.size())) {
    root = Ref<GameObject>(scene.instantiate(authored[static_cast<size_t>(level)]));
    return;
  }
  random.set_seed(
      static_cast<std::uint64_t>(static_cast<std::int64_t>(level) + design_.ccid_levels));
  GameObject& made = scene.create_object("CurLevel");
  root = Ref<GameObject>(&made);
  if (GameObject* start = scene.instantiate(design_._Start, &made.transform()))
    start->transform().set_position(kStartPiece);
  const auto& roads = design_._Roads;
  const int count = static_cast<int>(roads.size());
  float z = kFirstSectionZ;
  float z_last = kFirstSectionZ;
  if (count == 0 && design_.RoadsNum >= 1)
    log_warning("no road sections to assemble level " + std::to_string(level + 1) +
                " from; it has only its start and finish");
  int previous = -1;
  for (int k = 0; count > 0 && k < design_.RoadsNum; ++k) {
    int w = random.range(0, count);
    // With a single template there is no other choice: repeating it beats drawing forever.
    while (count > 1 && w == previous)
      w = random.range(0, count);
    previous = w;
    if (k > 0) z += kSectionSpacing;
    if (GameObject* section = scene.instantiate(roads[static_cast<size_t>(w)], &made.transform()))
      section->transform().set_position(Vec3(0, 0, z));
    z_last = z;
  }
  if (GameObject* finish = scene.instantiate(design_._Finish, &made.transform()))
    finish->transform().set_position(Vec3(0, 0, z_last + kFinishBeyond));
  made.transform().set_position(Vec3(0, 0, kLevelRootZ));
}

void LevelBuilder::share_balm(GameObject* root) {
  if (!root) return;
  const auto balms = root->get_components_in_children<balzam>();
  if (balms.empty()) return;
  const float each = kBalmPerLevel / static_cast<float>(balms.size());
  for (balzam* b : balms)
    b->adds = each;
}

}  // namespace tr
