// The level-building half of GameManager: colour themes, placing an authored or assembled
// level, sharing the balm, and resetting the runner, camera rig and HUD for a new attempt.
#include <string>

#include "common/spinmode.h"
#include "course/balzam.h"
#include "crowd/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "runner/campos.h"
#include "runner/hair.h"
#include "runner/player.h"

namespace tr {

namespace {

struct Theme {
  ColorRGBA sky;
  ColorRGBA road;
};

// Indexed by theme_, which choose_theme draws with range(0, 3); the number of entries and that
// bound must change together.
constexpr Theme kThemes[] = {
    {{0, 0.53f, 1, 1}, {0, 1, 0.31f, 1}},
    {{0.9811321f, 0.4118904f, 0.5960567f, 1}, {0, 0.6769228f, 1, 1}},
    {{0.6690474f, 0, 1, 1}, {0, 1, 0.6497362f, 1}},
};

// These positions hold while the level's root stands at the origin; place_level shifts the root by
// kLevelRootZ only at the end.
constexpr Vec3 kStartPiece{-149.0269f, -177.3949f, 19.82854f};
constexpr float kFirstSectionZ = 59.00412f;
constexpr float kSectionSpacing = 60.80658f;
constexpr float kFinishBeyond = 102.071f;
constexpr float kLevelRootZ = -22.8f;

void stop(const Ref<ParticleSystem>& p) {
  if (p) p->stop();
}

void show(const Ref<GameObject>& object, bool active) {
  if (object) object->set_active(active);
}

std::string level_text(int index) {
  return "Level " + std::to_string(index + 1);
}

}  // namespace

void GameManager::choose_theme() {
  Random& random = engine().random();
  // Reseeding with the same value before each walk makes the theme depend on the level number
  // alone, not on earlier draws.
  random.set_seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(ccid_color)));
  theme_ = 0;
  if (IndLevel >= 0) {
    // A walk of themes in which no theme follows itself; the level takes draw number IndLevel.
    int previous = -1;
    // The walk is replayed from its start each time, and repeats are not counted. If the draws are
    // 1, 1, 2, level 0 takes theme 1 and level 1 takes theme 2.
    for (int accepted = 0;;) {
      const int w = random.range(0, 3);
      if (w == previous) continue;
      previous = w;
      if (accepted == IndLevel) {
        theme_ = w;
        break;
      }
      ++accepted;
    }
  }
  const Theme& t = kThemes[theme_];
  if (Sky) Sky->set_color("_FogColor", t.sky);
  if (RoadFast) RoadFast->set_color(t.road);
  if (Road) Road->set_color(t.road);
}

// Levels with an index inside the authored list are instantiated as they are; other numbers get a
// root of their own, filled with a start, RoadsNum sections and a finish.
void GameManager::place_level() {
  Scene& s = scene();
  if (IndLevel >= 0 && IndLevel < static_cast<int>(Levels.size())) {
    CurLevel = Ref<GameObject>(s.instantiate(Levels[static_cast<size_t>(IndLevel)]));
    return;
  }
  Random& random = engine().random();
  // The level number is part of the seed, so a retry rebuilds the same road. The generator is
  // shared with choose_theme, so this must come after that call and before the first section is
  // drawn.
  random.set_seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(IndLevel) + ccid_levels));
  GameObject& root = s.create_object("CurLevel");
  // Set before any piece is added, so that CurLevel already refers to the root while the level is
  // being filled.
  CurLevel = Ref<GameObject>(&root);
  if (GameObject* start = s.instantiate(_Start, &root.transform()))
    start->transform().set_position(kStartPiece);
  const int count = static_cast<int>(_Roads.size());
  float z = kFirstSectionZ;
  float z_last = kFirstSectionZ;
  if (count == 0 && RoadsNum >= 1)
    log_warning("no road sections to assemble level " + std::to_string(IndLevel + 1) +
                " from; it has only its start and finish");
  int previous = -1;
  for (int k = 0; count > 0 && k < RoadsNum; ++k) {
    int w = random.range(0, count);
    // With a single template there is no other choice: repeating it beats drawing forever.
    while (count > 1 && w == previous)
      w = random.range(0, count);
    previous = w;
    // The first section stays at 59.00412 and the second goes to 119.8107. The step is taken even
    // if a section fails to instantiate, which leaves a gap but keeps the later ones in place.
    if (k > 0) z += kSectionSpacing;
    if (GameObject* section = s.instantiate(_Roads[static_cast<size_t>(w)], &root.transform()))
      section->transform().set_position(Vec3(0, 0, z));
    z_last = z;
  }
  // Measured from the last section: with two sections the finish stands at 119.8107 + 102.071 =
  // 221.8817. With none, z_last still has its initial value and the finish goes to 161.07512.
  if (GameObject* finish = s.instantiate(_Finish, &root.transform()))
    finish->transform().set_position(Vec3(0, 0, z_last + kFinishBeyond));
  // Moving the root last carries its children along; moved earlier, it would not shift pieces that
  // are then given their own positions.
  root.transform().set_position(Vec3(0, 0, kLevelRootZ));
}

void GameManager::share_balm() {
  if (!CurLevel) return;
  const auto balms = CurLevel->get_components_in_children<balzam>();
  // Leaving here also avoids dividing by zero below.
  if (balms.empty()) return;
  // With four pickups each adds 0.4, so the total stays 1.6 however many the level has.
  const float each = 1.6f / static_cast<float>(balms.size());
  for (balzam* b : balms)
    b->adds = each;
}

// Rebuilds for a new attempt at IndLevel. PL must be set. The runner's mode has to be read before
// reset_to_start, and the old level destroyed before place_level overwrites CurLevel.
void GameManager::createlevel() {
  player& runner = *PL;
  // 1-2. Settle the coins and save.
  if (runner.mode() == Dead) {
    // A lost attempt gives back its coins before the save: with Money 120 and CurLevelMoney 20,
    // 100 is stored.
    Money -= CurLevelMoney;
    if (CM && CM->coinlabel) CM->coinlabel->set_text(std::to_string(Money));
  }
  save_progress();
  // 3-4.
  stop(_FinishSpray1);
  stop(_FinishSpray2);
  timer = 0;
  // Gone before the next one is built: the two levels never take memory at once.
  if (CurLevel) scene().destroy_now(*CurLevel);
  // 5-7.
  choose_theme();
  place_level();
  timertonext = 0;
  // Works on the pickups under CurLevel, so it has to follow place_level.
  share_balm();
  engine().note("level_built:" + std::to_string(IndLevel));
  // 8-9.
  next = false;
  // Cleared only now, because the settlement at the top still needs the last attempt's count.
  CurLevelMoney = 0;
  if (Cam) {
    if (auto* rig = Cam->get_component<campos>()) {
      rig->target = Ref<Transform>(&runner.transform());
      rig->len = startlen;
    }
  }
  // The runner, back at the start in its waiting pose.
  runner.reset_to_start(startposition);
  // 11. The HUD, waiting for the first press.
  for (const Ref<GameObject>* o : {&CanvasHand, &CanvasArrow, &ProgressBarBack, &ProgressBarForward,
                                   &ProgressBarLine, &CoinImage, &CoinLabel, &CoinBack})
    show(*o, true);
  for (auto& o : Win)
    show(o, false);
  for (auto& o : Lost)
    show(o, false);
  if (ProgressBarLine) ProgressBarLine->transform().set_local_scale(Vec3(0, 1, 1));
  if (LevelLabel) {
    LevelLabel->game_object().set_active(true);
    LevelLabel->set_text(level_text(IndLevel));
  }
}

// Builds the first level, with no coins to settle and no old level to destroy. Unlike createlevel
// it neither saves nor resets the runner, but enables it and sets its animator to normal speed.
void GameManager::firstcreatelevel() {
  if (ProgressBarLine) ProgressBarLine->transform().set_local_scale(Vec3(0, 1, 1));
  stop(_FinishSpray1);
  stop(_FinishSpray2);
  if (LevelLabel) LevelLabel->set_text(level_text(IndLevel));
  choose_theme();
  place_level();
  share_balm();
  engine().note("level_built:" + std::to_string(IndLevel));
  PL->set_enabled(true);
  if (PL->anim) PL->anim->speed = 1;
}

}  // namespace tr
