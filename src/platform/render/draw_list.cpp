/*
 * Flattens the scene's renderers and particle systems into the arrays one frame is drawn from.
 * Opaque meshes gather in buckets first, so that each bucket becomes one batch over a run of
 * instances_; transparent ones follow, sorted by distance. The eye, the meshes and local particles
 * are all placed with the same StepBlend, which keeps them consistent with each other. build also
 * advances the particle simulation, so calling it twice for a frame would run the effects too
 * fast.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_list.h"
#include "platform/render/render_settings.h"
#include "platform/scene/game_object.h"

namespace tr {

namespace {

constexpr int kCircleSegments = 24;
constexpr float kShadowFadeHeight = 3;  // a caster this far above the ground casts nothing

Vec3 rgb(const ColorRGBA& c) {
  return Vec3(c.r, c.g, c.b);
}

// Packs the three choices into one number, with flat in the lowest bit. build unpacks it by
// division and remainder, so both sides must change together. Were there 5 mesh kinds, shade 1,
// mesh 2, flat would give (1 * 5 + 2) * 2 + 1 = 15, and back: 15 % 2 = 1, 7 % 5 = 2, 15 / 10 = 1.
int bucket_of(Shade shade, MeshKind mesh, bool flat) {
  return (static_cast<int>(shade) * kMeshKindCount + static_cast<int>(mesh)) * 2 + (flat ? 1 : 0);
}

// A missing material or an unknown shader name falls back to lit.
Shade shade_of(const Material* m) {
  if (!m) return Shade::lit;
  const std::string& s = m->shader();
  if (s == "unlit" || s == "ui") return Shade::unlit;
  if (s == "sky") return Shade::sky;
  return Shade::lit;
}

// A particle has a single size, so uneven scales are averaged: axes scaled 1, 2 and 3 give 2.
float uniform_scale(const Mat4& m) {
  return (glm::length(Vec3(m[0])) + glm::length(Vec3(m[1])) + glm::length(Vec3(m[2]))) / 3.0f;
}

// u and v carry the radius as well as the plane. Each segment adds its own pair of points, 48
// vertices a circle, because the lines are not joined into a strip.
void add_circle(std::vector<LineVertex>& out, const Vec3& c, const Vec3& u, const Vec3& v,
                const Vec4& color) {
  for (int i = 0; i < kCircleSegments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / kCircleSegments;
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / kCircleSegments;
    out.push_back({c + u * std::cos(a0) + v * std::sin(a0), color});
    out.push_back({c + u * std::cos(a1) + v * std::sin(a1), color});
  }
}

}  // namespace

FrameSettings resolve_frame_settings(const RenderSettings* settings, const Camera& camera) {
  static const RenderSettings defaults;
  const RenderSettings& s = settings ? *settings : defaults;
  FrameSettings f;
  f.sky_color = rgb(camera.clear_color);
  // A sky material's fog colour wins over the camera's clear colour.
  if (s.sky_material && s.sky_material->has_color("_FogColor"))
    f.sky_color = rgb(s.sky_material->get_color("_FogColor"));
  f.fog = s.fog;
  f.fog_start = s.fog_start;
  // Keeps the fog range longer than zero even when the ends are equal or reversed: start 50 and
  // end 20 give an end of 50.001.
  f.fog_end = std::max(s.fog_end, s.fog_start + 1e-3f);
  f.light_direction = normalized_or_zero(Rotation::euler(s.light_rotation) * Vec3(0, 0, 1));
  if (f.light_direction == Vec3(0)) f.light_direction = Vec3(0, -1, 0);
  f.light_color = rgb(s.light_color);
  f.ambient_color = rgb(s.ambient_color);
  f.shadow_ground = s.shadow_ground;
  f.shadow_strength = clamp01(s.shadow_strength);
  return f;
}

DrawList::DrawList() : buckets_(kBuckets) {}

void DrawList::build(RenderList& list, const Camera& camera, const FrameSettings& settings,
                     float frame_seconds, bool debug, const StepBlend& blend) {
  // Clearing keeps the vectors' capacity, so later frames can reuse the memory.
  for (auto& b : buckets_)
    b.clear();
  transparent_.clear();
  instances_.clear();
  batches_.clear();
  blobs_.clear();
  blended_.clear();
  additive_.clear();
  lines_.clear();

  const Rotation eye_rotation = drawn_rotation(camera.transform(), blend);
  // The jolt is in the camera's axes, hence the rotation. It shifts the depth sorting below as
  // well as the view.
  eye_ = Vec3(drawn_world(camera.transform(), blend)[3]) + eye_rotation * camera.view_jolt;
  eye_right_ = eye_rotation * Vec3(1, 0, 0);
  eye_up_ = eye_rotation * Vec3(0, 1, 0);
  view_ = Camera::view_matrix(eye_, eye_rotation);
  const Vec3 eye = eye_;
  for (MeshRenderer* r : list.renderers()) {
    if (!r->visible) continue;
    const auto kind = mesh_kind_from_name(r->mesh);
    if (!kind) continue;  // refused when the content was checked; set wrongly by code since
    const Material* material = r->shared_material().get();
    const Mat4 model = drawn_world(r->transform(), blend);
    const glm::mat3 linear(model);
    // A zero scale on any axis leaves nothing to see (and no normal matrix to take).
    if (!(std::abs(glm::determinant(linear)) > 1e-12f)) continue;
    MeshInstance inst;
    inst.model = model;
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale.
    inst.normal_matrix = glm::transpose(glm::inverse(linear));
    const ColorRGBA c = material ? material->color() : ColorRGBA{};
    inst.color = Vec4(c.r, c.g, c.b, c.a);
    const Shade shade = shade_of(material);
    const bool flat = r->flat;
    const int bucket = bucket_of(shade, *kind, flat);
    if (c.a < 1) {
      // The squared distance to the object's origin is enough for ordering and saves a root.
      const Vec3 d = Vec3(model[3]) - eye;
      transparent_.push_back({glm::dot(d, d), static_cast<std::uint32_t>(bucket), inst});
    } else {
      buckets_[static_cast<size_t>(bucket)].push_back(inst);
    }

    if (r->blob_shadow && settings.shadow_strength > 0) {
      Vec3 lo, hi;
      mesh_bounds(*kind, lo, hi);
      // The world box around the mesh's box: centre plus the absolute-valued axes.
      const Vec3 centre = Vec3(model * Vec4((lo + hi) * 0.5f, 1));
      const Vec3 half = (hi - lo) * 0.5f;
      const Vec3 extent = glm::abs(Vec3(model[0])) * half.x + glm::abs(Vec3(model[1])) * half.y +
                          glm::abs(Vec3(model[2])) * half.z;
      // The gap between the box's underside and the ground. With strength 0.4, a gap of 1.5 gives
      // 0.4 * (1 - 1.5 / 3) = 0.2; a box partly below ground has a negative gap, which clamps to
      // full strength.
      const float height = centre.y - extent.y - settings.shadow_ground;
      const float alpha = settings.shadow_strength * clamp01(1 - height / kShadowFadeHeight);
      // Nothing under a caster sunk below the ground or too high above it.
      if (alpha > 0 && centre.y + extent.y > settings.shadow_ground) {
        const float radius = std::max(extent.x, extent.z) * 1.15f;
        blobs_.push_back({Vec3(centre.x, settings.shadow_ground, centre.z), radius, alpha});
      }
    }
  }

  for (int b = 0; b < kBuckets; ++b) {
    const auto& bucket = buckets_[static_cast<size_t>(b)];
    if (bucket.empty()) continue;
    // Taken before the insert, so the batch starts at its own first instance.
    const auto first = static_cast<std::uint32_t>(instances_.size());
    instances_.insert(instances_.end(), bucket.begin(), bucket.end());
    batches_.push_back({static_cast<MeshKind>((b / 2) % kMeshKindCount), (b % 2) == 1,
                        static_cast<Shade>(b / (2 * kMeshKindCount)), false, first,
                        static_cast<std::uint32_t>(bucket.size())});
  }
  // Far to near; consecutive ones of a kind share a draw.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
  for (const Transparent& t : transparent_) {
    const int b = static_cast<int>(t.bucket);
    const auto index = static_cast<std::uint32_t>(instances_.size());
    instances_.push_back(t.instance);
    MeshBatch batch{static_cast<MeshKind>((b / 2) % kMeshKindCount),
                    (b % 2) == 1,
                    static_cast<Shade>(b / (2 * kMeshKindCount)),
                    true,
                    index,
                    1};
    // Only the last batch may grow, as merging further back would break the depth order. Cube,
    // cube, sphere, cube of one shade and flatness make three batches, of 2, 1 and 1. The
    // transparent test stops the first one from joining an opaque batch.
    MeshBatch* last = batches_.empty() ? nullptr : &batches_.back();
    if (last && last->transparent && last->mesh == batch.mesh && last->flat == batch.flat &&
        last->shade == batch.shade)
      ++last->count;
    else
      batches_.push_back(batch);
  }

  for (ParticleSystem* p : list.particle_systems()) {
    // Runs before the emptiness test so that a system with no particles still advances.
    p->simulate(frame_seconds);
    if (p->particles().empty()) continue;
    const bool local = !p->world_space;
    // Local particles follow their object's position and scale; world-space ones are already
    // placed, so they keep the identity and a scale of 1.
    const Mat4 model = local ? drawn_world(p->transform(), blend) : Mat4(1);
    const float scale = local ? uniform_scale(model) : 1.0f;
    auto& out = p->additive ? additive_ : blended_;
    for (const auto& particle : p->particles()) {
      const ColorRGBA c = p->particle_color(particle);
      if (!(c.a > 0)) continue;
      Vec3 pos = p->particle_position(particle);
      if (local) pos = Vec3(model * Vec4(pos, 1));
      out.push_back({pos, p->particle_size(particle) * scale, Vec4(c.r, c.g, c.b, c.a),
                     p->square ? 1.0f : 0.0f});
    }
  }

  if (debug) {
    DebugDraw& d = list.debug_draw();
    // Without this the shapes of earlier frames would pile up in the shared list.
    d.clear();
    collect_debug_draw(list.scene(), d);
    for (const auto& l : d.lines()) {
      const Vec4 c(l.color.r, l.color.g, l.color.b, l.color.a);
      lines_.push_back({l.a, c});
      lines_.push_back({l.b, c});
    }
    for (const auto& s : d.spheres()) {
      const Vec4 c(s.color.r, s.color.g, s.color.b, s.color.a);
      // One circle in each of the xy, xz and yz planes.
      add_circle(lines_, s.center, Vec3(s.radius, 0, 0), Vec3(0, s.radius, 0), c);
      add_circle(lines_, s.center, Vec3(s.radius, 0, 0), Vec3(0, 0, s.radius), c);
      add_circle(lines_, s.center, Vec3(0, s.radius, 0), Vec3(0, 0, s.radius), c);
    }
  }
}

}  // namespace tr
