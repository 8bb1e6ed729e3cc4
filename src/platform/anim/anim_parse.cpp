// Parsing clip and controller files. Each fault names its field ("bones.hips.rotation[2]");
// the library adds the file.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_library.h"
#include "platform/anim/clip.h"
#include "platform/anim/controller.h"
#include "platform/core/json_float.h"

namespace tr {

using nlohmann::json;

namespace {

// Loops this short would fire their events hundreds of times a frame.
constexpr float kMinLoopWithEvents = 0.01f;

// Keys starting with "//" are notes for designers, wherever they appear.
bool is_note(const std::string& key) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // never scans the rest of the key.
  return key.rfind("//", 0) == 0;
}

// Turns the library's exceptions into text, so the parsers report bad input by return value alone.
// On success `out` is an object, which lets callers use find() and items() on it straight away; a
// root such as `[1]` parses but is refused.
bool parse_json(std::string_view text, json& out, std::string& error) {
  try {
    out = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    error = "malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what();
    return false;
  } catch (const json::exception& e) {  // a number too large for a double
    error = e.what();
    return false;
  }
  if (!out.is_object()) {
    error = "expected an object";
    return false;
  }
  return true;
}

// Refuses misspelt fields instead of ignoring them. Only this one level is checked, so each nested
// object needs its own call. An empty `where` stands for the root and drops the prefix: `unknown
// field "lop"` against `bones.hips: unknown field "rot"`.
bool known_keys(const json& object, const std::string& where,
                std::initializer_list<std::string_view> keys, std::string& error) {
  for (const auto& [key, value] : object.items()) {
    if (is_note(key)) continue;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      error = (where.empty() ? "" : where + ": ") + "unknown field \"" + key + "\"";
      return false;
    }
  }
  return true;
}

// Run this before any get<float>(), which throws on a string or a list; the parsers catch nothing
// after parse_json().
bool finite_number(const json& j) {
  float f = 0;
  return json_float(j, f);
}

// A list of [time, x, y, z] keys with rising times, none negative.
bool read_keys(const json& list, const std::string& where, std::vector<std::pair<float, Vec3>>& out,
               std::string& error) {
  // `out` must come in empty, because each time is compared with the last key already in it. On
  // success it holds at least one key, so callers may use back() at once.
  if (!list.is_array() || list.empty()) {
    error = where + ": expected a list of [time, x, y, z] keys";
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const json& k = list[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!k.is_array() || k.size() != 4 ||
        !std::all_of(k.begin(), k.end(), [](const json& v) { return finite_number(v); })) {
      error = at + ": expected [time, x, y, z]";
      return false;
    }
    const float time = k[0].get<float>();
    // Equal times are refused too: 0, 0.5, 0.5 fails at [2]. Sampling searches the keys by time
    // and divides by the gap between neighbours, so it needs them strictly rising.
    if (time < 0 || (!out.empty() && time <= out.back().first)) {
      error = at + ": times must rise from 0 or later";
      return false;
    }
    out.push_back({time, Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
  }
  return true;
}

}  // namespace

// Stops at the first fault and returns null with `error` set. `error` must be empty on entry,
// since the event check below reads it to see whether a message has been written. `last` collects
// the latest time of any key or event, which then sets or limits the clip's length.
std::shared_ptr<AnimationClip> parse_clip(std::string_view text, std::string name,
                                          std::string& error) {
  json root;
  if (!parse_json(text, root, error)) return nullptr;
  if (!known_keys(root, "", {"loop", "length", "bones", "events"}, error)) return nullptr;
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  float last = 0;
  if (auto it = root.find("loop"); it != root.end()) {
    if (!it->is_boolean()) {
      error = "loop: expected true or false";
      return nullptr;
    }
    clip->loop = it->get<bool>();
  }
  const auto bones = root.find("bones");
  if (bones == root.end() || !bones->is_object() || bones->empty()) {
    error = "bones: expected an object of bone paths";
    return nullptr;
  }
  for (const auto& [path, track] : bones->items()) {
    // known_keys() is not used at this level because bone paths are free names, so notes have to
    // be skipped by hand here.
    if (is_note(path)) continue;
    const std::string where = "bones." + path;
    if (!track.is_object()) {
      error = where + ": expected {\"rotation\": [...], \"position\": [...]}";
      return nullptr;
    }
    if (!known_keys(track, where, {"rotation", "position"}, error)) return nullptr;
    BoneTrack t;
    t.path = path;
    std::vector<std::pair<float, Vec3>> keys;
    if (auto r = track.find("rotation"); r != track.end()) {
      // Angles become rotations once, at load, so that playback only has to blend between them.
      if (!read_keys(*r, where + ".rotation", keys, error)) return nullptr;
      for (const auto& [time, euler] : keys)
        t.rotation.push_back({time, Rotation::euler(euler)});
      last = std::max(last, keys.back().first);
      // The position keys use the same list; a leftover rotation key would make their first time
      // look out of order.
      keys.clear();
    }
    if (auto p = track.find("position"); p != track.end()) {
      if (!read_keys(*p, where + ".position", keys, error)) return nullptr;
      for (const auto& [time, position] : keys)
        t.position.push_back({time, position});
      last = std::max(last, keys.back().first);
    }
    // One kind of key is enough. The kind left empty is not written during playback, so the bone
    // keeps its own value there; a track with neither would do nothing.
    if (t.rotation.empty() && t.position.empty()) {
      error = where + ": needs \"rotation\" or \"position\" keys";
      return nullptr;
    }
    clip->tracks.push_back(std::move(t));
  }
  // The earlier check counts notes as entries, so an object holding nothing but notes gets this
  // far.
  if (clip->tracks.empty()) {
    error = "bones: expected an object of bone paths";
    return nullptr;
  }
  if (auto events = root.find("events"); events != root.end()) {
    if (!events->is_array()) {
      error = "events: expected a list of {\"time\", \"call\"}";
      return nullptr;
    }
    for (size_t i = 0; i < events->size(); ++i) {
      const json& e = (*events)[i];
      const std::string where = "events[" + std::to_string(i) + "]";
      // known_keys() writes its own message, while an entry that is no object leaves `error`
      // empty; the general text fills only the second case.
      if (!e.is_object() || !known_keys(e, where, {"time", "call"}, error)) {
        if (error.empty()) error = where + ": expected {\"time\", \"call\"}";
        return nullptr;
      }
      const auto time = e.find("time");
      const auto call = e.find("call");
      // The order matters: the field must exist before it is dereferenced, and be a number before
      // it is read as one.
      if (time == e.end() || !finite_number(*time) || time->get<float>() < 0) {
        error = where + ".time: expected seconds from 0";
        return nullptr;
      }
      if (call == e.end() || !call->is_string() || call->get<std::string>().empty()) {
        error = where + ".call: expected the name of an operation";
        return nullptr;
      }
      clip->events.push_back({time->get<float>(), call->get<std::string>()});
      last = std::max(last, time->get<float>());
    }
    // Events may be listed in any order, but crossed() walks them front to back and they fire in
    // that order. The stable sort keeps events of equal time as the file lists them.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  // Without a "length" the clip ends at its last key or event: keys up to 0.8 and an event at 1.0
  // give 1.0. A longer "length" holds the final pose for the rest, and a shorter one is refused
  // because it would cut off keys or events.
  clip->length = last;
  if (auto length = root.find("length"); length != root.end()) {
    if (!finite_number(*length) || length->get<float>() < last) {
      error = "length: expected seconds, no less than the last key or event (" +
              std::to_string(last) + ")";
      return nullptr;
    }
    clip->length = length->get<float>();
  }
  // This must follow the length being settled. A loop with one key at 0 and no events has length 0
  // and is accepted; clip_time() then returns 0 throughout.
  if (clip->loop && !clip->events.empty() && clip->length < kMinLoopWithEvents) {
    error = "length: a looping clip with events must last at least 0.01 s";
    return nullptr;
  }
  return clip;
}

// The index is what transitions and the default state store, so `states` must not be reordered
// once they are set. A linear search; -1 means no such state.
int AnimatorController::find_state(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

// The sections are read in dependency order: the common fade and the states first, then the
// default and the transitions, which refer to states by index. Clips are fetched through
// `library`, so a clip that cannot be loaded fails the whole controller, and every state of a
// finished controller has a clip.
std::shared_ptr<AnimatorController> parse_controller(std::string_view text, std::string name,
                                                     AnimationLibrary& library,
                                                     std::string& error) {
  json root;
  if (!parse_json(text, root, error)) return nullptr;
  if (!known_keys(root, "", {"default", "fade", "states", "transitions"}, error)) return nullptr;
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  // In seconds; used by each transition without a "fade" of its own when the file sets none.
  float fade = 0.1f;
  if (auto it = root.find("fade"); it != root.end()) {
    if (!finite_number(*it) || it->get<float>() < 0) {
      error = "fade: expected seconds, 0 or more";
      return nullptr;
    }
    fade = it->get<float>();
  }
  const auto states = root.find("states");
  if (states == root.end() || !states->is_object() || states->empty()) {
    error = "states: expected an object of states, each naming its clip";
    return nullptr;
  }
  // json objects iterate in key order, not file order, so "walk" comes after "idle" however they
  // are written. The position in the file therefore cannot mark a default state.
  for (const auto& [state, def] : states->items()) {
    if (is_note(state)) continue;
    const std::string where = "states." + state;
    AnimatorState s;
    s.name = state;
    std::string clip_name;
    // "idle": "stand" is short for "idle": {"clip": "stand"}. Any other type, or a missing or
    // non-text "clip", leaves `clip_name` empty and ends in the shared error below.
    if (def.is_string()) {
      clip_name = def.get<std::string>();
    } else if (def.is_object()) {
      if (!known_keys(def, where, {"clip", "speed"}, error)) return nullptr;
      if (auto clip = def.find("clip"); clip != def.end() && clip->is_string())
        clip_name = clip->get<std::string>();
      // 0 is allowed and holds the state at its first instant.
      if (auto speed = def.find("speed"); speed != def.end()) {
        if (!finite_number(*speed) || speed->get<float>() < 0) {
          error = where + ".speed: expected a number, 0 or more";
          return nullptr;
        }
        s.speed = speed->get<float>();
      }
    }
    if (clip_name.empty()) {
      error = where + ": expected a clip name, or {\"clip\": NAME, \"speed\": N}";
      return nullptr;
    }
    std::string why;
    // States naming the same clip share one object, since the library keeps what it has loaded.
    // `why` already names the clip's file and field, so only the state is put in front.
    s.clip = library.clip(clip_name, &why);
    if (!s.clip) {
      error = where + ": " + why;
      return nullptr;
    }
    c->states.push_back(std::move(s));
  }
  // As with bones, an object made up of notes passes the first check.
  if (c->states.empty()) {
    error = "states: expected an object of states, each naming its clip";
    return nullptr;
  }
  // May be left out only with a single state; `default_state` then keeps its initial value.
  if (auto d = root.find("default"); d != root.end()) {
    const int index = d->is_string() ? c->find_state(d->get<std::string>()) : -1;
    if (index < 0) {
      error = "default: expected the name of one of the states";
      return nullptr;
    }
    c->default_state = index;
  } else if (c->states.size() > 1) {
    error = "default: needed when there is more than one state";
    return nullptr;
  }
  if (auto list = root.find("transitions"); list != root.end()) {
    if (!list->is_array()) {
      error = "transitions: expected a list";
      return nullptr;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      const json& t = (*list)[i];
      const std::string where = "transitions[" + std::to_string(i) + "]";
      if (!t.is_object()) {
        error = where + ": expected {\"from\", \"to\", \"when\"}";
        return nullptr;
      }
      if (!known_keys(t, where, {"from", "to", "when", "fade"}, error)) return nullptr;
      AnimatorTransition tr;
      // Set first, so that a "fade" in the transition itself can replace it further down.
      tr.fade = fade;
      const auto from = t.find("from");
      const auto to = t.find("to");
      const auto when = t.find("when");
      // The test also stores the index. "any" skips the lookup and leaves `from` at its initial
      // value; pose() takes a negative `from` as matching every state. A state that is itself
      // called "any" cannot be named here.
      if (from == t.end() || !from->is_string() ||
          (from->get<std::string>() != "any" &&
           (tr.from = c->find_state(from->get<std::string>())) < 0)) {
        error = where + ".from: expected a state's name or \"any\"";
        return nullptr;
      }
      if (to == t.end() || !to->is_string() ||
          (tr.to = c->find_state(to->get<std::string>())) < 0) {
        error = where + ".to: expected a state's name";
        return nullptr;
      }
      // Compares indices, so "any" to a state passes; pose() skips that one while the state is
      // already playing.
      if (tr.from == tr.to) {
        error = where + ": goes from a state to itself";
        return nullptr;
      }
      if (when == t.end() || !when->is_object() || when->empty()) {
        error = where + ".when: expected {\"parameter\": true or false, ...}";
        return nullptr;
      }
      // All the listed parameters must match for the transition to be taken; one that was never
      // set counts as false.
      for (const auto& [param, value] : when->items()) {
        if (is_note(param)) continue;
        if (!value.is_boolean()) {
          error = where + ".when." + param + ": expected true or false";
          return nullptr;
        }
        tr.when.emplace_back(param, value.get<bool>());
      }
      // A `when` of notes alone must fail as well: a test over no conditions is always true, so
      // the transition would fire at once.
      if (tr.when.empty()) {
        error = where + ".when: expected {\"parameter\": true or false, ...}";
        return nullptr;
      }
      if (auto f = t.find("fade"); f != t.end()) {
        if (!finite_number(*f) || f->get<float>() < 0) {
          error = where + ".fade: expected seconds, 0 or more";
          return nullptr;
        }
        tr.fade = f->get<float>();
      }
      // The list order is kept because it is the priority: pose() takes the first transition whose
      // conditions hold.
      c->transitions.push_back(std::move(tr));
    }
  }
  return c;
}

}  // namespace tr
