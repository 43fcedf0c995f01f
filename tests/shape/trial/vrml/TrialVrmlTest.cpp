// The VRML97 export of a trial: the whole text of a tiny trial against golden files (without and
// with a small body model), values of that text checked by hand, and the Part's edge cases on
// keys, markers, stick pieces and what is left out.
#include <gtest/gtest.h>
#include <wx/string.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/gl/C3DModel.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct TrialShape {
  int markers = 2;
  int frames = 4;
  float rate = 4;
  bool plate = false;
  const char* links = nullptr;  // stick structure, none when null
  // Whether marker p is missing at frame f.
  std::function<bool(int, int)> missing = [](int, int) { return false; };
};

// Marker p at frame f, in millimetres: (100 + 100 p + 10 f, 200, 300).
double Sample(int p, int f, int d) {
  const double base[3] = {100.0 + 100 * p + 10 * f, 200, 300};
  return base[d];
}

// A trial held in memory and adopted by a scene object, markers A, Bé, C ... (UTF-8 labels).
std::unique_ptr<shapeC3D> MakeTrial(const TrialShape& shape) {
  auto* data = new TDataFile(shape.markers, shape.frames, shape.rate, shape.plate ? 6 : 0,
                             shape.plate ? 1 : 0, 3);
  for (int p = 0; p < shape.markers; ++p) {
    const std::string label = p == 1 ? "B\xc3\xa9" : std::string(1, char('A' + p));
    data->SetPointInfo(label.c_str(), p, "mm", nullptr);
    for (int f = 0; f < shape.frames; ++f)
      for (int d = 0; d < 3; ++d)
        data->points->Set(p * 3 + d, f, shape.missing(p, f) ? 0.0 : Sample(p, f, d));
  }
  if (shape.plate) {
    // 400 mm by 600 mm, centred on (1200, 800, 0) mm.
    const int channels[6] = {1, 2, 3, 4, 5, 6};
    const double corners[12] = {1000, 500, 0, 1400, 500, 0, 1400, 1100, 0, 1000, 1100, 0};
    const TVector3D origin(0, 0, -40);
    EXPECT_TRUE(data->AddPlate(2, channels, corners, &origin));
  }
  auto trial = std::make_unique<shapeC3D>();
  trial->data = data;
  trial->LoadDataFile("walk.c3d");
  if (shape.links) {
    trial->structure = new wxStructure(shape.links, shape.markers, 0);
    trial->structure->Set(shape.links, shape.markers, 0);
    trial->structure->SetMarkerStyles(trial->markers);
  }
  return trial;
}

// One segment (a cylinder) and one joint (a sphere) with results over 4 frames, set by hand.
void AddModel(shapeC3D& trial) {
  C3DModel* m = new C3DModel();
  trial.model = m;
  m->SegmentCount = 1;
  m->Bodies[0]->SetName("Thigh");
  m->JointCount = 1;
  m->Joints[0]->SetBaseName("Knee");
  m->CreateObjects();
  TModelObject& thigh = *m->SegmentObjects[0];
  thigh.Set(0, "Thigh", 0, 0, 0.75f, 0.05f, 0.05f, 0.4f, kModelCylinder);
  m->Kinematics = new Matrix2D(2 * kRowsPerSegment, 4);
  TModelJoint* knee = m->Joints[0];
  knee->Center = new Matrix2D(3, 4);
  knee->Axis = new Matrix2D(4, 4);
  for (int f = 0; f < 4; ++f) {
    m->Kinematics->Set(kRowCoM, f, 0.1 * f);
    m->Kinematics->Set(kRowCoM + 2, f, 0.5);
    m->Kinematics->Set(kRowAxisAngle + 2, f, 1);        // about Z
    m->Kinematics->Set(kRowAxisAngle + 3, f, kPi / 2);  // 90 degrees
    knee->Center->Set(0, f, 0.2);
    knee->Center->Set(2, f, 0.3 + 0.1 * f);
    knee->Axis->Set(0, f, 1);  // about X
    knee->Axis->Set(3, f, kPi / 4 * f);
  }
}

// A decimal comma and grouped thousands: what a stream may carry from a user's locale.
struct CommaNumbers : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// A string buffer that notes, at every flush, whether the text so far ends a line.
class FlushRecorder : public std::stringbuf {
 public:
  int flushes = 0;
  int flushesInsideLines = 0;

 protected:
  int sync() override {
    ++flushes;
    const std::string& text = str();
    if (!text.empty() && text.back() != '\n') ++flushesInsideLines;
    return std::stringbuf::sync();
  }
};

std::string Export(shapeC3D& trial, double step) {
  std::ostringstream out;
  EXPECT_TRUE(trial.WriteVrml(out, step, nullptr));
  return out.str();
}

std::string GoldenPath(const char* name) {
  return std::string(VARODYN_TEST_SOURCE_DIR) + "/" + name;
}

// Compares with the golden file; with VARODYN_UPDATE_GOLDEN set, writes it instead (to be read
// by eye before it is committed).
void ExpectGolden(const std::string& text, const char* name) {
  if (std::getenv("VARODYN_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath(name), std::ios::binary) << text;
    return;
  }
  std::ifstream in(GoldenPath(name), std::ios::binary);
  ASSERT_TRUE(in) << GoldenPath(name);
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(text, golden.str()) << name;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The lines after the first line holding head that comes after from, up to the next line
// "]" or the next line of blanks alone.
std::vector<std::string> BlockAfter(const std::string& text, const std::string& head,
                                    const std::string& from = std::string()) {
  std::vector<std::string> lines;
  size_t at = text.find(from);
  if (at != std::string::npos) at = text.find(head, at);
  if (at == std::string::npos) return lines;
  std::istringstream in(text.substr(text.find('\n', at) + 1));
  std::string line;
  while (std::getline(in, line) && line.find_first_not_of(' ') != std::string::npos &&
         line.substr(line.find_first_not_of(' ')) != "]")
    lines.push_back(line);
  return lines;
}

// Blank-separated words of a line, ", " separators left out.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word)
    if (word != ",") words.push_back(word);
  return words;
}

// The numbers of the key values of the interpolator whose DEF line holds name.
std::vector<std::string> KeyValues(const std::string& text, const std::string& name) {
  std::vector<std::string> words;
  for (const std::string& line : BlockAfter(text, "keyValue [", name)) {
    const auto w = Words(line);
    words.insert(words.end(), w.begin(), w.end());
  }
  return words;
}

// words[first, first + count) of a list.
std::vector<std::string> Slice(const std::vector<std::string>& words, size_t first, size_t count) {
  if (first + count > words.size()) return {};
  return std::vector<std::string>(words.begin() + first, words.begin() + first + count);
}

using Texts = std::vector<std::string>;

TEST(TrialVrml, TinyTrialWithoutModel) {
  // Markers A and Bé linked, one plate, 4 frames at 4 Hz, Bé missing at frame 2.
  TrialShape shape;
  shape.plate = true;
  shape.links = "1-2";
  shape.missing = [](int p, int f) { return p == 1 && f == 2; };
  auto trial = MakeTrial(shape);
  double time = 0.75;  // frame 3 at 4 Hz
  trial->SetTime(time);
  ASSERT_EQ(trial->GetCurrentFrame(), 3);
  trial->UpdatePosition();

  FlushRecorder buffer;
  std::ostream out(&buffer);
  out.imbue(std::locale(std::locale::classic(), new CommaNumbers));
  ASSERT_TRUE(trial->WriteVrml(out, 4, nullptr));  // step = rate: a key per frame
  const std::string text = buffer.str();
  ExpectGolden(text, "tiny_trial.wrl");

  // The caller's locale is back on the stream; a flush at every line end, and nowhere else.
  EXPECT_EQ(std::use_facet<std::numpunct<char>>(out.getloc()).decimal_point(), ',');
  EXPECT_EQ(buffer.flushes, std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(buffer.flushesInsideLines, 0);
  // The current frame and the positions are those of before.
  EXPECT_EQ(trial->GetCurrentFrame(), 3);
  EXPECT_DOUBLE_EQ(trial->markers[1].position[0], Sample(1, 3, 0) / 1000);

  // Values worked out by hand. The plate: 0.4 m by 0.6 m, 25 mm thick, placed at its centre.
  EXPECT_TRUE(Contains(text, "DEF PLATE_0 Transform {\n    translation  1.2 0.8 0 \n"));
  EXPECT_TRUE(Contains(text, "size 0.4 0.6 0.025\n"));
  EXPECT_TRUE(Contains(text, "transparency 0.65\n"));  // alpha 0.7
  // The piece from A to Bé points along +X: the turn of +Z onto +X is a quarter turn about +Y;
  // its middle at frame 0 is ((0.1 + 0.2) / 2, 0.2, 0.3); its length 0.1 m.
  const auto rotations = KeyValues(text, "DEF ROT_INT_SEG_0");
  const auto positions = KeyValues(text, "DEF POS_INT_SEG_0");
  ASSERT_EQ(rotations.size(), 16u);
  ASSERT_EQ(positions.size(), 12u);
  EXPECT_EQ(Slice(rotations, 0, 4), (Texts{"0", "1", "0", "1.5708"}));
  EXPECT_EQ(Slice(positions, 0, 3), (Texts{"0.15", "0.2", "0.3"}));
  // At frame 2, Bé missing: far away, no turn.
  EXPECT_EQ(Slice(rotations, 8, 4), (Texts{"0", "0", "0", "0"}));
  EXPECT_EQ(Slice(positions, 6, 3), (Texts{"99999", "99999", "99999"}));
  EXPECT_TRUE(Contains(text, "height 0.1\n"));
  EXPECT_TRUE(Contains(text, "    cycleInterval 1\n"));
  EXPECT_TRUE(Contains(text, "# -----------------[ B\xc3\xa9 ]------------------\n"));
}

TEST(TrialVrml, TinyTrialWithModel) {
  TrialShape shape;
  shape.plate = true;
  shape.links = "1-2";
  shape.missing = [](int p, int f) { return p == 1 && f == 2; };
  auto trial = MakeTrial(shape);
  AddModel(*trial);
  const std::string text = Export(*trial, 4);
  ExpectGolden(text, "tiny_trial_model.wrl");

  // The thigh turns a quarter about Z at every key and moves 0.1 m along X per frame; the
  // knee turns an eighth about X per frame.
  EXPECT_EQ(Slice(KeyValues(text, "DEF ROT_INT_OBJ_0"), 0, 4), (Texts{"0", "0", "1", "1.5708"}));
  EXPECT_EQ(Slice(KeyValues(text, "DEF POS_INT_OBJ_0"), 9, 3), (Texts{"0.3", "0", "0.5"}));
  EXPECT_EQ(Slice(KeyValues(text, "DEF ROT_INT_JNT_0"), 12, 4),
            (Texts{"1", "0", "0", "2.35619"}));  // 3 pi / 4

  // A hidden joint object leaves its node and its routes out, and the group stays.
  trial->model->JointObjects[0]->Show = false;
  const std::string withoutKnee = Export(*trial, 4);
  EXPECT_FALSE(Contains(withoutKnee, "JNT_0"));
  EXPECT_TRUE(Contains(withoutKnee, "ROUTE ROT_INT_OBJ_0 .value_changed TO OBJ_0.set_rotation\n"));
  // Without the joint display, no joint group at all.
  trial->model->ShowJoint = false;
  const std::string oneGroup = Export(*trial, 4);
  EXPECT_EQ(oneGroup.find("Group {"), oneGroup.rfind("Group {"));
}

TEST(TrialVrml, KeysAndTheirLines) {
  struct Case {
    const char* name;
    int frames;
    float rate;
    double step;
    int keys;
    double lastFraction;
    std::vector<size_t> keyLines;    // fractions per line
    std::vector<size_t> valueLines;  // key values per line (three numbers each)
    const char* cycle;
  };
  const Case cases[] = {
      {"step = rate at 100 Hz", 100, 100, 100, 100, 0.99, {}, {}, "1"},
      {"step below the rate", 100, 100, 50, 100, 0.99, {}, {}, "1"},
      {"two frames a key", 100, 100, 250, 50, 0.98, {}, {}, "1"},
      {"25 keys", 25, 25, 25, 25, 0.96, {12, 11, 2}, {4, 3, 3, 3, 3, 3, 3, 3}, "1"},
      {"a step past the range", 10, 20, 1e300, 1, 0, {1}, {1}, "0.5"},
      {"a step that is no number", 3, 20, std::nan(""), 3, 2.0 / 3, {3}, {3}, "0.15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrialShape shape;
    shape.markers = 1;
    shape.frames = c.frames;
    shape.rate = c.rate;
    auto trial = MakeTrial(shape);
    const std::string text = Export(*trial, c.step);
    const auto keyLines = BlockAfter(text, "DEF POS_INT_MKR_0");
    std::vector<std::string> fractions;
    std::vector<size_t> perLine;
    for (const std::string& line : keyLines) {
      if (line.find("key [") != std::string::npos) continue;
      const auto words = Words(line);
      perLine.push_back(words.size());
      fractions.insert(fractions.end(), words.begin(), words.end());
    }
    ASSERT_EQ(fractions.size(), size_t(c.keys));
    EXPECT_EQ(fractions.front(), "0");
    EXPECT_NEAR(std::stod(fractions.back()), c.lastFraction, 1e-6);
    if (!c.keyLines.empty()) {
      EXPECT_EQ(perLine, c.keyLines);
    }
    if (!c.valueLines.empty()) {
      std::vector<size_t> values;
      for (const std::string& line : BlockAfter(text, "keyValue ["))
        values.push_back(Words(line).size() / 3);
      EXPECT_EQ(values, c.valueLines);
    }
    EXPECT_TRUE(Contains(text, std::string("    cycleInterval ") + c.cycle + "\n"));
  }
}

TEST(TrialVrml, MarkersPiecesAndWhatIsLeftOut) {
  // Five markers: 1-2-3 where 2 and 3 never appear together, then 4-5; marker 4 hidden;
  // marker 1 missing at frame 1.
  TrialShape shape;
  shape.markers = 5;
  shape.links = "1-2-3,4-5";
  shape.missing = [](int p, int f) {
    return (p == 0 && f == 1) || (p == 1 && f >= 2) || (p == 2 && f < 2);
  };
  auto trial = MakeTrial(shape);
  trial->markers[3].visible = false;
  const int colour[3] = {128, 64, 255};
  trial->structure->GetSegment(1)->SetColour(colour);
  const std::string text = Export(*trial, 1);

  // The hidden marker: no node, no interpolator, no route; the others have all three.
  EXPECT_FALSE(Contains(text, "MKR_3"));
  for (int m : {0, 1, 2, 4}) {
    SCOPED_TRACE(m);
    const std::string n = std::to_string(m);
    EXPECT_TRUE(Contains(text, "DEF MKR_" + n + " Transform {"));
    EXPECT_TRUE(Contains(
        text, "ROUTE POS_INT_MKR_" + n + ".value_changed TO MKR_" + n + ".set_translation\n"));
  }
  // Marker 1 far away at its missing key only.
  EXPECT_EQ(Slice(KeyValues(text, "DEF POS_INT_MKR_0"), 0, 6),
            (Texts{"0.1", "0.2", "0.3", "99999", "99999", "99999"}));

  // One piece of 1-2-3 (1 to 2), then 4-5 as piece 1, in the segment's colour over 256.
  EXPECT_TRUE(Contains(text, "DEF SEG_0 Transform {"));
  EXPECT_TRUE(Contains(text, "DEF SEG_1 Transform {"));
  EXPECT_FALSE(Contains(text, "SEG_2"));
  EXPECT_TRUE(Contains(text, "# -----------------[ Segment_1 ]------------------\n"));
  EXPECT_TRUE(Contains(text, "diffuseColor 0.5 0.25 0.996094\n"));
  EXPECT_TRUE(Contains(text, "ROUTE ROT_INT_SEG_1 .value_changed TO SEG_1.set_rotation\n"));
  // No plate, no model.
  EXPECT_FALSE(Contains(text, "PLATE"));
  EXPECT_FALSE(Contains(text, "Group"));

  // Following marker 1 frozen: the keys are relative to it, and where it is missing (frame 1)
  // to where it was last seen, as the drawing shows them.
  trial->SetFollowMarker(0, true);
  const std::string followed = Export(*trial, 1);
  EXPECT_EQ(KeyValues(followed, "DEF POS_INT_MKR_4"),
            (Texts{"0.4", "0", "0", "0.41", "0", "0", "0.4", "0", "0", "0.4", "0", "0"}));
  EXPECT_EQ(Slice(KeyValues(followed, "DEF POS_INT_MKR_0"), 0, 3), (Texts{"0", "0", "0"}));
  trial->SetFollowMarker(-1, false);

  // A hidden segment gives no piece.
  static_cast<wxSegment*>(trial->structure->GetSegment(0))->visible = false;
  const std::string hidden = Export(*trial, 1);
  EXPECT_TRUE(Contains(hidden, "# -----------------[ Segment_0 ]------------------\n"));
  EXPECT_FALSE(Contains(hidden, "SEG_1"));
}

TEST(TrialVrml, NothingWrittenAndStillTrue) {
  shapeC3D empty;
  EXPECT_TRUE(Export(empty, 1).empty());

  TrialShape shape;
  auto trial = MakeTrial(shape);
  std::ostringstream failed;
  failed.setstate(std::ios::failbit);
  EXPECT_TRUE(trial->WriteVrml(failed, 1, nullptr));
  EXPECT_TRUE(failed.str().empty());

  trial->SetVisible(false);
  EXPECT_TRUE(Export(*trial, 1).empty());
}

}  // namespace
