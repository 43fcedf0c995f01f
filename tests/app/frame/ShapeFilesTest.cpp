// The mesh files of user shapes: which class reads each file name, what is refused and said,
// and the chooser that test-loads the file and asks for one object of a file of several.
#include <wx/filename.h>
#include <wx/testing.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include <fstream>
#include <memory>

#include "ChoiceAnswers.h"
#include "ModelCommandsSupport.h"
#include "app/model/ShapeFiles.h"
#include "shape/DXFRenderer.h"
#include "shape/Isosurface.h"
#include "shape/Shape3D.h"
#include "shape/ShapeOBJ.h"

namespace apptest {
namespace {

const char* const kFaceDxf =
    "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
    "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n0\nENDSEC\n0\nEOF\n";

// A triangle per object name.
std::string Objects(std::initializer_list<const char*> names) {
  std::string s;
  int first = 1;
  for (const char* name : names) {
    s += std::string("g ") + name + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf " + std::to_string(first) +
         " " + std::to_string(first + 1) + " " + std::to_string(first + 2) + "\n";
    first += 3;
  }
  return s;
}

class ShapeFiles : public ModelCommandsTest {
 protected:
  void SetUp() override {
    ModelCommandsTest::SetUp();
    wxSetWorkingDirectory(wxString::FromUTF8(scratch));
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(scratch + "/" + name, std::ios::binary) << text;
    return scratch + "/" + name;
  }
  std::string WriteGzip(const std::string& name, const std::string& text) {
    const std::string path = scratch + "/" + name;
    wxFileOutputStream file(wxString::FromUTF8(path));
    wxZlibOutputStream zip(file, -1, wxZLIB_GZIP);
    zip.Write(text.data(), text.size());
    return path;
  }
};

TEST_F(ShapeFiles, ClassByNameAndWhatIsRefused) {
  enum Kind { kDxf, kIso, kObj, kNone };
  const struct {
    std::string path;
    Kind kind;
    const char* warning;
  } cases[] = {
      {Write("face.DXF", kFaceDxf), kDxf, nullptr},
      {WriteGzip("face.Dxf.Gz", kFaceDxf), kDxf, nullptr},
      // Points and normals: a surface, not a mesh of vertices and faces.
      {Write("iso.dat", "0 0 0 0 0 1\n2.0 4.0 0 0.6 0 0.8\n"), kIso, nullptr},
      // Shorter than the compressed endings: the extension alone decides.
      {(Write("a.obj", Objects({"t"})), "a.obj"), kObj, nullptr},
      {WriteGzip("face.gz", kFaceDxf), kNone, "Error loading shape : "},
      {Write("face.stl", "solid x\nendsolid x\n"), kNone, "Error loading shape : "},
      {scratch + "/none.obj", kNone, "Unable to find : "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CapturedLog().clear();
    std::unique_ptr<shape3D> shape(LoadShape(wxString::FromUTF8(c.path)));
    EXPECT_EQ(shape != nullptr, c.kind != kNone);
    EXPECT_EQ(dynamic_cast<DXFRenderer*>(shape.get()) != nullptr, c.kind == kDxf);
    EXPECT_EQ(dynamic_cast<isosurface*>(shape.get()) != nullptr, c.kind == kIso);
    EXPECT_EQ(dynamic_cast<shapeOBJ*>(shape.get()) != nullptr, c.kind == kObj);
    if (c.warning) {
      EXPECT_TRUE(Logged(c.warning + c.path));
    }
  }
}

// Three objects: their names and "All objects", the file's name as caption, the first entry
// preselected; the second gives 1, "All objects" and a cancelled box all objects (-1). One
// object asks nothing. The working folder is the one before, whatever the dialog did.
TEST_F(ShapeFiles, ChooserAsksForOneObject) {
  const std::string three = Write("parts.obj", Objects({"head", "arm", "leg"}));
  const struct {
    int answer, index;
  } cases[] = {{1, 1}, {3, -1}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    files = {three};
    ShownBox shown;
    int index = 7;
    wxString path;
    wxTEST_DIALOG(path = frame->ChooseShapeFile(index, "/start"), ChooseOne(shown, c.answer));
    EXPECT_EQ(path.utf8_string(), three);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(shown.offered, (std::vector<std::string>{"head", "arm", "leg", "All objects"}));
    EXPECT_EQ(shown.title, "parts");
    EXPECT_EQ(shown.message, "Select object shape");
    EXPECT_EQ(shown.preselected, 0);
  }
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].message, "Choose shape file");
  EXPECT_EQ(asked[0].folder, "/start");
  EXPECT_EQ(asked[0].wildcard,
            "Shape files |*.3ds;*.obj;*.dxf;*.dat;*.txv;*.shl;*.txv.gz;*.shl.gz;*.dxf.gz");
  EXPECT_FALSE(asked[0].parented);

  int index = 7;
  files = {Write("one.obj", Objects({"only"}))};
  EXPECT_FALSE(frame->ChooseShapeFile(index, "/start").empty());
  EXPECT_EQ(index, -1);

  // Refused by the test load, or cancelled: no path.
  files = {Write("bad.stl", "solid\n"), ""};
  EXPECT_TRUE(frame->ChooseShapeFile(index, "/start").empty());
  EXPECT_TRUE(frame->ChooseShapeFile(index, "/start").empty());

  ShellFilePrompt() = [&](const wxString&, const wxString&, const wxString&, const wxString&,
                          const wxString&, int, wxWindow*) {
    wxSetWorkingDirectory("/");
    return wxString::FromUTF8(three);
  };
  ShownBox shown;
  wxTEST_DIALOG(frame->ChooseShapeFile(index, "/start"), ChooseOne(shown, 0));
  EXPECT_EQ(wxGetCwd().utf8_string(), scratch);
}

}  // namespace
}  // namespace apptest
