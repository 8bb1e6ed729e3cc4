// Templates: object trees defined in JSON content files, parsed and checked once, then built
// into a scene as often as needed. A scene file is a template with several roots.
// Errors name the file, the object path and the field; nothing here throws to the caller.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class SceneContext;
class Scene;
class GameObject;
class Transform;
struct TemplateData;

struct ContentError {
  std::string file;
  std::string object_path;
  std::string field;
  std::string message;
  std::string to_string() const;
};

class Template {
 public:
  Template(std::string name, std::string file, std::shared_ptr<TemplateData> data);
  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  const TemplateData& data() const { return *data_; }

 private:
  std::string name_;
  std::string file_;
  std::shared_ptr<TemplateData> data_;
};

class TemplateLibrary {
 public:
  TemplateLibrary();
  ~TemplateLibrary();

  // Parses every templates/**.json and scenes/*.json below `assets_dir`. Names are the paths
  // below templates/ without ".json" ("levels/level01"); scenes are named by file stem.
  std::vector<ContentError> load_directory(const std::filesystem::path& assets_dir);
  // Adds one template (or scene) from text, for tests and tools.
  std::vector<ContentError> add_text(const std::string& name, const std::string& text,
                                     bool is_scene = false, const std::string& file_label = "");
  // Resolves template references and builds each template once into a scratch scene, so
  // that every field, path and component kind is checked before play starts.
  std::vector<ContentError> validate(SceneContext& context) const;

  const Template* find(std::string_view name) const;
  const Template* find_scene(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::vector<ContentError> add(const std::string& name, const std::string& text,
                                const std::string& file_label, bool is_scene);
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> scenes_;
};

// Builds a template's objects into a scene. Used by Scene::instantiate and scene loading.
class TemplateBuilder {
 public:
  explicit TemplateBuilder(Scene& scene) : scene_(scene) {}
  // Returns the first root (nullptr on error, with nothing left in the scene). With
  // `activate` false the objects are built but no component moment runs (for checking).
  GameObject* build(const Template& t, Transform* parent, std::vector<ContentError>& errors,
                    bool activate = true, std::vector<GameObject*>* roots_out = nullptr);

 private:
  Scene& scene_;
};

}  // namespace tr
