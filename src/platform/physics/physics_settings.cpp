/*
 * Holds the layer names, collision pairs, sleep speeds and solver values, and fills them from
 * JSON. Loading works on a fresh copy in two passes: the first takes layer names and plain values,
 * the second resolves the entries that refer to layers. Faults are collected along the way, and
 * the copy replaces the current settings only if there were none. The accessors check the layer
 * number before they index, so an invalid one gets a neutral answer.
 */
#include "platform/physics/physics_settings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/json_float.h"

namespace tr {

namespace {

bool valid_layer(int layer) {
  return layer >= 0 && layer < PhysicsSettings::kLayers;
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
  // All bits set: every layer starts out colliding with all 32, itself included.
  masks_.fill(0xffffffffu);
}

// Reads only the row of a, which is enough because set_collides keeps the table symmetric.
bool PhysicsSettings::collides(int a, int b) const {
  return valid_layer(a) && valid_layer(b) && ((masks_[a] >> b) & 1u);
}

void PhysicsSettings::set_collides(int a, int b, bool collide) {
  if (!valid_layer(a) || !valid_layer(b)) return;
  if (collide) {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  } else {
    // Both rows change together. For layers 3 and 5 this clears bit 5 in row 3 and bit 3 in row 5;
    // for a layer paired with itself both lines clear the same bit.
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  }
}

std::uint32_t PhysicsSettings::collision_mask(int layer) const {
  return valid_layer(layer) ? masks_[layer] : 0u;
}

const PhysicsSettings::SleepSpeeds& PhysicsSettings::sleep_speeds(int layer) const {
  // Static, so the returned reference stays valid after the call.
  static const SleepSpeeds defaults;
  return valid_layer(layer) ? sleep_[layer] : defaults;
}

void PhysicsSettings::set_sleep_speeds(int layer, const SleepSpeeds& speeds) {
  if (valid_layer(layer)) sleep_[layer] = speeds;
}

const std::string& PhysicsSettings::layer_name(int layer) const {
  static const std::string none;
  return valid_layer(layer) ? names_[layer] : none;
}

// Unnamed layers hold an empty string, so an empty name must be refused or it would match the
// first of them.
int PhysicsSettings::layer_named(std::string_view name) const {
  for (int i = 0; i < kLayers; ++i)
    if (!name.empty() && names_[i] == name) return i;
  return -1;
}

std::vector<ContentError> PhysicsSettings::load_file(const std::filesystem::path& file) {
  const FileText text = read_file(file, kContentFileCap);
  // An unreadable file gives one error without a field, and the settings stay as they were.
  if (!text.ok()) return {{file.string(), "", "", text.message}};
  return load_text(text.text, file.string());
}

std::vector<ContentError> PhysicsSettings::load_text(const std::string& text,
                                                     const std::string& file_label) {
  using nlohmann::json;
  std::vector<ContentError> errors;
  // Records a fault and lets parsing go on, so one load can report many; only bad syntax or a root
  // that is not an object ends it early.
  auto error = [&](std::string field, std::string message) {
    errors.push_back({file_label, "", std::move(field), std::move(message)});
  };
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {  // a syntax fault, or a number too large for a double
    error("", e.what());
    return errors;
  }
  if (!root.is_object()) {
    error("", "expected a JSON object");
    return errors;
  }

  // Parse into a copy so that a bad file leaves the defaults in place.
  PhysicsSettings next;
  for (const auto& [key, value] : root.items()) {
    // JSON has no comments, so keys that begin with two slashes serve as notes and are skipped,
    // here and in the nested objects.
    if (key.rfind("//", 0) == 0) continue;
    if (key == "layers") {
      if (!value.is_object()) {
        error(key, "expected {\"<layer number>\": \"<name>\", ...}");
        continue;
      }
      for (const auto& [number, name] : value.items()) {
        if (number.rfind("//", 0) == 0) continue;
        int layer = -1;
        try {
          size_t used = 0;
          // stoi stops at the first character it can't use: "7a" gives 7 with used at 1, short of
          // the size 2, so it is refused. Text without a number, or one too large for int, throws
          // and ends as -1 too.
          layer = std::stoi(number, &used);
          if (used != number.size()) layer = -1;
        } catch (const std::exception&) {
          layer = -1;
        }
        if (!valid_layer(layer)) {
          error("layers." + number, "layers are numbered 0-31");
        } else if (!name.is_string() || name.get<std::string>().empty()) {
          // Names must be unique because the later sections look layers up by name; the check
          // covers the names accepted so far in this load.
          error("layers." + number, "expected a layer name");
        } else if (next.layer_named(name.get<std::string>()) >= 0) {
          error("layers." + number, "the name \"" + name.get<std::string>() + "\" is taken");
        } else {
          next.names_[layer] = name.get<std::string>();
        }
      }
    } else if (key == "gravity") {
      Vec3 g;
      // The components go into a local first, so an array with one bad element can't leave gravity
      // half changed.
      if (value.is_array() && value.size() == 3 && json_float(value[0], g.x) &&
          json_float(value[1], g.y) && json_float(value[2], g.z))
        next.gravity = g;
      else
        error(key, "expected [x, y, z]");
    } else if (key == "sleep_time") {
      float seconds = 0;
      if (json_float(value, seconds) && seconds > 0)
        next.sleep_time = seconds;
      else
        error(key, "expected a number of seconds greater than 0");
    } else if (key == "solver_iterations") {
      // The bounds are checked on the wide integer, so the cast to int below can't lose anything.
      if (long long passes = 0; json_integer(value, 1, 100, passes))
        next.solver_iterations = static_cast<int>(passes);
      else
        error(key, "expected a whole number of passes from 1 to 100");
    } else if (key == "sweep_above") {
      float metres = 0;
      if (json_float(value, metres) && metres >= 0)
        next.sweep_above = metres;
      else
        error(key, "expected a distance in metres of 0 or more");
    } else if (key != "ignore" && key != "sleep_speeds") {
      error(key,
            "unknown setting (expected layers, ignore, gravity, sleep_time, sleep_speeds, "
            "solver_iterations, sweep_above)");
    }
  }
  // The pairs that do not collide and the sleep speeds; names are known once every layer entry
  // is read.
  auto layer_of = [&](const json& j) {
    // 4294967301 is no layer, not layer 5.
    if (long long layer = 0; json_integer(j, 0, kLayers - 1, layer)) return static_cast<int>(layer);
    if (j.is_number()) return -1;
    // Text is looked up as a name only: "5" here means a layer called 5, while the number 5 means
    // layer 5.
    if (j.is_string()) return next.layer_named(j.get<std::string>());
    return -1;
  };
  if (auto speeds = root.find("sleep_speeds"); speeds != root.end()) {
    if (!speeds->is_object()) {
      error("sleep_speeds", "expected {\"<layer>\": [m/s, rad/s], ...}");
    } else {
      for (const auto& [name, value] : speeds->items()) {
        if (name.rfind("//", 0) == 0) continue;
        const std::string field = "sleep_speeds." + name;
        // Object keys are text, so a layer number arrives as a string. A name wins over a number:
        // if layer 9 is named "5", the key "5" means layer 9.
        int layer = next.layer_named(name);
        // At most two digits reach stoi, so it can't throw. "31" gives layer 31, while "40" is out
        // of range and "007" is too long, so both are unknown.
        if (layer < 0 && !name.empty() && name.size() <= 2 &&
            name.find_first_not_of("0123456789") == name.npos)
          layer = valid_layer(std::stoi(name)) ? std::stoi(name) : -1;
        SleepSpeeds s;
        if (layer < 0)
          error(field, "unknown layer \"" + name + "\"");
        else if (value.is_array() && value.size() == 2 && json_float(value[0], s.velocity) &&
                 json_float(value[1], s.angular_velocity) && s.velocity >= 0 &&
                 s.angular_velocity >= 0)
          next.set_sleep_speeds(layer, s);
        else
          error(field, "expected [m/s, rad/s], neither negative");
      }
    }
  }
  if (auto ignore = root.find("ignore"); ignore != root.end()) {
    if (!ignore->is_array()) {
      error("ignore", "expected a list of layer pairs like [\"ground\", \"ground\"]");
    } else {
      for (size_t i = 0; i < ignore->size(); ++i) {
        const json& pair = (*ignore)[i];
        const std::string field = "ignore[" + std::to_string(i) + "]";
        if (!pair.is_array() || pair.size() != 2) {
          error(field, "expected a pair of layers, by number or name");
          continue;
        }
        const int a = layer_of(pair[0]), b = layer_of(pair[1]);
        // If both are unknown, only the first is named in the error.
        if (a < 0 || b < 0)
          error(field, "unknown layer " + (a < 0 ? pair[0] : pair[1]).dump());
        else
          next.set_collides(a, b, false);
      }
    }
  }
  // All or nothing. The copy began from the defaults, so a successful load also resets whatever
  // the file leaves out, including earlier calls to set_collides.
  if (errors.empty()) *this = next;
  return errors;
}

}  // namespace tr
