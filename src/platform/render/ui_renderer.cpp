/*
 * Draws the UI's quads with one shader, one vertex buffer and one index buffer. On a frame,
 * UiDrawList turns the scene into two vertex lists, world labels and screen canvases; both are
 * uploaded back to back and drawn by up to two indexed calls with different matrices. The font
 * atlas is loaded on the first draw, and a failed load is not tried again. init() must have
 * succeeded before draw() does anything, and the calls need the GL context current. GL state that
 * draw() changes is read beforehand and put back at the end.
 */
#include "platform/render/ui_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/gl_program.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_context.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/ui_draw_list.h"

namespace tr {

namespace {

// a_shape.x selects the fragment shader's branch: 0 is a glyph, with a_local as its atlas
// coordinate; 1 is a rounded box and other values a double arrow, with a_local as the point
// measured from the shape's centre.
constexpr const char* kVertexShader = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_shape;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_outline;
uniform mat4 u_matrix;
out vec2 v_local;
out vec4 v_shape;
out vec4 v_color;
out vec4 v_outline;
void main() {
  v_local = a_local;
  v_shape = a_shape;
  v_color = a_color;
  v_outline = a_outline;
  gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// Shapes are filled from their signed distance (negative inside), glyphs from the atlas's
// distance field; either way the edge is smoothed over one screen pixel. Output is
// premultiplied.
constexpr const char* kFragmentShader = R"(
precision highp float;
in vec2 v_local;
in vec4 v_shape;
in vec4 v_color;
in vec4 v_outline;
uniform sampler2D u_atlas;
uniform vec2 u_atlas_size;
uniform float u_field_px;
out vec4 frag_color;

float sd_box(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float sd_segment_side(vec2 p, vec2 a, vec2 b, float s, inout float d) {
  vec2 e = b - a;
  vec2 w = p - a;
  vec2 q = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  d = min(d, dot(q, q));
  return s * (w.x * e.y - w.y * e.x);
}

float sd_triangle(vec2 p, vec2 h) {
  vec2 p0 = vec2(h.x, 0.0);
  vec2 p1 = vec2(-h.x, h.y);
  vec2 p2 = vec2(-h.x, -h.y);
  float d = 1e20;
  float s0 = sd_segment_side(p, p0, p1, -1.0, d);
  float s1 = sd_segment_side(p, p1, p2, -1.0, d);
  float s2 = sd_segment_side(p, p2, p0, -1.0, d);
  float inside = (s0 >= 0.0 && s1 >= 0.0 && s2 >= 0.0) ? -1.0 : 1.0;
  return sqrt(d) * inside;
}

// Two heads of length `head` at the ends of half size h, and a bar between them.
float sd_double_arrow(vec2 p, vec2 h, float head) {
  p.x = abs(p.x);
  float tip = sd_triangle(p - vec2(h.x - head * 0.5, 0.0), vec2(head * 0.5, h.y));
  float bar = sd_box(p, vec2(h.x - head * 0.5, h.y / 3.0), 0.0);
  return min(tip, bar);
}

void main() {
  int kind = int(v_shape.x + 0.5);
  if (kind == 0) {
    float d = (texture(u_atlas, v_local).r - 0.5) * u_field_px;
    vec2 texels = fwidth(v_local) * u_atlas_size;
    float w = max(0.5 * (texels.x + texels.y), 1e-4);
    float fill = clamp(d / w + 0.5, 0.0, 1.0) * v_color.a;
    float edge = v_shape.y > 0.0 ? clamp((d + v_shape.y) / w + 0.5, 0.0, 1.0) * v_outline.a : 0.0;
    vec3 rgb = v_color.rgb * fill + v_outline.rgb * edge * (1.0 - fill);
    frag_color = vec4(rgb, fill + edge * (1.0 - fill));
  } else {
    float d = kind == 1 ? sd_box(v_local, v_shape.yz, v_shape.w)
                        : sd_double_arrow(v_local, v_shape.yz, v_shape.w);
    float w = max(fwidth(d), 1e-4);
    float a = clamp(0.5 - d / w, 0.0, 1.0) * v_color.a;
    frag_color = vec4(v_color.rgb * a, a);
  }
}
)";

}  // namespace

// The GL names start at 0, meaning not made yet. vbo_bytes and index_quads record the capacity
// allocated so far, which grows and is never reduced.
struct UiRenderer::Gl {
  GlProgram program;
  GLuint vao = 0, vbo = 0, ibo = 0, atlas = 0;
  GLint u_matrix = -1, u_atlas = -1, u_atlas_size = -1, u_field_px = -1;
  size_t vbo_bytes = 0;
  size_t index_quads = 0;
  bool font_tried = false;
  std::unique_ptr<FontAtlas> font;
  UiDrawList list;
  std::vector<std::uint32_t> indices;

  // Needs the context that made these objects to be current. The checks skip names that were never
  // made, as after a failed shader build.
  ~Gl() {
    if (atlas) glDeleteTextures(1, &atlas);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
  }

  // The flag is set before anything can fail, so a missing or broken font is logged once and not
  // searched for again on later frames. Without a font, `font` stays null and `atlas` stays 0.
  void load_font(const Scene& scene) {
    font_tried = true;
    std::string tried;
    const auto path = find_ui_font(scene.context().assets_dir(), tried);
    if (path.empty()) {
      log_error("UI font not found (looked at " + tried + "); labels will not be drawn");
      return;
    }
    std::string error;
    font = FontAtlas::load(path, error);
    if (!font) {
      log_error("UI font: " + error + "; labels will not be drawn");
      return;
    }
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    // The rows are one byte per pixel without padding. At the default alignment of 4, a width that
    // is not a multiple of 4 would be read skewed, so it is set to 1 for this upload and then back
    // to 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->width(), font->height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font->pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }

  // Makes the index buffer cover at least `quads` quads, doubling from 256: a request for 300
  // gives 512 quads, or 3072 indices. The pattern does not depend on the vertices, so it is
  // rewritten only on growth. The vertex array must be bound by the caller, since the element
  // buffer binding made here is stored in it.
  void ensure_indices(size_t quads) {
    if (quads <= index_quads) return;
    size_t n = index_quads ? index_quads : 256;
    while (n < quads)
      n *= 2;
    indices.resize(n * 6);
    for (size_t q = 0; q < n; ++q) {
      const auto v = static_cast<std::uint32_t>(q * 4);
      // Two triangles share the diagonal from the first to the third vertex, so a quad's four
      // vertices must run around its edge. Quad 1 gets 4, 5, 6, 4, 6, 7.
      const std::uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(pattern, pattern + 6, &indices[q * 6]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    index_quads = n;
  }
};

UiRenderer::UiRenderer() = default;
// Defined here, where Gl is complete: unique_ptr cannot delete the type that the header only
// declares.
UiRenderer::~UiRenderer() = default;

// Works on a local Gl and stores it at the very end, so after a failed shader build gl_ is
// unchanged and a draw() on a fresh renderer returns at once.
bool UiRenderer::init() {
  auto gl = std::make_unique<Gl>();
  std::string error;
  if (!gl->program.build("UI", kVertexShader, kFragmentShader, error)) {
    log_error(error);
    return false;
  }
  gl->u_matrix = gl->program.uniform("u_matrix");
  gl->u_atlas = gl->program.uniform("u_atlas");
  gl->u_atlas_size = gl->program.uniform("u_atlas_size");
  gl->u_field_px = gl->program.uniform("u_field_px");

  glGenVertexArrays(1, &gl->vao);
  glGenBuffers(1, &gl->vbo);
  glGenBuffers(1, &gl->ibo);
  glBindVertexArray(gl->vao);
  // The attribute pointers below capture the buffer bound to GL_ARRAY_BUFFER at the time of the
  // call, so the vertex buffer has to be bound before them.
  glBindBuffer(GL_ARRAY_BUFFER, gl->vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->ibo);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shape)));
  glEnableVertexAttribArray(3);
  // Colours are stored as bytes and normalised on the way in: 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, outline)));
  gl->ensure_indices(256);
  glBindVertexArray(0);
  gl_ = std::move(gl);
  return true;
}

void UiRenderer::draw(Scene& scene, const Mat4& view, const Mat4& projection, Vec2 view_size) {
  if (!gl_) return;
  Gl& g = *gl_;
  if (!g.font_tried) g.load_font(scene);

  // GLM matrices are indexed by column first, so this takes the first row of the view's rotation,
  // which is the camera's right axis in world space.
  const Vec3 camera_right(view[0][0], view[1][0], view[2][0]);
  g.list.build(scene, g.font.get(), Rect{Vec2(0), view_size}, camera_right);
  const auto& world = g.list.world();
  const auto& screen = g.list.screen();
  const size_t world_quads = world.size() / 4, screen_quads = screen.size() / 4;
  if (world_quads + screen_quads == 0) return;

  // World labels first, then the canvases, in one buffer: the index pattern runs on across both.
  glBindVertexArray(g.vao);
  // Must follow the binding of the vertex array, which keeps the index buffer if this call has to
  // grow it.
  g.ensure_indices(world_quads + screen_quads);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  const size_t world_bytes = world.size() * sizeof(UiVertex);
  const size_t bytes = world_bytes + screen.size() * sizeof(UiVertex);
  // Allocates twice what is needed, so that a slowly growing UI does not reallocate on each frame.
  // The new storage has no contents, which is fine because both lists are uploaded again below.
  if (bytes > g.vbo_bytes) {
    g.vbo_bytes = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vbo_bytes), nullptr, GL_STREAM_DRAW);
  }
  if (!world.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(world_bytes), world.data());
  if (!screen.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(world_bytes),
                    static_cast<GLsizeiptr>(bytes - world_bytes), screen.data());
  }

  const GLboolean had_blend = glIsEnabled(GL_BLEND);
  const GLboolean had_depth = glIsEnabled(GL_DEPTH_TEST);
  const GLboolean had_cull = glIsEnabled(GL_CULL_FACE);
  GLboolean had_depth_write = GL_TRUE;
  GLint depth_func = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &depth_func);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &had_depth_write);
  // Colour and alpha factors are saved separately, because glBlendFunc below overwrites both pairs
  // and the caller may have set them apart.
  GLint blend[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
  glGetIntegerv(GL_BLEND_SRC_RGB, &blend[0]);
  glGetIntegerv(GL_BLEND_DST_RGB, &blend[1]);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend[2]);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blend[3]);

  glUseProgram(g.program.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.atlas);
  glUniform1i(g.u_atlas, 0);
  if (g.font) {
    glUniform2f(g.u_atlas_size, static_cast<float>(g.font->width()),
                static_cast<float>(g.font->height()));
  }
  // Stretches a sample of 0..1 to a distance of -kPadding..+kPadding atlas texels, positive inside
  // the glyph; 0.5 is the outline itself.
  glUniform1f(g.u_field_px, 2.0f * FontAtlas::kPadding);
  glEnable(GL_BLEND);
  // The shader has already multiplied colour by alpha, so the source factor is ONE. With
  // SRC_ALPHA, alpha would count twice and smoothed edges would turn dark.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  // Depth writes stay off so that overlapping quads, such as neighbouring glyphs, blend in list
  // order and do not cut holes into one another.
  glDepthMask(GL_FALSE);

  if (world_quads > 0) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Labels often lie on a surface (a step's face): pull them a little towards the camera.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    const Mat4 m = projection * view;
    glUniformMatrix4fv(g.u_matrix, 1, GL_FALSE, glm::value_ptr(m));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(world_quads * 6), GL_UNSIGNED_INT, nullptr);
    glPolygonOffset(0.0f, 0.0f);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (screen_quads > 0) {
    glDisable(GL_DEPTH_TEST);
    // Maps view units to the viewport with the origin at the bottom left: in a view 720 wide, x =
    // 360 lands in the middle.
    const Mat4 m = glm::ortho(0.0f, view_size.x, 0.0f, view_size.y, -1.0f, 1.0f);
    glUniformMatrix4fv(g.u_matrix, 1, GL_FALSE, glm::value_ptr(m));
    // With an index buffer bound, this pointer is a byte offset. After 10 world quads the canvases
    // start at index 60, byte 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(screen_quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(world_quads * 6 * sizeof(std::uint32_t)));
  }

  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(had_depth_write);
  glDepthFunc(static_cast<GLenum>(depth_func));
  glBlendFuncSeparate(blend[0], blend[1], blend[2], blend[3]);
  (had_blend ? glEnable : glDisable)(GL_BLEND);
  (had_depth ? glEnable : glDisable)(GL_DEPTH_TEST);
  (had_cull ? glEnable : glDisable)(GL_CULL_FACE);
}

}  // namespace tr
