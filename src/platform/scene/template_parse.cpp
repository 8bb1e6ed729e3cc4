// Parsing content files into TemplateData, and the library that holds them.
#include <optional>

#include "platform/core/content_json.h"
#include "platform/core/file_read.h"
#include "platform/core/json_float.h"
#include "platform/scene/template.h"
#include "platform/scene/template_data.h"

namespace tr {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads template and scene files into NodeDef trees and keeps them by name in TemplateLibrary.
// load_directory finds the files and add parses each one, with Parser::node going down the objects
// and handing "components" and "set" to their own methods. Problems are collected in one error
// list instead of ending the parse at the first, and add stores a file only when that list is
// empty. Component fields are kept as JSON and not checked here, nor is it checked that an
// instance's template exists, so files may be added in any order.
std::string ContentError::to_string() const {
  std::string s = file;
  // Empty parts are left out with their separator: file "a.json", no path, field "layer" and
  // message "unknown key" give "a.json: layer: unknown key".
  for (const std::string* part : {&object_path, &field})
    if (!part->empty()) s += (s.empty() ? "" : ": ") + *part;
  return s.empty() ? message : s + ": " + message;
}

Template::Template(std::string name, std::string file, std::shared_ptr<TemplateData> data)
    : name_(std::move(name)), file_(std::move(file)), data_(std::move(data)) {}

namespace {

bool is_comment(const std::string& key) {
  return key.rfind("//", 0) == 0;
}

class Parser {
 public:
  Parser(std::string file, std::vector<ContentError>& errors)
      : file_(std::move(file)), errors_(errors) {}

  void error(const std::string& path, const std::string& field, const std::string& message) {
    errors_.push_back({file_, path, field, message});
  }

  // Returns whether `out` was set; on failure it keeps its earlier value. With allow_scalar a
  // single number fills all three axes, so a scale of 2 becomes (2, 2, 2).
  bool read_vec3(const json& v, Vec3& out, const std::string& path, const std::string& field,
                 bool allow_scalar = false) {
    float s = 0;
    if (allow_scalar && json_float(v, s)) {
      out = Vec3(s);
      return true;
    }
    Vec3 read;
    if (!v.is_array() || v.size() != 3 || !json_float(v[0], read.x) || !json_float(v[1], read.y) ||
        !json_float(v[2], read.z)) {
      error(path, field, "expected [x, y, z]");
      return false;
    }
    out = read;
    return true;
  }

  // `depth` counts the objects above this one in its file.
  void node(const json& j, NodeDef& n, const std::string& parent_path, size_t index, int depth,
            const std::string& default_name = "GameObject") {
    if (!j.is_object()) {
      error(parent_path, "", "child " + std::to_string(index) + " is not an object");
      return;
    }
    // The instance and the name are read before the loop over the keys. Components, "set" and
    // child paths depend on them, and json objects list their keys in sorted order, where
    // "children" and "components" come before "instance" and "name".
    n.instance.clear();
    if (auto it = j.find("instance"); it != j.end()) {
      if (!it->is_string() || it->get<std::string>().rfind('@', 0) != 0) {
        error(parent_path, "instance", "expected a template name like \"@coin\"");
        // Gives up on this node and everything below it, because the keys that follow are judged
        // by whether it is an instance.
        return;
      }
      n.instance = it->get<std::string>().substr(1);
    }
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string())
        error(parent_path, "name", "expected a string");
      else {
        n.name = it->get<std::string>();
        n.has_name = true;
      }
    }
    // An unnamed node with "instance": "@coin" is called "coin"; the default name serves only
    // nodes that are not instances.
    if (!n.has_name) n.name = n.instance.empty() ? default_name : n.instance;
    n.path = parent_path.empty() ? n.name : parent_path + "/" + n.name;
    for (const auto& [key, value] : j.items()) {
      if (is_comment(key) || key == "name" || key == "instance") continue;
      if (key == "tag") {
        if (!value.is_string())
          error(n.path, key, "expected a string");
        else
          n.tag = value.get<std::string>(), n.has_tag = true;
      } else if (key == "layer") {
        long long layer = 0;
        if (!json_integer(value, 0, 31, layer))
          error(n.path, key, "expected a layer number 0-31");
        else
          n.layer = static_cast<int>(layer), n.has_layer = true;
      } else if (key == "active") {
        if (!value.is_boolean())
          error(n.path, key, "expected true or false");
        else
          n.active = value.get<bool>(), n.has_active = true;
      } else if (key == "position") {
        n.has_position = read_vec3(value, n.position, n.path, key);
      } else if (key == "rotation") {
        n.has_rotation = read_vec3(value, n.rotation, n.path, key);
        // Kept in step with the Euler angles. After a failed read these are still zero, which
        // gives the default rotation again.
        n.local_rotation = Rotation::euler(n.rotation);
      } else if (key == "scale") {
        n.has_scale = read_vec3(value, n.scale, n.path, key, true);
      } else if (key == "components") {
        if (!n.instance.empty())
          error(n.path, key, "an instance changes components with \"set\"");
        else
          components(value, n);
      } else if (key == "set") {
        if (n.instance.empty())
          error(n.path, key, "\"set\" is only for instances");
        else
          overrides(value, n);
      } else if (key == "children") {
        if (!value.is_array()) {
          error(n.path, key, "expected a list of objects");
          continue;
        }
        // Reading, building and walking a tree all go down it one call per level.
        if (depth + 1 >= kMaxObjectDepth) {
          error(n.path, key,
                "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
          continue;
        }
        // Sized once before the loop, so the reference to each child stays valid while it is being
        // filled.
        n.children.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i)
          node(value[i], n.children[i], n.path, i, depth + 1);
      } else {
        error(n.path, key, "unknown key");
      }
    }
  }

  void components(const json& list, NodeDef& n) {
    if (!list.is_array()) {
      error(n.path, "components", "expected a list");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      // Only an object is searched for "type"; anything else gets end() and is refused by the test
      // below.
      const auto type = c.is_object() ? c.find("type") : c.end();
      if (!c.is_object() || type == c.end() || !type->is_string()) {
        error(n.path, "components[" + std::to_string(i) + "]", "expected {\"type\": ...}");
        // Goes on to the next entry, so one pass reports every bad component in the list.
        continue;
      }
      ComponentDef def;
      def.type = type->get<std::string>();
      if (auto e = c.find("enabled"); e != c.end()) {
        if (!e->is_boolean())
          error(n.path, def.type + ".enabled", "expected true or false");
        else
          def.enabled = e->get<bool>();
      }
      // Copied whole, because the parsed document is gone once add returns. The field decoder
      // passes over "type" and "enabled".
      def.fields.json = c;
      n.components.push_back(std::move(def));
    }
  }

  void overrides(const json& set, NodeDef& n) {
    if (!set.is_object()) {
      error(n.path, "set", "expected {\"path:type\": {fields}}");
      return;
    }
    for (const auto& [key, fields] : set.items()) {
      if (is_comment(key)) continue;
      OverrideDef o;
      // Splits at the last colon: "model/hips:Light" gives path "model/hips" and type "Light", and
      // a plain "Light" gives an empty path, the instance's root.
      const auto colon = key.rfind(':');
      o.path = colon == std::string::npos ? "" : key.substr(0, colon);
      o.type = colon == std::string::npos ? key : key.substr(colon + 1);
      o.label = o.path.empty() ? o.type : o.path + ":" + o.type;
      o.object_path = n.path + "/" + o.path;
      if (!fields.is_object()) {
        error(n.path, "set." + key, "expected an object of fields");
        continue;
      }
      o.fields.json = fields;
      n.overrides.push_back(std::move(o));
    }
  }

 private:
  std::string file_;
  std::vector<ContentError>& errors_;
};

}  // namespace

TemplateLibrary::TemplateLibrary() = default;
TemplateLibrary::~TemplateLibrary() = default;

// Returns an empty list on success. On any error nothing is stored, and a template or scene
// already held under the name stays in use.
std::vector<ContentError> TemplateLibrary::add(const std::string& name, const std::string& text,
                                               const std::string& file_label, bool is_scene) {
  std::vector<ContentError> errors;
  std::string problem;
  std::optional<json> parsed = parse_content_json(text, problem);
  if (!parsed) {
    errors.push_back({file_label, "", "", problem});
    return errors;
  }
  const json& doc = *parsed;
  auto data = std::make_shared<TemplateData>();
  data->is_scene = is_scene;
  data->file = file_label;
  Parser parser(file_label, errors);
  if (is_scene) {
    const auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (objects == doc.end() || !objects->is_array()) {
      errors.push_back({file_label, "", "objects", "a scene file needs a list \"objects\""});
      // Without the list there is nothing to read, so this ends the parse; an unknown key beside
      // the list is only recorded.
      return errors;
    }
    for (const auto& [key, v] : doc.items())
      if (key != "objects" && key.rfind("//", 0) != 0)
        errors.push_back({file_label, "", key, "unknown key"});
    data->roots.resize(objects->size());
    for (size_t i = 0; i < objects->size(); ++i)
      parser.node((*objects)[i], data->roots[i], "", i, 0);
  } else {
    // The whole document is the single root node, so a template has no outer object such as a
    // scene's "objects".
    data->roots.resize(1);
    // An unnamed template root takes the template's own name.
    parser.node(doc, data->roots[0], "", 0, 0, fs::path(name).filename().string());
  }
  if (!errors.empty()) return errors;
  // The slot is made only after the error check, since operator[] would otherwise leave an empty
  // entry under the name. Templates and scenes are kept apart, so one name can be used in both.
  auto& slot = is_scene ? scenes_[name] : templates_[name];
  // Replaces what the slot held. A pointer obtained earlier from find does not follow to the new
  // Template.
  slot = std::make_unique<Template>(name, file_label, std::move(data));
  return errors;
}

std::vector<ContentError> TemplateLibrary::add_text(const std::string& name,
                                                    const std::string& text, bool is_scene,
                                                    const std::string& file_label) {
  return add(name, text, file_label.empty() ? name + ".json" : file_label, is_scene);
}

// One bad file does not stop the others: its errors are added to the list and loading goes on. A
// missing templates or scenes directory is no error.
std::vector<ContentError> TemplateLibrary::load_directory(const fs::path& assets_dir) {
  std::vector<ContentError> errors;
  auto load = [&](const fs::path& dir, bool is_scene) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->path().extension() == ".json" && !it->is_directory()) files.push_back(it->path());
    // Directory iteration has no fixed order, so sorting makes files load and errors appear in the
    // same order on every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      // A FIFO or device by a content file's name is refused, not waited on or read forever.
      const FileText text = read_file(file, kContentFileCap);
      if (!text.ok()) {
        errors.push_back({file.string(), "", "", text.message});
        continue;
      }
      // The name is the path below the directory without its extension, with forward slashes on
      // every platform: "templates/props/coin.json" becomes "props/coin".
      std::string name = fs::relative(file, dir).replace_extension().generic_string();
      auto more = add(name, text.text, file.string(), is_scene);
      errors.insert(errors.end(), more.begin(), more.end());
    }
  };
  load(assets_dir / "templates", false);
  load(assets_dir / "scenes", true);
  return errors;
}

// The library keeps ownership. Scenes are not searched, so a scene's name gives nullptr here
// unless a template has it too.
const Template* TemplateLibrary::find(std::string_view name) const {
  const auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

const Template* TemplateLibrary::find_scene(std::string_view name) const {
  const auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

// Lists templates only, as copies that stay valid when the library changes.
std::vector<std::string> TemplateLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, t] : templates_)
    out.push_back(name);
  return out;
}

}  // namespace tr
