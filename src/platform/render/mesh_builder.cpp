/*
 * Generates the primitive meshes as vertex and index arrays. build_mesh() hands a Builder to the
 * add_ functions, which append vertices and then join them by index; the Builder settles the
 * winding from the normals, so they need not care about corner direction. Round shapes asked for
 * flat are then rebuilt by flatten(), and the bounds are filled in last from fixed values, not
 * measured. Indices are 16 bits wide, which limits a mesh to 65536 vertices; the largest here, the
 * flat sphere, has 168 triangles and so 504.
 */
#include "platform/render/mesh_builder.h"

#include <cmath>

namespace tr {

namespace {

// Keep it a multiple of 4: vertices then fall on both the X and Z axes, and the round shapes reach
// the full width that mesh_bounds() states.
constexpr int kSegments = 12;  // around the round shapes: few enough to read as low-poly

class Builder {
 public:
  std::uint16_t vertex(const Vec3& p, const Vec3& n) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    return static_cast<std::uint16_t>(mesh_.positions.size() - 1);
  }
  // Adds a triangle wound counter-clockwise around its vertices' normals; a degenerate one (at
  // a pole, where a ring shrinks to a point) is dropped.
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const auto& p = mesh_.positions;
    // The cross product's length is twice the triangle's area, so its square can be tested without
    // a root.
    const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, face) < 1e-12f) return;
    // The sum only has to point to the outer side of the face. Swapping two corners reverses the
    // winding.
    const Vec3 outward = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // The corners must follow the outline in order, as the split runs from a to c. Each half is
  // tested by itself, so a quad touching a pole loses one half and keeps the other.
  void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  MeshData& mesh() { return mesh_; }

 private:
  MeshData mesh_;
};

// Each face gets four vertices of its own, 24 in all, because the three faces meeting at a corner
// need different normals.
void add_box(Builder& b) {
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n(0);
      n[axis] = side;
      // An axis lying in the face: Y for the two X faces, X for the others. For n = (0, 0, 1), u
      // is (1, 0, 0) and v comes out as (0, 1, 0).
      const Vec3 u(axis == 0 ? 0 : 1, axis == 0 ? 1 : 0, 0);
      const Vec3 v = glm::cross(n, u);
      const Vec3 c = n * 0.5f;
      const auto i0 = b.vertex(c - u * 0.5f - v * 0.5f, n);
      const auto i1 = b.vertex(c + u * 0.5f - v * 0.5f, n);
      const auto i2 = b.vertex(c + u * 0.5f + v * 0.5f, n);
      const auto i3 = b.vertex(c - u * 0.5f + v * 0.5f, n);
      b.quad(i0, i1, i2, i3);
    }
  }
}

// Rings of a round shape from top to bottom: each ring's polar angle of its normal and the
// height added to the sphere point (the capsule's halves are pushed apart).
struct Ring {
  float theta;
  float lift;
};

void add_rings(Builder& b, const std::vector<Ring>& rings, float radius) {
  // Each ring repeats its first point at the end, so the last segment can use j + 1 without
  // wrapping round.
  const int stride = kSegments + 1;
  const std::uint16_t first = static_cast<std::uint16_t>(b.mesh().positions.size());
  for (const Ring& r : rings) {
    for (int j = 0; j <= kSegments; ++j) {
      const float phi = 2 * kPi * static_cast<float>(j) / kSegments;
      const Vec3 n(std::sin(r.theta) * std::cos(phi), std::cos(r.theta),
                   std::sin(r.theta) * std::sin(phi));
      b.vertex(n * radius + Vec3(0, r.lift, 0), n);
    }
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int j = 0; j < kSegments; ++j) {
      // c lies straight below a on the next ring. In a sphere the first quad of the top band is 0,
      // 13, 14, 1.
      const auto a = static_cast<std::uint16_t>(first + i * stride + j);
      const auto c = static_cast<std::uint16_t>(a + stride);
      b.quad(a, c, static_cast<std::uint16_t>(c + 1), static_cast<std::uint16_t>(a + 1));
    }
  }
}

void add_sphere(Builder& b) {
  constexpr int kRings = 8;
  std::vector<Ring> rings;
  // Nine rings, 22.5 degrees apart, with both poles included. An even kRings also puts one ring on
  // the equator, where the sphere is widest.
  for (int i = 0; i <= kRings; ++i)
    rings.push_back({kPi * static_cast<float>(i) / kRings, 0});
  add_rings(b, rings, 0.5f);
}

void add_capsule(Builder& b) {
  constexpr int kCapRings = 3;
  std::vector<Ring> rings;
  // Both halves include the equator ring, one lifted by 0.5 and the other lowered by 0.5, so the
  // band joining them is the straight wall. The top pole ends up at 0.5 + 0.5 = 1.
  for (int i = 0; i <= kCapRings; ++i)
    rings.push_back({kPi * 0.5f * static_cast<float>(i) / kCapRings, 0.5f});
  for (int i = 0; i <= kCapRings; ++i)
    rings.push_back({kPi * 0.5f * (1 + static_cast<float>(i) / kCapRings), -0.5f});
  add_rings(b, rings, 0.5f);
}

// A flat disc at height y facing up (+1) or down (-1).
void add_disc(Builder& b, float y, float facing) {
  // The disc has its own rim vertices instead of sharing those of the side, since a shared normal
  // would smooth away the hard edge.
  const Vec3 n(0, facing, 0);
  const auto centre = b.vertex(Vec3(0, y, 0), n);
  const std::uint16_t first = static_cast<std::uint16_t>(b.mesh().positions.size());
  for (int j = 0; j <= kSegments; ++j) {
    const float phi = 2 * kPi * static_cast<float>(j) / kSegments;
    b.vertex(Vec3(0.5f * std::cos(phi), y, 0.5f * std::sin(phi)), n);
  }
  for (int j = 0; j < kSegments; ++j)
    b.triangle(centre, static_cast<std::uint16_t>(first + j),
               static_cast<std::uint16_t>(first + j + 1));
}

// The side of a cylinder (top_radius 0.5) or a cone (top_radius 0), 1 tall.
void add_side(Builder& b, float top_radius) {
  // Used as the normal's height before normalizing. On a cone the side runs along (-0.5 cos, 1,
  // -0.5 sin), and its dot product with (cos, 0.5, sin) is -0.5 + 0.5 = 0, so the normal is square
  // to the surface. For a cylinder the slope is 0 and the normal is level.
  const float slope = 0.5f - top_radius;  // radius lost over the height of 1
  const std::uint16_t first = static_cast<std::uint16_t>(b.mesh().positions.size());
  for (int j = 0; j <= kSegments; ++j) {
    const float phi = 2 * kPi * static_cast<float>(j) / kSegments;
    // A cone's apex gets the normal of its segment's middle, so every face has its own.
    const float top_phi = top_radius > 0 ? phi : phi + kPi / kSegments;
    const Vec3 n = glm::normalize(Vec3(std::cos(phi), slope, std::sin(phi)));
    const Vec3 top_n = glm::normalize(Vec3(std::cos(top_phi), slope, std::sin(top_phi)));
    // Each column adds its bottom vertex and then its top one, which is why the loop below steps
    // by two.
    b.vertex(Vec3(0.5f * std::cos(phi), -0.5f, 0.5f * std::sin(phi)), n);
    b.vertex(Vec3(top_radius * std::cos(phi), 0.5f, top_radius * std::sin(phi)), top_n);
  }
  for (int j = 0; j < kSegments; ++j) {
    const auto bottom = static_cast<std::uint16_t>(first + 2 * j);
    const auto top = static_cast<std::uint16_t>(bottom + 1);
    const auto next_bottom = static_cast<std::uint16_t>(bottom + 2);
    const auto next_top = static_cast<std::uint16_t>(bottom + 3);
    if (top_radius > 0) {
      b.quad(bottom, next_bottom, next_top, top);
    } else {
      // The cone's top vertices all sit at the apex, so one triangle fills the segment. It takes
      // this column's top, whose normal was turned half a segment, 15 degrees, towards the middle
      // of this face.
      b.triangle(bottom, next_bottom, top);
    }
  }
}

void add_flat_square(Builder& b, const Vec3& n, const Vec3& u, const Vec3& v) {
  const auto i0 = b.vertex(-u * 0.5f - v * 0.5f, n);
  const auto i1 = b.vertex(u * 0.5f - v * 0.5f, n);
  const auto i2 = b.vertex(u * 0.5f + v * 0.5f, n);
  const auto i3 = b.vertex(-u * 0.5f + v * 0.5f, n);
  b.quad(i0, i1, i2, i3);
}

// Gives every triangle its own three vertices with the face's normal: the faceted look.
MeshData flatten(const MeshData& smooth) {
  MeshData flat;
  flat.positions.reserve(smooth.indices.size());
  flat.normals.reserve(smooth.indices.size());
  flat.indices.reserve(smooth.indices.size());
  for (size_t i = 0; i + 2 < smooth.indices.size(); i += 3) {
    const Vec3 a = smooth.positions[smooth.indices[i]];
    const Vec3 b = smooth.positions[smooth.indices[i + 1]];
    const Vec3 c = smooth.positions[smooth.indices[i + 2]];
    // The Builder has already wound the triangle counter-clockwise from outside, so this cross
    // product points outward.
    const Vec3 n = normalized_or_zero(glm::cross(b - a, c - a));
    for (const Vec3& p : {a, b, c}) {
      // The index is taken before the push, so it is the position the vertex is about to get.
      flat.indices.push_back(static_cast<std::uint16_t>(flat.positions.size()));
      flat.positions.push_back(p);
      flat.normals.push_back(n);
    }
  }
  return flat;
}

}  // namespace

std::optional<MeshKind> mesh_kind_from_name(std::string_view name) {
  // Searching through mesh_kind_name() keeps both directions in step. The match is exact, and a
  // new kind is found only once kMeshKindCount covers it.
  for (int i = 0; i < kMeshKindCount; ++i)
    if (name == mesh_kind_name(static_cast<MeshKind>(i))) return static_cast<MeshKind>(i);
  return std::nullopt;
}

const char* mesh_kind_name(MeshKind kind) {
  switch (kind) {
    case MeshKind::box:
      return "box";
    case MeshKind::sphere:
      return "sphere";
    case MeshKind::capsule:
      return "capsule";
    case MeshKind::cylinder:
      return "cylinder";
    case MeshKind::cone:
      return "cone";
    case MeshKind::plane:
      return "plane";
    case MeshKind::quad:
      return "quad";
  }
  // Reached only by a value that is none of the enumerators.
  return "box";
}

// These must agree with the shapes built above, since build_mesh() copies them into the mesh. The
// plane and the quad have no thickness along their normal.
void mesh_bounds(MeshKind kind, Vec3& min, Vec3& max) {
  switch (kind) {
    case MeshKind::capsule:
      min = Vec3(-0.5f, -1, -0.5f);
      max = Vec3(0.5f, 1, 0.5f);
      return;
    case MeshKind::plane:
      min = Vec3(-0.5f, 0, -0.5f);
      max = Vec3(0.5f, 0, 0.5f);
      return;
    case MeshKind::quad:
      min = Vec3(-0.5f, -0.5f, 0);
      max = Vec3(0.5f, 0.5f, 0);
      return;
    default:
      min = Vec3(-0.5f);
      max = Vec3(0.5f);
  }
}

MeshData build_mesh(MeshKind kind, bool flat) {
  Builder b;
  switch (kind) {
    case MeshKind::box:
      add_box(b);
      break;
    case MeshKind::sphere:
      add_sphere(b);
      break;
    case MeshKind::capsule:
      add_capsule(b);
      break;
    case MeshKind::cylinder:
      add_side(b, 0.5f);
      add_disc(b, 0.5f, 1);
      add_disc(b, -0.5f, -1);
      break;
    case MeshKind::cone:
      add_side(b, 0);
      add_disc(b, -0.5f, -1);
      break;
    case MeshKind::plane:
      add_flat_square(b, Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 0, 0));
      break;
    case MeshKind::quad:
      add_flat_square(b, Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0));
      break;
  }
  // Boxes, planes and quads are faceted whichever way they are asked for.
  MeshData mesh = flat && kind != MeshKind::box && kind != MeshKind::plane && kind != MeshKind::quad
                      ? flatten(b.mesh())
                      : std::move(b.mesh());
  // Has to follow flatten(), which returns a mesh without bounds.
  mesh_bounds(kind, mesh.bounds_min, mesh.bounds_max);
  return mesh;
}

}  // namespace tr
