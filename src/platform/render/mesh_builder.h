// Low-poly primitive meshes generated in code, with flat (faceted) or smooth normals. Pure CPU
// data: the renderer builds each kind once and keeps it on the GPU; tests read it directly.
// Sizes: every primitive fills the unit cube centred on its origin (box 1x1x1; sphere, cylinder
// and cone 1 wide and 1 tall, the cone's apex up; plane 1x1 on XZ facing +Y; quad 1x1 on XY
// facing -Z, towards a camera looking along +Z), except the capsule, which is 2 tall and 1 wide
// like a default CapsuleCollider. Triangles wind counter-clockwise seen from outside.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tr {

enum class MeshKind : std::uint8_t { box, sphere, capsule, cylinder, cone, plane, quad };
inline constexpr int kMeshKindCount = 7;

std::optional<MeshKind> mesh_kind_from_name(std::string_view name);
const char* mesh_kind_name(MeshKind kind);

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<std::uint16_t> indices;  // triangles
  Vec3 bounds_min{0}, bounds_max{0};
};

MeshData build_mesh(MeshKind kind, bool flat);

// The local bounds of a kind, without building it.
void mesh_bounds(MeshKind kind, Vec3& min, Vec3& max);

}  // namespace tr
