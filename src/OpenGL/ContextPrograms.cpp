/*
 * Builds GLSL programs on demand and keeps them by key for the GL context they were made in. Ready
 * has to be called before Find: it notices a change of context, empties the store and sets
 * shading_, without which Build returns 0. Find then looks the key up or has Build compile and
 * link it, and Locate records the uniform locations. The macro has to precede the GL headers, or
 * they do not declare the shader functions.
 */
#define GL_GLEXT_PROTOTYPES
#include "OpenGL/ContextPrograms.h"

#include <GL/glext.h>
#include <GL/glx.h>

#include <utility>

#include "OpenGL/GLCapabilities.h"

namespace {

GLuint Compile(GLenum kind, const char* text) {
  const GLuint shader = glCreateShader(kind);
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint done = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (done != GL_TRUE) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ContextPrograms::ContextPrograms(int least, std::size_t most, std::vector<std::string> uniforms,
                                 Writer write)
    : least_(least), most_(most), uniformNames_(std::move(uniforms)), write_(std::move(write)) {}

ContextPrograms::~ContextPrograms() {
  if (glXGetCurrentContext() != context_) return;
  for (const Program& program : programs_)
    if (program.name != 0) glDeleteProgram(program.name);
}

// The language version is asked for only when the context changes. Clearing programs_ here ends
// the life of the pointers Find has returned.
bool ContextPrograms::Ready() {
  void* context = glXGetCurrentContext();
  if (!context) return false;
  if (context != context_) {
    // The programs of another context are not this one's to free.
    context_ = context;
    programs_.clear();
    shading_ = GLCapabilities::ShadingLanguageVersion() >= least_;
  }
  return shading_;
}

GLuint ContextPrograms::Build(const std::vector<int>& key) const {
  if (!shading_) return 0;
  const Sources sources = write_(key);
  const GLuint vertex = Compile(GL_VERTEX_SHADER, sources.vertex.c_str());
  // A failed vertex shader leaves fragment 0 too, so the one test below covers both failures.
  const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, sources.fragment.c_str()) : 0;
  if (fragment == 0) {
    if (vertex) glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  if (program != 0) {
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
  }
  // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
  // itself.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  if (program != 0) glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    if (program != 0) glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Keeps one entry per name, in the order of uniformNames_, even for a failed program; -1 is the
// location GL ignores when a uniform is set.
void ContextPrograms::Locate(Program* program) const {
  program->uniforms.clear();
  for (const std::string& name : uniformNames_)
    program->uniforms.push_back(
        program->name != 0 ? glGetUniformLocation(program->name, name.c_str()) : -1);
}

const ContextPrograms::Program* ContextPrograms::Find(const std::vector<int>& key) {
  for (Program& program : programs_)
    if (program.key == key) {
      // A new context made at a freed one's address has none of its programs: build again.
      if (program.name != 0 && !glIsProgram(program.name)) {
        program.name = Build(key);
        Locate(&program);
      }
      return program.name != 0 ? &program : nullptr;
    }
  // Failed keys take a slot as well: with most_ at 4, a fifth different key gives null whatever
  // became of the first four.
  if (programs_.size() >= most_) return nullptr;
  programs_.push_back(Program{key, Build(key), {}});
  Locate(&programs_.back());
  return programs_.back().name != 0 ? &programs_.back() : nullptr;
}
