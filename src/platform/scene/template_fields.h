// A component entry of a content file in decoded form: each field's value read once from the
// JSON, so that every instantiation of the template copies values instead of parsing again.
// Private to the scene module; made by the template builder the first time it builds an entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/scene/layers.h"
#include "platform/scene/registry.h"

namespace tr {

class Component;
class GameObject;
class Material;
class SceneContext;
class Template;
struct ContentError;

// Finds objects by path within one file: a template has one root ("." or "" is the root
// itself, "model/hips" lies below it); in a scene file the first name picks a root.
struct PathResolver {
  std::vector<GameObject*> roots;
  bool is_scene = false;
  GameObject* resolve(std::string_view path) const;
};

// One element of a list of object paths; not `valid` when the element is no path.
struct PathItem {
  std::string path;
  bool valid = true;
};

struct FieldNull {};  // the field is cleared (a null reference)

// A template named by a field, found again at each build: a template put in place of another
// under the same name is the one built from then on.
struct TemplateName {
  std::string name;
};

// What the entry does to one field. std::monostate: nothing is assigned (the value was refused;
// its errors say why). A std::string is a text field's value or a single object path.
using FieldValue = std::variant<std::monostate, FieldNull, bool, int, float, Vec3, ColorRGBA,
                                std::string, LayerMask, std::vector<PathItem>, TemplateName,
                                std::vector<TemplateName>, std::shared_ptr<Material>>;

struct DecodedField {
  std::uint32_t ordinal = 0;  // the field's place in the component's visit_fields
  FieldValue value;
};

struct FieldError {
  std::uint32_t ordinal = 0;
  std::string message;
};

struct DecodedFields {
  std::vector<DecodedField> fields;  // by ordinal
  std::vector<FieldError> errors;    // values refused, by ordinal, in the order found
  std::vector<std::string> unknown;  // keys that are no field of the component
  // An entry is kept, and its JSON let go, only when it decoded cleanly (a missing template or
  // material may still be added). It holds for the context and the C++ type it was read for.
  bool has_errors = false;
  const SceneContext* context = nullptr;
  std::type_index type = typeid(void);
  // The kind it was read for, while no kind has been registered since.
  const ComponentRegistry::Kind* kind = nullptr;
  std::uint64_t kind_generation = 0;
};

// Reads an entry's JSON against the fields `prototype`, a component of `kind`, declares (their
// types, not their values; the prototype is left as it was).
DecodedFields decode_fields(Component& prototype, const ComponentRegistry::Kind& kind,
                            const nlohmann::json& entry, SceneContext& context);

// Copies the decoded values into `component`, resolving object paths in `paths`, then runs the
// component's own checks. Problems go to `errors` in field order, named by file, path and type.
void apply_fields(Component& component, const DecodedFields& decoded, const PathResolver& paths,
                  SceneContext& context, std::vector<ContentError>& errors, const std::string& file,
                  const std::string& object_path, const std::string& type);

}  // namespace tr
