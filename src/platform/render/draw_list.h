// DrawList: one frame's drawing, prepared on the CPU from a scene's RenderList: mesh instances
// grouped into batches (one instanced draw per shading model and mesh, whatever the material,
// since a material's colour travels with its instance), transparent instances back to front,
// blob shadows, particles and debug lines. No GL here: the Renderer uploads and submits it,
// and tests read it. Its buffers are reused, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/step_blend.h"

namespace tr {

class Camera;
class RenderList;
class RenderSettings;

// How a mesh is shaded: by its material's shader.
enum class Shade : std::uint8_t { lit, unlit, sky };

// The look of one frame, resolved from the scene's RenderSettings (or the defaults) and camera.
struct FrameSettings {
  Vec3 sky_color{0};  // the clear colour, which is also the fog colour
  bool fog = true;
  float fog_start = 0, fog_end = 1;
  Vec3 light_direction{0, -1, 0};  // unit, the way the light travels
  Vec3 light_color{1};
  Vec3 ambient_color{0};
  float shadow_ground = 0;
  float shadow_strength = 0;
};
// The sky and fog colour is the sky material's "_FogColor", or the camera's clear colour when
// the scene names no sky material.
FrameSettings resolve_frame_settings(const RenderSettings* settings, const Camera& camera);

struct MeshInstance {
  Mat4 model;
  glm::mat3 normal_matrix;  // inverse transpose of the model's 3x3
  Vec4 color;
};

struct MeshBatch {
  MeshKind mesh;
  bool flat;
  Shade shade;
  bool transparent;
  std::uint32_t first;  // into instances()
  std::uint32_t count;
};

struct BlobInstance {
  Vec3 center;  // on the shadow ground
  float radius;
  float alpha;
};

struct ParticleInstance {
  Vec3 position;
  float size;
  Vec4 color;
  float square;  // 1 for a crisp square, 0 for a soft dot
};

struct LineVertex {
  Vec3 position;
  Vec4 color;
};

class DrawList {
 public:
  DrawList();

  // Prepares the frame seen by `camera`, everything that moved in the last fixed step (the
  // camera too) drawn as `blend` says. Runs the particle pass (simulating each live particle
  // system by `frame_seconds`) and, with `debug` set, collects the scene's debug drawing.
  void build(RenderList& list, const Camera& camera, const FrameSettings& settings,
             float frame_seconds, bool debug, const StepBlend& blend);

  // Where the camera is drawn from: its view, its position and its right and up axes.
  const Mat4& view() const { return view_; }
  const Vec3& eye() const { return eye_; }
  const Vec3& eye_right() const { return eye_right_; }
  const Vec3& eye_up() const { return eye_up_; }

  const std::vector<MeshInstance>& instances() const { return instances_; }
  const std::vector<MeshBatch>& batches() const { return batches_; }  // opaque first
  const std::vector<BlobInstance>& blobs() const { return blobs_; }
  const std::vector<ParticleInstance>& blended_particles() const { return blended_; }
  const std::vector<ParticleInstance>& additive_particles() const { return additive_; }
  const std::vector<LineVertex>& debug_lines() const { return lines_; }  // pairs

 private:
  struct Transparent {
    float depth;
    std::uint32_t bucket;
    MeshInstance instance;
  };
  static constexpr int kBuckets = 3 * kMeshKindCount * 2;  // shade x mesh x flat

  std::vector<std::vector<MeshInstance>> buckets_;
  std::vector<Transparent> transparent_;
  std::vector<MeshInstance> instances_;
  std::vector<MeshBatch> batches_;
  std::vector<BlobInstance> blobs_;
  std::vector<ParticleInstance> blended_, additive_;
  std::vector<LineVertex> lines_;
  Mat4 view_{1};
  Vec3 eye_{0}, eye_right_{1, 0, 0}, eye_up_{0, 1, 0};
};

}  // namespace tr
