// Generated primitives: closed, outward-facing, wound to match their normals, within their
// documented bounds, and faceted when asked.
#include "platform/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tr {
namespace {

// Builds meshes with build_mesh and checks their triangles by geometry: face directions are
// recomputed from the positions with a cross product, then held against the stored normals and
// bounds. The parameterised tests run once for each pair of kind and flat flag in the value list,
// while the plain tests choose their own kinds. A mesh is read as an indexed triangle list, with
// three indices per triangle and one normal per position.
struct Case {
  MeshKind kind;
  bool flat;
};

class MeshBuilderTest : public ::testing::TestWithParam<Case> {};

TEST_P(MeshBuilderTest, TrianglesFaceOutwardAlongTheirNormals) {
  const Case c = GetParam();
  const MeshData m = build_mesh(c.kind, c.flat);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  ASSERT_EQ(m.positions.size(), m.normals.size());
  // These two enclose no volume and so have no outside; only the comparison with their normals
  // applies to them.
  const bool open = c.kind == MeshKind::plane || c.kind == MeshKind::quad;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    // Asserted before the positions are read, so an index out of range ends the test instead of
    // reading past the vector.
    for (int k = 0; k < 3; ++k)
      ASSERT_LT(m.indices[i + k], m.positions.size());
    const Vec3 a = m.positions[m.indices[i]];
    const Vec3 b = m.positions[m.indices[i + 1]];
    const Vec3 d = m.positions[m.indices[i + 2]];
    // Its length is twice the triangle's area, so near zero means a collapsed triangle, and its
    // direction follows the winding: swapping b and d would flip it.
    const Vec3 face = glm::cross(b - a, d - a);
    ASSERT_GT(glm::length(face), 1e-6f) << "degenerate triangle " << i / 3;
    for (int k = 0; k < 3; ++k) {
      const Vec3 n = m.normals[m.indices[i + k]];
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
      // Counter-clockwise seen from the side the normal points to.
      EXPECT_GT(glm::dot(face, n), 0) << mesh_kind_name(c.kind) << " triangle " << i / 3;
    }
    // Every closed shape here is convex around its origin, so faces point away from it.
    if (!open) {
      EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f), 0) << "triangle " << i / 3;
    }
  }
}

TEST_P(MeshBuilderTest, FillsItsDocumentedBounds) {
  const Case c = GetParam();
  const MeshData m = build_mesh(c.kind, c.flat);
  // Inverted limits let the first vertex set both corners.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  for (int axis = 0; axis < 3; ++axis) {
    // Compared from both sides, so stated bounds that are too loose fail as well as bounds that
    // are too tight.
    EXPECT_NEAR(lo[axis], m.bounds_min[axis], 1e-4f) << mesh_kind_name(c.kind) << " axis " << axis;
    EXPECT_NEAR(hi[axis], m.bounds_max[axis], 1e-4f) << mesh_kind_name(c.kind) << " axis " << axis;
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, MeshBuilderTest,
    ::testing::Values(Case{MeshKind::box, true}, Case{MeshKind::sphere, true},
                      Case{MeshKind::sphere, false}, Case{MeshKind::capsule, true},
                      Case{MeshKind::capsule, false}, Case{MeshKind::cylinder, true},
                      Case{MeshKind::cylinder, false}, Case{MeshKind::cone, true},
                      Case{MeshKind::cone, false}, Case{MeshKind::plane, true},
                      Case{MeshKind::quad, true}),
    [](const ::testing::TestParamInfo<Case>& param_info) {
      const Case& c = param_info.param;
      // Some kinds are listed both flat and smooth, and GoogleTest needs unique names, so the flag
      // has to be part of the name.
      return std::string(mesh_kind_name(c.kind)) + (c.flat ? "Flat" : "Smooth");
    });

// Kinds come from casting 0 up to kMeshKindCount, so this reaches them all only while the
// enumerators run from zero without gaps.
TEST(MeshBuilder, FlatMeshesGiveEveryVertexItsFacesNormal) {
  for (int i = 0; i < kMeshKindCount; ++i) {
    const MeshData m = build_mesh(static_cast<MeshKind>(i), true);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const Vec3 a = m.positions[m.indices[t]];
      const Vec3 face = glm::normalize(
          glm::cross(m.positions[m.indices[t + 1]] - a, m.positions[m.indices[t + 2]] - a));
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(glm::dot(m.normals[m.indices[t + k]], face), 1.0f, 1e-4f)
            << mesh_kind_name(static_cast<MeshKind>(i));
    }
  }
}

TEST(MeshBuilder, SmoothRoundShapesShareVerticesBetweenFaces) {
  for (MeshKind kind : {MeshKind::sphere, MeshKind::capsule, MeshKind::cylinder}) {
    const MeshData smooth = build_mesh(kind, false);
    const MeshData flat = build_mesh(kind, true);
    // Equal index counts mean equal triangle counts, so the smaller vertex count comes from reuse
    // and not from a coarser shape.
    EXPECT_LT(smooth.positions.size(), flat.positions.size()) << mesh_kind_name(kind);
    EXPECT_EQ(smooth.indices.size(), flat.indices.size()) << mesh_kind_name(kind);
  }
}

TEST(MeshBuilder, SmoothSphereNormalsPointFromTheCentre) {
  const MeshData m = build_mesh(MeshKind::sphere, false);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    // The sphere has radius 0.5 around the origin, which is why a normalized position serves as
    // the expected normal.
    EXPECT_NEAR(glm::length(m.positions[i]), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::dot(m.normals[i], glm::normalize(m.positions[i])), 1.0f, 1e-4f);
  }
}

TEST(MeshBuilder, QuadFacesACameraLookingAlongPlusZ) {
  const MeshData m = build_mesh(MeshKind::quad, true);
  for (const Vec3& n : m.normals)
    EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(MeshBuilder, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < kMeshKindCount; ++i) {
    const auto kind = static_cast<MeshKind>(i);
    EXPECT_EQ(mesh_kind_from_name(mesh_kind_name(kind)), kind);
  }
  // A refusal is a result that tests false, so a caller has to check it before using it as a kind.
  EXPECT_FALSE(mesh_kind_from_name("torus"));
  EXPECT_FALSE(mesh_kind_from_name(""));
}

}  // namespace
}  // namespace tr
