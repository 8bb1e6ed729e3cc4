// The renderer's GLSL sources (private to the render module), without their version line.
#pragma once

namespace tr::shaders {

// Instanced meshes: lit (one directional light and ambient) or unlit, fogged or not.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Soft dark discs on the ground under their casters.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
// Camera-facing particle quads.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Coloured lines of the debug overlay.
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace tr::shaders
