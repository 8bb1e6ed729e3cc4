/*
 * Draws one frame of a scene with OpenGL: bars around the view, the 3D world, then the UI on top.
 * init() compiles the programs and lays out the vertex arrays, and must succeed before render()
 * does anything. Each frame render() has list_ turn the scene's RenderList into batches, instances
 * and debug lines; the draw_ methods then upload and draw these, relying on the blend, depth and
 * culling state that render() and the pass before have left. Opaque meshes go first, writing
 * depth, and see-through things follow without writing it. read_pixels() copies the finished view
 * back.
 */
#include "platform/render/renderer.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/gl_program.h"
#include "platform/render/render_list.h"
#include "platform/render/shaders.h"
#include "platform/render/ui_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"

namespace tr {

namespace {

const Vec3 kBarColor(0.02f, 0.02f, 0.03f);

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer, hence the cast from a number.
const void* byte_offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// Streams `data` into `buffer`, replacing last frame's contents.
template <class T>
void upload(GLuint buffer, const std::vector<T>& data) {
  // glBufferData gives the buffer a fresh store under the same name, so vertex arrays that refer
  // to it stay valid, and draws already issued still use the old contents.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
               GL_STREAM_DRAW);
}

void set_vec3(GLint location, const Vec3& v) {
  glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

// A mesh's buffers on the GPU; a type of the renderer's own, as it is a member of Renderer::Gpu.
struct GpuMesh {
  // vao doubles as the built mark: mesh_of() builds when it is 0, and the destructor skips such
  // entries.
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei index_count = 0;
};

// Owns the GL objects: init() makes all of them but the meshes, which mesh_of() adds as they are
// needed. The GL context must still be current when this is destroyed.
struct Renderer::Gpu {
  GlProgram mesh, blob, particle, line;
  struct {
    // init() fills these structs by position, and every member is a GLint, so a changed order here
    // still compiles but sends values to the wrong uniforms unless init() changes too.
    GLint view_projection, eye, light_direction, light_color, ambient, fog_color, fog, lit;
  } mesh_u{};
  struct {
    GLint view_projection, eye, fog;
  } blob_u{};
  struct {
    GLint view_projection, camera_right, camera_up, eye, fog_color, fog, additive;
  } particle_u{};
  GLint line_view_projection = -1;

  GpuMesh meshes[kMeshKindCount][2];
  GLuint instances = 0;
  GLuint blob_vao = 0, blob_buffer = 0;
  GLuint particle_vao = 0, particle_buffer = 0;
  GLuint line_vao = 0, line_buffer = 0;

  ~Gpu() {
    for (auto& kind : meshes)
      for (GpuMesh& m : kind) {
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
      }
    // Some of these names are still 0 when init() fails early; GL ignores zeros in its delete
    // calls.
    const GLuint vaos[] = {blob_vao, particle_vao, line_vao};
    const GLuint buffers[] = {instances, blob_buffer, particle_buffer, line_buffer};
    glDeleteVertexArrays(3, vaos);
    glDeleteBuffers(4, buffers);
  }

  // Each kind is built and uploaded the first time something draws it.
  const GpuMesh& mesh_of(MeshKind kind, bool flat) {
    GpuMesh& m = meshes[static_cast<int>(kind)][flat ? 1 : 0];
    if (m.vao) return m;
    const MeshData data = build_mesh(kind, flat);
    // Six floats per vertex, position then normal, matching the stride of six and the normal's
    // offset of three set below. build_mesh() must give a normal for each position.
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 6);
    for (size_t i = 0; i < data.positions.size(); ++i) {
      const Vec3& p = data.positions[i];
      const Vec3& n = data.normals[i];
      interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), byte_offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          byte_offset(3 * sizeof(float)));
    glGenBuffers(1, &m.indices);
    // The element buffer binding is stored in the bound vertex array, so this must come after
    // glBindVertexArray(m.vao); draw_meshes() then needs no index buffer binding of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.index_count = static_cast<GLsizei>(data.indices.size());
    // Locations 2 to 9 hold per-instance data: 2-5 the model matrix, 6-8 the normal matrix, 9 the
    // colour. They are only enabled here; draw_meshes() sets their pointers for each batch before
    // drawing.
    for (GLuint loc = 2; loc <= 9; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return m;
  }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;  // here, where UiRenderer is a complete type

bool Renderer::init(std::string& error) {
  // Everything is made in a local object and moved to gpu_ only at the very end, so a failure at
  // any step frees what was made and leaves gpu_ as it was; while that is null, render() does
  // nothing.
  auto gpu = std::make_unique<Gpu>();
  if (!gpu->mesh.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !gpu->blob.build("blob shadow", shaders::kBlobVertex, shaders::kBlobFragment, error) ||
      !gpu->particle.build("particle", shaders::kParticleVertex, shaders::kParticleFragment,
                           error) ||
      !gpu->line.build("debug line", shaders::kLineVertex, shaders::kLineFragment, error))
    return false;
  const GlProgram& m = gpu->mesh;
  gpu->mesh_u = {m.uniform("u_view_projection"),
                 m.uniform("u_eye"),
                 m.uniform("u_light_direction"),
                 m.uniform("u_light_color"),
                 m.uniform("u_ambient"),
                 m.uniform("u_fog_color"),
                 m.uniform("u_fog"),
                 m.uniform("u_lit")};
  const GlProgram& b = gpu->blob;
  gpu->blob_u = {b.uniform("u_view_projection"), b.uniform("u_eye"), b.uniform("u_fog")};
  const GlProgram& p = gpu->particle;
  gpu->particle_u = {p.uniform("u_view_projection"), p.uniform("u_camera_right"),
                     p.uniform("u_camera_up"),       p.uniform("u_eye"),
                     p.uniform("u_fog_color"),       p.uniform("u_fog"),
                     p.uniform("u_additive")};
  gpu->line_view_projection = gpu->line.uniform("u_view_projection");

  glGenBuffers(1, &gpu->instances);

  glGenVertexArrays(1, &gpu->blob_vao);
  glBindVertexArray(gpu->blob_vao);
  glGenBuffers(1, &gpu->blob_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->blob_buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(BlobInstance),
                        byte_offset(offsetof(BlobInstance, center)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(BlobInstance),
                        byte_offset(offsetof(BlobInstance, alpha)));
  // Both attributes advance once per instance, so the four corners of a quad share them and the
  // vertex shader can tell corners apart only by vertex number.
  glVertexAttribDivisor(0, 1);
  glVertexAttribDivisor(1, 1);

  glGenVertexArrays(1, &gpu->particle_vao);
  glBindVertexArray(gpu->particle_vao);
  glGenBuffers(1, &gpu->particle_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->particle_buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        byte_offset(offsetof(ParticleInstance, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        byte_offset(offsetof(ParticleInstance, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        byte_offset(offsetof(ParticleInstance, square)));
  for (GLuint loc = 0; loc < 3; ++loc)
    glVertexAttribDivisor(loc, 1);

  glGenVertexArrays(1, &gpu->line_vao);
  glBindVertexArray(gpu->line_vao);
  glGenBuffers(1, &gpu->line_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->line_buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        byte_offset(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        byte_offset(offsetof(LineVertex, color)));
  glBindVertexArray(0);

  // GL keeps an error flag until it is read, so this one check covers the setup calls above.
  const GLenum problem = glGetError();
  if (problem != GL_NO_ERROR) {
    error = "GL error " + std::to_string(problem) + " while setting up the renderer";
    return false;
  }
  auto ui = std::make_unique<UiRenderer>();
  if (!ui->init()) {
    error = "the UI renderer cannot start (its reason is logged above)";
    return false;
  }
  gpu_ = std::move(gpu);
  ui_ = std::move(ui);
  return true;
}

void Renderer::render(Scene& scene, int drawable_width, int drawable_height, const ViewRect& view,
                      float frame_seconds) {
  if (!gpu_ || view.empty()) return;
  // render() itself leaves this test on, and it would confine the clearing of the bars to the
  // previous view.
  glDisable(GL_SCISSOR_TEST);
  // Bars are needed only when the view does not fill the drawable. For a 1200x900 view in a
  // 1600x900 drawable, the whole surface is cleared first and the view is then drawn over its
  // part.
  if (view.width != drawable_width || view.height != drawable_height) {
    glViewport(0, 0, drawable_width, drawable_height);
    glClearColor(kBarColor.x, kBarColor.y, kBarColor.z, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glViewport(view.x, view.y, view.width, view.height);
  // glClear ignores the viewport but obeys the scissor box, so without this the clears below would
  // wipe the bars.
  glScissor(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);

  RenderList* list = scene.find_system<RenderList>();
  Camera* camera = list ? list->main_camera() : nullptr;
  // Without a camera the UI still draws: a view from the origin stands in for world labels.
  Mat4 view_matrix(1);
  Mat4 projection = glm::perspective(glm::radians(60.0f),
                                     static_cast<float>(view.width) / view.height, 0.3f, 400.0f);
  if (!camera) {
    // Nothing to look through: an empty view in the bars' colour.
    glClearColor(kBarColor.x, kBarColor.y, kBarColor.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    const FrameSettings s = resolve_frame_settings(list->settings(), *camera);
    glClearColor(s.sky_color.x, s.sky_color.y, s.sky_color.z, 1);
    // glClear writes depth only while the depth mask is on.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    list_.build(*list, *camera, s, frame_seconds, debug_overlay_, StepBlend::of(scene));
    view_matrix = list_.view();
    projection = camera->projection_matrix();
    const Mat4 view_projection = projection * view_matrix;
    const Vec3 eye = list_.eye();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A view that mirrors the world (as ours does, see Camera) turns front faces clockwise.
    glFrontFace(glm::determinant(glm::mat3(view_matrix)) < 0 ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);

    upload(gpu_->instances, list_.instances());
    draw_meshes(s, view_projection, eye, false);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // From here on, surfaces are still hidden by opaque ones in front but no longer hide each
    // other. Blobs come first, so that transparent meshes blend over the shadows on the ground.
    glDepthMask(GL_FALSE);
    draw_blobs(s, view_projection, eye);
    draw_meshes(s, view_projection, eye, true);
    draw_particles(s, view_projection, eye, list_.eye_right(), list_.eye_up());
    if (debug_overlay_) draw_lines(view_projection);
  }

  // The state the screen UI draws with.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The UI is laid out in view units, whatever the drawable's pixels.
  ui_->draw(scene, view_matrix, projection, ui_view_rect(scene).size());
}

void Renderer::draw_meshes(const FrameSettings& s, const Mat4& view_projection, const Vec3& eye,
                           bool transparent) {
  const auto& batches = list_.batches();
  bool any = false;
  for (const MeshBatch& b : batches)
    any = any || b.transparent == transparent;
  if (!any) return;

  const auto& u = gpu_->mesh_u;
  glUseProgram(gpu_->mesh.id());
  glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, &view_projection[0][0]);
  set_vec3(u.eye, eye);
  set_vec3(u.light_direction, s.light_direction);
  set_vec3(u.light_color, s.light_color);
  set_vec3(u.ambient, s.ambient_color);
  set_vec3(u.fog_color, s.sky_color);
  // With fog_start 30 and fog_end 140 the scale is 1/110, which puts a distance of 85 at (85 - 30)
  // / 110 = 0.5, halfway through the fog.
  const float fog_scale = 1 / (s.fog_end - s.fog_start);
  // -1 matches neither setting, so the first batch drawn sends its value; later ones send it only
  // on a change.
  int fog_state = -1;  // which of the two fog settings is in the uniform now
  float lit_state = -1;

  const GLsizei stride = sizeof(MeshInstance);
  for (const MeshBatch& b : batches) {
    if (b.transparent != transparent) continue;
    const int fogged = s.fog && b.shade != Shade::sky ? 1 : 0;
    if (fogged != fog_state) {
      fog_state = fogged;
      glUniform2f(u.fog, fogged ? s.fog_start : 0, fogged ? fog_scale : 0);
    }
    const float lit = b.shade == Shade::lit ? 1.0f : 0.0f;
    if (lit != lit_state) {
      lit_state = lit;
      glUniform1f(u.lit, lit);
    }
    const GpuMesh& mesh = gpu_->mesh_of(b.mesh, b.flat);
    glBindVertexArray(mesh.vao);
    // mesh_of() may have just bound another array buffer to build the mesh, and the pointers below
    // attach to whichever buffer is bound now.
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->instances);
    // glDrawElementsInstanced counts instances from 0, so a batch is selected by shifting the
    // pointers: with first = 10, every instance attribute starts ten MeshInstances in.
    const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(MeshInstance);
    // A matrix attribute takes one location per column: for i = 2, location 4 reads the third
    // column, two Vec4 past the start of model.
    for (GLuint i = 0; i < 4; ++i)
      glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                            byte_offset(base + offsetof(MeshInstance, model) + i * sizeof(Vec4)));
    for (GLuint i = 0; i < 3; ++i)
      glVertexAttribPointer(
          6 + i, 3, GL_FLOAT, GL_FALSE, stride,
          byte_offset(base + offsetof(MeshInstance, normal_matrix) + i * sizeof(Vec3)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(base + offsetof(MeshInstance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.count));
  }
}

void Renderer::draw_blobs(const FrameSettings& s, const Mat4& view_projection, const Vec3& eye) {
  const auto& blobs = list_.blobs();
  if (blobs.empty()) return;
  const auto& u = gpu_->blob_u;
  glUseProgram(gpu_->blob.id());
  glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, &view_projection[0][0]);
  set_vec3(u.eye, eye);
  glUniform2f(u.fog, s.fog ? s.fog_start : 0, s.fog ? 1 / (s.fog_end - s.fog_start) : 0);
  // The quads are drawn whichever way they face; culling is turned back on below for the
  // transparent meshes that follow.
  glDisable(GL_CULL_FACE);
  // A negative offset lowers the depth values, so a blob passes the depth test against ground at
  // the same height instead of flickering with it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2, -8);  // over the ground it lies on
  glBindVertexArray(gpu_->blob_vao);
  upload(gpu_->blob_buffer, blobs);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(blobs.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

void Renderer::draw_particles(const FrameSettings& s, const Mat4& view_projection, const Vec3& eye,
                              const Vec3& right, const Vec3& up) {
  const auto& blended = list_.blended_particles();
  const auto& additive = list_.additive_particles();
  if (blended.empty() && additive.empty()) return;
  const auto& u = gpu_->particle_u;
  glUseProgram(gpu_->particle.id());
  glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, &view_projection[0][0]);
  set_vec3(u.camera_right, right);
  set_vec3(u.camera_up, up);
  set_vec3(u.eye, eye);
  set_vec3(u.fog_color, s.sky_color);
  glUniform2f(u.fog, s.fog ? s.fog_start : 0, s.fog ? 1 / (s.fog_end - s.fog_start) : 0);
  // Culling stays off on return: only debug lines follow, and render() turns it off for the UI
  // anyway.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(gpu_->particle_vao);
  if (!blended.empty()) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(u.additive, 0);
    upload(gpu_->particle_buffer, blended);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(blended.size()));
  }
  if (!additive.empty()) {
    // The background is kept whole and light is added to it: a source of 0.5 with alpha 0.5 over
    // 0.4 gives 0.25 + 0.4 = 0.65, where normal blending gives 0.25 + 0.2 = 0.45.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glUniform1f(u.additive, 1);
    upload(gpu_->particle_buffer, additive);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(additive.size()));
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::draw_lines(const Mat4& view_projection) {
  const auto& lines = list_.debug_lines();
  if (lines.empty()) return;
  // An overlay: drawn over everything, hidden parts included.
  glDisable(GL_DEPTH_TEST);
  glUseProgram(gpu_->line.id());
  glUniformMatrix4fv(gpu_->line_view_projection, 1, GL_FALSE, &view_projection[0][0]);
  glBindVertexArray(gpu_->line_vao);
  upload(gpu_->line_buffer, lines);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
}

void Renderer::finish() const {
  glFinish();
}

// Gives width x height x 4 bytes, top row first, the form write_png() takes. On failure rgba is
// left as it was.
bool Renderer::read_pixels(const ViewRect& view, std::vector<std::uint8_t>& rgba) const {
  if (view.empty()) return false;
  const auto w = static_cast<size_t>(view.width), h = static_cast<size_t>(view.height);
  std::vector<std::uint8_t> bottom_up(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(view.x, view.y, view.width, view.height, GL_RGBA, GL_UNSIGNED_BYTE,
               bottom_up.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL rows run bottom to top; images run top to bottom. The picture is opaque.
  rgba.resize(w * h * 4);
  for (size_t y = 0; y < h; ++y) {
    // With h = 3, output row 0 takes GL row 2, row 1 takes row 1 and row 2 takes row 0.
    const std::uint8_t* src = &bottom_up[(h - 1 - y) * w * 4];
    std::uint8_t* dst = &rgba[y * w * 4];
    for (size_t x = 0; x < w; ++x) {
      dst[x * 4 + 0] = src[x * 4 + 0];
      dst[x * 4 + 1] = src[x * 4 + 1];
      dst[x * 4 + 2] = src[x * 4 + 2];
      dst[x * 4 + 3] = 255;
    }
  }
  return true;
}

}  // namespace tr
