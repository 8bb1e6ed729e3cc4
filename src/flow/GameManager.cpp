#include "flow/GameManager.h"

#include <string>
#include <utility>

#include "common/saved_progress.h"
#include "common/spinmode.h"
#include "common/tags.h"
#include "crowd/CoinManager.h"
#include "crowd/stickman.h"
#include "flow/NewControls.h"
#include "flow/saved_session.h"
#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/core/free_memory.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "runner/campos.h"
#include "runner/hair.h"
#include "runner/player.h"
#include "shop/win_records.h"

namespace tr {

namespace {

// The lose screen shows this many steps after the death.
constexpr float kLoseScreenAfter = 80;
// The progress bar runs from the start line, this far behind z = 0, to the boss.
constexpr float kStartLineBehind = 23.5f;
// The elapsed-time counter's growth per physics step.
constexpr float kTimerPerStep = 0.16f;

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::visit_fields(FieldVisitor& v) {
  v.field("stoprandom", stoprandom);
  v.field("PL", PL);
  v.field("GroundMasklayers", GroundMasklayers);
  v.field("Money", Money);
  v.field("CurLevelMoney", CurLevelMoney);
  v.field("IndLevel", IndLevel);
  v.field("Levels", Levels);
  v.field("CurLevel", CurLevel);
  v.field("startposition", startposition);
  v.field("LevelLabel", LevelLabel);
  v.field("ProgressBarBack", ProgressBarBack);
  v.field("ProgressBarForward", ProgressBarForward);
  v.field("ProgressBarLine", ProgressBarLine);
  v.field("CoinLabel", CoinLabel);
  v.field("CoinImage", CoinImage);
  v.field("CoinBack", CoinBack);
  v.field("Win", Win);
  v.field("Lost", Lost);
  v.field("CanvasHand", CanvasHand);
  v.field("CanvasArrow", CanvasArrow);
  v.field("Cam", Cam);
  v.field("timetonext", timetonext);
  v.field("endtext", endtext);
  v.field("Timer", Timer);
  v.field("_Start", _Start);
  v.field("_Finish", _Finish);
  v.field("_FinishSpray1", _FinishSpray1);
  v.field("_FinishSpray2", _FinishSpray2);
  v.field("_Roads", _Roads);
  v.field("RoadsNum", RoadsNum);
  v.field("Sky", Sky);
  v.field("Road", Road);
  v.field("RoadFast", RoadFast);
  v.field("CM", CM);
  v.field("ccid_color", ccid_color);
  v.field("ccid_levels", ccid_levels);
  v.field("Records", Records);
}

void GameManager::validate(ContentErrors& errors) const {
  if (!PL) errors.add("PL", "needs the runner (its player component)");
  if (!Cam) errors.add("Cam", "needs the camera rig");
  // Past these a level would not end for a player: the win screen a minute or more away, a
  // course that takes longer to build than to play.
  if (!(timetonext <= kMostWinWait))
    errors.add("timetonext", "must be at most " + std::to_string(kMostWinWait) +
                                 " steps (a minute): the win screen waits that long");
  if (RoadsNum > kMostRoads)
    errors.add("RoadsNum", "must be at most " + std::to_string(kMostRoads) +
                               " sections (over ten minutes of running)");
  // Every level past the authored ones is assembled: a start, RoadsNum sections and a finish.
  // A switched-off game manager (a sandbox's, there for its fields) builds no levels.
  if (!enabled()) return;
  if (!_Start) errors.add("_Start", "needs the start piece of assembled levels");
  if (!_Finish) errors.add("_Finish", "needs the finish piece of assembled levels");
  if (_Roads.empty() && RoadsNum > 0)
    errors.add("_Roads", "needs at least one road section: levels past the " +
                             std::to_string(Levels.size()) + " authored ones are assembled from " +
                             std::to_string(RoadsNum) + " sections (RoadsNum)");
}

void GameManager::awake() {
  std::string error;
  newControls = NewControls::create(engine().input(), error);
  if (!newControls) log_error(error);
}

void GameManager::on_enable() {
  if (newControls) newControls->Enable();
}

void GameManager::on_disable() {
  if (newControls) newControls->Disable();
}

void GameManager::start() {
  IndLevel = SavedSession(engine().store()).read_level();
  firstcreatelevel();
  if (newControls) {
    InputAction& press = newControls->Touch().Touchpress();
    press.started.subscribe([this](const CallbackContext& c) { StartTouch(c); }, this);
    press.canceled.subscribe([this](const CallbackContext&) { touch = false; }, this);
  }
  startlen = Cam->transform().position() - PL->transform().position();
}

Transform* GameManager::level_root() const {
  return CurLevel ? &CurLevel->transform() : nullptr;
}

void GameManager::boss_struck() {
  if (IndLevel < kMostLevel) IndLevel += 1;
}

int GameManager::read_saved_coins() {
  Money = SavedSession(engine().store()).read_coins();
  return Money;
}

bool GameManager::count_coin() {
  if (Money >= kMostMoney) return false;
  Money += 1;
  CurLevelMoney += 1;
  return true;
}

void GameManager::boss_landed(float multiplier) {
  landedcoof = multiplier;
  clicktonext = true;
  if (_FinishSpray1) _FinishSpray1->play();
  if (_FinishSpray2) _FinishSpray2->play();
  next = true;
}

void GameManager::StartTouch(const CallbackContext& context) {
  (void)context;
  touch = true;
  if (PL->mode() == Ready) {
    startlevel();
    hud_.hide_tutorial();
  }
  steering_.take_anchor();
}

void GameManager::EndTouch(const CallbackContext& context) {
  (void)context;
  touch = false;
}

void GameManager::startlevel() {
  GameObject* boss = scene().find_with_tag(tags::afrobossroot);
  Afroboss = Ref<GameObject>(boss);
  PL->start_intro();
}

void GameManager::fixed_update() {
  watch_for_win();
  advance_progress();
  watch_the_hair();
  hud_.show_elapsed(timer);
  watch_for_loss();
  steering_.step();
}

void GameManager::watch_for_win() {
  if (!clicktonext) return;
  end_watch_steps_ += 1;
  if (!(end_watch_steps_ > timetonext)) return;
  clicktonext = false;
  end_watch_steps_ = 0;
  hud_.hide();
  stop_sprays();
  hud_.show_win_screen();
  // Coins still flying to the counter count as arrived.
  for (GameObject* coin : scene().find_all_with_tag(tags::Coin)) {
    scene().destroy(*coin);
    count_coin();
  }
  hud_.show_coins(Money);
  hud_.show_level_coins(CurLevelMoney);
  if (Records)
    Records->level_won({CurLevelMoney, std::exchange(landedcoof, 0.0f), Money, IndLevel});
  // The level is won and its coins counted: closing the game on this screen keeps both.
  save_progress();
  return_free_memory();  // what the play let go of (a knocked crowd, its coins) is not kept
}

void GameManager::advance_progress() {
  const int mode = PL->mode();
  if (mode == Ready || mode == BossStrike) return;
  timer += kTimerPerStep;
  if (!Afroboss) return;
  const float zr = PL->transform().position().z;
  const float zb = Afroboss->transform().position().z;
  const float span = zb + kStartLineBehind;
  // A boss standing exactly at the start line would divide by zero: the bar is then full once
  // the runner reaches it.
  const float p = span != 0 ? clamp((zr + kStartLineBehind) / span, 0.0f, 1.0f)
                            : (zr + kStartLineBehind >= 0 ? 1.0f : 0.0f);
  hud_.show_progress(p);
}

void GameManager::watch_the_hair() {
  if (PL->roothair->target_length() != 0 || PL->dead) return;
  PL->die();
  end_watch_steps_ = 0;
  if (CurLevel)
    for (stickman* s : CurLevel->get_components_in_children<stickman>())
      s->start_dancing();
}

void GameManager::watch_for_loss() {
  if (PL->mode() != Dead) return;
  end_watch_steps_ += 1;
  if (end_watch_steps_ != kLoseScreenAfter) return;
  hud_.hide();
  hud_.show_lose_screen();
  // Coins still flying are lost with the level.
  for (GameObject* coin : scene().find_all_with_tag(tags::Coin))
    scene().destroy(*coin);
  return_free_memory();  // what the play let go of (a knocked crowd, its coins) is not kept
}

void GameManager::createlevel() {
  player& runner = *PL;
  // A lost level's coins are taken back before the total is saved.
  if (runner.mode() == Dead) {
    Money -= CurLevelMoney;
    hud_.show_coins(Money);
  }
  save_progress();
  stop_sprays();
  timer = 0;
  // Gone before the next one is built: the two levels never take memory at once.
  if (CurLevel) scene().destroy_now(*CurLevel);
  build_level();
  end_watch_steps_ = 0;
  next = false;
  CurLevelMoney = 0;
  if (Cam) {
    if (auto* rig = Cam->get_component<campos>()) {
      rig->target = Ref<Transform>(&runner.transform());
      rig->len = startlen;
    }
  }
  runner.reset_to_start(startposition);
  hud_.show_for_next_attempt(IndLevel);
}

void GameManager::firstcreatelevel() {
  // The scene's own state stands in for the rest of a reset.
  hud_.show_progress(0);
  stop_sprays();
  hud_.show_level_number(IndLevel);
  build_level();
  PL->set_enabled(true);
  if (PL->anim) PL->anim->speed = 1;
}

void GameManager::build_level() {
  Random& random = engine().random();
  theme_ = levels_.apply_theme(random, IndLevel);
  levels_.place(scene(), random, IndLevel, CurLevel);
  LevelBuilder::share_balm(CurLevel.get());
  engine().note("level_built:" + std::to_string(IndLevel));
}

void GameManager::stop_sprays() {
  if (_FinishSpray1) _FinishSpray1->stop();
  if (_FinishSpray2) _FinishSpray2->stop();
}

void GameManager::save_progress() {
  if (SavedSession(engine().store()).save(Money, IndLevel)) engine().note("saved");
}

}  // namespace tr
