// SHL and TXV text meshes written by the test: the box in both formats, header rules, scale,
// normals, long faces, gzip copies, counts the data does not hold, and the logged messages.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/mstream.h>

#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "MeshFiles.h"
#include "shape/ShapeSHL.h"
#include "shape/ShapeTVP.h"

namespace {

using namespace meshtest;

class TextMesh : public MeshFolder {};

// The box as SHL: header counts, the given scale applied by the reader (the file holds the
// vertices divided by it), quads with 1-based numbers, one normal per vertex.
std::string BoxSHL(float scale = 1, const std::string& firstLine = "Version: 2", int normals = 8) {
  // The stream takes the C++ global locale, which std::setlocale leaves alone, so the numbers get
  // a "." even while NumbersIgnoreTheLocale has a German C locale set.
  std::ostringstream s;
  s << firstLine << "\n8 6 " << normals << " " << scale << "\n";
  const std::vector<float> v = BoxVertices();
  for (int i = 0; i < 8; ++i)
    s << v[3 * i] / scale << " " << v[3 * i + 1] / scale << " " << v[3 * i + 2] / scale << "\n";
  for (const auto& q : BoxQuads())
    s << "4 " << q[0] + 1 << " " << q[1] + 1 << " " << q[2] + 1 << " " << q[3] + 1 << "\n";
  // Normal i is (0, 0, i + 1), so each vertex has a different one and the last z, at index 23, is
  // 8.
  for (int i = 0; i < normals; ++i) s << "0 0 " << i + 1 << "\n";
  return s.str();
}

// The box as TXV, positions and normals spread over lines as they come.
std::string BoxTXV(const std::string& header = "#vertex and polygon text file") {
  std::ostringstream s;
  s << header << "\n8\n6\n";
  const std::vector<float> v = BoxVertices();
  // Line ends fall inside the records on purpose: y, z and the first two normal numbers share a
  // line, and after an even i the normal's z is followed on the same line by the next vertex's x.
  // A reader that expects one vertex per line fails here.
  for (int i = 0; i < 8; ++i) {
    s << v[3 * i] << "\n"
      << v[3 * i + 1] << " " << v[3 * i + 2] << " 0 0\n"
      << i + 1 << (i % 2 ? "\n" : " ");
  }
  for (const auto& q : BoxQuads())
    s << "4 " << q[0] + 1 << " " << q[1] + 1 << " " << q[2] + 1 << " " << q[3] + 1 << "\n";
  return s.str();
}

// Checks a loaded box after normalisation: each vertex is moved by the box centre and multiplied
// by 0.25, which is the default target size 1 over a longest side of 4. A z of 5.5 thus becomes 0.
// The faces must come back 0-based and in file order.
void ExpectFittedBox(shapeVP& s, const char* what) {
  EXPECT_EQ(s.GetVertexCount(), 8) << what;
  EXPECT_EQ(s.GetFaceCount(), 6) << what;
  EXPECT_EQ(s.GetInfo(), "v : 8  f : 6") << what;
  const std::vector<float> box = BoxVertices();
  const float centre[3] = {2, 0, 5.5f};
  // A failed ASSERT ends only this helper; the calling test carries on after it.
  ASSERT_NE(s.GetVertices(), nullptr) << what;
  for (int i = 0; i < 24; ++i) {
    EXPECT_NEAR(s.GetVertices()[i], (box[i] - centre[i % 3]) * 0.25f, 1e-6) << what << " " << i;
  }
  const auto quads = BoxQuads();
  for (int f = 0; f < 6; ++f) {
    // A face takes five ints, the corner count and then four vertex numbers, hence the step of 5.
    const int* face = s.GetFaces() + 5 * f;
    EXPECT_EQ(std::vector<int>(face, face + 5),
              (std::vector<int>{4, quads[f][0], quads[f][1], quads[f][2], quads[f][3]}))
        << what << " face " << f;
  }
}

// The file holds the vertices divided by the scale, so the three scales must all end in the same
// fitted box. A reader that ignored the scale would still pass the vertex check, because fitting
// cancels any uniform factor; what this proves is that the scale does no harm.
TEST_F(TextMesh, SHLBoxAnyScalePlainAndGzipped) {
  for (float scale : {1.f, 0.5f, 8.f}) {
    shapeSHL s;
    // With display lists on, Normalize builds an OpenGL list, which needs a current context.
    // Nothing is drawn here, so the list is turned off before loading.
    s.SetUseDisplayList(false);
    EXPECT_EQ(s.GetTypeName(), "shl");
    const std::string path = Write("box.shl", BoxSHL(scale));
    ASSERT_TRUE(s.Load(path)) << scale;
    ExpectFittedBox(s, "shl");
    EXPECT_EQ(s.GetName(), "box");
    EXPECT_EQ(s.GetFileName(), path);
    ASSERT_NE(s.GetNormals(), nullptr);
    EXPECT_EQ(s.GetNormals()[23], 8.f);  // as read, never scaled
  }
  // Capitals in the header; the extension in any case; the object named without ".gz".
  shapeSHL zipped;
  zipped.SetUseDisplayList(false);
  ASSERT_TRUE(zipped.Load(WriteGzip("sub/arm.SHL.GZ", BoxSHL(2, "VERSION: 2"))));
  ExpectFittedBox(zipped, "arm.SHL.GZ");
  EXPECT_EQ(zipped.GetName(), "arm.SHL");
  // The file lies in a subfolder, so a load that changed into it without coming back would show
  // here.
  EXPECT_EQ(wxGetCwd().ToStdString(), folder.string());
}

TEST_F(TextMesh, TXVBoxPlainAndGzipped) {
  shapeTVP s;
  s.SetUseDisplayList(false);
  EXPECT_EQ(s.GetTypeName(), "tvp");
  ASSERT_TRUE(s.Load(Write("box.txv", BoxTXV("#VERTEX and Polygon TEXT file"))));
  ExpectFittedBox(s, "txv");
  ASSERT_NE(s.GetNormals(), nullptr);
  // Component z of vertex 7, written as 7 + 1.
  EXPECT_EQ(s.GetNormals()[3 * 7 + 2], 8.f);
  shapeTVP zipped;
  zipped.SetUseDisplayList(false);
  ASSERT_TRUE(zipped.Load(WriteGzip("head.txv.gz", BoxTXV())));
  ExpectFittedBox(zipped, "head.txv.gz");
  EXPECT_EQ(zipped.GetName(), "head.txv");
}

TEST_F(TextMesh, LongFacesOutsideCornersAndNormals) {
  // Face 1 has six corners (the last two dropped, the next face still read in step); face 2
  // names vertex 0 and face 3 vertex 5 of a four-vertex mesh: both are dropped.
  const std::string shlFaces =
      "4 4 4 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
      "6 1 2 3 4 2 3\n3 0 1 2\n3 5 1 2\n3 2 3 4\n";
  shapeSHL shl;
  shl.SetUseDisplayList(false);
  ASSERT_TRUE(shl.Load(Write("faces.shl", "Version: 2\n" + shlFaces + "0 0 1\n0 0 1\n0 0 1\n")));
  // "6 1 2 3 4 2 3" is kept as a quad 0 1 2 3, and "3 2 3 4" becomes 3 1 2 3 with a 0 filling the
  // unused fourth place. The kept faces close up, so the second one stands directly after the
  // first.
  EXPECT_EQ(std::vector<int>(shl.GetFaces(), shl.GetFaces() + 10),
            (std::vector<int>{4, 0, 1, 2, 3, 3, 1, 2, 3, 0}));
  EXPECT_EQ(shl.GetFaceCount(), 2);
  EXPECT_EQ(shl.GetInfo(), "v : 4  f : 2");
  // Normals cut short (three of four) leave face normals only.
  EXPECT_EQ(shl.GetNormals(), nullptr);

  // Two normals declared for four vertices: none kept.
  shapeSHL fewer;
  fewer.SetUseDisplayList(false);
  std::string text = "Version: 2\n" + shlFaces + "0 0 1\n0 0 1\n";
  // Only the third header number, the normal count, changes from 4 to 2. The text then holds
  // exactly the two normals it declares, so the mismatch with the vertex count is tested and not a
  // short file.
  text.replace(text.find("4 4 4 1"), 7, "4 4 2 1");
  ASSERT_TRUE(fewer.Load(Write("fewer.shl", text)));
  EXPECT_EQ(fewer.GetNormals(), nullptr);

  shapeTVP tvp;
  tvp.SetUseDisplayList(false);
  ASSERT_TRUE(tvp.Load(Write("faces.txv",
                             "#vertex and polygon text file\n3 3\n"
                             "0 0 0 0 0 1  1 0 0 0 0 1  0 1 0 0 0 1\n"
                             "5 1 2 3 3 2\n3 1 2 -4\n3 3 2 1\n")));
  // The five-corner face keeps 1 2 3 3, stored as 0 1 2 2; the face with -4 is dropped; the last
  // one is stored as 2 1 0 with a 0 in the spare place.
  EXPECT_EQ(std::vector<int>(tvp.GetFaces(), tvp.GetFaces() + 10),
            (std::vector<int>{4, 0, 1, 2, 2, 3, 2, 1, 0, 0}));
  EXPECT_EQ(tvp.GetFaceCount(), 2);
}

TEST_F(TextMesh, FailuresLogAndLoadNothing) {
  const std::string box = BoxSHL();
  // Ends ten characters before the first face line, so the last vertex is incomplete.
  const std::string cutVertices = box.substr(0, box.find("4 1 2 4 3") - 10);
  // The first "0 0 1" line is the first normal. Four characters before it are the last two corners
  // of the last face, so that face is cut short.
  const std::string cutFaces = box.substr(0, box.find("0 0 1\n") - 4);
  struct Case {
    const char* name;
    std::string text;
    bool gzip;
    const char* message;  // after "<file>: "
  } shl[] = {
      {"blank.shl", BoxSHL(1, "Version: 2 "), false, "This is not a valid SHL file"},
      {"v3.shl", BoxSHL(1, "Version: 3"), false, "This is not a valid SHL file"},
      {"zipped.shl", box, true, "This is not a valid SHL file"},  // gzip data, no ".gz"
      {"scale0.shl", "Version: 2\n8 6 8 0\n", false, "The scale is 0"},
      {"v0.shl", "Version: 2\n0 6 8 1\n", false, "The file holds no vertices"},
      {"f0.shl", "Version: 2\n8 x 8 1\n", false, "The file holds no faces"},
      // Every face names a vertex past the list: none is kept.
      {"outside.shl", "Version: 2\n3 1 0 1\n0 0 0 1 0 0 0 1 0\n3 1 2 9\n", false,
       "The file holds no faces"},
      {"negative.shl", "Version: 2\n8 -6 8 1\n", false, "This is not a valid SHL file"},
      // A forged header cannot allocate what the data does not hold.
      {"huge.shl", "Version: 2\n2000000000 2000000000 0 1\n1 2 3\n", false,
       "This is not a valid SHL file"},
      {"cutvertices.shl", cutVertices, false, "This is not a valid SHL file"},
      {"cutfaces.shl", cutFaces, false, "This is not a valid SHL file"},
      {"cutzip.shl.gz", "", false, "This is not a valid SHL file"},
  };
  // The first half of a valid gzip file: it starts correctly, but the compressed data stops
  // midway.
  std::string zippedBox;
  {
    const std::string path = WriteGzip("whole.gz", box);
    wxFFile file(path, "rb");
    std::vector<char> bytes(file.Length());
    file.Seek(0);
    file.Read(bytes.data(), bytes.size());
    zippedBox.assign(bytes.begin(), bytes.begin() + bytes.size() / 2);
  }
  for (Case& c : shl) {
    // The table is built before these bytes exist, so they are filled in here, which is why the
    // array is not const. Its gzip flag is false because the bytes are already compressed and must
    // be written as they are.
    if (std::string(c.name) == "cutzip.shl.gz") c.text = zippedBox;
    LoggedErrors log;
    shapeSHL s;
    s.SetUseDisplayList(false);
    // A name set beforehand shows that a failed load leaves the shape's name alone.
    s.SetName("before");
    const std::string path = c.gzip ? WriteGzip(c.name, c.text) : Write(c.name, c.text);
    EXPECT_FALSE(s.Load(path)) << c.name;
    EXPECT_EQ(s.GetVertices(), nullptr) << c.name;
    EXPECT_EQ(s.GetName(), "before") << c.name;
    EXPECT_EQ(s.GetFileName(), "") << c.name;
    EXPECT_EQ(wxGetCwd().ToStdString(), folder.string()) << c.name;
    // Comparing the whole list also demands that exactly one error is logged.
    EXPECT_EQ(log.messages, std::vector<std::string>{std::string(c.name) + ": " + c.message})
        << c.name;
    // The EXPECT above does not stop the test, so an empty list must not be indexed.
    if (!log.functions.empty()) {
      EXPECT_EQ(log.functions[0], "shapeSHL::Load");
    }
  }
  const char* kNotTXV = "This file is not a vertex and polygon text file.";
  // Letter case in the header is free, as the box test shows, but a blank before or after it is
  // refused. The cut file loses its last four characters, the final two corners of the last face.
  Case txv[] = {
      {"blank.txv", BoxTXV(" #vertex and polygon text file"), false, kNotTXV},
      {"trailing.txv", BoxTXV("#vertex and polygon text file "), false, kNotTXV},
      {"v0.txv", "#vertex and polygon text file\n0 6\n", false, "The file holds no vertices"},
      {"outside.txv", "#vertex and polygon text file\n1 1\n0 0 0 0 0 1\n3 1 2 3\n", false,
       "The file holds no faces"},
      {"negative.txv", "#vertex and polygon text file\n-8 6\n", false, kNotTXV},
      {"cut.txv", BoxTXV().substr(0, BoxTXV().size() - 4), false, kNotTXV},
  };
  for (const Case& c : txv) {
    LoggedErrors log;
    shapeTVP s;
    s.SetUseDisplayList(false);
    EXPECT_FALSE(s.Load(Write(c.name, c.text))) << c.name;
    EXPECT_FALSE(s.IsLoaded()) << c.name;
    EXPECT_EQ(s.GetVertices(), nullptr) << c.name;
    EXPECT_EQ(log.messages, std::vector<std::string>{std::string(c.name) + ": " + c.message})
        << c.name;
  }
  LoggedErrors log;
  shapeTVP missing;
  // This file is never written, so opening fails; the message then gives the full path, without
  // the file name prefix of the format errors.
  EXPECT_FALSE(missing.Load((folder / "absent.txv").string()));
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0], "Unable to open " + (folder / "absent.txv").string());
  EXPECT_EQ(log.functions[0], "shapeTVP::Load");
}

TEST_F(TextMesh, NumbersIgnoreTheLocale) {
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  shapeSHL s;
  s.SetUseDisplayList(false);
  // The header scale is "0.5"; a conversion that followed the German locale would stop at the
  // point and read 0.
  const bool loaded = s.Load(Write("half.shl", BoxSHL(0.5f)));
  // The locale is restored before the ASSERT, which would otherwise return early and leave it set
  // for later tests.
  std::setlocale(LC_NUMERIC, "C");
  ASSERT_TRUE(loaded);
  ExpectFittedBox(s, "de_DE");
}

}  // namespace
