// Building TemplateData into scene objects: create the objects, then their components, then
// fill in the fields (references may point anywhere in the same file), then activate.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_context.h"
#include "platform/scene/template.h"
#include "platform/scene/template_data.h"
#include "platform/scene/template_fields.h"

namespace tr {

using nlohmann::json;

namespace {

Component* find_component_of_kind(GameObject& o, const ComponentRegistry::Kind& kind) {
  for (const auto& c : o.components()) {
    const Component& component = *c;
    if (std::type_index(typeid(component)) == kind.type) return c.get();
  }
  return nullptr;
}

}  // namespace

class TemplateBuildPass {
 public:
  TemplateBuildPass(Scene& scene, std::vector<ContentError>& errors)
      : scene_(scene), context_(scene.context()), errors_(errors) {}

  std::vector<GameObject*> created;

  // Builds one file's objects under `parent`; returns its roots (empty on error). `depth`
  // counts the instances this file is built within, `level` the objects above its roots.
  std::vector<GameObject*> build_file(const TemplateData& data, Transform* parent, int depth,
                                      int level) {
    PathResolver paths;
    paths.is_scene = data.is_scene;
    struct Pending {
      const NodeDef* node;
      GameObject* object;
    };
    std::vector<Pending> plain, instances;
    const size_t errors_before = errors_.size();

    std::function<GameObject*(const NodeDef&, Transform*, int)> make =
        [&](const NodeDef& n, Transform* at, int at_level) -> GameObject* {
      if (too_many_) return nullptr;
      if (at_level >= kMaxObjectDepth) {
        errors_.push_back({data.file, n.path, "",
                           "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                               " levels here, with the instances around it"});
        return nullptr;
      }
      GameObject* g = nullptr;
      if (!n.instance.empty()) {
        const Template* t = context_.templates().find(n.instance);
        if (!t) {
          errors_.push_back(
              {data.file, n.path, "instance", "no template named \"" + n.instance + "\""});
          return nullptr;
        }
        if (depth >= kMaxInstanceDepth) {
          errors_.push_back(
              {data.file, n.path, "instance",
               "instances nest too deep (does \"" + n.instance + "\" contain itself?)"});
          return nullptr;
        }
        auto roots = build_file(t->data(), at, depth + 1, at_level);
        if (roots.empty()) return nullptr;
        g = roots.front();
        if (n.has_name) g->set_name(n.name);
        if (n.has_tag) g->set_tag(n.tag);
        if (n.has_layer) g->set_layer(n.layer);
        if (n.has_active) g->active_self_ = n.active;
        if (n.has_position) g->transform().local_position_ = n.position;
        if (n.has_rotation) g->transform().local_rotation_ = n.local_rotation;
        if (n.has_scale) g->transform().local_scale_ = n.scale;
        g->transform().invalidate();
        instances.push_back({&n, g});
      } else {
        if (created.size() >= kMaxBuildObjects) {
          // A check at load finds the templates that would multiply so; this is the backstop
          // for templates built unchecked.
          errors_.push_back(
              {data.file, n.path, "",
               "the build makes more than " + std::to_string(kMaxBuildObjects) + " objects"});
          too_many_ = true;
          return nullptr;
        }
        auto owned = std::make_unique<GameObject>(scene_, n.name);
        owned->built_ = false;
        owned->tag_ = n.tag;
        owned->layer_ = n.layer;
        owned->active_self_ = n.active;
        owned->transform_.local_position_ = n.position;
        owned->transform_.local_rotation_ = n.local_rotation;
        owned->transform_.local_scale_ = n.scale;
        owned->transform_.children_.reserve(n.children.size());
        owned->components_.reserve(n.components.size());
        g = &scene_.add_object(std::move(owned), at);
        created.push_back(g);
        for (const ComponentDef& c : n.components) {
          const ComponentRegistry::Kind* kind = find_kind(c.type, c.fields);
          if (!kind) {
            errors_.push_back({data.file, n.path, c.type, "unknown component type"});
            continue;
          }
          auto comp = kind->make();
          comp->enabled_ = c.enabled;
          g->add_component(std::move(comp));
        }
        plain.push_back({&n, g});
      }
      for (const NodeDef& child : n.children)
        make(child, &g->transform(), at_level + 1);
      return g;
    };

    std::vector<GameObject*> roots;
    for (const NodeDef& n : data.roots)
      if (GameObject* g = make(n, parent, level)) roots.push_back(g);
    paths.roots = roots;
    if (errors_.size() != errors_before) return {};

    // Fields come after every object of the file exists, so references can point anywhere.
    for (const Pending& p : plain) {
      size_t index = 0;
      for (const ComponentDef& c : p.node->components) {
        Component& comp = *p.object->components()[index++];
        const ComponentRegistry::Kind& kind = *find_kind(c.type, c.fields);
        read_fields(comp, kind, c.fields, paths, data.file, p.node->path, c.type);
      }
    }
    for (const Pending& p : instances) {
      for (const OverrideDef& o : p.node->overrides) {
        GameObject* target = o.path.empty()
                                 ? p.object
                                 : (p.object->transform().find(o.path)
                                        ? &p.object->transform().find(o.path)->game_object()
                                        : nullptr);
        if (!target) {
          errors_.push_back({data.file, p.node->path, "set." + o.label, "no object at that path"});
          continue;
        }
        const ComponentRegistry::Kind* kind = find_kind(o.type, o.fields);
        Component* comp = kind ? find_component_of_kind(*target, *kind) : nullptr;
        if (!comp) {
          errors_.push_back({data.file, p.node->path, "set." + o.label,
                             "the instance has no " + o.type + " there"});
          continue;
        }
        read_fields(*comp, *kind, o.fields, paths, data.file, o.object_path, o.type);
      }
    }
    if (errors_.size() != errors_before) return {};
    return roots;
  }

 private:
  // An entry is decoded at its first clean build and copied from then on; an entry with errors
  // keeps its JSON and is read afresh each time, so content added since is seen.
  void read_fields(Component& comp, const ComponentRegistry::Kind& kind, const EntryFields& fields,
                   const PathResolver& paths, const std::string& file, const std::string& path,
                   const std::string& type) {
    const DecodedFields* decoded = fields.decoded.get();
    if (decoded && decoded->context == &context_ && decoded->type == kind.type) {
      apply_fields(comp, *decoded, paths, context_, errors_, file, path, type);
      return;
    }
    if (decoded) {
      // Its JSON went when it was decoded, for another context or class registered by this name.
      errors_.push_back(
          {file, path, type,
           "was read for another engine or component class and cannot be read again"});
      return;
    }
    DecodedFields fresh = decode_fields(comp, kind, fields.json, context_);
    apply_fields(comp, fresh, paths, context_, errors_, file, path, type);
    if (fresh.has_errors) return;
    fields.decoded = std::make_shared<const DecodedFields>(std::move(fresh));
    fields.json = nullptr;
  }

  // The kind an entry names: the one it was decoded for while no kind has been added since.
  const ComponentRegistry::Kind* find_kind(const std::string& type, const EntryFields& fields) {
    const DecodedFields* decoded = fields.decoded.get();
    if (decoded && decoded->context == &context_ &&
        decoded->kind_generation == context_.registry().generation())
      return decoded->kind;
    return context_.registry().find(type);
  }

  Scene& scene_;
  SceneContext& context_;
  std::vector<ContentError>& errors_;
  bool too_many_ = false;  // the object cap was reached: nothing more is made
};

namespace {

int levels_above(const Transform* parent) {
  int n = 0;
  for (const Transform* t = parent; t; t = t->parent())
    ++n;
  return n;
}

// The instances among the library's templates, checked before any is built: a template that
// contains itself through any chain of instances would build without end, and templates that
// instance each other several times over multiply into millions of objects.
class InstanceCheck {
 public:
  InstanceCheck(const TemplateLibrary& library, std::vector<ContentError>& errors)
      : library_(library), errors_(errors) {}

  // The objects one build of `t` makes (at most one past the cap), or nullopt when it cannot
  // be built; the error is given once, where the fault is.
  std::optional<size_t> objects(const Template& t) {
    if (const auto it = done_.find(&t); it != done_.end()) return it->second;
    chain_.push_back(&t);
    std::optional<size_t> total = size_t{0};
    for (const NodeDef& root : t.data().roots)
      total = add(total, count(t, root));
    chain_.pop_back();
    if (total && *total > kMaxBuildObjects) {
      errors_.push_back({t.file(), "", "",
                         "builds more than " + std::to_string(kMaxBuildObjects) +
                             " objects through its instances"});
      total.reset();
    }
    done_[&t] = total;
    return total;
  }

 private:
  static std::optional<size_t> add(std::optional<size_t> a, std::optional<size_t> b) {
    if (!a || !b) return std::nullopt;
    return std::min(*a + *b, kMaxBuildObjects + 1);
  }

  std::optional<size_t> count(const Template& in, const NodeDef& n) {
    std::optional<size_t> total = size_t{1};
    if (!n.instance.empty()) {
      const Template* t = library_.find(n.instance);
      // A missing template is the build's to report.
      if (t && std::find(chain_.begin(), chain_.end(), t) != chain_.end()) {
        std::string loop;
        for (auto it = std::find(chain_.begin(), chain_.end(), t); it != chain_.end(); ++it)
          loop += (*it)->name() + " -> ";
        errors_.push_back({in.file(), n.path, "instance",
                           "\"" + t->name() + "\" contains itself (" + loop + t->name() + ")"});
        return std::nullopt;
      }
      if (t && chain_.size() >= static_cast<size_t>(kMaxInstanceDepth)) {
        errors_.push_back(
            {in.file(), n.path, "instance",
             "instances nest deeper than " + std::to_string(kMaxInstanceDepth) + " templates"});
        return std::nullopt;
      }
      if (t) total = objects(*t);
    }
    for (const NodeDef& child : n.children)
      total = add(total, count(in, child));
    return total;
  }

  const TemplateLibrary& library_;
  std::vector<ContentError>& errors_;
  std::map<const Template*, std::optional<size_t>> done_;
  std::vector<const Template*> chain_;  // the templates being counted, outermost first
};

}  // namespace

GameObject* TemplateBuilder::build(const Template& t, Transform* parent,
                                   std::vector<ContentError>& errors, bool activate,
                                   std::vector<GameObject*>* roots_out) {
  const size_t errors_before = errors.size();
  TemplateBuildPass pass(scene_, errors);
  std::vector<GameObject*> roots = pass.build_file(t.data(), parent, 0, levels_above(parent));
  if (errors.size() != errors_before || roots.empty()) {
    // Take back whatever was made; none of it ever ran. The outermost objects take everything
    // made below them along: one removal each, not one per object (a build stopped at the
    // object cap leaves tens of thousands).
    std::vector<Ref<GameObject>> made;
    for (GameObject* g : pass.created)
      if (g->transform().parent() == parent) made.emplace_back(g);
    for (auto it = made.rbegin(); it != made.rend(); ++it)
      if (GameObject* g = it->get()) scene_.remove_now(*g);
    return nullptr;
  }
  for (GameObject* g : pass.created)
    g->built_ = true;
  if (activate)
    for (GameObject* r : roots)
      r->refresh_activity();
  if (roots_out) *roots_out = roots;
  return roots.front();
}

// Here rather than with the parsing: checking a template means building it into a scene.
std::vector<ContentError> TemplateLibrary::validate(SceneContext& context) const {
  std::vector<ContentError> errors;
  InstanceCheck instances(*this, errors);
  Scene scratch(context, "validation");
  auto check = [&](const Template& t) {
    if (!instances.objects(t)) return;  // it would not end, or not fit: said already
    std::vector<GameObject*> roots;
    TemplateBuilder(scratch).build(t, nullptr, errors, false, &roots);
    for (GameObject* r : roots)
      scratch.destroy(*r);
    scratch.end_frame();
  };
  for (const auto& [name, t] : templates_)
    check(*t);
  for (const auto& [name, t] : scenes_)
    check(*t);
  // A fault in a template shows in every build that instances it: say it once.
  std::vector<ContentError> once;
  std::set<std::string> seen;
  for (ContentError& e : errors)
    if (seen.insert(e.to_string()).second) once.push_back(std::move(e));
  return once;
}

}  // namespace tr
