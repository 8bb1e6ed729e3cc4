/*
 * Holds the GLSL text of four vertex and fragment shader pairs: instanced meshes, ground blobs,
 * particles and debug lines. A vertex shader multiplies a world position by u_view_projection and
 * passes its outputs to the fragment shader of its pair, so their names and types must match.
 * Meshes, blobs and particles also pass the world position on, and fog is worked out from it per
 * pixel with one shared formula; a change to that formula belongs in three places.
 */
#include "platform/render/shaders.h"

// Written once for desktop GLSL 3.30 and GLSL ES 3.00: attribute locations in the source,
// precision given (desktop GLSL accepts and ignores it), no uniform locations or blocks.

namespace tr::shaders {

// The model matrix arrives as four columns in locations 2 to 5. Normals get a matrix of their own
// in 6 to 8, because unevenly scaled meshes need another one than positions do.
const char* const kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec3 a_normal0;
layout(location = 7) in vec3 a_normal1;
layout(location = 8) in vec3 a_normal2;
layout(location = 9) in vec4 a_color;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
  vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
  v_color = a_color;
  gl_Position = u_view_projection * world;
}
)";

// u_light_direction points away from the light, hence the minus, and must have unit length. For
// fog from 20 to 70, u_fog is (20, 0.02): a distance of 45 gives 0.5.
const char* const kMeshFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec3 u_eye;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform vec2 u_fog;  // start, 1 / (end - start); 0, 0 without fog
uniform float u_lit;
layout(location = 0) out vec4 o_color;
void main() {
  vec3 color = v_color.rgb;
  if (u_lit > 0.5) {
    float facing = max(dot(normalize(v_normal), -u_light_direction), 0.0);
    color *= u_ambient + u_light_color * facing;
  }
  float fog = clamp((distance(v_world, u_eye) - u_fog.x) * u_fog.y, 0.0, 1.0);
  o_color = vec4(mix(color, u_fog_color, fog), v_color.a);
}
)";

// There is no corner attribute: vertex IDs 0 to 3 give (-1,-1), (1,-1), (-1,1), (1,1), the order
// of a triangle strip. The quad lies flat in x and z, raised 0.01 so that it does not flicker
// against ground at the same height.
const char* const kBlobVertex = R"(
precision highp float;
layout(location = 0) in vec4 a_blob;  // centre, radius
layout(location = 1) in float a_alpha;
uniform mat4 u_view_projection;
out vec2 v_corner;
out vec3 v_world;
out float v_alpha;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  v_corner = corner;
  v_alpha = a_alpha;
  v_world = a_blob.xyz + vec3(corner.x * a_blob.w, 0.01, corner.y * a_blob.w);
  gl_Position = u_view_projection * vec4(v_world, 1.0);
}
)";

// Full strength reaches to 0.3 of the radius, half is left at 0.65 and nothing at 1, so the quad's
// corners stay clear. Fog lowers the alpha instead of tinting the dark colour.
const char* const kBlobFragment = R"(
precision highp float;
in vec2 v_corner;
in vec3 v_world;
in float v_alpha;
uniform vec3 u_eye;
uniform vec2 u_fog;
layout(location = 0) out vec4 o_color;
void main() {
  float r = length(v_corner);
  float fog = clamp((distance(v_world, u_eye) - u_fog.x) * u_fog.y, 0.0, 1.0);
  float a = v_alpha * (1.0 - smoothstep(0.3, 1.0, r)) * (1.0 - fog);
  o_color = vec4(0.05, 0.05, 0.12, a);
}
)";

// The size is the full width, so a corner moves by half of it along the camera's axes, which must
// be unit vectors.
const char* const kParticleVertex = R"(
precision highp float;
layout(location = 0) in vec4 a_particle;  // position, size
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_square;
uniform mat4 u_view_projection;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
out vec2 v_corner;
out vec3 v_world;
out vec4 v_color;
out float v_square;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  v_corner = corner;
  v_color = a_color;
  v_square = a_square;
  float half_size = a_particle.w * 0.5;
  v_world = a_particle.xyz + (u_camera_right * corner.x + u_camera_up * corner.y) * half_size;
  gl_Position = u_view_projection * vec4(v_world, 1.0);
}
)";

const char* const kParticleFragment = R"(
precision highp float;
in vec2 v_corner;
in vec3 v_world;
in vec4 v_color;
in float v_square;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform vec2 u_fog;
uniform float u_additive;
layout(location = 0) out vec4 o_color;
void main() {
  float shape = v_square > 0.5 ? 1.0 : 1.0 - smoothstep(0.45, 1.0, length(v_corner));
  float fog = clamp((distance(v_world, u_eye) - u_fog.x) * u_fog.y, 0.0, 1.0);
  float a = v_color.a * shape;
  if (a <= 0.003) discard;
  // Added light fades away in the fog; blended specks take on its colour.
  vec3 color = u_additive > 0.5 ? v_color.rgb * (1.0 - fog) : mix(v_color.rgb, u_fog_color, fog);
  o_color = vec4(color, a);
}
)";

const char* const kLineVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_projection;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

const char* const kLineFragment = R"(
precision highp float;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

}  // namespace tr::shaders
