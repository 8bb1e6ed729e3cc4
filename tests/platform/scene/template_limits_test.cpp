// Content that would crash or exhaust a build: nesting past the stack, templates that contain
// themselves or multiply into millions of objects, numbers beyond their type. Each is refused
// at load with one message naming the file, the object path and the field.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/fields.h"
#include "support/test_engine.h"

namespace tr {
namespace {

class Counts : public Component {
 public:
  int count = 0;
  LayerMask mask;
  void visit_fields(FieldVisitor& v) override {
    v.field("count", count);
    v.field("mask", mask);
  }
};

// `depth` objects, each the only child of the one before, the last named "deepest".
std::string chain(int depth, const std::string& innermost = "") {
  std::string text;
  for (int i = 1; i < depth; ++i)
    text += R"({"name": "o", "children": [)";
  text += innermost.empty() ? R"({"name": "deepest"})" : innermost;
  for (int i = 1; i < depth; ++i)
    text += "]}";
  return text;
}

// Each template instancing the next `fan` times, `levels` deep: fan^levels objects, no loop.
std::map<std::string, std::string> fan_out(int fan, int levels) {
  std::map<std::string, std::string> files;
  for (int i = 0; i < levels; ++i) {
    std::string children;
    for (int k = 0; k < fan; ++k)
      children +=
          std::string(k ? ", " : "") + R"({"instance": "@t)" + std::to_string(i + 1) + "\"}";
    files["t" + std::to_string(i)] = R"({"children": [)" + children + "]}";
  }
  files["t" + std::to_string(levels)] = "{}";
  return files;
}

struct Loaded {
  std::vector<ContentError> errors;  // from adding the files, then from the check at load
  std::string joined() const {
    std::string s;
    for (const ContentError& e : errors)
      s += e.to_string() + "\n";
    return s;
  }
  size_t count(const std::string& part) const {
    size_t n = 0;
    for (const ContentError& e : errors)
      n += e.to_string().find(part) != std::string::npos;
    return n;
  }
};

Loaded load(test::TestEngine& t, const std::map<std::string, std::string>& files) {
  Loaded out;
  for (const auto& [name, text] : files) {
    auto more = t.engine.templates().add_text(name, text);
    out.errors.insert(out.errors.end(), more.begin(), more.end());
  }
  if (out.errors.empty()) out.errors = t.engine.templates().validate(t.engine);
  return out;
}

TEST(TemplateLimits, EachFaultIsRefusedOnceWithFileObjectAndField) {
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    std::string says;  // the one message, whole or a part of it; "" when accepted
  } cases[] = {
      // Nesting: the reader, the builder and every walk of the tree go down it call by call.
      {"objects 128 deep", {{"t", chain(128)}}, ""},
      {"objects 129 deep",
       {{"t", chain(129)}},
       "/o/o: children: objects nest deeper than 128 levels"},
      {"children 10 000 deep", {{"t", chain(10000)}}, "t.json: nests deeper than 512 levels at"},
      {"a field's value 600 lists deep",
       {{"t", R"({"components": [{"type": "Counts", "count": )" + std::string(600, '[') +
                  std::string(600, ']') + "}]}"}},
       "t.json: nests deeper than 512 levels at line 1, column"},
      {"two files of 100 levels, one inside the other",
       {{"outer", chain(100, R"({"name": "deepest", "instance": "@inner"})")},
        {"inner", chain(100)}},
       "objects nest deeper than 128 levels here, with the instances around it"},
      // Instances: a template inside itself builds without end; a fan of instances multiplies.
      {"a template instancing itself twice",
       {{"loop", R"({"children": [{"instance": "@loop"}, {"instance": "@loop"}]})"}},
       "loop.json: loop/loop: instance: \"loop\" contains itself (loop -> loop)"},
      {"two templates instancing each other",
       {{"a", R"({"children": [{"name": "b", "instance": "@b"}]})"},
        {"b", R"({"children": [{"name": "a", "instance": "@a"}]})"}},
       "b.json: b/a: instance: \"a\" contains itself (a -> b -> a)"},
      {"8 instances of 8 instances, six deep (262 144 objects)", fan_out(8, 6),
       "t0.json: builds more than 50000 objects through its instances"},
      {"4 instances of 4 instances, six deep (4 096 objects)", fan_out(4, 6), ""},
      {"a chain of 30 templates, each inside the next", fan_out(1, 30),
       "instance: instances nest deeper than 24 templates"},
      {"a chain of 24 templates", fan_out(1, 23), ""},
      // Numbers beyond their type are refused, never wrapped.
      {"a whole number past 64 bits unsigned",
       {{"t", R"({"components": [{"type": "Counts", "count": 18446744073709551615}]})"}},
       "t.json: t: Counts.count: expected a whole number from -2147483648 to 2147483647"},
      {"a whole number one past 32 bits",
       {{"t", R"({"components": [{"type": "Counts", "count": 2147483648}]})"}},
       "Counts.count: expected a whole number from"},
      {"a whole number one below 32 bits",
       {{"t", R"({"components": [{"type": "Counts", "count": -2147483649}]})"}},
       "Counts.count: expected a whole number from"},
      {"the extremes of 32 bits",
       {{"a", R"({"components": [{"type": "Counts", "count": 2147483647}]})"},
        {"b", R"({"components": [{"type": "Counts", "count": -2147483648}]})"}},
       ""},
      {"a layer that wraps to 5",
       {{"t", R"({"layer": 4294967301})"}},
       "t.json: t: layer: expected a layer number 0-31"},
      {"a layer in a mask that wraps to 5",
       {{"t", R"({"components": [{"type": "Counts", "mask": [4294967301]}]})"}},
       "t.json: t: Counts.mask: layers are whole numbers 0-31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine t;
    t.engine.registry().add<Counts>("Counts");
    const Loaded loaded = load(t, c.files);
    if (c.says.empty()) {
      EXPECT_TRUE(loaded.errors.empty()) << loaded.joined();
    } else {
      EXPECT_EQ(loaded.errors.size(), 1u) << loaded.joined();
      EXPECT_EQ(loaded.count(c.says), 1u) << loaded.joined();
    }
  }
}

// A fault in a template shows in every build that instances it; it is told once.
TEST(TemplateLimits, AFaultInATemplateInstancedManyTimesIsToldOnce) {
  test::TestEngine t;
  std::string users;
  for (int i = 0; i < 40; ++i)
    users += std::string(i ? ", " : "") + R"({"instance": "@bad"})";
  const Loaded loaded =
      load(t, {{"bad", R"({"components": [{"type": "NoSuchKind"}]})"},
               {"road", R"({"children": [)" + users + "]}"},
               {"level", R"({"children": [{"instance": "@road"}, {"instance": "@road"}]})"}});
  EXPECT_EQ(loaded.errors.size(), 1u) << loaded.joined();
  EXPECT_EQ(loaded.count("bad.json: bad: NoSuchKind: unknown component type"), 1u)
      << loaded.joined();
}

// A template added after the check (a test, a tool) is still never built past the caps: the
// build stops, says why and leaves nothing behind.
TEST(TemplateLimits, AnUncheckedBuildStopsAtTheCaps) {
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    const char* says;
  } cases[] = {
      {"262 144 objects", fan_out(8, 6), "the build makes more than 50000 objects"},
      {"objects 200 deep through instances",
       {{"t0", chain(100, R"({"name": "deepest", "instance": "@t1"})")}, {"t1", chain(100)}},
       "objects nest deeper than 128 levels here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine t;
    for (const auto& [name, text] : c.files)
      ASSERT_TRUE(t.engine.templates().add_text(name, text).empty());
    Scene scene(t.engine);
    std::vector<ContentError> errors;
    EXPECT_EQ(TemplateBuilder(scene).build(*t.engine.templates().find("t0"), nullptr, errors),
              nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().to_string().find(c.says), std::string::npos)
        << errors.front().to_string();
    EXPECT_EQ(scene.object_count(), 0u);
  }
}

}  // namespace
}  // namespace tr
