// Building TemplateData into scene objects: create the objects, then their components, then
// read the fields (references may point anywhere in the same file), then activate.
#include <algorithm>

#include "platform/app/engine.h"
#include "platform/core/json_float.h"
#include "platform/render/material.h"
#include "platform/scene/fields.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/scene/template_data.h"

namespace tr {

using nlohmann::json;

namespace {

constexpr int kMaxInstanceDepth = 24;

// Finds objects by path within one file: a template has one root ("." or "" is the root
// itself, "model/hips" lies below it); in a scene file the first name picks a root.
struct PathResolver {
  std::vector<GameObject*> roots;
  bool is_scene = false;

  GameObject* resolve(std::string_view path) const {
    if (!is_scene) {
      if (roots.empty()) return nullptr;
      Transform* t = roots.front()->transform().find(path);
      return t ? &t->game_object() : nullptr;
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->name() != first) continue;
      if (slash == std::string_view::npos) return r;
      if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->game_object();
    }
    return nullptr;
  }
};

// Reads a component's fields from its JSON entry. Every key must be a declared field.
class JsonFieldReader final : public FieldVisitor {
 public:
  JsonFieldReader(const json& fields, const PathResolver& paths, Engine& engine,
                  std::vector<ContentError>& errors, std::string file, std::string object_path,
                  std::string type)
      : fields_(fields),
        paths_(paths),
        engine_(engine),
        errors_(errors),
        file_(std::move(file)),
        object_path_(std::move(object_path)),
        type_(std::move(type)) {}

  void finish() {
    for (const auto& [key, value] : fields_.items()) {
      if (key == "type" || key == "enabled" || key.rfind("//", 0) == 0) continue;
      if (std::find(seen_.begin(), seen_.end(), key) == seen_.end())
        error(key, "unknown field of " + type_);
    }
  }
  void error(std::string_view field, const std::string& message) {
    errors_.push_back({file_, object_path_, type_ + "." + std::string(field), message});
  }

  void field(std::string_view name, bool& v) override {
    if (const json* j = get(name)) {
      if (j->is_boolean())
        v = j->get<bool>();
      else
        error(name, "expected true or false");
    }
  }
  void field(std::string_view name, int& v) override {
    if (const json* j = get(name)) {
      if (j->is_number_integer() && j->get<long long>() >= INT32_MIN &&
          j->get<long long>() <= INT32_MAX)
        v = j->get<int>();
      else
        error(name, "expected a whole number");
    }
  }
  void field(std::string_view name, float& v) override {
    if (const json* j = get(name)) {
      if (!json_float(*j, v)) error(name, "expected a number");
    }
  }
  void field(std::string_view name, Vec3& v) override {
    if (const json* j = get(name)) {
      Vec3 read;
      if (j->is_array() && j->size() == 3 && json_float((*j)[0], read.x) &&
          json_float((*j)[1], read.y) && json_float((*j)[2], read.z))
        v = read;
      else
        error(name, "expected [x, y, z]");
    }
  }
  void field(std::string_view name, ColorRGBA& v) override {
    if (const json* j = get(name)) {
      ColorRGBA read{0, 0, 0, 1};
      const bool ok = j->is_array() && (j->size() == 3 || j->size() == 4) &&
                      json_float((*j)[0], read.r) && json_float((*j)[1], read.g) &&
                      json_float((*j)[2], read.b) &&
                      (j->size() == 3 || json_float((*j)[3], read.a));
      if (!ok) {
        error(name, "expected [r, g, b] or [r, g, b, a]");
        return;
      }
      v = read;
    }
  }
  void field(std::string_view name, std::string& v) override {
    if (const json* j = get(name)) {
      if (j->is_string())
        v = j->get<std::string>();
      else
        error(name, "expected a string");
    }
  }
  void field(std::string_view name, LayerMask& v) override {
    if (const json* j = get(name)) {
      if (!j->is_array()) {
        error(name, "expected a list of layer numbers");
        return;
      }
      LayerMask m;
      for (const auto& e : *j) {
        if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > 31) {
          error(name, "layers are whole numbers 0-31");
          return;
        }
        m.bits |= 1u << e.get<int>();
      }
      v = m;
    }
  }
  void field(std::string_view name, Ref<GameObject>& v) override {
    if (const json* j = get(name)) {
      if (j->is_null())
        v.reset();
      else if (GameObject* o = object(name, *j))
        v = Ref<GameObject>(o);
    }
  }
  void field(std::string_view name, Ref<Transform>& v) override {
    if (const json* j = get(name)) {
      if (j->is_null())
        v.reset();
      else if (GameObject* o = object(name, *j))
        v = Ref<Transform>(&o->transform());
    }
  }
  void field(std::string_view name, std::vector<Ref<GameObject>>& v) override {
    if (const json* j = get(name)) {
      if (!j->is_array()) {
        error(name, "expected a list of object paths");
        return;
      }
      v.clear();
      for (const auto& e : *j)
        if (GameObject* o = object(name, e)) v.emplace_back(o);
    }
  }
  void field(std::string_view name, TemplateRef& v) override {
    if (const json* j = get(name)) {
      if (j->is_null())
        v = TemplateRef();
      else if (const Template* t = template_ref(name, *j))
        v = TemplateRef(t);
    }
  }
  void field(std::string_view name, std::vector<TemplateRef>& v) override {
    if (const json* j = get(name)) {
      if (!j->is_array()) {
        error(name, "expected a list of template names");
        return;
      }
      v.clear();
      for (const auto& e : *j)
        if (const Template* t = template_ref(name, e)) v.emplace_back(t);
    }
  }
  void field(std::string_view name, std::shared_ptr<Material>& v) override {
    if (const json* j = get(name)) {
      if (j->is_null()) {
        v.reset();
      } else if (!j->is_string()) {
        error(name, "expected a material name");
      } else if (auto m = engine_.materials().find(j->get<std::string>())) {
        v = m;
      } else {
        error(name, "no material named \"" + j->get<std::string>() + "\"");
      }
    }
  }
  void component_field(std::string_view name, ComponentSlot& slot) override {
    if (const json* j = get(name)) {
      if (j->is_null()) {
        slot.clear();
      } else if (GameObject* o = object(name, *j)) {
        if (!slot.bind(*o))
          error(name, "object \"" + j->get<std::string>() +
                          "\" has no component of the kind this field needs");
      }
    }
  }
  void component_list_field(std::string_view name, ComponentListSlot& slot) override {
    if (const json* j = get(name)) {
      if (!j->is_array()) {
        error(name, "expected a list of object paths");
        return;
      }
      slot.clear();
      for (const auto& e : *j) {
        GameObject* o = object(name, e);
        if (o && !slot.add(*o))
          error(name, "object \"" + e.get<std::string>() +
                          "\" has no component of the kind this field needs");
      }
    }
  }

 private:
  const json* get(std::string_view name) {
    seen_.emplace_back(name);
    const auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &*it;
  }
  GameObject* object(std::string_view name, const json& j) {
    if (!j.is_string()) {
      error(name, "expected an object path");
      return nullptr;
    }
    GameObject* o = paths_.resolve(j.get<std::string>());
    if (!o) error(name, "no object at path \"" + j.get<std::string>() + "\"");
    return o;
  }
  const Template* template_ref(std::string_view name, const json& j) {
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) {
      error(name, "expected a template name like \"@coin\"");
      return nullptr;
    }
    const std::string t = j.get<std::string>().substr(1);
    const Template* found = engine_.templates().find(t);
    if (!found) error(name, "no template named \"" + t + "\"");
    return found;
  }

  const json& fields_;
  const PathResolver& paths_;
  Engine& engine_;
  std::vector<ContentError>& errors_;
  std::string file_, object_path_, type_;
  std::vector<std::string> seen_;
};

Component* find_component_of_kind(GameObject& o, const ComponentRegistry::Kind& kind) {
  for (const auto& c : o.components())
    if (std::type_index(typeid(*c)) == kind.type) return c.get();
  return nullptr;
}

}  // namespace

class TemplateBuildPass {
 public:
  TemplateBuildPass(Scene& scene, std::vector<ContentError>& errors)
      : scene_(scene), engine_(scene.engine()), errors_(errors) {}

  std::vector<GameObject*> created;

  // Builds one file's objects under `parent`; returns its roots (empty on error).
  std::vector<GameObject*> build_file(const TemplateData& data, Transform* parent, int depth) {
    PathResolver paths;
    paths.is_scene = data.is_scene;
    struct Pending {
      const NodeDef* node;
      GameObject* object;
    };
    std::vector<Pending> plain, instances;
    const size_t errors_before = errors_.size();

    std::function<GameObject*(const NodeDef&, Transform*)> make =
        [&](const NodeDef& n, Transform* at) -> GameObject* {
      GameObject* g = nullptr;
      if (!n.instance.empty()) {
        const Template* t = engine_.templates().find(n.instance);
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
        auto roots = build_file(t->data(), at, depth + 1);
        if (roots.empty()) return nullptr;
        g = roots.front();
        if (n.has_name) g->set_name(n.name);
        if (n.has_tag) g->set_tag(n.tag);
        if (n.has_layer) g->set_layer(n.layer);
        if (n.has_active) g->active_self_ = n.active;
        if (n.has_position) g->transform().local_position_ = n.position;
        if (n.has_rotation) g->transform().local_rotation_ = Rotation::euler(n.rotation);
        if (n.has_scale) g->transform().local_scale_ = n.scale;
        g->transform().invalidate();
        instances.push_back({&n, g});
      } else {
        auto owned = std::make_unique<GameObject>(scene_, n.name);
        owned->built_ = false;
        owned->tag_ = n.tag;
        owned->layer_ = n.layer;
        owned->active_self_ = n.active;
        owned->transform_.local_position_ = n.position;
        owned->transform_.local_rotation_ = Rotation::euler(n.rotation);
        owned->transform_.local_scale_ = n.scale;
        g = &scene_.add_object(std::move(owned), at);
        created.push_back(g);
        for (const ComponentDef& c : n.components) {
          const ComponentRegistry::Kind* kind = engine_.registry().find(c.type);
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
        make(child, &g->transform());
      return g;
    };

    std::vector<GameObject*> roots;
    for (const NodeDef& n : data.roots)
      if (GameObject* g = make(n, parent)) roots.push_back(g);
    paths.roots = roots;
    if (errors_.size() != errors_before) return {};

    // Fields come after every object of the file exists, so references can point anywhere.
    for (const Pending& p : plain) {
      size_t index = 0;
      for (const ComponentDef& c : p.node->components) {
        Component& comp = *p.object->components()[index++];
        read_fields(comp, c.fields, paths, data.file, p.node->path, c.type);
      }
    }
    for (const Pending& p : instances) {
      for (const OverrideDef& o : p.node->overrides) {
        GameObject* target = o.path.empty()
                                 ? p.object
                                 : (p.object->transform().find(o.path)
                                        ? &p.object->transform().find(o.path)->game_object()
                                        : nullptr);
        const std::string label = o.path.empty() ? o.type : o.path + ":" + o.type;
        if (!target) {
          errors_.push_back({data.file, p.node->path, "set." + label, "no object at that path"});
          continue;
        }
        const ComponentRegistry::Kind* kind = engine_.registry().find(o.type);
        Component* comp = kind ? find_component_of_kind(*target, *kind) : nullptr;
        if (!comp) {
          errors_.push_back({data.file, p.node->path, "set." + label,
                             "the instance has no " + o.type + " there"});
          continue;
        }
        read_fields(*comp, o.fields, paths, data.file, p.node->path + "/" + o.path, o.type);
      }
    }
    if (errors_.size() != errors_before) return {};
    return roots;
  }

 private:
  void read_fields(Component& comp, const json& fields, const PathResolver& paths,
                   const std::string& file, const std::string& path, const std::string& type) {
    JsonFieldReader reader(fields, paths, engine_, errors_, file, path, type);
    comp.visit_fields(reader);
    reader.finish();
    ContentErrors problems;
    comp.validate(problems);
    for (const auto& item : problems.items())
      errors_.push_back({file, path, type + "." + item.field, item.message});
  }

  Scene& scene_;
  Engine& engine_;
  std::vector<ContentError>& errors_;
};

GameObject* TemplateBuilder::build(const Template& t, Transform* parent,
                                   std::vector<ContentError>& errors, bool activate,
                                   std::vector<GameObject*>* roots_out) {
  const size_t errors_before = errors.size();
  TemplateBuildPass pass(scene_, errors);
  std::vector<GameObject*> roots = pass.build_file(t.data(), parent, 0);
  if (errors.size() != errors_before || roots.empty()) {
    // Take back whatever was made; none of it ever ran.
    std::vector<Ref<GameObject>> made(pass.created.begin(), pass.created.end());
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

}  // namespace tr
