#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_context.h"
#include "platform/scene/template.h"

namespace tr {

namespace {

// Marks the scene as inside one of its phases for the guard's lifetime.
class PhaseGuard {
 public:
  explicit PhaseGuard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~PhaseGuard() { flag_ = was_; }
  PhaseGuard(const PhaseGuard&) = delete;
  PhaseGuard& operator=(const PhaseGuard&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

Scene::Scene(SceneContext& context, std::string name) : context_(context), name_(std::move(name)) {}

Engine& Scene::engine() const {
  return context_.engine();
}

Scene::~Scene() {
  // Disable everything first so systems see every component leave before any is destroyed.
  for (Transform* root : std::vector<Transform*>(roots_)) {
    GameObject& g = root->game_object();
    g.active_self_ = false;
    g.refresh_activity();
  }
  for (auto& o : objects_)
    for (auto& [type, s] : systems_)
      s->on_object_removed(*o);
  objects_.clear();
  systems_.clear();
}

void Scene::index_tag(GameObject& g) {
  if (g.tag_ != "Untagged") by_tag_[g.tag_].push_back(&g);
}

void Scene::unindex_tag(GameObject& g) {
  if (g.tag_ == "Untagged") return;  // never indexed
  const auto it = by_tag_.find(g.tag_);
  if (it == by_tag_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &g), list.end());
}

GameObject& Scene::add_object(std::unique_ptr<GameObject> object, Transform* parent) {
  object->scene_index_ = objects_.size();
  objects_.push_back(std::move(object));
  GameObject& g = *objects_.back();
  index_tag(g);
  attach(g, parent);
  return g;
}

GameObject& Scene::create_object(std::string name, Transform* parent) {
  GameObject& g = add_object(std::make_unique<GameObject>(*this, std::move(name)), parent);
  g.refresh_activity();
  return g;
}

void Scene::attach(GameObject& g, Transform* parent) {
  g.transform_.parent_ = parent;
  g.transform_.invalidate();
  // Placed now, under this parent: drawn where it is until a later step moves it.
  g.transform_.step_pose_.step = fixed_steps_;
  g.transform_.step_pose_.parts = Transform::StepPose::placed;
  auto& siblings = parent ? parent->children_ : roots_;
  g.transform_.sibling_index_ = siblings.size();
  siblings.push_back(&g.transform_);
  note_list_addition(g);
}

void Scene::detach(GameObject& g) {
  drop_from_lists(g.transform_);
  auto& siblings = g.transform_.parent_ ? g.transform_.parent_->children_ : roots_;
  const size_t at = g.transform_.sibling_index_;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at));
  for (size_t i = at; i < siblings.size(); ++i)
    siblings[i]->sibling_index_ = i;
  g.transform_.parent_ = nullptr;
  g.transform_.invalidate();
}

GameObject* Scene::instantiate(const TemplateRef& t, Transform* parent) {
  if (!t) {
    log_error("instantiate: empty template reference");
    return nullptr;
  }
  return instantiate(*t.get(), parent);
}

GameObject* Scene::instantiate(const Template& t, Transform* parent) {
  std::vector<ContentError> errors;
  GameObject* root = TemplateBuilder(*this).build(t, parent, errors);
  for (const auto& e : errors)
    log_error(e.to_string());
  return root;
}

void Scene::destroy(GameObject& object) {
  if (object.marked_for_removal_) return;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->marked_for_removal_ = true;
    for (Transform* c : g->transform_.children_)
      stack.push_back(&c->game_object());
  }
  removal_queue_.emplace_back(&object);
}

void Scene::destroy_now(GameObject& object) {
  // Marked first in any case, so its components see the same state as at the end of a frame.
  destroy(object);
  if (!in_phase_) remove_now(object);
}

std::vector<GameObject*> Scene::take_out(GameObject& object) {
  std::vector<GameObject*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform_.children_)
      subtree.push_back(&c->game_object());
  detach(object);
  for (GameObject* g : subtree)
    for (auto& [type, s] : systems_)
      s->on_object_removed(*g);
  return subtree;
}

std::unique_ptr<GameObject> Scene::release(GameObject& g) {
  const size_t index = g.scene_index_;
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->scene_index_ = index;
  }
  objects_.pop_back();
  return owned;
}

void Scene::remove_now(GameObject& object) {
  // Leave the hierarchy first: the subtree stops being active, so every component sees
  // on_disable before anything is destroyed.
  object.active_self_ = false;
  object.refresh_activity();
  const std::vector<GameObject*> subtree = take_out(object);
  for (GameObject* g : subtree)
    g->marked_for_removal_ = true;
  // A component made late in a frame may still wait for its start, an object for its place in
  // the lists: neither is to be reached.
  if (!start_queue_.empty())
    std::erase_if(start_queue_, [](Component* c) { return c->owner_->marked_for_removal_; });
  if (!list_additions_.empty())
    std::erase_if(list_additions_, [](GameObject* g) { return g->marked_for_removal_; });
  // One pass over each tag's list for the whole subtree, not one per object: a level holds
  // thousands of objects under a few tags. Marked objects elsewhere, which lookups skip
  // already, leave the lists with them.
  std::vector<const std::string*> tags;
  for (GameObject* g : subtree)
    if (g->tag_ != "Untagged" && std::find_if(tags.begin(), tags.end(), [&](const std::string* t) {
                                   return *t == g->tag_;
                                 }) == tags.end())
      tags.push_back(&g->tag_);
  for (const std::string* tag : tags)
    if (const auto it = by_tag_.find(*tag); it != by_tag_.end())
      std::erase_if(it->second, [](GameObject* g) { return g->marked_for_removal_; });
  // Children before parents, so no component outlives the object it hangs under.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    std::unique_ptr<GameObject> owned = release(**it);
    owned->transform_.children_.clear();
  }
}

void Scene::end_frame() {
  const PhaseGuard phase(in_phase_);
  // Removal may mark more objects (a component's on_disable can destroy others).
  while (!removal_queue_.empty()) {
    std::vector<Ref<GameObject>> queue;
    queue.swap(removal_queue_);
    for (auto& ref : queue)
      if (GameObject* g = ref.get()) remove_now(*g);
  }
}

GameObject* Scene::find_with_tag(std::string_view tag) const {
  const auto it = by_tag_.find(std::string(tag));
  if (it == by_tag_.end()) return nullptr;
  for (GameObject* g : it->second)
    if (g->active_in_hierarchy_ && !g->marked_for_removal_) return g;
  return nullptr;
}

std::vector<GameObject*> Scene::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  const auto it = by_tag_.find(std::string(tag));
  if (it == by_tag_.end()) return out;
  for (GameObject* g : it->second)
    if (g->active_in_hierarchy_ && !g->marked_for_removal_) out.push_back(g);
  return out;
}

GameObject* Scene::find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Transform* root : roots_) {
    if (root->game_object().name() != first) continue;
    if (slash == std::string_view::npos) return &root->game_object();
    if (Transform* t = root->find(path.substr(slash + 1))) return &t->game_object();
  }
  return nullptr;
}

void Scene::queue_start(Component& c) {
  if (c.start_queued_ || c.started_) return;
  c.start_queued_ = true;
  start_queue_.push_back(&c);
}

void Scene::ensure_started(Component& c) {
  if (c.started_ || !c.live_) return;
  c.started_ = true;
  c.start();
}

void Scene::start_pending() {
  // Starts run as inside a phase, as they do at the head of one.
  const PhaseGuard phase(in_phase_);
  run_starts();
}

void Scene::run_starts() {
  // Starts may instantiate objects whose components queue more starts: run until empty.
  while (!start_queue_.empty()) {
    std::vector<Component*> queue;
    queue.swap(start_queue_);
    for (Component* c : queue) {
      c->start_queued_ = false;
      if (c->owner_->marked_for_removal_) continue;
      if (c->live_) ensure_started(*c);
      // A component disabled before its start is queued again at its next on_enable.
    }
  }
}

namespace {

int depth_of(const Transform* t) {
  int d = 0;
  for (t = t->parent(); t; t = t->parent())
    ++d;
  return d;
}

// Whether `a` comes before `b` in walking order (a parent before its children, siblings in
// order), for two different objects of one scene.
bool walks_before(const Transform* a, const Transform* b) {
  int da = depth_of(a), db = depth_of(b);
  const bool a_higher = da < db;
  for (; da > db; --da)
    a = a->parent();
  for (; db > da; --db)
    b = b->parent();
  if (a == b) return a_higher;  // an ancestor walks before its descendants
  while (a->parent() != b->parent()) {
    a = a->parent();
    b = b->parent();
  }
  return a->sibling_index() < b->sibling_index();
}

bool is_within(const Transform* t, const Transform& top) {
  for (; t; t = t->parent())
    if (t == &top) return true;
  return false;
}

// The entries of `top`'s subtree in a list in walking order: [first, last).
std::pair<size_t, size_t> segment_of(const std::vector<Component*>& list, const Transform& top) {
  auto object = [](const Component* c) { return &c->game_object().transform(); };
  const auto first = std::partition_point(
      list.begin(), list.end(), [&](const Component* c) { return walks_before(object(c), &top); });
  const auto last = std::partition_point(
      first, list.end(), [&](const Component* c) { return is_within(object(c), top); });
  return {static_cast<size_t>(first - list.begin()), static_cast<size_t>(last - list.begin())};
}

}  // namespace

void Scene::note_list_addition(GameObject& g) {
  if (g.list_pending_) return;
  g.list_pending_ = true;
  list_additions_.push_back(&g);
}

void Scene::drop_from_lists(const Transform& top) {
  if (lists_dirty_) return;
  for (std::vector<Component*>* list : {&fixed_list_, &update_list_, &late_list_}) {
    const auto [first, last] = segment_of(*list, top);
    if (first == last) continue;
    if (walking_) {
      lists_dirty_ = true;  // the list being walked keeps its entries until the walk ends
      return;
    }
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(first),
                list->begin() + static_cast<std::ptrdiff_t>(last));
  }
}

void Scene::note_list_stop(GameObject& g) {
  if (lists_dirty_) return;
  if (walking_)
    stopped_in_walk_.push_back(&g);
  else
    drop_stopped(g.transform_);
}

void Scene::drop_stopped(const Transform& top) {
  for (std::vector<Component*>* list : {&fixed_list_, &update_list_, &late_list_}) {
    const auto [first, last] = segment_of(*list, top);
    const auto begin = list->begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = list->begin() + static_cast<std::ptrdiff_t>(last);
    list->erase(std::remove_if(begin, end, [](const Component* c) { return !c->live_; }), end);
  }
}

void Scene::add_to_lists(GameObject& top) {
  std::vector<Component*> fixed, update, late;
  collect_hooks({&top.transform_}, fixed, update, late);
  auto put = [&](std::vector<Component*>& list, const std::vector<Component*>& entries) {
    const auto [first, last] = segment_of(list, top.transform_);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(first),
               list.begin() + static_cast<std::ptrdiff_t>(last));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(first), entries.begin(), entries.end());
  };
  put(fixed_list_, fixed);
  put(update_list_, update);
  put(late_list_, late);
}

void Scene::compact_lists() {
  auto stopped = [](Component::Hook hook) {
    return [hook](const Component* c) {
      return !c->live_ || c->owner_->marked_for_removal_ || !c->wants(hook);
    };
  };
  std::erase_if(fixed_list_, stopped(Component::kFixedUpdate));
  std::erase_if(update_list_, stopped(Component::kUpdate));
  std::erase_if(late_list_, stopped(Component::kLateUpdate));
  list_garbage_ = 0;
}

void Scene::update_lists() {
  if (lists_dirty_) {
    rebuild_lists();
  } else {
    // Only the topmost of nested additions: its subtree holds the others.
    std::vector<GameObject*> additions;
    additions.swap(list_additions_);
    for (GameObject* g : additions) {
      bool nested = false;
      for (const Transform* p = g->transform_.parent_; p && !nested; p = p->parent_)
        nested = p->owner_.list_pending_;
      if (!nested && g->active_in_hierarchy_ && !g->marked_for_removal_)
        list_additions_.push_back(g);
    }
    for (GameObject* g : additions)
      g->list_pending_ = false;
    for (GameObject* g : list_additions_)
      add_to_lists(*g);
    // Stopped entries cost the walk a check each: gone once there are more than a few.
    if (list_garbage_ > 64) compact_lists();
  }
  list_additions_.clear();
}

void Scene::rebuild_lists() {
  lists_dirty_ = false;
  stopped_in_walk_.clear();
  for (GameObject* g : list_additions_)
    g->list_pending_ = false;
  list_garbage_ = 0;
  fixed_list_.clear();
  update_list_.clear();
  late_list_.clear();
  collect_hooks({roots_.rbegin(), roots_.rend()}, fixed_list_, update_list_, late_list_);
}

void Scene::collect_hooks(std::vector<Transform*> stack, std::vector<Component*>& fixed,
                          std::vector<Component*>& update, std::vector<Component*>& late) {
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& g = t->game_object();
    if (!g.active_in_hierarchy_ || g.marked_for_removal_) continue;
    for (auto& c : g.components_) {
      if (!c->live_) continue;
      if (c->wants(Component::kFixedUpdate)) fixed.push_back(c.get());
      if (c->wants(Component::kUpdate)) update.push_back(c.get());
      if (c->wants(Component::kLateUpdate)) late.push_back(c.get());
    }
    stack.insert(stack.end(), t->children_.rbegin(), t->children_.rend());
  }
}

template <class F>
void Scene::walk(Component::Hook hook, std::vector<Component*>& list, F&& call) {
  run_starts();
  update_lists();
  walking_ = true;
  // The list is not rebuilt while it is walked; objects made now join at the next phase.
  // Components and their objects lie all over the heap: each is asked for a few calls ahead
  // (the component first, its object once the component is in), so a long list of sleepers
  // costs a stride, not a wait on memory, per entry.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + 2 * kAhead < list.size()) __builtin_prefetch(list[i + 2 * kAhead]);
    if (i + kAhead < list.size()) __builtin_prefetch(list[i + kAhead]->owner_);
    Component* c = list[i];
    if (!c->live_ || c->owner_->marked_for_removal_ || !c->wants(hook)) continue;
    ensure_started(*c);
    call(*c);
  }
  walking_ = false;
  if (!stopped_in_walk_.empty()) {
    std::vector<GameObject*> stopped;
    stopped.swap(stopped_in_walk_);
    if (!lists_dirty_)
      for (GameObject* g : stopped)
        drop_stopped(g->transform_);
  }
}

void Scene::fixed_step() {
  const PhaseGuard phase(in_phase_);
  stepping_ = ++fixed_steps_;
  walk(Component::kFixedUpdate, fixed_list_, [](Component& c) { c.fixed_update(); });
  for (size_t i = 0; i < systems_.size(); ++i)
    systems_[i].second->after_fixed_update();
  stepping_ = 0;
}

void Scene::frame_update() {
  const PhaseGuard phase(in_phase_);
  walk(Component::kUpdate, update_list_, [](Component& c) { c.update(); });
  for (size_t i = 0; i < systems_.size(); ++i)
    systems_[i].second->after_update();
  walk(Component::kLateUpdate, late_list_, [](Component& c) { c.late_update(); });
}

void Scene::move_to(GameObject& root_object, Scene& target) {
  if (&target == this || root_object.transform_.parent_) return;
  // Leave this scene's systems as if removed, then join the target's as if created there.
  const bool active = root_object.active_self_;
  root_object.active_self_ = false;
  root_object.refresh_activity();
  root_object.active_self_ = active;
  for (GameObject* g : take_out(root_object)) {
    unindex_tag(*g);
    std::unique_ptr<GameObject> owned = release(*g);
    owned->scene_ = &target;
    owned->scene_index_ = target.objects_.size();
    target.objects_.push_back(std::move(owned));
    target.index_tag(*g);
  }
  // Additions waiting here for the moved objects are the target's now: it builds its lists anew.
  std::erase_if(list_additions_, [this](GameObject* g) {
    if (g->scene_ == this) return false;
    g->list_pending_ = false;
    return true;
  });
  root_object.transform_.sibling_index_ = target.roots_.size();
  target.roots_.push_back(&root_object.transform_);
  target.lists_dirty_ = true;
  root_object.refresh_activity();
}

}  // namespace tr
