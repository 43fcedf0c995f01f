// libs: shape
// Wavefront OBJ: the GLM model load (read, fit, facet and smoothed normals, without GL) of a
// grid of 1M triangles, in triangles/s; and the object-index scan of a 100 MB OBJ of many
// groups, in MB/s. The files are written once to private files in /tmp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Text8.h"
#include "shape/GlmModel.h"
#include "shape/ObjLoader.h"

namespace {

FILE* NewFile(char* pattern) {
  const int fd = mkstemps(pattern, 4);
  return fd < 0 ? nullptr : fdopen(fd, "wb");
}

// A 708 x 708 vertex grid, two triangles per cell: about 1M triangles.
const std::string& GridFile() {
  static std::string path = [] {
    char name[] = "/tmp/bench-glm-XXXXXX.obj";
    FILE* f = NewFile(name);
    if (!f) return std::string();
    const int n = 708;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        std::fprintf(f, "v %.4f %.4f %.4f\n", x * 0.01, y * 0.01, 0.1 * ((x * y) % 7));
      }
    }
    std::fprintf(f, "g grid\n");
    for (int y = 0; y + 1 < n; ++y) {
      for (int x = 0; x + 1 < n; ++x) {
        const int a = y * n + x + 1;
        std::fprintf(f, "f %d %d %d\nf %d %d %d\n", a, a + 1, a + n + 1, a, a + n + 1, a + n);
      }
    }
    std::fclose(f);
    return std::string(name);
  }();
  return path;
}

// Groups of 100 vertices and 100 triangles each, to about 100 MB.
const std::string& GroupedFile(long long* size) {
  static long long bytes = 0;
  static std::string path = [] {
    char name[] = "/tmp/bench-objidx-XXXXXX.obj";
    FILE* f = NewFile(name);
    if (!f) return std::string();
    int vertex = 1;
    for (int group = 0; bytes < 100LL * 1000 * 1000; ++group) {
      bytes += std::fprintf(f, "g part%d\n", group);
      for (int k = 0; k < 100; ++k) {
        bytes += std::fprintf(f, "v %.6f %.6f %.6f\n", k * 0.5, group * 0.25, k * 0.125);
      }
      for (int k = 0; k < 100; ++k) {
        bytes += std::fprintf(f, "f %d %d %d\n", vertex + k % 98, vertex + k % 98 + 1,
                              vertex + k % 98 + 2);
      }
      vertex += 100;
    }
    std::fclose(f);
    return std::string(name);
  }();
  *size = bytes;
  return path;
}

void BM_GlmLoad(benchmark::State& state) {
  const std::string& path = GridFile();
  std::uint32_t triangles = 0;
  for (auto _ : state) {
    GlmModel* model = glmReadOBJ(path.c_str());
    if (!model) {
      state.SkipWithError("no model");
      return;
    }
    glmFitToUnit(model);
    glmMakeFacetNormals(model);
    glmVertexNormals(model, 90);
    triangles = model->numtriangles;
    glmFree(model);
  }
  state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(triangles),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GlmLoad)->Unit(benchmark::kMillisecond);

void BM_ObjectIndex(benchmark::State& state) {
  long long size = 0;
  const std::string& path = GroupedFile(&size);
  const std::string index = ObjectIndexPath(path);
  int objects = 0;
  for (auto _ : state) {
    std::remove(index.c_str());
    objloader reader(platform::ToWx(path), true);
    objects = reader.GetObjectCount();
  }
  std::remove(index.c_str());
  state.counters["objects"] = objects;
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ObjectIndex)->Unit(benchmark::kMillisecond);

}  // namespace
