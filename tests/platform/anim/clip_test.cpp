// Clips: sampling between keys, looping, the events crossed, and faults in clip and
// controller files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "anim_helpers.h"
#include "platform/anim/animation_library.h"
#include "platform/anim/clip.h"

namespace tr {
namespace {

using ::testing::HasSubstr;

// Parses text that is expected to be valid. On a parse error the parser's message becomes a
// non-fatal failure and the null pointer is still returned, because ASSERT macros cannot be used
// in a function that returns a value. Callers therefore assert the result themselves before using
// it.
std::shared_ptr<AnimationClip> clip_of(const std::string& text) {
  std::string error;
  auto clip = parse_clip(text, "test", error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

TEST(Clip, SamplesBetweenKeysAndHoldsOutside) {
  auto clip = clip_of(R"({"bones": {"arm": {
      "rotation": [[0, 0, 0, 0], [1, 90, 0, 0], [2, 90, 0, 0]],
      "position": [[0.5, 0, 0, 0], [1.5, 2, 4, 0]]}}})");
  ASSERT_TRUE(clip);
  // No "length" is given, so it comes from the latest key of any track: the rotation's at 2 s, not
  // the position's at 1.5 s.
  EXPECT_FLOAT_EQ(clip->length, 2);
  EXPECT_FALSE(clip->loop);
  const BoneTrack& arm = clip->tracks.at(0);
  EXPECT_EQ(arm.path, "arm");
  struct Case {
    float t;
    float x_degrees;
    Vec3 position;
  };
  // The two tracks have different key times and are sampled independently. At 0.25 s the arm has
  // turned a quarter of 90 degrees while the position still holds its first key; at 1.25 s the
  // position is three quarters of the way from 0.5 s to 1.5 s, giving (1.5, 3, 0). The times -1
  // and 5 lie outside the keys and take the nearest end.
  const Case cases[] = {
      {0, 0, {0, 0, 0}},  {0.25f, 22.5f, {0, 0, 0}}, {0.5f, 45, {0, 0, 0}},
      {1, 90, {1, 2, 0}}, {1.25f, 90, {1.5f, 3, 0}}, {2, 90, {2, 4, 0}},
      {-1, 0, {0, 0, 0}}, {5, 90, {2, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(test::degrees_between(AnimationClip::sample(arm.rotation, c.t),
                                      Rotation::euler(c.x_degrees, 0, 0)),
                0, 0.01f);
    const Vec3 p = AnimationClip::sample(arm.position, c.t);
    EXPECT_NEAR(glm::length(p - c.position), 0, 1e-5f);
  }
}

TEST(Clip, NeighbouringKeysTurnTheShortWay) {
  auto clip = clip_of(R"({"bones": {".": {"rotation": [[0, 0, 0, 0], [1, 0, 350, 0]]}}})");
  ASSERT_TRUE(clip);
  // From 0 to 350 degrees the short way is 10 degrees backwards, so halfway is -5; blending the
  // raw angles would give 175.
  const Rotation half = AnimationClip::sample(clip->tracks[0].rotation, 0.5f);
  EXPECT_NEAR(test::degrees_between(half, Rotation::euler(0, -5, 0)), 0, 0.01f);
}

TEST(Clip, LoopsWrapAndOneShotsHoldTheEnd) {
  // A lone key at 0 would leave the clip no duration to wrap over, hence the explicit length.
  auto loop =
      clip_of(R"({"loop": true, "length": 1, "bones": {"a": {"rotation": [[0, 0, 0, 0]]}}})");
  auto once = clip_of(R"({"bones": {"a": {"rotation": [[0, 0, 0, 0], [1, 10, 0, 0]]}}})");
  ASSERT_TRUE(loop && once);
  // At 2.25 s two whole passes are dropped and 0.25 s remains, whereas the one-shot below stays at
  // its last key, 1 s.
  EXPECT_FLOAT_EQ(loop->clip_time(2.25), 0.25f);
  EXPECT_FLOAT_EQ(loop->clip_time(0.75), 0.75f);
  EXPECT_FLOAT_EQ(once->clip_time(2.25), 1.0f);
}

TEST(Clip, EventsAreCrossedOncePerPass) {
  auto loop = clip_of(R"({"loop": true, "length": 1, "bones": {"a": {"rotation": [[0, 0, 0, 0]]}},
                          "events": [{"time": 0.5, "call": "off"}, {"time": 0, "call": "on"}]})");
  auto once = clip_of(R"({"bones": {"a": {"rotation": [[0, 0, 0, 0]]}}, "length": 1,
                          "events": [{"time": 0, "call": "on"}, {"time": 0.5, "call": "off"}]})");
  ASSERT_TRUE(loop && once);
  // Writes the crossed events as text, so one comparison checks names, times and order.
  // std::to_string gives six decimals, and the first three characters keep one of them, as in
  // "0.5".
  auto calls = [](const AnimationClip& c, double from, double to, bool include_from) {
    std::string out;
    for (const ClipEvent* e : c.crossed(from, to, include_from))
      out += e->call + "@" + std::to_string(e->time).substr(0, 3) + " ";
    return out;
  };
  // Events are kept in time order whatever the file's order.
  EXPECT_EQ(loop->events.front().call, "on");
  // The end of the range counts, but its start counts only with include_from, which lets an event
  // at time 0 fire when playback begins.
  EXPECT_EQ(calls(*loop, 0, 0.5, true), "on@0.0 off@0.5 ");
  EXPECT_EQ(calls(*loop, 0, 0.5, false), "off@0.5 ");
  // Successive steps share an endpoint. The event at 0.5 belonged to the step that ended there, so
  // the step that starts there must not fire it again.
  EXPECT_EQ(calls(*loop, 0.5, 0.9, false), "");
  // One long step through two and a half passes: every crossing, in order.
  EXPECT_EQ(calls(*loop, 0.4, 2.6, false), "off@0.5 on@0.0 off@0.5 on@0.0 off@0.5 ");
  EXPECT_EQ(calls(*loop, 0.7, 0.7, false), "") << "a frozen clip crosses nothing";
  EXPECT_EQ(calls(*once, 0, 5, true), "on@0.0 off@0.5 ");
  EXPECT_EQ(calls(*once, 0.6, 5, false), "") << "a one-shot clip fires each event once";
}

TEST(Clip, FaultsNameTheirField) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Indices in the messages count from 0, but the JSON byte count starts at 1: the last text is 10
  // bytes long and fails at byte 11, just past its end. The looping clip with events has one key
  // at 0 and no length, so it would last no time at all.
  const Case cases[] = {
      {R"({"bones": {"a": {"rotation": [[0, 1, 2]]}}})", "bones.a.rotation[0]: expected [time"},
      {R"({"bones": {"a": {"rotation": [[0, 0, 0, 0], [0, 1, 0, 0]]}}})",
       "bones.a.rotation[1]: times must rise"},
      {R"({"bones": {"a": {"position": []}}})", "bones.a.position: expected a list"},
      {R"({"bones": {"a": {"rotaton": [[0, 0, 0, 0]]}}})", "bones.a: unknown field \"rotaton\""},
      {R"({"bones": {"a": {}}})", "bones.a: needs \"rotation\" or \"position\""},
      {R"({"bones": {}})", "bones: expected an object"},
      {R"({"loop": 1, "bones": {"a": {"rotation": [[0, 0, 0, 0]]}}})", "loop: expected true"},
      {R"({"length": 0.5, "bones": {"a": {"rotation": [[1, 0, 0, 0]]}}})",
       "length: expected seconds, no less than the last key"},
      {R"({"bones": {"a": {"rotation": [[0, 0, 0, 0]]}}, "events": [{"time": 1}]})",
       "events[0].call: expected the name"},
      {R"({"loop": true, "bones": {"a": {"rotation": [[0, 0, 0, 0]]}},
           "events": [{"time": 0, "call": "x"}]})",
       "a looping clip with events must last"},
      {R"({"bones": )", "malformed JSON at byte 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(parse_clip(c.text, "bad", error));
    EXPECT_THAT(error, HasSubstr(c.error));
  }
}

TEST(Controller, NotesForDesignersAreSkippedEverywhere) {
  AnimationLibrary library{std::filesystem::path()};
  // add_clip and add_controller return the error text, empty on success.
  EXPECT_EQ(library.add_clip("idle", R"({"//": "a note", "bones": {"//": "which bones",
      "a": {"//": "the arm", "rotation": [[0, 0, 0, 0]]}}})"),
            "");
  // A note counted as a bone would make this two tracks.
  EXPECT_EQ(library.clip("idle")->tracks.size(), 1u);
  EXPECT_EQ(library.add_controller("c", R"({"//": "a note", "default": "a",
      "states": {"//": "two states", "a": "idle", "b": "idle"},
      "transitions": [{"//": "why", "from": "a", "to": "b", "when": {"//": "when", "x": true}}]})"),
            "");
  const auto c = library.controller("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->states.size(), 2u);
  ASSERT_EQ(c->transitions.size(), 1u);
  EXPECT_EQ(c->transitions[0].when.size(), 1u);
  // A note does not count as a state, so this controller has none and is refused.
  EXPECT_NE(library.add_controller("d", R"({"states": {"//": "no state at all"}})"), "");
}

TEST(Controller, FaultsNameTheirFieldAndTheFile) {
  AnimationLibrary library{std::filesystem::path()};
  // Controllers look up their clips by name when added, so "idle" must be in the library first;
  // otherwise the cases below would fail on the missing clip instead of their own fault.
  ASSERT_EQ(library.add_clip("idle", R"({"bones": {"a": {"rotation": [[0, 0, 0, 0]]}}})"), "");
  struct Case {
    const char* text;
    const char* error;
  };
  // With a single state "default" may be left out, so the one-state texts get as far as their own
  // fault.
  const Case cases[] = {
      {R"({"states": {"stand": "walk"}})",
       "anim/bad: states.stand: no clip or controller named \"walk\""},
      {R"({"states": {"a": "idle", "b": "idle"}})", "default: needed when there is more"},
      {R"({"default": "c", "states": {"a": "idle", "b": "idle"}})", "default: expected the name"},
      {R"({"states": {"a": "idle"}, "transitions": [{"from": "a", "to": "b", "when": {"x": true}}]})",
       "transitions[0].to: expected a state's name"},
      {R"({"states": {"a": "idle"}, "transitions": [{"from": "any", "to": "a", "when": {}}]})",
       "transitions[0].when: expected"},
      {R"({"states": {"a": "idle"}, "transitions": [{"from": "a", "to": "a", "when": {"x": true}}]})",
       "transitions[0]: goes from a state to itself"},
      {R"({"default": "a", "states": {"a": "idle", "b": "idle"},
           "transitions": [{"from": "a", "to": "b", "when": {"x": 1}}]})",
       "transitions[0].when.x: expected true or false"},
      {R"({"states": {"a": {"clip": "idle", "speed": -1}}})", "states.a.speed: expected a number"},
      {R"({"states": {"a": {"clips": "idle"}}})", "states.a: unknown field \"clips\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(library.add_controller("bad", c.text), HasSubstr(c.error));
  }
  // Each refused text used this same name, so a controller stored by any of them would be found
  // here.
  EXPECT_EQ(library.controller("bad"), nullptr) << "nothing was kept";
  std::string why;
  // The name itself is refused, which the message confirms: it is not a report of a missing clip.
  EXPECT_EQ(library.clip("../secrets", &why), nullptr);
  EXPECT_THAT(why, HasSubstr("is not a name of a file in assets/anim"));
}

}  // namespace
}  // namespace tr
