// The shipped finish steps' multiplier labels as the camera sees them: each lies flat on its
// own step's top, inside it and sized to it, so that from any camera above the row the labels
// of neighbouring steps neither overlap nor pile into one column.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "crowd/finish.h"
#include "crowd/multiplier_label.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "support/test_engine.h"

namespace tr {
namespace {

struct Box {
  Vec3 min{1e9f}, max{-1e9f};
  void add(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

TEST(FinishLabels, EachLiesFlatInsideItsOwnStepTop) {
  test::TestEngine t(test::game_content());
  for (const auto& e : t.engine.load_content())
    ADD_FAILURE() << e.to_string();
  std::string tried, error;
  const std::unique_ptr<FontAtlas> font = FontAtlas::load(find_ui_font({}, tried), error);
  ASSERT_NE(font, nullptr) << error << " (looked at " << tried << ")";
  Scene scene(t.engine);
  GameObject* row = scene.instantiate(*t.engine.templates().find("crowd/finish"));
  ASSERT_NE(row, nullptr);
  const Vec3 addpos = row->get_component<finish>()->addpos;
  const Template& step_t = *t.engine.templates().find("crowd/step");

  // The widest labels and the steps around them, placed as the finish builder places them.
  for (const int a : {0, 1, 2, 39, 40}) {
    SCOPED_TRACE("step " + std::to_string(a));
    Scene s(t.engine);
    GameObject* step = s.instantiate(step_t);
    step->transform().set_position(addpos * static_cast<float>(a));
    Text* label = step->transform().find("label")->game_object().get_component<Text>();
    label->set_text(multiplier_label(1 + static_cast<float>(a) * 0.1f));
    UiDrawList list;
    list.build(s, font.get(), Rect{Vec2(0), Vec2(720, 1280)}, Vec3(-1, 0, 0));
    ASSERT_FALSE(list.world().empty());
    Box text;
    for (const UiVertex& v : list.world())
      text.add(v.position);

    const Transform& block = *step->transform().find("block");
    const Vec3 centre = block.position(), size = block.lossy_scale();
    const float top = centre.y + size.y / 2;
    // Flat, just above the top, where nothing of the next step can cover it.
    EXPECT_GT(text.min.y, top);
    EXPECT_LT(text.max.y - top, 0.05f);
    // Inside the top, with the step's depth mostly filled so it reads from afar.
    EXPECT_GT(text.min.x, centre.x - size.x / 2);
    EXPECT_LT(text.max.x, centre.x + size.x / 2);
    EXPECT_GT(text.min.z, centre.z - size.z / 2);
    EXPECT_LT(text.max.z, centre.z + size.z / 2);
    EXPECT_GT(text.max.z - text.min.z, size.z / 2);
  }
}

}  // namespace
}  // namespace tr
