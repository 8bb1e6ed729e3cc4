// The parsed form of a content file, shared by the parser and the builder. Private to the
// scene module: nothing outside it sees JSON.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/scene/template_fields.h"

namespace tr {

// The limits of one build. Each is far beyond the game's own content (8 levels deep, 2 538
// objects in its largest level) and far below what would exhaust the stack or the memory.
inline constexpr int kMaxObjectDepth = 128;        // objects above objects, in a file or as built
inline constexpr size_t kMaxBuildObjects = 50000;  // objects one build may make
inline constexpr int kMaxInstanceDepth = 24;       // templates inside templates

// The fields of an entry: its JSON until the first build that reads it cleanly (the start-up
// check, for loaded content), then the decoded values in its place (see template_fields.h).
struct EntryFields {
  mutable nlohmann::json json;  // the entry, "type" and "enabled" included; null once decoded
  mutable std::shared_ptr<const DecodedFields> decoded;
};

struct ComponentDef {
  std::string type;
  bool enabled = true;
  EntryFields fields;
};

// A change to a component inside an instance: "path:type" (path "" = the instance root).
struct OverrideDef {
  std::string path;
  std::string type;
  std::string label;        // "path:type" as written, for messages
  std::string object_path;  // the instance's path, then `path`, for messages
  EntryFields fields;
};

struct NodeDef {
  std::string path;  // where this node sits in its file, for messages
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0};
  Vec3 rotation{0};                                    // Euler degrees
  Rotation local_rotation = Rotation::euler(Vec3(0));  // the same, as the transform keeps it
  Vec3 scale{1};
  bool has_name = false, has_tag = false, has_layer = false, has_active = false;
  bool has_position = false, has_rotation = false, has_scale = false;
  std::string instance;  // template name when the node is an instance of one
  std::vector<ComponentDef> components;
  std::vector<OverrideDef> overrides;
  std::vector<NodeDef> children;
};

struct TemplateData {
  bool is_scene = false;
  std::string file;
  std::vector<NodeDef> roots;
};

}  // namespace tr
