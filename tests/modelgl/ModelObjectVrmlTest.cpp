// VRML nodes of model objects as golden texts, their levels, numbers in any locale, the
// placement values against rotations worked by hand, and the texture copied beside the file.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <locale>
#include <sstream>
#include <string>

#include "ModelTestSupport.h"
#include "ScratchFolder.h"
#include "model/gl/ModelObject.h"

namespace {

using modelgl_test::TestMesh;

const char* const kSphere =
    "\n"
    "# -----------------[ Head ]------------------\n"
    "DEF SEG_3 Transform {\n"
    "    translation  0 0 0 \n"
    "    rotation 1 0 0 0\n"
    "    children [\n"
    "        Shape {\n"
    "            appearance Appearance {\n"
    "                material Material {\n"
    "                    diffuseColor 1 0 0\n"
    "                    transparency 0\n"
    "                    shininess 0.5\n"
    "                    ambientIntensity 0.4\n"
    "                }\n"
    "            }\n"
    "            geometry Sphere {\n"
    "                radius 0.1\n"
    "            }\n"
    "        }\n"
    "    ]\n"
    "}\n";

// The head and tail around a geometry, for the other shapes: name "Obj", colour 0 0 0.75.
std::string Node(const std::string& def, const std::string& geometry) {
  return "\n# -----------------[ Obj ]------------------\n" + def +
         " Transform {\n"
         "    translation  0 0 0 \n"
         "    rotation 1 0 0 0\n"
         "    children [\n"
         "        Shape {\n"
         "            appearance Appearance {\n"
         "                material Material {\n"
         "                    diffuseColor 0 0 0.75\n"
         "                    transparency 0\n"
         "                    shininess 0.5\n"
         "                    ambientIntensity 0.4\n"
         "                }\n"
         "            }\n"
         "            " +
         geometry +
         "        }\n"
         "    ]\n"
         "}\n";
}

std::string Write(TModelObject& o, int index, const char* prefix, int* level,
                  const wxString& folder = wxString()) {
  std::ostringstream out;
  o.WriteVrmlGeometry(out, index, prefix, level, folder);
  return out.str();
}

// A decimal comma, as a user's locale may give.
struct CommaNumbers : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(ModelObjectVrml, SphereNodeLevelsTransparencyShininessAndLocale) {
  TModelObject o;
  o.Create(0, "Head", 1, 0, 0, 0.1f, 0.1f, 0.2f, kModelSphere);
  int level = 0;
  EXPECT_EQ(Write(o, 3, "SEG", &level), kSphere);
  EXPECT_EQ(level, 0);

  // Two levels deeper: every line but the empty one eight blanks further in; level back at 2.
  level = 2;
  const std::string deeper = Write(o, 3, "SEG", &level);
  EXPECT_EQ(level, 2);
  std::istringstream lines(kSphere), deepLines(deeper);
  std::string a, b;
  while (std::getline(lines, a)) {
    ASSERT_TRUE(std::getline(deepLines, b));
    EXPECT_EQ(b, a.empty() ? a : "        " + a);
  }

  // Alpha 0.5 -> transparency 1 - 0.5 x 0.5; an exponent of 200 is past 128: shininess 1.
  o.Colour[3] = 0.5f;
  o.Shininess = 200;
  level = 0;
  std::string text = Write(o, 3, "SEG", &level);
  EXPECT_NE(text.find("\n                    transparency 0.75\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n                    shininess 1\n"), std::string::npos) << text;

  // A stream in a decimal-comma locale still gets "." and keeps its own locale.
  std::ostringstream comma;
  comma.imbue(std::locale(std::locale::classic(), new CommaNumbers));
  level = 0;
  o.WriteVrmlGeometry(comma, 3, "SEG", &level);
  o.WriteVrmlPlacement(comma, true);
  EXPECT_NE(comma.str().find("transparency 0.75"), std::string::npos);
  EXPECT_EQ(comma.str().find(','), std::string::npos) << comma.str();
  EXPECT_EQ(std::use_facet<std::numpunct<char>>(comma.getloc()).decimal_point(), ',');
}

TEST(ModelObjectVrml, CylinderBoxBoneAndMeshGeometry) {
  TModelObject o;
  o.Create(0, "Obj", 0, 0, 0.75f, 0.1f, 0.2f, 1, kModelCylinder);
  int level = 0;
  EXPECT_EQ(Write(o, 0, "JNT", &level), Node("DEF JNT_0",
                                             "geometry Cylinder {\n"
                                             "                radius 0.1\n"
                                             "                height 1\n"
                                             "                bottom TRUE\n"
                                             "                top TRUE\n"
                                             "            }\n"));
  o.Type = kModelBox;
  EXPECT_EQ(Write(o, 12, "OBJ", &level), Node("DEF OBJ_12",
                                              "geometry Box {\n"
                                              "                size 0.1 0.2 1\n"
                                              "            }\n"));

  // Bone w = 0.1, h = 1: points (0 0 0.5) (0 -0.1 0.4) (0 0.1 0.4) (0.1 0 0.4) (0 0 -0.5);
  // normals (-1 1 -1)/sqrt 3, (1 -1 1)/sqrt 3, then with d = h - w = 0.9 and l = sqrt(2 d^2 + w^2)
  // = sqrt(1.63): (d d -w)/l = 0.704934 0.704934 -0.0783261 twice, and (-d d w)/l.
  o.Type = kModelBone;
  EXPECT_EQ(Write(o, 1, "SEG", &level),
            Node("DEF SEG_1",
                 "geometry IndexedFaceSet {\n"
                 "                coord Coordinate { \n"
                 "                    point [ \n"
                 "                        0 0 0.5,0 -0.1 0.4 , \n"
                 "                        0 0.1 0.4 , 0.1 0 0.4 , \n"
                 "                        0 0 -0.5\n"
                 "                    ]\n"
                 "                }\n"
                 "                normal Normal { \n"
                 "                    vector [ \n"
                 "                        -0.57735 0.57735 -0.57735,0.57735 -0.57735 0.57735 , \n"
                 "                        0.704934 0.704934 -0.0783261 , 0.704934 0.704934 "
                 "-0.0783261 , \n"
                 "                        -0.704934 0.704934 0.0783261\n"
                 "\n"
                 "                    ]\n"
                 "                }\n"
                 "                coordIndex [\n"
                 "                    0 1 3 -1 0 3 2 -1 1 4 3 -1 2 3 4 -1 0 2 4 1 -1\n"
                 "\n"
                 "                ]\n"
                 "                solid TRUE\n"
                 "            }\n"));

  // A mesh: three vertices to a line, three faces to a line, a quad with its four indices.
  o.Type = kModelShapeFile;
  EXPECT_EQ(Write(o, 2, "SEG", &level), "") << "no shape: nothing, not even the head";
  EXPECT_EQ(level, 0);
  o.Shape = new TestMesh({0, 0, 0, 1, 0, 0, 0, 1.5f, 0, 2, 2, 2},
                         {3, 0, 1, 2, 0, 3, 2, 1, 0, 0, 4, 0, 1, 3, 2, 3, 3, 2, 1, 0},
                         {0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0});
  EXPECT_EQ(Write(o, 2, "SEG", &level),
            Node("DEF SEG_2",
                 "geometry IndexedFaceSet {\n"
                 "                coord Coordinate { \n"
                 "                    point [ \n"
                 "                        0 0 0 , 1 0 0 , 0 1.5 0 , \n"
                 "                        2 2 2 , \n"
                 "                    ]\n"
                 "                }\n"
                 "                normal Normal { \n"
                 "                    vector [ \n"
                 "                        0 0 1 , 0 0 1 , 0 0 1 , \n"
                 "                        1 0 0 , \n"
                 "                    ]\n"
                 "                }\n"
                 "                coordIndex [\n"
                 "                    0 1 2 -1 , 2 1 0 -1 , 0 1 3 2 -1 , \n"
                 "                    3 2 1 -1 , \n"
                 "                ]\n"
                 "                solid TRUE\n"
                 "            }\n"));
  EXPECT_EQ(level, 0);
}

TEST(ModelObjectVrml, PlacementValues) {
  TModelObject o;
  auto placement = [&](bool translation) {
    std::ostringstream out;
    o.WriteVrmlPlacement(out, translation);
    return out.str();
  };
  o.SetPosition(1, 2, 3);
  o.Dep[0] = 0.5f;
  o.Dep[2] = -1;
  EXPECT_EQ(placement(true), "1.5 2 2 ");
  o.SetRotation(90, 0, 0, 1);
  EXPECT_EQ(placement(false), "0 0 1 1.5708 ");
  // Rot X 90 after the pose's 90 about Z: R = Rx(90) Rz(90) takes x to z, y to -x, z to -y;
  // its trace is 0, so the angle is 120 degrees, about (1, -1, 1) / sqrt 3.
  o.Rot[0] = 90;
  EXPECT_EQ(placement(false), "0.57735 -0.57735 0.57735 2.0944 ");
}

TEST(ModelObjectVrml, TextureCopiedAsJpegBesideTheVrmlFile) {
  wxInitAllImageHandlers();
  c3d_test::ScratchFolder images, scene;
  wxImage picture(8, 8);
  picture.SetRGB(wxRect(0, 0, 8, 8), 200, 100, 50);
  const wxString png = images.File("skin.png");
  ASSERT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));

  TModelObject o;
  o.Create(0, "Head", 1, 0, 0, 0.1f, 0.1f, 0.2f, kModelSphere);
  int level = 0;
  const std::string plain = Write(o, 3, "SEG", &level);
  const std::string block =
      "                texture ImageTexture {\n"
      "                    url \"skin.jpg\"\n"
      "                }\n";
  auto withTexture = [&](std::string text) {
    return text.insert(text.find("            }\n            geometry"), block);
  };

  o.TextureFile = png;
  o.Texture = 0;  // a file but no texture made from it: no block
  EXPECT_EQ(Write(o, 3, "SEG", &level, scene.Path()), plain);
  o.Texture = 12345;  // stands for a texture name; never bound here
  EXPECT_EQ(Write(o, 3, "SEG", &level), plain) << "no folder, no texture";
  EXPECT_FALSE(images.Exists("skin.jpg"));
  EXPECT_EQ(Write(o, 3, "SEG", &level, scene.Path()), withTexture(plain));
  EXPECT_TRUE(scene.Exists("skin.jpg")) << "next to the VRML file, under the name in the url";
  wxImage copy;
  EXPECT_TRUE(copy.LoadFile(scene.File("skin.jpg"), wxBITMAP_TYPE_JPEG));

  o.TextureFile = images.Write("broken.png", "no picture");
  EXPECT_EQ(Write(o, 3, "SEG", &level, scene.Path()), plain);
  EXPECT_FALSE(scene.Exists("broken.jpg"));
  o.Texture = 0;  // not a real texture: nothing to delete
}

}  // namespace
