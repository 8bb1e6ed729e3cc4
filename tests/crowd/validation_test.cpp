// A crowd template that lacks what its component needs is refused at load, naming the file,
// the object and the field, instead of failing in play.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace tr {
namespace {

TEST(CrowdValidation, MissingReferencesAreNamed) {
  struct Case {
    const char* kind;
    std::vector<std::string> fields;
  } cases[] = {
      {"stickman",
       {"stickman.anim", "stickman.hips", "stickman.coll", "stickman.model", "stickman.stickmanm",
        "stickman.Coin"}},
      {"afroman", {"afroman.anim", "afroman.coll", "afroman.model"}},
      {"afroboss", {"afroboss.anim", "afroboss.rb"}},
      {"stup", {"stup.Tmp", "stup.Mr", "stup.Coin"}},
      {"finish", {"finish.stup"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    test::TestEngine t;
    const std::string json = std::string(R"({"name": "broken", "children": [{"name": "part",
      "components": [{"type": ")") +
                             c.kind + R"("}]}]})";
    const auto errors = t.engine.templates().add_text("broken", json, false, "broken.json");
    std::vector<std::string> named;
    for (const ContentError& e : errors) {
      EXPECT_EQ(e.file, "broken.json");
      EXPECT_EQ(e.object_path, "broken/part");
      named.push_back(e.field);
    }
    if (errors.empty()) {  // the fields are read when the template is first built
      for (const ContentError& e : t.engine.templates().validate(t.engine)) {
        EXPECT_EQ(e.object_path, "broken/part");
        named.push_back(e.field);
      }
    }
    std::sort(named.begin(), named.end());
    std::vector<std::string> expected = c.fields;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(named, expected);
  }
}

}  // namespace
}  // namespace tr
