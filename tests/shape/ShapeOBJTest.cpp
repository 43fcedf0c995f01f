// The OBJ reader with its object index and the OBJ shape: the index file as written and read
// back, single and all-object loads against the fixture's own numbers, and bad input.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <clocale>
#include <string>
#include <vector>

#include "ObjTestFiles.h"
#include "platform/Text8.h"
#include "shape/ObjLoader.h"
#include "shape/ShapeOBJ.h"

namespace {

using objtest::ReadText;
using objtest::TempFolder;

// Three objects: Arm (continued by "g arm upper", with a normal line), Leg (a quad) and a second
// Arm. Line numbers are in the comments.
const char kThreeGroups[] =
    "# three groups\n"         // 1
    "g Arm\n"                  // 2
    "v 0 0 0\n"                // 3
    "v 1 0 0\n"                // 4
    "vn 0 0 1\n"               // 5: counted as a vertex line, not a vertex
    "v 0 1 0\n"                // 6
    "g arm upper\n"            // 7: continues Arm
    "f 1//1 2//1 3//1\n"       // 8
    "g Leg\n"                  // 9
    "v 0 0 2\n"                // 10
    "v\t1 0 2\n"               // 11
    "v 1 1 2\n"                // 12
    "v 0 1 2 1.0\n"            // 13
    "vt 0.5 0.5\n"             // 14
    "f 4/1 5/1 6/1 7/1\n"      // 15: a quad
    "g Arm\n"                  // 16: a name that comes back starts a new object
    "v 5 5 5\n"                // 17
    "v 6 5 5\n"                // 18
    "v 5 6 x\n"                // 19: z does not convert and keeps 5
    "f 8/1/1 9/1/1 10/1/1\n";  // 20

struct MeshOut {
  std::vector<float> vertices;
  std::vector<std::vector<int>> triangles;
};

MeshOut Mesh(shapeVP& s) {
  MeshOut m;
  m.vertices.assign(s.GetVertices(), s.GetVertices() + 3 * s.GetVertexCount());
  for (int f = 0; f < s.GetFaceCount(); ++f) {
    const int* face = s.GetFaces() + 5 * f;
    EXPECT_EQ(face[0], 3);
    m.triangles.push_back({face[1], face[2], face[3]});
  }
  return m;
}

// Records error entries with the function that logged them.
class LogCapture : public wxLog {
 public:
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::string> errors, functions;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
    if (level != wxLOG_Error) return;
    errors.push_back(platform::FromWx(msg));
    functions.push_back(info.func ? info.func : "");
  }

 private:
  wxLog* previous_;
};

TEST(ObjLoader, IndexFileAndGroupRuns) {
  TempFolder dir;
  const std::string obj = dir.Write("model.obj", kThreeGroups);
  objloader reader(platform::ToWx(obj), true);
  ASSERT_TRUE(reader.HasPath());
  EXPECT_EQ(ReadText(dir.File("model.idx")),
            "# objidx\n3 8 Arm 4 1\n10 15 Leg 5 1\n17 20 Arm 3 1\n");
  EXPECT_EQ(reader.GetObjectCount(), 3);
  // Written through a temporary file renamed into place: nothing else is left in the folder.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"model.idx", "model.obj"}));

  // A file without extension gets the same index name; so does a path with a dot in a folder.
  EXPECT_EQ(ObjectIndexPath("/data/model"), "/data/model.idx");
  EXPECT_EQ(ObjectIndexPath("/data.v2/model.obj"), "/data.v2/model.idx");
  const std::string bare = dir.Write("model", kThreeGroups);
  std::remove(dir.File("model.idx").c_str());
  objloader second(platform::ToWx(bare), true);
  EXPECT_TRUE(objloader::HasIndex(dir.File("model.idx")));

  EXPECT_TRUE(SameGroupName("Arm", "arm upper"));
  EXPECT_FALSE(SameGroupName("Arm", "Armature"));
  std::vector<long> corners;
  EXPECT_TRUE(ReadFaceIndices("f 12/3/4 13//4 14 15/2", corners));
  EXPECT_EQ(corners, (std::vector<long>{12, 13, 14, 15}));
  EXPECT_FALSE(ReadFaceIndices("f 1 2", corners));
}

TEST(ShapeOBJ, SingleObjectsAllObjectsAndNames) {
  TempFolder dir;
  const wxString obj = platform::ToWx(dir.Write("model.obj", kThreeGroups));
  shapeOBJ s;
  EXPECT_EQ(s.GetTypeName(), "obj");
  EXPECT_EQ(s.GetObjectIndex(), -1);
  EXPECT_FALSE(s.Load(obj));  // nothing selected yet
  EXPECT_EQ(s.GetObjectCount(), 3);

  struct Case {
    int index;
    std::vector<float> vertices;
    std::vector<std::vector<int>> triangles;
  };
  const std::vector<float> arm = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::vector<float> leg = {0, 0, 2, 1, 0, 2, 1, 1, 2, 0, 1, 2};
  const std::vector<float> arm2 = {5, 5, 5, 6, 5, 5, 5, 6, 5};
  std::vector<float> all = arm;
  all.insert(all.end(), leg.begin(), leg.end());
  all.insert(all.end(), arm2.begin(), arm2.end());
  const std::vector<std::vector<int>> allTriangles = {{0, 1, 2}, {3, 4, 5}, {3, 5, 6}, {7, 8, 9}};
  const Case cases[] = {
      {1, arm, {{0, 1, 2}}},
      {2, leg, {{0, 1, 2}, {0, 2, 3}}},  // the quad as a fan, rebased on the object
      {3, arm2, {{0, 1, 2}}},
      {0, all, allTriangles},  // the file's own numbering
      {7, all, allTriangles},  // past the count: all objects
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    s.SetObjectIndex(c.index);
    ASSERT_TRUE(s.Load(obj));
    EXPECT_TRUE(s.IsLoaded());
    const MeshOut m = Mesh(s);
    EXPECT_EQ(m.vertices, c.vertices);
    EXPECT_EQ(m.triangles, c.triangles);
    EXPECT_NE(s.GetNormals(), nullptr);
    EXPECT_EQ(s.GetObjectCount(), 3);
  }
  s.SetObjectIndex(-2);
  EXPECT_FALSE(s.Load(obj));

  wxArrayString names;
  names.Add("old");
  s.GetObjectList(&names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "Arm");
  EXPECT_EQ(names[1], "Leg");
  EXPECT_EQ(names[2], "Arm");
}

TEST(ShapeOBJ, ExistingIndexIsTrustedAndNamesKeepTheirBlanks) {
  TempFolder dir;
  const wxString obj = platform::ToWx(dir.Write("model.obj", kThreeGroups));
  // An index made earlier, with a name of two words and one longer than 80 characters.
  const std::string longName(120, 'n');
  dir.Write("model.idx", "# objidx\n10 15 Upper Leg 5 1\n3 8 " + longName + " 4 1\n");
  shapeOBJ s;
  s.SetObjectIndex(1);
  ASSERT_TRUE(s.Load(obj));
  EXPECT_EQ(s.GetObjectCount(), 2);
  EXPECT_EQ(Mesh(s).vertices, (std::vector<float>{0, 0, 2, 1, 0, 2, 1, 1, 2, 0, 1, 2}));
  wxArrayString names;
  s.GetObjectList(&names);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Upper Leg");
  EXPECT_EQ(names[1], longName);

  // A name with blanks written by the program reads back whole.
  std::remove(dir.File("model.idx").c_str());
  dir.Write("model.obj", "g Upper Leg\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  s.Load(obj);
  s.GetObjectList(&names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Upper Leg");
}

TEST(ShapeOBJ, SharedVertexListLongLinesAndBadCorners) {
  TempFolder dir;
  // All vertices first, then groups of faces only: the last group has no vertex lines.
  const std::string comment = "# " + std::string(1000, 'c') + "\n";
  const wxString obj = platform::ToWx(dir.Write(
      "shared.obj", comment + "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\n" +
                        "g first\nf 1 2 3\nf 1 2 -3\nf 1 2 9\n" +  // negative, outside: dropped
                        "g second\nf 1 3 4" + std::string(400, ' ') + "\n"));
  shapeOBJ s;
  s.SetObjectIndex(0);
  ASSERT_TRUE(s.Load(obj));
  EXPECT_EQ(s.GetObjectCount(), 2);
  EXPECT_EQ(s.GetVertexCount(), 4);
  EXPECT_EQ(Mesh(s).triangles, (std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 3}}));
  s.SetObjectIndex(2);
  EXPECT_FALSE(s.Load(obj));  // an object without vertices of its own

  // Numbers with "." whatever the locale.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string keep = previous ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.utf8")) {
    s.SetObjectIndex(1);
    dir.Write("decimal.obj", "g a\nv 0.5 1.25 -2.5\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_TRUE(s.Load(platform::ToWx(dir.File("decimal.obj"))));
    EXPECT_EQ(Mesh(s).vertices[1], 1.25f);
    std::setlocale(LC_NUMERIC, keep.c_str());
  }
}

// A cube with an "o" line and no group: one object under the file's name, all of it loaded.
TEST(ShapeOBJ, AFileWithoutGroupsIsOneObject) {
  TempFolder dir;
  const std::string obj = dir.Write(
      "cube.obj",
      "o Cube\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
      "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
  for (long index : {0L, 1L}) {
    SCOPED_TRACE(index);
    shapeOBJ s;
    s.SetObjectIndex(index);
    ASSERT_TRUE(s.Load(platform::ToWx(obj)));
    EXPECT_EQ(s.GetObjectCount(), 1);
    EXPECT_EQ(s.GetVertexCount(), 8);
    EXPECT_EQ(s.GetFaceCount(), 12);  // six quads as fans
    EXPECT_EQ(Mesh(s).triangles[2], (std::vector<int>{4, 5, 6}));
    wxArrayString names;
    s.GetObjectList(&names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "cube");
  }
  EXPECT_EQ(ReadText(dir.File("cube.idx")), "# objidx\n2 10 cube 8 6\n");
}

TEST(ShapeOBJ, FilesThatGiveNoMesh) {
  TempFolder dir;
  shapeOBJ s;
  s.SetObjectIndex(0);
  {
    LogCapture log;
    const std::string missing = dir.File("missing.obj");
    EXPECT_FALSE(s.Load(platform::ToWx(missing)));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "Unable to open  : " + missing);
    EXPECT_EQ(log.functions[0], "objloader::objloader");
    wxArrayString names;
    names.Add("old");
    s.GetObjectList(&names);
    EXPECT_TRUE(names.empty());
  }
  // A last group with vertices but no faces, faces without vertices, nothing: refused with the
  // file's name, and no index is left behind.
  for (const char* text : {"g only\nv 0 0 0\n", "g only\nf 1 2 3\n", ""}) {
    SCOPED_TRACE(text);
    const std::string path = dir.Write("empty.obj", text);
    std::remove(dir.File("empty.idx").c_str());
    LogCapture log;
    EXPECT_FALSE(s.Load(platform::ToWx(path)));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].rfind("empty.obj: The file holds no ", 0), 0u) << log.errors[0];
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_FALSE(wxFileExists(dir.File("empty.idx")));
  }
  // A damaged index: records that do not read are objects that cannot be found.
  dir.Write("bad.obj", kThreeGroups);
  dir.Write("bad.idx", "# objidx\n3 8 Arm -4 1\nrubbish\n3 8 Arm 99999999999 1\n");
  s.SetObjectIndex(1);
  EXPECT_FALSE(s.Load(platform::ToWx(dir.File("bad.obj"))));
  s.SetObjectIndex(0);
  EXPECT_FALSE(s.Load(platform::ToWx(dir.File("bad.obj"))));
}

}  // namespace
