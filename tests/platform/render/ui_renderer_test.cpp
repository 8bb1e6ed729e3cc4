// The UI on a real GL 3.3 core context (Mesa's software renderer through EGL, no window): the
// shaders compile, shapes, labels and the pressed look land on the right pixels, world labels
// are depth-tested against the scene, and the caller's GL state comes back as it was.
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ui_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_rect.h"
#include "support/test_engine.h"

namespace tr {
namespace {

constexpr int kWidth = 720, kHeight = 1280;

// One offscreen context for the whole run. It is never torn down: unloading the driver at
// exit would only hide its allocations from the leak checker's symbols.
bool make_gl_context(std::string& why) {
  static std::string failure = [] {
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
      return std::string("no surfaceless EGL display");
    if (!eglBindAPI(EGL_OPENGL_API)) return std::string("EGL cannot bind desktop GL");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return std::string("no GL 3.3 core context");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
      return std::string("cannot make the context current");
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      return std::string("offscreen framebuffer incomplete");
    glViewport(0, 0, kWidth, kHeight);
    return std::string();
  }();
  why = failure;
  return failure.empty();
}

struct Pixel {
  int r, g, b;
};

class UiRendererTest : public ::testing::Test {
 protected:
  UiRendererTest() : scene(t.engine) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(make_gl_context(why)) << why;
    ASSERT_TRUE(ui.init());
    canvas = &scene.create_object("hud");
    canvas->add_component<Canvas>();
    camera_view = glm::lookAt(Vec3(0, 1, -5), Vec3(0, 1, 0), Vec3(0, 1, 0));
    camera_projection = glm::perspective(glm::radians(60.0f), 720.0f / 1280, 0.3f, 100.0f);
  }
  GameObject& add_ui(const std::string& name, Vec2 center, Vec2 size) {
    GameObject& g = scene.create_object(name, &canvas->transform());
    auto& r = g.add_component<UIRect>();
    r.anchor_min = r.anchor_max = Vec2(0);
    r.anchored_position = center;
    r.size_delta = size;
    return g;
  }
  // Clears to dark blue with the depth buffer at `depth`, then draws the UI.
  void render(float depth = 1) {
    glClearColor(0.0f, 0.0f, 0.4f, 1);
    glClearDepth(depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ui.draw(scene, camera_view, camera_projection, Vec2(kWidth, kHeight));
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    pixels.resize(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  Pixel at(int x, int y) const {
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // How many pixels of a region are near `colour`.
  int count_near(int x0, int y0, int x1, int y1, Pixel colour, int tolerance = 40) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Pixel p = at(x, y);
        if (std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) <
            tolerance)
          ++n;
      }
    return n;
  }

  test::TestEngine t;
  Scene scene;
  GameObject* canvas = nullptr;
  UiRenderer ui;
  Mat4 camera_view{1}, camera_projection{1};
  std::vector<unsigned char> pixels;
};

TEST_F(UiRendererTest, ShapesAndLabelsLandOnTheirPixels) {
  add_ui("red", {100, 100}, {100, 100}).add_component<Image>().color = {1, 0, 0, 1};
  auto& disc = add_ui("disc", {400, 100}, {100, 100}).add_component<Image>();
  disc.shape = "circle";
  disc.color = {0, 1, 0, 1};
  auto& label = add_ui("label", {360, 700}, {600, 200}).add_component<Text>();
  label.set_text("WWW");
  label.font_size = 150;
  label.color = {1, 1, 1, 1};
  label.outline = {0, 0, 0, 1};
  render();
  EXPECT_EQ(count_near(55, 55, 145, 145, {255, 0, 0}), 90 * 90);  // inside the square
  EXPECT_EQ(count_near(0, 0, 45, 45, {0, 0, 102}), 45 * 45);      // the clear colour around it
  // The circle fills its centre and leaves its rectangle's corners alone.
  EXPECT_EQ(count_near(390, 90, 410, 110, {0, 255, 0}), 20 * 20);
  EXPECT_EQ(count_near(351, 51, 361, 61, {0, 0, 102}), 10 * 10);
  // The label paints white glyphs edged in black, inside its box and nowhere else.
  EXPECT_GT(count_near(60, 600, 660, 800, {255, 255, 255}), 2000);
  EXPECT_GT(count_near(60, 600, 660, 800, {0, 0, 0}), 500);
  EXPECT_EQ(count_near(0, 850, 720, 1280, {255, 255, 255}), 0);
}

TEST_F(UiRendererTest, AHeldButtonDrawsDarkerAndSmaller) {
  GameObject& b = add_ui("button", {360, 400}, {300, 100});
  b.add_component<Image>().color = {0.2f, 0.85f, 0.3f, 1};
  b.add_component<Button>();
  render();
  const Pixel up = at(360, 400);
  EXPECT_EQ(count_near(211, 351, 509, 449, up, 10), 298 * 98);
  ui_touch(scene, {TouchEvent::down, Vec2(360, 400)});
  render();
  const Pixel down = at(360, 400);
  EXPECT_LT(down.g, up.g - 20);
  // Its edge moved in: the old left edge shows the background now.
  EXPECT_EQ(count_near(212, 380, 218, 420, {0, 0, 102}, 10), 6 * 40);
}

TEST_F(UiRendererTest, WorldLabelsAreDepthTestedAgainstTheScene) {
  GameObject& step = scene.create_object("step");
  step.transform().set_position(Vec3(0, 1, 0));
  auto& label = step.add_component<Text>();
  label.world_space = true;
  label.font_size = 200;
  label.set_text("5.0");
  label.color = {1, 1, 0, 1};
  render();
  // The camera looks at the label's centre: yellow around the middle of the view.
  const int yellow = count_near(160, 440, 560, 840, {255, 255, 0});
  EXPECT_GT(yellow, 1500);
  // Scenery nearer than the label (depth cleared to a near value) hides it.
  render(0.5f);
  EXPECT_EQ(count_near(0, 0, kWidth, kHeight, {255, 255, 0}), 0);
}

TEST_F(UiRendererTest, LeavesTheCallersStateAsItFoundIt) {
  add_ui("red", {100, 100}, {100, 100}).add_component<Image>();
  GameObject& step = scene.create_object("step");
  auto& label = step.add_component<Text>();
  label.world_space = true;
  label.set_text("1.0");
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    (on ? glEnable : glDisable)(GL_DEPTH_TEST);
    (on ? glEnable : glDisable)(GL_CULL_FACE);
    (on ? glDisable : glEnable)(GL_BLEND);
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    glDepthFunc(on ? GL_LESS : GL_GREATER);
    render();
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), on ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), on ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), on ? GL_FALSE : GL_TRUE);
    EXPECT_EQ(mask, on ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(func, on ? GL_LESS : GL_GREATER);
  }
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
}

}  // namespace
}  // namespace tr
