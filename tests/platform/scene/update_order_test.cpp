// The order in which the scene calls fixed_update, update and late_update (roots in order, an
// object's components before its children's, inactive and removed objects left out) holds
// through any mix of changes: objects made, moved under other parents, switched off and on,
// components added, enabled and disabled, objects removed at the frame's end or at once, and
// objects moved by a component in the middle of a step.
#include <functional>
#include <random>

#include "support/test_engine.h"

namespace tr::test {
namespace {

std::vector<std::string>* g_calls = nullptr;

// Every hook, each call noted as "hook:name".
class Ticker : public Component {
 public:
  std::string name;
  void fixed_update() override { g_calls->push_back("fixed:" + name); }
  void update() override { g_calls->push_back("update:" + name); }
  void late_update() override { g_calls->push_back("late:" + name); }
};

// The fixed step only: its frame hooks drop out after their first call.
class FixedOnly : public Ticker {
 public:
  void update() override { Component::update(); }
  void late_update() override { Component::late_update(); }
};

// Acts on the scene from inside the fixed step, as game code does.
class Meddler : public Component {
 public:
  std::function<void()> act;
  void fixed_update() override {
    if (act) act();
    act = nullptr;
  }
};

// What the scene should call for `hook` now, worked out from the tree.
std::vector<std::string> expected(Scene& scene, const char* hook) {
  std::vector<std::string> out;
  std::function<void(Transform&)> visit = [&](Transform& t) {
    GameObject& g = t.game_object();
    if (!g.active_in_hierarchy() || g.marked_for_removal()) return;
    for (const auto& c : g.components()) {
      auto* ticker = dynamic_cast<Ticker*>(c.get());
      if (!ticker || !ticker->is_active_and_enabled()) continue;
      if (std::string(hook) != "fixed" && dynamic_cast<FixedOnly*>(ticker)) continue;
      out.push_back(std::string(hook) + ":" + ticker->name);
    }
    for (Transform* child : t.children())
      visit(*child);
  };
  for (Transform* root : std::vector<Transform*>(scene.roots()))
    visit(*root);
  return out;
}

void play_random_changes(unsigned seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  TestEngine te;
  Scene scene(te.engine);
  std::vector<std::string> calls;
  g_calls = &calls;
  std::mt19937 random(seed);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  int made = 0;
  // Every object that may still be in the scene, found by name when picked.
  std::vector<std::string> names;
  auto find = [&](const std::string& name) -> GameObject* {
    std::function<GameObject*(Transform&)> search = [&](Transform& t) -> GameObject* {
      if (t.game_object().name() == name && !t.game_object().marked_for_removal())
        return &t.game_object();
      for (Transform* c : t.children())
        if (GameObject* g = search(*c)) return g;
      return nullptr;
    };
    for (Transform* root : scene.roots())
      if (GameObject* g = search(*root)) return g;
    return nullptr;
  };
  auto some_object = [&]() -> GameObject* {
    for (int tries = 0; tries < 8 && !names.empty(); ++tries)
      if (GameObject* g = find(names[pick(names.size())])) return g;
    return nullptr;
  };
  auto add_ticker = [&](GameObject& g) {
    Ticker& t = pick(3) == 0 ? g.add_component<FixedOnly>() : g.add_component<Ticker>();
    t.name = g.name() + "." + std::to_string(g.components().size());
  };
  auto make = [&](GameObject* parent) {
    std::string name = "o";  // appended: GCC 12 warns falsely on "o" + std::string
    name += std::to_string(made++);
    GameObject& g = scene.create_object(name, parent ? &parent->transform() : nullptr);
    names.push_back(g.name());
    for (size_t i = pick(3); i > 0; --i)
      add_ticker(g);
    return &g;
  };
  Meddler& meddler = scene.create_object("meddler").add_component<Meddler>();
  for (int i = 0; i < 12; ++i)
    make(i > 2 ? some_object() : nullptr);

  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    GameObject* g = some_object();
    GameObject* other = some_object();
    switch (pick(10)) {
      case 0:
        make(pick(4) == 0 ? nullptr : g);
        break;
      case 1:
        if (g) add_ticker(*g);
        break;
      case 2:
        if (g && !g->components().empty()) {
          Component& c = *g->components()[pick(g->components().size())];
          c.set_enabled(!c.enabled());
        }
        break;
      case 3:
        if (g) g->set_active(!g->active_self());
        break;
      case 4:
        if (g && (!other || !other->transform().is_child_of(g->transform())))
          g->transform().set_parent(other && other != g ? &other->transform() : nullptr, false);
        break;
      case 5:
        if (g && pick(3) == 0) scene.destroy(*g);
        break;
      case 6:
        if (g && pick(3) == 0) scene.destroy_now(*g);
        break;
      case 7: {  // a subtree made in one go, as a template builds one
        GameObject* top = make(g);
        GameObject* first = make(top);
        make(top);
        make(first);
        break;
      }
      default:  // moved or made from inside the step: the step walks on as it began
        meddler.act = [&, g, other] {
          // Under an active parent only: one switched off by the move would drop out at once.
          GameObject* parent = other && other->active_in_hierarchy() ? other : nullptr;
          if (g && g != parent && (!parent || !parent->transform().is_child_of(g->transform())))
            g->transform().set_parent(parent ? &parent->transform() : nullptr, false);
          make(parent);
        };
        break;
    }
    // Between the phases, as the loop runs them: the step, then the frame with its removals.
    const std::vector<std::string> want_fixed = expected(scene, "fixed");
    calls.clear();
    te.engine.run_fixed_step(scene);
    ASSERT_EQ(calls, want_fixed);
    std::vector<std::string> want_frame = expected(scene, "update");
    for (const std::string& late : expected(scene, "late"))
      want_frame.push_back(late);
    calls.clear();
    te.engine.run_frame(scene, 0.02f, 0.02f);
    ASSERT_EQ(calls, want_frame);
  }
  g_calls = nullptr;
}

TEST(UpdateOrder, HoldsThroughRandomChangesToTheScene) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 12345u})
    play_random_changes(seed);
}

}  // namespace
}  // namespace tr::test
