/*
 * Builds a game scene object by object and wires its components to each other through the same
 * public references the game reads. Templates and materials are registered first, because the
 * manager looks them up by name at the end. Then come the HUD, the runner with its hair, the
 * ground, the camera and the boss, and last the coin counter and the manager, which point at the
 * earlier pieces. Nothing is stepped here: a test adjusts the fields it needs, then calls begin().
 */
#include "support/game_fixture.h"

#include "common/tags.h"
#include "platform/physics/collider.h"

namespace tr::test {

namespace {
Text& add_text(Scene& scene, const char* name, Transform* parent) {
  return scene.create_object(name, parent).add_component<Text>();
}
}  // namespace

GameFixture::GameFixture(int authored_levels, int road_templates, int roads_num) {
  Engine& e = t.engine;
  // The names are a contract with the lookups at the end of the constructor: the default counts
  // give level0, road0 and road1. A count of 0 leaves the matching list in the manager empty.
  for (int i = 0; i < authored_levels; ++i)
    t.add_template("level" + std::to_string(i), R"({"name": "authored"})");
  t.add_template("start", R"({"name": "start"})");
  t.add_template("finish", R"({"name": "finish"})");
  for (int i = 0; i < road_templates; ++i)
    t.add_template("road" + std::to_string(i), "{\"name\": \"road" + std::to_string(i) + "\"}");
  // Created here so that the find calls for the manager's Sky, Road and RoadFast have something to
  // return.
  e.materials().get_or_create("sky");
  e.materials().get_or_create("road");
  e.materials().get_or_create("road_fast");

  GameObject& hud = scene.create_object("hud");
  level_label = &add_text(scene, "level_label", &hud.transform());
  timer = &add_text(scene, "timer", &hud.transform());
  coinlabel = &add_text(scene, "coin_label", &hud.transform());
  GameObject& coin_image = scene.create_object("coin_image", &hud.transform());
  win = &scene.create_object("win", &hud.transform());
  endtext = &add_text(scene, "endtext", &win->transform());
  win->set_active(false);
  lost = &scene.create_object("lost", &hud.transform());
  lost->set_active(false);
  hand = &scene.create_object("hand", &hud.transform());
  GameObject& bar = scene.create_object("progress_line", &hud.transform());

  GameObject& body = scene.create_object("runner");
  body.set_tag(tags::Player);
  body.transform().set_rotation(Rotation::Yaw(180));
  runner = &body.add_component<player>();
  anim = &body.add_component<Animator>();
  anim->speed = 0;
  GameObject& model = scene.create_object("stickman", &body.transform());
  GameObject& hips = scene.create_object("hips", &model.transform());
  GameObject& neck = scene.create_object("neck", &hips.transform());
  GameObject& head_hair = scene.create_object("hair", &neck.transform());
  head_hair.set_tag(tags::RootHair);
  // Model, hips and neck keep their default local positions, so the hair root sits 1.6 above the
  // runner's origin.
  head_hair.transform().set_local_position(Vec3(0, 1.6f, 0));
  roothair = &head_hair.add_component<hair>();
  roothair->a = 2;
  // Segments are siblings under the hair root, and hairbone lists them in order from seg0 to seg3.
  for (int i = 0; i < 4; ++i) {
    GameObject& seg = scene.create_object("seg" + std::to_string(i), &head_hair.transform());
    seg.set_tag(tags::Hair);
    roothair->hairbone.emplace_back(&seg.add_component<hairsigment>());
  }
  runner->anim = Ref<Animator>(anim);
  runner->roothair = Ref<hair>(roothair);
  runner->neck = Ref<Transform>(&neck.transform());
  runner->hips = Ref<GameObject>(&hips);
  runner->hair = Ref<GameObject>(&head_hair);
  runner->stickman = Ref<Transform>(&model.transform());
  runner->speed = 0.2f;

  GameObject& ground = scene.create_object("ground");
  ground.set_layer(8);
  // The box is 1 high, so a centre at -0.5 puts its top face at y = 0.
  ground.transform().set_position(Vec3(0, -0.5f, 0));
  ground.add_component<BoxCollider>().size = Vec3(200, 1, 2000);

  GameObject& cam = scene.create_object("camera");
  cam.set_tag(tags::MainCamera);
  cam.transform().set_position(Vec3(0, 5, -8));
  cam.transform().set_rotation(Rotation::euler(30, 0, 0));
  cam.add_component<Camera>();
  rig = &cam.add_component<campos>();
  rig->target = Ref<Transform>(&body.transform());
  runner->Cam = Ref<GameObject>(&cam);

  GameObject& boss_object = scene.create_object("boss");
  boss_object.set_tag(tags::afrobossroot);
  boss_object.transform().set_position(Vec3(0, 0, 76.5f));
  boss = &boss_object;

  GameObject& gm_object = scene.create_object("gm");
  gm_object.set_tag(tags::GM);
  // Refers to the object, not its manager component, so it can be set before that component
  // exists.
  runner->GM = Ref<GameObject>(&gm_object);
  GameObject& counter_object = scene.create_object("counter");
  counter_object.set_tag(tags::CoinTarget);
  // The manager is added last so every reference below is set before its awake and start.
  counter = &counter_object.add_component<CoinManager>();
  counter->coinlabel = Ref<Text>(coinlabel);
  counter->Image = Ref<Transform>(&coin_image.transform());
  gm = &gm_object.add_component<GameManager>();
  // The counter and the manager refer to each other, so both must exist before this link and the
  // one to CM are made.
  counter->GM = Ref<GameManager>(gm);
  gm->PL = Ref<player>(runner);
  gm->LevelLabel = Ref<Text>(level_label);
  gm->Timer = Ref<Text>(timer);
  gm->endtext = Ref<Text>(endtext);
  gm->ProgressBarLine = Ref<GameObject>(&bar);
  gm->CoinImage = Ref<GameObject>(&coin_image);
  gm->CoinLabel = Ref<GameObject>(&coinlabel->game_object());
  gm->Win.emplace_back(win);
  gm->Lost.emplace_back(lost);
  gm->CanvasHand = Ref<GameObject>(hand);
  gm->Cam = Ref<GameObject>(&cam);
  gm->CM = Ref<CoinManager>(counter);
  gm->Sky = e.materials().find("sky");
  gm->Road = e.materials().find("road");
  gm->RoadFast = e.materials().find("road_fast");
  for (int i = 0; i < authored_levels; ++i)
    gm->Levels.emplace_back(e.templates().find("level" + std::to_string(i)));
  gm->_Start = TemplateRef(e.templates().find("start"));
  gm->_Finish = TemplateRef(e.templates().find("finish"));
  for (int i = 0; i < road_templates; ++i)
    gm->_Roads.emplace_back(e.templates().find("road" + std::to_string(i)));
  gm->RoadsNum = roads_num;
  gm->timetonext = 50;
  // Must name the layer given to the ground object above, or the mask would miss it.
  gm->GroundMasklayers = LayerMask::of(8);
}

// The coin has a tag but no collider or other component added here; the caller places it.
GameObject& GameFixture::add_coin() {
  GameObject& coin = scene.create_object("coin");
  coin.set_tag(tags::Coin);
  return coin;
}

}  // namespace tr::test
