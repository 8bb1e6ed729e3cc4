// GameManager: the game flow of the game scene, on the object tagged "GM". Owns the touch
// control set, builds each level, starts and ends each attempt, watches for its end and holds
// the level number and the coin counters. The jobs are its helpers': LevelBuilder builds,
// GameHud shows, Steering steers, SavedSession reads and saves; the others reach it through
// GameFlow, and only it changes its run-time state.
#pragma once

#include <memory>
#include <vector>

#include "common/game_flow.h"
#include "flow/game_hud.h"
#include "flow/level_builder.h"
#include "flow/steering.h"
#include "platform/core/math.h"
#include "platform/scene/fields.h"
#include "platform/scene/layers.h"
#include "platform/scene/ref.h"

namespace tr {

class NewControls;
class player;
class Text;
class ParticleSystem;
class Material;
class CoinManager;
class CallbackContext;
class WinRecords;

class GameManager : public GameFlow {
 public:
  // The largest designer values a level can end with.
  static constexpr int kMostWinWait = 3000;  // steps from the boss's landing to the win screen
  static constexpr int kMostRoads = 100;     // sections of an assembled level

  GameManager();
  ~GameManager() override;

  bool stoprandom = false;
  Ref<player> PL;
  LayerMask GroundMasklayers;
  int Money = 0;
  int CurLevelMoney = 0;
  int IndLevel = 0;
  std::vector<TemplateRef> Levels;
  Ref<GameObject> CurLevel;
  Vec3 startposition{0};
  Ref<Text> LevelLabel;
  Ref<GameObject> ProgressBarBack;
  Ref<GameObject> ProgressBarForward;
  Ref<GameObject> ProgressBarLine;
  Ref<GameObject> CoinLabel;
  Ref<GameObject> CoinImage;
  Ref<GameObject> CoinBack;
  std::vector<Ref<GameObject>> Win;
  std::vector<Ref<GameObject>> Lost;
  Ref<GameObject> CanvasHand;
  Ref<GameObject> CanvasArrow;
  bool touch = false;
  Ref<GameObject> Cam;
  Ref<GameObject> Afroboss;
  float timetonext = 50;
  bool next = false;
  bool clicktonext = false;
  Ref<Text> endtext;
  Ref<Text> Timer;
  float timer = 0;
  TemplateRef _Start;
  TemplateRef _Finish;
  Ref<ParticleSystem> _FinishSpray1;
  Ref<ParticleSystem> _FinishSpray2;
  std::vector<TemplateRef> _Roads;
  int RoadsNum = 6;
  std::shared_ptr<Material> Sky;
  std::shared_ptr<Material> Road;
  std::shared_ptr<Material> RoadFast;
  Ref<CoinManager> CM;
  int ccid_color = 0;
  int ccid_levels = 0;
  Ref<WinRecords> Records;  // takes in each won level as the win screen shows
  float landedcoof = 0;     // the multiplier of the step the boss landed on (set by the step)

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void fixed_update() override;

  void StartTouch(const CallbackContext& context);
  void EndTouch(const CallbackContext& context);
  void startlevel();
  void clicktonexttrue() { clicktonext = true; }
  void nextfalse() { next = false; }
  void createlevel();
  void firstcreatelevel();

  // What the runner, the course and the crowd ask of it (see GameFlow).
  Transform* level_root() const override;
  GameObject* boss() const override { return Afroboss.get(); }
  void boss_struck() override;
  int read_saved_coins() override;
  bool count_coin() override;
  int coins() const override { return Money; }
  int level_coins() const override { return CurLevelMoney; }
  bool boss_has_landed() const override { return next; }
  void boss_landed(float multiplier) override;
  void set_stoprandom(bool value) override { stoprandom = value; }

  NewControls* controls() const { return newControls.get(); }
  // The colour theme (0-2) applied by the last level build.
  int theme() const { return theme_; }

 private:
  // The physics step's watches, in the order they run.
  void watch_for_win();
  void advance_progress();
  void watch_the_hair();
  void watch_for_loss();
  // Puts the level numbered IndLevel into the scene: theme, placement, balm.
  void build_level();
  void stop_sprays();
  // Stores "Money", then "IndLevel", and saves: after a level build and when a win shows.
  void save_progress();

  std::unique_ptr<NewControls> newControls;
  Vec3 startlen{0};  // the camera rig's offset from the runner, taken at start
  // Steps since the boss landed (the win watch) or since the runner died (the lose watch).
  float end_watch_steps_ = 0;
  int theme_ = 0;
  LevelBuilder levels_{*this};
  GameHud hud_{*this};
  Steering steering_{*this};
};

}  // namespace tr
