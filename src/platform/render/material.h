// Material: named colour and number properties read by the renderer. "_Color" is the main
// colour. Materials are shared between renderers; a renderer can take its own copy.
// Pure data: no GL here, so content loading and tests need no context.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace tr {

class Material {
 public:
  explicit Material(std::string name = "material") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // The shading model: "lit" (lit by the scene's light and ambient, fogged), "unlit" (its
  // colour as it is, fogged), "sky" (the sky and fog colour "_FogColor"; a mesh with it is drawn
  // unlit without fog), "ui" (the screen canvas).
  const std::string& shader() const { return shader_; }
  void set_shader(std::string shader);

  ColorRGBA color() const { return get_color("_Color"); }
  void set_color(const ColorRGBA& c) { set_color("_Color", c); }
  ColorRGBA get_color(std::string_view property) const;
  void set_color(std::string_view property, const ColorRGBA& c);
  bool has_color(std::string_view property) const;
  float get_float(std::string_view property, float fallback = 0) const;
  void set_float(std::string_view property, float v);

  // Changes on every write, so a renderer can cache uniforms.
  std::uint64_t version() const { return version_; }
  std::shared_ptr<Material> clone(std::string name) const;

 private:
  std::string name_;
  std::string shader_ = "lit";
  std::map<std::string, ColorRGBA, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::uint64_t version_ = 0;
};

bool is_known_shader(std::string_view shader);

// The project's shared materials by name, loaded from a content file.
class MaterialLibrary {
 public:
  std::shared_ptr<Material> find(std::string_view name) const;
  std::shared_ptr<Material> get_or_create(const std::string& name);
  // Loads {"name": {"shader": "lit", "_Color": [r,g,b,a], "_Glossiness": 0.5}, ...}.
  // Returns an error message naming the file, material and property, or empty on success.
  std::string load_file(const std::string& path);
  std::string load_text(const std::string& text, const std::string& file_label);

 private:
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace tr
