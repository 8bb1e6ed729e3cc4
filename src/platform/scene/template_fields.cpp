// Decoding a component entry's JSON into field values once, and copying them into each new
// component. The decoder keeps every problem it finds with the field it belongs to, so a build
// from the decoded form reports the same errors, in the same order, as reading the JSON did.
#include "platform/scene/template_fields.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/core/json_float.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_context.h"
#include "platform/scene/template.h"

namespace tr {

using nlohmann::json;

// Turns a component entry's JSON into typed values once, then assigns those values to each
// component built from it. decode_fields walks a prototype with FieldDecoder; apply_fields walks a
// new component with FieldWriter and then runs its validation. The two visitors share no field
// names, only ordinals counted from zero, so visit_fields must visit the same fields in the same
// order on both components. Object paths and template names stay text until the writer looks them
// up, because the objects belong to one build; materials are looked up while decoding. A refused
// value leaves the component's field as it was.
GameObject* PathResolver::resolve(std::string_view path) const {
  if (!is_scene) {
    if (roots.empty()) return nullptr;
    Transform* t = roots.front()->transform().find(path);
    return t ? &t->game_object() : nullptr;
  }
  // For "door/handle" the root name is "door" and the rest is "handle"; with no slash, substr(0,
  // npos) takes the whole path as the root name.
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    // Several roots may share a name, so a root that lacks the rest of the path does not end the
    // search; the next one of that name is tried.
    if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->game_object();
  }
  return nullptr;
}

namespace {

// Visits the prototype's fields and reads each one the entry sets. Every key must be a field.
class FieldDecoder final : public FieldVisitor {
 public:
  // Keeps references to the entry and the context, so both must outlive the decoder.
  FieldDecoder(const json& entry, SceneContext& context) : entry_(entry), context_(context) {}

  // Call it once, after visit_fields: a key counts as known only if the visit put its name in
  // seen_, and the result is moved out.
  DecodedFields finish() {
    for (const auto& [key, value] : entry_.items()) {
      // "type" and "enabled" describe the entry itself rather than a field, and keys that start
      // with "//" are comments.
      if (key == "type" || key == "enabled" || key.rfind("//", 0) == 0) continue;
      if (std::find(seen_.begin(), seen_.end(), key) == seen_.end()) {
        out_.unknown.push_back(key);
        out_.has_errors = true;
      }
    }
    return std::move(out_);
  }

  void field(std::string_view name, bool& v) override { scalar<bool>(name, v); }
  void field(std::string_view name, int& v) override { scalar<int>(name, v); }
  void field(std::string_view name, float& v) override { scalar<float>(name, v); }
  void field(std::string_view name, Vec3& v) override { scalar<Vec3>(name, v); }
  void field(std::string_view name, ColorRGBA& v) override { scalar<ColorRGBA>(name, v); }
  void field(std::string_view name, std::string& v) override { scalar<std::string>(name, v); }
  void field(std::string_view name, LayerMask& v) override { scalar<LayerMask>(name, v); }
  void field(std::string_view name, Ref<GameObject>&) override { object_path(name); }
  void field(std::string_view name, Ref<Transform>&) override { object_path(name); }
  void field(std::string_view name, std::vector<Ref<GameObject>>&) override { path_list(name); }
  void component_field(std::string_view name, ComponentSlot&) override { object_path(name); }
  void component_list_field(std::string_view name, ComponentListSlot&) override { path_list(name); }

  // A null clears the reference. A bad name has already been refused by template_ref, so nothing
  // is put and the value stays std::monostate.
  void field(std::string_view name, TemplateRef&) override {
    if (const json* j = get(name)) {
      if (j->is_null())
        put(FieldNull{});
      else if (auto t = template_ref(*j))
        put(std::move(*t));
    }
  }
  void field(std::string_view name, std::vector<TemplateRef>&) override {
    if (const json* j = get(name)) {
      if (!j->is_array()) {
        refuse("expected a list of template names");
        return;
      }
      // Bad elements are left out, each with its own error under the same ordinal, and the good
      // ones are still stored.
      std::vector<TemplateName> list;
      for (const auto& e : *j)
        if (auto t = template_ref(e)) list.push_back(std::move(*t));
      put(std::move(list));
    }
  }
  void field(std::string_view name, std::shared_ptr<Material>&) override {
    if (const json* j = get(name)) {
      if (j->is_null()) {
        put(FieldNull{});
      } else if (!j->is_string()) {
        refuse("expected a material name");
      } else if (auto m = context_.find_material(j->get<std::string>())) {
        // The material pointer itself is stored, so every component filled from this entry shares
        // one Material. Templates, by contrast, are stored by name.
        put(std::move(m));
      } else {
        refuse("no material named \"" + j->get<std::string>() + "\"");
      }
    }
  }

 private:
  // Starts the decoded field of the field being visited; nullptr when the entry leaves it.
  const json* get(std::string_view name) {
    // The count goes up for absent fields too. If the entry sets only the third field visited,
    // that field must get ordinal 2 for the writer to match it.
    const auto ordinal = next_++;
    // Recorded before the lookup, once per visited field, for the unknown key check in finish.
    seen_.emplace_back(name);
    const auto it = entry_.find(name);
    if (it == entry_.end()) return nullptr;
    // The slot starts as std::monostate and stays so unless put fills it. A refused field
    // therefore still has its place in the list.
    out_.fields.push_back({ordinal, {}});
    return &*it;
  }
  // put and refuse both act on the last slot, so they may be called only after get has returned a
  // value for the current field.
  void put(FieldValue value) { out_.fields.back().value = std::move(value); }
  void refuse(std::string message) {
    out_.errors.push_back({out_.fields.back().ordinal, std::move(message)});
    out_.has_errors = true;
  }

  // The unnamed parameter only selects the type; the prototype's own value is neither read nor
  // changed.
  template <class T>
  void scalar(std::string_view name, const T&) {
    if (const json* j = get(name)) {
      // Reading goes into a local, so a value that fails halfway, such as [1, 2, "x"], is dropped
      // whole.
      T value{};
      if (const char* problem = read(*j, value))
        refuse(problem);
      else
        put(std::move(value));
    }
  }
  // Each returns nullptr when `j` holds a value of the kind, or what it expected.
  static const char* read(const json& j, bool& v) {
    if (!j.is_boolean()) return "expected true or false";
    v = j.get<bool>();
    return nullptr;
  }
  static const char* read(const json& j, int& v) {
    // Two checks give two messages: 1.5 is no whole number, while 3000000000 is one but does not
    // fit an int.
    if (!j.is_number_integer()) return "expected a whole number";
    long long n = 0;
    if (!json_integer(j, INT32_MIN, INT32_MAX, n))
      return "expected a whole number from -2147483648 to 2147483647";
    v = static_cast<int>(n);
    return nullptr;
  }
  static const char* read(const json& j, float& v) {
    return json_float(j, v) ? nullptr : "expected a number";
  }
  static const char* read(const json& j, Vec3& v) {
    // The size is tested before any indexing, because operator[] on a const json array does not
    // check bounds.
    const bool ok = j.is_array() && j.size() == 3 && json_float(j[0], v.x) &&
                    json_float(j[1], v.y) && json_float(j[2], v.z);
    return ok ? nullptr : "expected [x, y, z]";
  }
  static const char* read(const json& j, ColorRGBA& v) {
    // Alpha is set to 1 first, so a three-element colour comes out opaque.
    v = ColorRGBA{0, 0, 0, 1};
    const bool ok = j.is_array() && (j.size() == 3 || j.size() == 4) && json_float(j[0], v.r) &&
                    json_float(j[1], v.g) && json_float(j[2], v.b) &&
                    (j.size() == 3 || json_float(j[3], v.a));
    return ok ? nullptr : "expected [r, g, b] or [r, g, b, a]";
  }
  static const char* read(const json& j, std::string& v) {
    if (!j.is_string()) return "expected a string";
    v = j.get<std::string>();
    return nullptr;
  }
  static const char* read(const json& j, LayerMask& v) {
    if (!j.is_array()) return "expected a list of layer numbers";
    for (const auto& e : j) {
      long long layer = 0;
      if (!json_integer(e, 0, 31, layer)) return "layers are whole numbers 0-31";
      // Layers 0 and 3 set bits 0 and 3; naming a layer twice changes nothing. The shifted 1 is
      // unsigned so that layer 31 can use the top bit.
      v.bits |= 1u << layer;
    }
    return nullptr;
  }

  // Only the form is checked here. Whether an object exists at the path is known when the writer
  // resolves it against the objects of one build.
  void object_path(std::string_view name) {
    if (const json* j = get(name)) {
      if (j->is_null())
        put(FieldNull{});
      else if (j->is_string())
        put(j->get<std::string>());
      else
        refuse("expected an object path");
    }
  }
  void path_list(std::string_view name) {
    if (const json* j = get(name)) {
      if (!j->is_array()) {
        refuse("expected a list of object paths");
        return;
      }
      std::vector<PathItem> items;
      for (const auto& e : *j) {
        if (e.is_string()) {
          items.push_back({e.get<std::string>(), true});
        } else {
          // A bad element keeps its place, so the writer reports it in turn with paths that fail
          // to resolve. No FieldError is stored for it, so has_errors must be set by hand.
          items.push_back({{}, false});
          out_.has_errors = true;
        }
      }
      put(std::move(items));
    }
  }
  // An empty result means the error has already been recorded; callers just skip the value. Each
  // bad list element comes through here separately.
  std::optional<TemplateName> template_ref(const json& j) {
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) {
      refuse("expected a template name like \"@coin\"");
      return std::nullopt;
    }
    // Drops the marker: "@coin" is looked up and stored as "coin".
    std::string t = j.get<std::string>().substr(1);
    if (!context_.templates().find(t)) {
      refuse("no template named \"" + t + "\"");
      return std::nullopt;
    }
    return TemplateName{std::move(t)};
  }

  const json& entry_;
  SceneContext& context_;
  DecodedFields out_;
  std::uint32_t next_ = 0;
  std::vector<std::string> seen_;
};

// Visits a new component's fields and copies in the decoded values, in the same order.
class FieldWriter final : public FieldVisitor {
 public:
  // Holds references to all its arguments and counts its way through the fields, so a writer
  // serves one component and one visit.
  FieldWriter(const DecodedFields& decoded, const PathResolver& paths, SceneContext& context,
              std::vector<ContentError>& errors, const std::string& file,
              const std::string& object_path, const std::string& type)
      : decoded_(decoded),
        paths_(paths),
        context_(context),
        errors_(errors),
        file_(file),
        object_path_(object_path),
        type_(type) {}

  void error(std::string_view field, std::string message) {
    // The field is named with its component: type "Light" and field "range" give "Light.range".
    errors_.push_back({file_, object_path_, type_ + "." + std::string(field), std::move(message)});
  }

  void field(std::string_view name, bool& v) override { copy(name, v); }
  void field(std::string_view name, int& v) override { copy(name, v); }
  void field(std::string_view name, float& v) override { copy(name, v); }
  void field(std::string_view name, Vec3& v) override { copy(name, v); }
  void field(std::string_view name, ColorRGBA& v) override { copy(name, v); }
  void field(std::string_view name, std::string& v) override { copy(name, v); }
  void field(std::string_view name, LayerMask& v) override { copy(name, v); }

  // Null clears the reference, while a path that finds nothing reports an error and leaves the old
  // reference in place.
  void field(std::string_view name, Ref<GameObject>& v) override {
    if (const DecodedField* f = next(name)) {
      if (std::holds_alternative<FieldNull>(f->value))
        v.reset();
      else if (GameObject* o = object(name, *f))
        v = Ref<GameObject>(o);
    }
  }
  void field(std::string_view name, Ref<Transform>& v) override {
    if (const DecodedField* f = next(name)) {
      if (std::holds_alternative<FieldNull>(f->value))
        v.reset();
      else if (GameObject* o = object(name, *f))
        v = Ref<Transform>(&o->transform());
    }
  }
  void field(std::string_view name, std::vector<Ref<GameObject>>& v) override {
    if (const DecodedField* f = next(name)) {
      const auto* items = std::get_if<std::vector<PathItem>>(&f->value);
      if (!items) return;
      // The list is replaced, not extended. Paths that do not resolve are reported and left out,
      // so the result can be shorter than the list in the file.
      v.clear();
      for (const PathItem& item : *items)
        if (GameObject* o = object(name, item)) v.emplace_back(o);
    }
  }
  // A template gone since decoding is reported and the reference becomes null; the list version
  // below leaves such an element out instead.
  void field(std::string_view name, TemplateRef& v) override {
    if (const DecodedField* f = next(name)) {
      if (std::holds_alternative<FieldNull>(f->value))
        v = TemplateRef();
      else if (const auto* t = std::get_if<TemplateName>(&f->value))
        v = TemplateRef(find_template(name, *t));
    }
  }
  void field(std::string_view name, std::vector<TemplateRef>& v) override {
    if (const DecodedField* f = next(name)) {
      const auto* list = std::get_if<std::vector<TemplateName>>(&f->value);
      if (!list) return;
      v.clear();
      for (const TemplateName& t : *list)
        if (const Template* found = find_template(name, t)) v.emplace_back(found);
    }
  }
  void field(std::string_view name, std::shared_ptr<Material>& v) override {
    if (const DecodedField* f = next(name)) {
      if (std::holds_alternative<FieldNull>(f->value))
        v.reset();
      else if (const auto* m = std::get_if<std::shared_ptr<Material>>(&f->value))
        v = *m;
    }
  }
  void component_field(std::string_view name, ComponentSlot& slot) override {
    if (const DecodedField* f = next(name)) {
      if (std::holds_alternative<FieldNull>(f->value)) {
        slot.clear();
      } else if (GameObject* o = object(name, *f)) {
        // object returns non-null only when the value holds a string, so std::get cannot throw
        // here.
        if (!slot.bind(*o)) no_component(name, std::get<std::string>(f->value));
      }
    }
  }
  void component_list_field(std::string_view name, ComponentListSlot& slot) override {
    if (const DecodedField* f = next(name)) {
      const auto* items = std::get_if<std::vector<PathItem>>(&f->value);
      if (!items) return;
      slot.clear();
      for (const PathItem& item : *items) {
        // Both failures are reported per element: no object at the path, or an object without a
        // fitting component. The remaining elements are still added.
        GameObject* o = object(name, item);
        if (o && !slot.add(*o)) no_component(name, item.path);
      }
    }
  }

 private:
  // The decoded field for the field being visited, its decoding errors reported; nullptr when
  // the entry leaves the field as it is.
  const DecodedField* next(std::string_view name) {
    const auto ordinal = next_++;
    // Errors are stored in ordinal order, so one cursor is enough. The loop handles several errors
    // for one field, as a template list can produce, and runs before the value is applied.
    for (; error_at_ < decoded_.errors.size() && decoded_.errors[error_at_].ordinal == ordinal;
         ++error_at_)
      error(name, decoded_.errors[error_at_].message);
    // at_ moves only on a match. With fields stored for ordinals 0 and 2, the visit of ordinal 1
    // returns nullptr and leaves the cursor on 2.
    if (at_ == decoded_.fields.size() || decoded_.fields[at_].ordinal != ordinal) return nullptr;
    return &decoded_.fields[at_++];
  }
  // For a refused value get_if gives null, so the component keeps its default.
  template <class T>
  void copy(std::string_view name, T& v) {
    if (const DecodedField* f = next(name))
      if (const T* value = std::get_if<T>(&f->value)) v = *value;
  }
  // Returns nullptr without a new error when no path is stored, since next has already reported
  // why the value was refused.
  GameObject* object(std::string_view field, const DecodedField& f) {
    const auto* path = std::get_if<std::string>(&f.value);
    return path ? resolve(field, *path) : nullptr;
  }
  GameObject* object(std::string_view field, const PathItem& item) {
    if (item.valid) return resolve(field, item.path);
    error(field, "expected an object path");
    return nullptr;
  }
  const Template* find_template(std::string_view field, const TemplateName& t) {
    const Template* found = context_.templates().find(t.name);
    if (!found) error(field, "no template named \"" + t.name + "\"");
    return found;
  }
  GameObject* resolve(std::string_view field, const std::string& path) {
    GameObject* o = paths_.resolve(path);
    if (!o) error(field, "no object at path \"" + path + "\"");
    return o;
  }
  void no_component(std::string_view field, const std::string& path) {
    error(field, "object \"" + path + "\" has no component of the kind this field needs");
  }

  const DecodedFields& decoded_;
  const PathResolver& paths_;
  SceneContext& context_;
  std::vector<ContentError>& errors_;
  const std::string& file_;
  const std::string& object_path_;
  const std::string& type_;
  std::uint32_t next_ = 0;
  size_t at_ = 0;
  size_t error_at_ = 0;
};

}  // namespace

// Visits the prototype first and finishes afterwards, then marks the result with the context, type
// and kind it was read for.
DecodedFields decode_fields(Component& prototype, const ComponentRegistry::Kind& kind,
                            const json& entry, SceneContext& context) {
  FieldDecoder decoder(entry, context);
  prototype.visit_fields(decoder);
  DecodedFields out = decoder.finish();
  out.context = &context;
  out.type = kind.type;
  out.kind = &kind;
  // Lets a later reader tell whether `kind` still holds: the pointer counts only while the
  // registry's generation equals this number.
  out.kind_generation = context.registry().generation();
  return out;
}

// Appends to `errors` and does not stop at the first problem, so one call reports bad fields, then
// unknown keys, then failed checks.
void apply_fields(Component& component, const DecodedFields& decoded, const PathResolver& paths,
                  SceneContext& context, std::vector<ContentError>& errors, const std::string& file,
                  const std::string& object_path, const std::string& type) {
  FieldWriter writer(decoded, paths, context, errors, file, object_path, type);
  component.visit_fields(writer);
  for (const std::string& key : decoded.unknown)
    writer.error(key, "unknown field of " + type);
  ContentErrors problems;
  // Must come after the visit, so that the component judges its final values. It runs even when
  // some fields were refused and kept their defaults.
  component.validate(problems);
  for (const auto& item : problems.items())
    errors.push_back({file, object_path, type + "." + item.field, item.message});
}

}  // namespace tr
