// Shader programs built in the GL context current on this thread, one for each key its owner
// gives (the settings a program's source is written for), with the locations of the uniforms
// it names.
//
// A program belongs to the context it was built in. When another context becomes current the
// programs are forgotten, not freed (the names would be the other context's), and built again
// there on first use; the destructor frees them only while their own context is current, the
// others going with their own context. A context made at a freed one's address has none of
// its programs: a name that is no program there is built again.
//
// Keys seldom change: a few programs at most are kept, and a key whose program did not build
// stays failed in that context.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ContextPrograms {
 public:
  struct Sources {
    std::string vertex, fragment;
  };
  // The program's sources for a key.
  using Writer = std::function<Sources(const std::vector<int>& key)>;
  struct Program {
    std::vector<int> key;
    GLuint name;                  // 0 where it did not build
    std::vector<GLint> uniforms;  // where the uniforms named are, in their order
  };

  // Programs of the shading language version least or later (120 for 1.20), most of them
  // kept, with the locations of uniforms; write gives the sources of a key.
  ContextPrograms(int least, std::size_t most, std::vector<std::string> uniforms, Writer write);
  ContextPrograms(const ContextPrograms&) = delete;
  ContextPrograms& operator=(const ContextPrograms&) = delete;
  ~ContextPrograms();

  // Follows the context current now: true when there is one and it compiles the shading
  // language asked for. Asks nothing of the GL's state otherwise.
  bool Ready();
  // The program for key in the context Ready followed, built on the first ask; null when it
  // does not build or too many keys were asked.
  const Program* Find(const std::vector<int>& key);

 private:
  GLuint Build(const std::vector<int>& key) const;
  void Locate(Program* program) const;

  const int least_;
  const std::size_t most_;
  const std::vector<std::string> uniformNames_;
  const Writer write_;
  void* context_ = nullptr;       // where the programs were built
  bool shading_ = false;          // the context compiles the shading language asked for
  std::deque<Program> programs_;  // kept in place: callers hold pointers into it
};
