// A compiled and linked GLSL program (private to the render module). The sources are written
// for GLSL ES 3.00 and desktop GLSL 3.30 alike; only the version line put in front differs.
#pragma once

#include <string>

#include "platform/render/gl.h"

namespace tr {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // Builds the program; false with the compiler's message (naming `name`) if it fails.
  bool build(const char* name, const char* vertex_source, const char* fragment_source,
             std::string& error);
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace tr
