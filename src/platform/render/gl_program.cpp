/*
 * Turns a vertex and a fragment source into one linked GL program, or into an error text naming
 * the stage that failed. build() compiles both stages through compile(), links them, and on each
 * failure deletes the objects it has made so far. The destructor deletes the program, so it too
 * has to run while the GL context is current.
 */
#include "platform/render/gl_program.h"

#include <vector>

namespace tr {

namespace {

#if defined(__EMSCRIPTEN__)
constexpr const char* kVersion = "#version 300 es\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

GLuint compile(GLenum type, const char* source, std::string& log) {
  const GLuint shader = glCreateShader(type);
  // GLSL wants the version directive first, so it goes in as its own string and the sources must
  // not carry one. The null lengths mean both strings end at their terminator.
  const char* parts[] = {kVersion, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  log = text.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertex_source, const char* fragment_source,
                      std::string& error) {
  std::string log;
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // A shader still attached is only marked here and goes with the program, so this serves success
  // and failure alike.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  GLint length = 0;
  glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
  glGetProgramInfoLog(id_, static_cast<GLsizei>(text.size()), nullptr, text.data());
  error = std::string(name) + " program: " + text.data();
  glDeleteProgram(id_);
  id_ = 0;
  return false;
}

}  // namespace tr
