// libs: shape gltestsupport
// 3DS meshes: loading a file of 200 objects (the counting pass, then one walk per object to
// merge them, with the material lines sent to /dev/null), and drawing a merged shape of about
// 100,000 triangles from its arrays in the headless GL context, as frames per second. The draw
// needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "GLTestContext.h"
#include "shape/Shape3DS.h"

namespace {

std::string U16(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
std::string U32(std::uint32_t v) {
  return U16(v & 0xFFFF) + U16(v >> 16);
}
std::string Chunk(unsigned id, const std::string& content) {
  return U16(id) + U32(static_cast<std::uint32_t>(6 + content.size())) + content;
}

// A grid of n x n vertices at height z, two triangles per cell, all of one material.
std::string GridObject(int n, float z, int index) {
  std::string v = U16(n * n);
  for (int i = 0; i < n * n; ++i) {
    for (float x : {static_cast<float>(i % n), static_cast<float>(i / n), z}) {
      char b[4];
      std::memcpy(b, &x, 4);
      v.append(b, 4);
    }
  }
  const int cells = (n - 1) * (n - 1);
  std::string f = U16(2 * cells);
  for (int r = 0; r + 1 < n; ++r) {
    for (int c = 0; c + 1 < n; ++c) {
      const int a = r * n + c;
      f += U16(a) + U16(a + 1) + U16(a + n + 1) + U16(0);
      f += U16(a) + U16(a + n + 1) + U16(a + n) + U16(0);
    }
  }
  std::string material = std::string("grey") + '\0' + U16(2 * cells);
  for (int i = 0; i < 2 * cells; ++i) material += U16(i);
  const std::string name = "part" + std::to_string(index) + '\0';
  return Chunk(0x4000,
               name + Chunk(0x4100, Chunk(0x4110, v) + Chunk(0x4120, f + Chunk(0x4130, material))));
}

std::string WriteFile(const char* name, int objects, int n) {
  std::string body;
  for (int i = 0; i < objects; ++i) body += GridObject(n, static_cast<float>(i), i);
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary) << Chunk(0x4D4D, Chunk(0x3D3D, body));
  return path;
}

// Standard output goes to /dev/null while it lives.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }

 private:
  int saved;
};

void BM_Load200Objects(benchmark::State& state) {
  const std::string path = WriteFile("varodyn_bench_200.3ds", 200, 10);
  {
    QuietStdout quiet;
    for (auto _ : state) {
      shape3DS shape;
      benchmark::DoNotOptimize(shape.Load(path));
    }
  }
  std::filesystem::remove(path);
  state.counters["files/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Load200Objects)->Unit(benchmark::kMillisecond);

void BM_Draw100kFaces(benchmark::State& state) {
  if (!gltest::MakeCurrent()) {
    state.SkipWithError("no GL context (run under xvfb-run)");
    return;
  }
  // A face list holds at most 65535 triangles: two grids of 159 x 159 vertices give
  // 2 x 49,928 = 99,856.
  const std::string path = WriteFile("varodyn_bench_100k.3ds", 2, 159);
  shape3DS shape;
  {
    QuietStdout quiet;
    shape.Load(path);
  }
  std::filesystem::remove(path);
  glViewport(0, 0, gltest::kWidth, gltest::kHeight);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    shape.Draw();
    glFinish();
  }
  state.counters["faces"] = shape.GetFaceCount();
  state.counters["fps"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Draw100kFaces)->Unit(benchmark::kMillisecond);

}  // namespace
