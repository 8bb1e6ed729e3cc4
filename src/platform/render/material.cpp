/*
 * Holds named colours and numbers per material and fills a library of them from JSON. load_file()
 * reads the text and passes it to load_text(), which finds or creates each material by name and
 * writes through the same setters as other callers, so versions rise with each write. Materials
 * are changed in place, so whoever shares one sees the new values. Loading stops at the first
 * error, and what was written before it stays.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/json_float.h"

namespace tr {

bool is_known_shader(std::string_view shader) {
  return shader == "lit" || shader == "unlit" || shader == "sky" || shader == "ui";
}

void Material::set_shader(std::string shader) {
  shader_ = std::move(shader);
  ++version_;
}

// An unset property gives a default ColorRGBA, so use has_color() to tell it from a stored one.
ColorRGBA Material::get_color(std::string_view property) const {
  const auto it = colors_.find(property);
  return it == colors_.end() ? ColorRGBA{} : it->second;
}

void Material::set_color(std::string_view property, const ColorRGBA& c) {
  // The map compares against a string_view directly, so a std::string is built only the first time
  // a property is set.
  auto it = colors_.find(property);
  if (it == colors_.end())
    colors_.emplace(std::string(property), c);
  else
    it->second = c;
  // Counts writes, not differences: storing an equal value raises it too.
  ++version_;
}

bool Material::has_color(std::string_view property) const {
  return colors_.find(property) != colors_.end();
}

float Material::get_float(std::string_view property, float fallback) const {
  const auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::set_float(std::string_view property, float v) {
  auto it = floats_.find(property);
  if (it == floats_.end())
    floats_.emplace(std::string(property), v);
  else
    it->second = v;
  ++version_;
}

std::shared_ptr<Material> Material::clone(std::string name) const {
  auto m = std::make_shared<Material>(*this);
  m->name_ = std::move(name);
  // The copy starts its own count, so equal versions say nothing about two different materials
  // being alike.
  m->version_ = 0;
  return m;
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
  const auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::get_or_create(const std::string& name) {
  // operator[] leaves a null pointer under a new name, which the next line fills.
  auto& slot = materials_[name];
  if (!slot) slot = std::make_shared<Material>(name);
  return slot;
}

std::string MaterialLibrary::load_file(const std::string& path) {
  const FileText text = read_file(path, kContentFileCap);
  if (!text.ok()) return path + ": " + text.message;
  return load_text(text.text, path);
}

std::string MaterialLibrary::load_text(const std::string& text, const std::string& file_label) {
  using nlohmann::json;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {  // a syntax fault, or a number too large for a double
    return file_label + ": " + e.what();
  }
  if (!doc.is_object()) return file_label + ": expected an object of materials";
  for (const auto& [name, props] : doc.items()) {
    if (!props.is_object()) return file_label + ": " + name + ": expected an object";
    // A material that exists already is updated: properties the text leaves out keep their values.
    auto m = get_or_create(name);
    for (const auto& [key, value] : props.items()) {
      if (key == "shader") {
        if (!value.is_string()) return file_label + ": " + name + ": shader: expected a string";
        const std::string shader = value.get<std::string>();
        if (!is_known_shader(shader))
          return file_label + ": " + name + ": shader: unknown shader \"" + shader +
                 "\" (lit, unlit, sky, ui)";
        m->set_shader(shader);
      } else if (value.is_number()) {
        float f = 0;
        if (!json_float(value, f))
          return file_label + ": " + name + ": " + key + ": the number is too large";
        m->set_float(key, f);
      } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1 for three-number colours: [1, 0, 0] becomes opaque red. The size test
        // below comes before value[3] is read.
        ColorRGBA c{0, 0, 0, 1};
        if (!json_float(value[0], c.r) || !json_float(value[1], c.g) ||
            !json_float(value[2], c.b) || (value.size() == 4 && !json_float(value[3], c.a)))
          return file_label + ": " + name + ": " + key + ": expected numbers";
        m->set_color(key, c);
      } else {
        return file_label + ": " + name + ": " + key + ": expected a number or a colour";
      }
    }
  }
  return {};
}

}  // namespace tr
