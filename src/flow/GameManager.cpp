#include "flow/GameManager.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/saved_progress.h"
#include "common/spinmode.h"
#include "common/tags.h"
#include "crowd/CoinManager.h"
#include "crowd/stickman.h"
#include "flow/NewControls.h"
#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/physics/raycast.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "runner/hair.h"
#include "runner/player.h"
#include "shop/win_records.h"

namespace tr {

namespace {

// Shortest text that reads back as the same float: 1.6 shows as "1.6", 2 as "2".
std::string float_text(float value) {
  const std::string text = shortest_text(value);
  return text.empty() ? std::string("0") : text;
}

void set_active(const Ref<GameObject>& object, bool active) {
  if (object) object->set_active(active);
}

void set_ui_scale(const Ref<GameObject>& object, const Vec3& scale) {
  if (object) object->transform().set_local_scale(scale);
}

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
  KeyValueStore& store = engine().store();
  IndLevel = store.get_int("IndLevel", 0);
  // A negative level, or one past what the game counts to, is a damaged save: play from the
  // first level.
  if (IndLevel < 0 || IndLevel > kMostLevel) {
    log_warning("the saved level number " + std::to_string(IndLevel) +
                (IndLevel < 0 ? " is negative" : " is beyond any level played") +
                "; starting at level 1");
    IndLevel = 0;
  }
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
  Money = engine().store().get_int("Money", 0);
  // A damaged save: no coin total is negative or beyond what the game counts to.
  if (Money < 0 || Money > kMostMoney) {
    const int safe = Money < 0 ? 0 : kMostMoney;
    log_warning("the saved coin total " + std::to_string(Money) + " is " +
                (Money < 0 ? "negative" : "beyond any total played") + "; it is read as " +
                std::to_string(safe));
    Money = safe;
  }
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

void GameManager::save_progress() {
  KeyValueStore& store = engine().store();
  store.set_int("Money", Money);
  store.set_int("IndLevel", IndLevel);
  if (store.save()) engine().note("saved");
}

void GameManager::StartTouch(const CallbackContext& context) {
  (void)context;
  touch = true;
  if (PL->mode() == Ready) {
    startlevel();
    set_active(CanvasHand, false);
    set_active(CanvasArrow, false);
  }
  // The drag anchor: where the finger meets the ground, and where the runner stands.
  const Vec2 pos = touch_position();
  if (!touch || !(pos.x > 0 && pos.y > 0)) return;
  Vec3 hit;
  if (!ground_hit(hit) || !PL->playing() || PL->mode() != Run) return;
  const Vec3 runner = PL->transform().position();
  starttouch = Vec3(hit.x, runner.y, runner.z);
  plstarttouch = runner;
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

void GameManager::hide_hud() {
  if (LevelLabel) LevelLabel->game_object().set_active(false);
  for (const Ref<GameObject>* o :
       {&ProgressBarBack, &ProgressBarForward, &ProgressBarLine, &CoinImage, &CoinLabel, &CoinBack})
    set_active(*o, false);
}

void GameManager::fixed_update() {
  // 1. Win watch.
  if (clicktonext) {
    timertonext += 1;
    if (timertonext > timetonext) {
      clicktonext = false;
      timertonext = 0;
      hide_hud();
      if (_FinishSpray1) _FinishSpray1->stop();
      if (_FinishSpray2) _FinishSpray2->stop();
      for (auto& o : Win)
        set_active(o, true);
      for (GameObject* coin : scene().find_all_with_tag(tags::Coin)) {
        scene().destroy(*coin);
        if (Money >= kMostMoney) continue;
        Money += 1;
        CurLevelMoney += 1;
      }
      if (CM && CM->coinlabel) CM->coinlabel->set_text(std::to_string(Money));
      if (endtext) endtext->set_text(std::to_string(CurLevelMoney));
      if (Records)
        Records->level_won({CurLevelMoney, std::exchange(landedcoof, 0.0f), Money, IndLevel});
      // The level is won and its coins counted: closing the game on this screen keeps both.
      save_progress();
    }
  }
  // 2. Progress and elapsed time.
  const int mode = PL->mode();
  if (mode != Ready && mode != BossStrike) {
    timer += 0.16f;
    if (Afroboss) {
      const float zr = PL->transform().position().z;
      const float zb = Afroboss->transform().position().z;
      const float span = zb + 23.5f;
      // A boss standing exactly at the start line would divide by zero: the bar is then full
      // once the runner reaches it.
      const float p =
          span != 0 ? clamp((zr + 23.5f) / span, 0.0f, 1.0f) : (zr + 23.5f >= 0 ? 1.0f : 0.0f);
      set_ui_scale(ProgressBarLine, Vec3(p, 1, 1));
    }
  }
  // 3. Hair used up.
  if (PL->roothair->target_length() == 0 && !PL->dead) {
    PL->die();
    timertonext = 0;
    if (CurLevel) {
      for (stickman* s : CurLevel->get_components_in_children<stickman>()) {
        if (s->anim) s->anim->set_bool("dance", true);
        s->dance = true;
      }
    }
  }
  // 4. Elapsed-time label.
  if (Timer) Timer->set_text(float_text(std::floor(timer) / 10.0f));
  // 5. Lose watch.
  if (PL->mode() == Dead) {
    timertonext += 1;
    if (timertonext == 80) {
      hide_hud();
      for (auto& o : Lost)
        set_active(o, true);
      for (GameObject* coin : scene().find_all_with_tag(tags::Coin))
        scene().destroy(*coin);
    }
  }
  // 6. Steering.
  steer();
}

Vec2 GameManager::touch_position() const {
  return newControls ? newControls->Touch().Touchposition().read_value<Vec2>() : Vec2(0);
}

bool GameManager::ground_hit(Vec3& point) {
  const Vec2 pos = touch_position();
  GameObject* cam_object = scene().find_with_tag(tags::MainCamera);
  Camera* camera = cam_object ? cam_object->get_component<Camera>() : nullptr;
  if (!camera) return false;
  const auto hit = raycast(scene(), camera->screen_point_to_ray(Vec3(pos, 0)),
                           std::numeric_limits<float>::infinity(), GroundMasklayers);
  if (!hit) return false;
  point = hit->point;
  return true;
}

void GameManager::steer() {
  player& runner = *PL;
  Transform& body = runner.transform();
  const Vec2 pos = touch_position();
  if (touch) {
    if (!(pos.x > 0 && pos.y > 0)) return;
    Vec3 hit;
    if (!ground_hit(hit) || !runner.playing() || runner.mode() != Run) return;
    const float target_x = plstarttouch.x + (hit.x - starttouch.x) * 1.25f;
    Vec3 p = body.position();
    p.x = approach(p.x, target_x, 0.333f);
    p.x = clamp(p.x, -2.5f, 2.5f);
    body.set_position(p);
    const Vec3 e = body.euler_angles();
    body.set_euler_angles(Vec3(e.x, (p.x - preplpos.x) * 200.0f, e.z));
    if (runner.neck) runner.neck->set_rotation(Rotation::euler(0, -180, 0));
    preplpos = body.position();
  } else if (runner.playing() && runner.mode() == Run) {
    const Vec3 e = body.euler_angles();
    body.set_euler_angles(Vec3(e.x, 0, e.z));
    if (runner.neck) runner.neck->set_rotation(Rotation::euler(0, -180, 0));
  }
}

}  // namespace tr
