// 3DS meshes written by the test's own chunk writer: one object, the merge of several, names,
// skipped chunks, broken and hostile files, the reported messages, and the triangles drawn.
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "GLTestContext.h"
#include "MeshFiles.h"
#include "shape/Reader3DS.h"
#include "shape/Shape3DS.h"
#include "shape/ShapeReport.h"

namespace {

using namespace meshtest;

// The fixture swaps the shape reporter for one that records each message and its title, so a test
// can compare the exact text a failed load reports and can tell that a good load reports nothing.
class Mesh3DS : public MeshFolder {
 protected:
  void SetUp() override {
    MeshFolder::SetUp();
    SetShapeReporter([this](const wxString& message, const wxString& title) {
      reports.push_back(message.ToStdString());
      titles.push_back(title.ToStdString());
    });
  }
  void TearDown() override {
    // The installed reporter captures `this`, so it has to go before the fixture is destroyed;
    // otherwise a later report would write into dead vectors.
    SetShapeReporter(nullptr);
    MeshFolder::TearDown();
  }
  std::vector<std::string> reports, titles;
};

// Copies three floats per vertex. Call it only after a successful load, since a shape that failed
// to load returns null from GetVertices.
std::vector<float> Vertices(shapeVP& s) {
  return std::vector<float>(s.GetVertices(), s.GetVertices() + 3 * s.GetVertexCount());
}
// A face takes five ints: the corner count 3, three vertex indices, and a last int that is 0 for a
// lone object and 4 for the object whose vertices start at 4 in the merge below.
std::vector<int> Faces(shapeVP& s) {
  return std::vector<int>(s.GetFaces(), s.GetFaces() + 5 * s.GetFaceCount());
}

TEST_F(Mesh3DS, OneObjectLoadsAndFits) {
  const std::string path = Write("box.3ds", File3DS(Object("box", BoxVertices(), BoxTriangles())));
  shape3DS merged, first;
  EXPECT_EQ(merged.GetTypeName(), "3ds");
  EXPECT_FALSE(merged.GetUseDisplayList());
  EXPECT_EQ(merged.GetObjectIndex(), -1);
  // Index 0 selects the first object alone. With one object in the file, this must give the same
  // arrays as the merge, which is the -1 default.
  first.SetObjectIndex(0);

  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(merged.Load(path));
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(first.Load(path));
  EXPECT_TRUE(reports.empty());
  // The counting pass and the object's pass of the merge each print the material line.
  const std::string line = std::string(12, ' ') + "Faces with this material: 12\n";
  EXPECT_EQ(printed, line + line);

  EXPECT_TRUE(merged.IsLoaded());
  EXPECT_EQ(merged.GetObjectCount(), 1);
  EXPECT_EQ(merged.GetInfo(), "v : 8  f : 12");
  EXPECT_EQ(merged.GetName(), "box");
  EXPECT_EQ(merged.GetFileName(), path);
  EXPECT_EQ(Vertices(merged), Vertices(first));
  EXPECT_EQ(Faces(merged), Faces(first));
  const std::vector<float> box = BoxVertices();
  // Loading moves the middle of the box to the origin and scales by 0.25. A corner at x = 3 lands
  // at (3 - 2) * 0.25 = 0.25, and i % 3 picks the axis of each of the 24 coordinates.
  const float centre[3] = {2, 0, 5.5f};
  for (int i = 0; i < 24; ++i)
    EXPECT_FLOAT_EQ(merged.GetVertices()[i], (box[i] - centre[i % 3]) * 0.25f);
  std::vector<int> expected;
  for (const auto& t : BoxTriangles()) expected.insert(expected.end(), {3, t[0], t[1], t[2], 0});
  EXPECT_EQ(Faces(merged), expected);
  const float* n = merged.GetNormals();
  // A fatal check, because the loop below reads through the pointer. Each vertex has its own
  // normal, of unit length.
  ASSERT_NE(n, nullptr);
  for (int v = 0; v < 8; ++v) {
    EXPECT_NEAR(std::hypot(n[3 * v], n[3 * v + 1], n[3 * v + 2]), 1.0, 1e-5) << v;
  }
}

TEST_F(Mesh3DS, ObjectsMergeSelectAndList) {
  const std::vector<float> four = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  const std::vector<float> three = {0, 0, 1, 1, 0, 1, 0, 1, 1};
  const std::string path = Write("two.3ds", File3DS(Object("quad", four, {{0, 1, 2}, {0, 2, 3}}) +
                                                    Object("tri", three, {{0, 1, 2}})));
  for (int index : {-1, 5, 2}) {  // anything but an object's index merges all
    shape3DS s;
    s.SetObjectIndex(index);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(s.Load(path)) << index;
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.GetObjectCount(), 2);
    EXPECT_EQ(s.GetVertexCount(), 7);
    // The quad's four vertices come first, so the triangle's indices 0, 1, 2 move up by 4 to 4, 5,
    // 6.
    EXPECT_EQ(Faces(s), (std::vector<int>{3, 0, 1, 2, 0, 3, 0, 2, 3, 0, 3, 4, 5, 6, 4})) << index;
  }
  shape3DS second;
  second.SetObjectIndex(1);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(second.Load(path));
  EXPECT_EQ(second.GetVertexCount(), 3);
  // Selected alone, the second object keeps its own numbering from 0, with no offset for the quad
  // before it.
  EXPECT_EQ(Faces(second), (std::vector<int>{3, 0, 1, 2, 0}));
  wxArrayString list;
  // The list names both objects of the file although only the second was loaded.
  second.GetObjectList(&list);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], "quad");
  EXPECT_EQ(list[1], "tri");
  // A null list must be accepted without a crash; there is no result to compare.
  second.GetObjectList(nullptr);
}

TEST_F(Mesh3DS, LongNameUnknownChunkAndFolder) {
  const std::string name(300, 'n');
  // A chunk the table does not know, inside the object block, before the mesh.
  const std::string unknown = Chunk(0x1234, std::string(40, '\x7f'));
  const std::string path =
      Write("sub/long.3ds", File3DS(Object(name, BoxVertices(), BoxTriangles(), unknown)));
  shape3DS s;
  ::testing::internal::CaptureStdout();
  // A relative path is found although the file's folder is current during the load.
  ASSERT_TRUE(s.Load("sub/long.3ds"));
  EXPECT_EQ(s.GetVertexCount(), 8);
  // Load changes the current folder while it reads, so it must put the old one back or later
  // relative paths would miss.
  EXPECT_EQ(wxGetCwd().ToStdString(), folder.string());
  wxArrayString list;
  s.GetObjectList(&list);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(list.size(), 1u);
  // Of the 300 characters in the file, the first 199 are kept as the name.
  EXPECT_EQ(list[0].ToStdString(), name.substr(0, 199));
  (void)path;
}

TEST_F(Mesh3DS, BrokenFilesReportAndLeaveTheShapeEmpty) {
  const std::vector<float> box = BoxVertices();
  // A vertex list that declares 8 vertices but holds 5: faces naming vertices 5..7 go with it.
  std::string shortList = U16(8);
  // Fifteen floats make five vertices, three short of the declared eight.
  for (int i = 0; i < 15; ++i) shortList += F32(box[i]);
  // The face list stands ahead of the vertex list, so when the faces are read, the number of
  // vertices to check them against is not known yet.
  const std::string cut =
      Chunk(0x4D4D, Chunk(0x3D3D, Chunk(0x4000, std::string("c") + '\0' +
                                                    Chunk(0x4100, FaceList({{0, 1, 2}, {2, 3, 7}}) +
                                                                      Chunk(0x4110, shortList)))));
  struct Case {
    const char* name;
    std::string bytes;
    const char* report;  // nullptr: loads
  } cases[] = {
      {"zeros.3ds", std::string(64, '\0'), "zeros.3ds: Unable to read 3DS object"},
      {"text.3ds", "not a mesh at all\n", "text.3ds: Unable to read 3DS object"},
      {"nofaces.3ds",
       File3DS(Chunk(0x4000, std::string("v") + '\0' + Chunk(0x4100, VertexList(box)))),
       "nofaces.3ds: Unable to read 3DS object"},
      // Every face names a vertex past the list: none is kept.
      {"outside.3ds", File3DS(Object("o", {0, 0, 0, 1, 0, 0}, {{0, 1, 2}, {3, 0, 1}})),
       "outside.3ds: Empty file - Unable to read 3DS file (The file holds no faces)"},
      {"cut.3ds", cut, nullptr},
  };
  for (const Case& c : cases) {
    reports.clear();
    const std::string path = Write(c.name, c.bytes);
    shape3DS s;
    ::testing::internal::CaptureStdout();
    const bool loaded = s.Load(path);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded, c.report == nullptr) << c.name;
    EXPECT_EQ(s.IsLoaded(), loaded) << c.name;
    EXPECT_EQ(wxGetCwd().ToStdString(), folder.string()) << c.name;
    if (c.report) {
      // Comparing the whole vector also proves that a failed load reports once, not once per pass
      // over the file.
      EXPECT_EQ(reports, std::vector<std::string>{c.report}) << c.name;
      // Titles pile up over the cases, unlike the reports, so the last one belongs to this load.
      EXPECT_EQ(titles.back(), "3DS Report");
      EXPECT_EQ(s.GetVertices(), nullptr) << c.name;
    }
  }
  shape3DS cutShape;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(cutShape.Load(Write("cut.3ds", cut)));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(cutShape.GetVertexCount(), 5);
  // Of the two faces, {0, 1, 2} fits the five vertices present and stays, while {2, 3, 7} names
  // vertex 7 and is dropped.
  EXPECT_EQ(Faces(cutShape), (std::vector<int>{3, 0, 1, 2, 0}));

  reports.clear();
  shape3DS missing;
  EXPECT_FALSE(missing.Load((folder / "absent.3ds").string()));
  EXPECT_EQ(reports, std::vector<std::string>{"absent.3ds: Unable to open 3DS file"});
  EXPECT_EQ(missing.GetObjectCount(), 1);  // unchanged: no file was read
}

TEST_F(Mesh3DS, DeepNestingIsSkipped) {
  // Objects wrapped in "Main" chunks: one 60 levels down is read, one 200 levels down is
  // skipped by its length without exhausting the stack.
  auto wrap = [](std::string inner, int levels) {
    // Each round puts one more chunk around the last, so the object ends up `levels` chunks deep.
    for (int i = 0; i < levels; ++i) inner = Chunk(0x4D4D, inner);
    return inner;
  };
  const std::string shallow = Object("shallow", BoxVertices(), BoxTriangles());
  Reader3DS reader;
  ASSERT_TRUE(reader.Open(Write("shallow.3ds", wrap(shallow, 60))));
  EXPECT_EQ(reader.GetObjectCount(), 1);
  // The second copy follows the deep one as a sibling. It is found only if the skip lands exactly
  // at the end of the deep chunk, and the count of 1 also shows that opening a file starts the
  // count afresh.
  ASSERT_TRUE(reader.Open(Write("deep.3ds", wrap(shallow, 200) + wrap(shallow, 2))));
  EXPECT_EQ(reader.GetObjectCount(), 1);
  std::string name;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(reader.ReadOneObject(0, &name));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(name, "shallow");
  int count = 0;
  reader.GetVertices(count);
  EXPECT_EQ(count, 8);
  reader.Reset();
  EXPECT_FALSE(reader.ReadObject(-1, nullptr));  // no file kept
}

// Drawing needs the GL fixture as its base rather than the folder one, so the test writes and
// removes its own file.
class Draw3DS : public gltest::GLTest {};

TEST_F(Draw3DS, DrawsTwelveTriangles) {
  // The process id in the name keeps test processes running at the same time from sharing a file.
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("varodyn_draw_box_" + std::to_string(::getpid()) + ".3ds"))
          .string();
  {
    // The block closes the file before Load opens it, so all the bytes are on disk by then.
    wxFFile file(path, "wb");
    const std::string bytes = File3DS(Object("box", BoxVertices(), BoxTriangles()));
    file.Write(bytes.data(), bytes.size());
  }
  shape3DS s;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(s.Load(path));
  ::testing::internal::GetCapturedStdout();
  // The file goes before anything is drawn, so Draw has to work from what Load kept in memory.
  std::filesystem::remove(path);
  const auto primitives = gltest::CaptureFeedback([&] { s.Draw(); });
  EXPECT_EQ(gltest::CountTokens(primitives, GL_POLYGON_TOKEN), 12);
  // Feedback returns polygons after clipping, so three corners each means that no triangle was cut
  // by the view volume; twelve in all means that none was culled.
  for (const auto& p : primitives) EXPECT_EQ(p.vertices.size(), 3u);

  // Seen along z under the projection of [-1, 1]: the fitted box covers x in [-0.25, 0.25] and
  // y in [-0.5, 0.5], nothing else.
  const auto image = gltest::RenderPixels([&] { s.Draw(); }, 1.0f);
  gltest::SaveScreenshot(image, "shape3ds_box");
  int x = 0, y = 0;
  for (const auto& [px, py, inside] :
       {std::tuple{0.f, 0.f, true}, std::tuple{0.2f, 0.45f, true}, std::tuple{0.35f, 0.f, false},
        std::tuple{0.f, 0.6f, false}}) {
    gltest::WindowOf(1.0f, px, py, 0, &x, &y);
    const gltest::Rgba p = gltest::PixelAt(image, x, y);
    // A pixel with any colour counts as covered, so the samples outside the box must be pure
    // black. The point (0.2, 0.45) lies just inside a corner, and the two outside points each
    // leave the box along one axis only.
    EXPECT_EQ(p.r + p.g + p.b > 0, inside) << px << " " << py;
  }
}

}  // namespace
