/*
 * Parses the text of a skeleton animation into a joint tree and a set of sampled motion channels.
 * The parser always holds one token of look-ahead: a reading method tests the current token and
 * moves on only after accepting it. The hierarchy has to be read before the motion, because the
 * channel groups it declares fix how many numbers a frame has and what each one means. Any failure
 * throws out of the recursion to Parse, which turns it into the error text and drops whatever was
 * built.
 */
#include "C3DFile/skeleton/BvhReader.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>

#include "platform/Numbers.h"
#include "platform/SafeFile.h"

namespace {

// Stands in for the token at the end of the text, mainly for messages. The same word could occur
// in a file, so tests for the end rely on atEnd.
const char kEndOfFile[] = "end-of-file";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The rotation-order code of three axes (0 X, 1 Y, 2 Z) in the order the channels list them, or
// -1 when an axis is repeated.
int OrderCode(int a, int b, int c) {
  // The row index is the code. ColumnOf holds the same table and must stay in step: Zrotation
  // Xrotation Yrotation is (2, 0, 1), code 4.
  static const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0},
                                   {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
  for (int code = 0; code < 6; ++code)
    if (orders[code][0] == a && orders[code][1] == b && orders[code][2] == c) return code;
  return -1;
}

// Which of the three listed columns holds the angle about axis, for an order code.
int ColumnOf(int order, int axis) {
  // For code 4 (Z, X, Y) the X angle is in column 1, the Y angle in column 2 and the Z angle in
  // column 0.
  static const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0},
                                   {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
  for (int column = 0; column < 3; ++column)
    if (orders[order][column] == axis) return column;
  return axis;
}

// The file's name without folder (either separator) and without extension.
std::string MotionName(const std::string& path) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
  // string.
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  // Only the last extension goes: "walk.01.bvh" gives "walk.01".
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace

BvhParser::BvhParser(const std::string& path) : path(path) {}

bool BvhParser::Parse(std::unique_ptr<Joint>* rootOut, std::unique_ptr<RecordedMotion>* motionOut) {
  rootOut->reset();
  motionOut->reset();
  error.clear();
  if (!platform::ReadWholeFile(path, text)) {
    error = "Unable to open the file";
    return false;
  }
  cursor = 0;
  atEnd = false;
  line = 1;
  root.reset();
  motion.reset();
  channelNames.clear();
  channelOrders.clear();
  bool ok = false;
  try {
    // Loads the first look-ahead token, which every reading method expects to find in place.
    NextToken();
    ReadHierarchy();
    ReadMotion();
    // Anything but white space after the last frame value is an error, so a frame count that is
    // too small is reported too.
    Expect(kEndOfFile);
    ok = true;
  } catch (const parse_error& e) {
    error = "Parse error at line " + std::to_string(line) + ": " + e.what();
  } catch (const std::bad_alloc&) {
    error = "Out of memory at line " + std::to_string(line);
  }
  // The text is needed only while parsing; clear alone would normally keep its memory allocated.
  text.clear();
  text.shrink_to_fit();
  if (!ok) {
    root.reset();
    motion.reset();
    return false;
  }
  *rootOut = std::move(root);
  *motionOut = std::move(motion);
  return true;
}

// Newlines are counted while skipping to the token, so line is the line on which the current token
// starts.
void BvhParser::NextToken() {
  while (cursor < text.size() && IsSpace(text[cursor])) {
    if (text[cursor] == '\n') ++line;
    ++cursor;
  }
  const size_t start = cursor;
  while (cursor < text.size() && !IsSpace(text[cursor])) ++cursor;
  atEnd = start == cursor;
  token = atEnd ? kEndOfFile : text.substr(start, cursor - start);
}

void BvhParser::Fail(const std::string& message) {
  throw parse_error(message);
}

void BvhParser::Expect(const std::string& expected) {
  const bool wantEnd = expected == kEndOfFile;
  // Matching the end calls NextToken once more, which simply finds the end again.
  if (wantEnd ? atEnd : (!atEnd && token == expected)) {
    NextToken();
    return;
  }
  Fail((wantEnd ? std::string("end of file") : "Token " + Quoted(expected)) + " expected, but " +
       Quoted(token) + " found instead");
}

void BvhParser::ReadInt(int* out) {
  // Stream extraction: a leading number suffices, as in 12abc.
  std::istringstream in(token);
  in.imbue(std::locale::classic());
  if (atEnd || !(in >> *out)) Fail(Quoted(token) + " cannot be converted to int");
  NextToken();
}

void BvhParser::ReadDouble(double* out) {
  char* end = nullptr;
  errno = 0;
  // The whole token must convert, so "1.5x" is refused, unlike in ReadInt. errno is cleared
  // beforehand so that an earlier ERANGE is not blamed on this token.
  const double value = platform::CStrToDouble(token.c_str(), &end);
  if (atEnd || token.empty() || *end != '\0' || errno == ERANGE)
    Fail(Quoted(token) + " cannot be converted to double");
  *out = value;
  NextToken();
}

void BvhParser::ReadHierarchy() {
  Expect("HIERARCHY");
  ReadRoot();
}

void BvhParser::ReadRoot() {
  Expect("ROOT");
  // The name is whatever single token follows, so a name containing blanks fails at the "{" check.
  const std::string name = token;
  NextToken();
  Expect("{");
  channelCount = 0;
  ReadJointBody(name, nullptr, 0);
  Expect("}");
}

void BvhParser::ReadJoint(Joint* parent, int depth) {
  Expect("JOINT");
  const std::string name = token;
  NextToken();
  Expect("{");
  ReadJointBody(name, parent, depth);
  Expect("}");
}

// Reads what stands between the braces, which the callers consume. It recurses through ReadJoint,
// one level of depth per nested joint.
void BvhParser::ReadJointBody(const std::string& name, Joint* parent, int depth) {
  // The root has depth 0, so depth 1000 is still accepted and 1001 is refused.
  if (depth > kMaxDepth)
    Fail("Joints nested deeper than " + std::to_string(kMaxDepth) + " levels are not supported");
  const TVector3D offset = ReadOffset();
  // -1 means no such channel group; a joint without a CHANNELS line keeps both.
  int translationChannel = -1, rotationChannel = -1;
  if (!atEnd && token == "CHANNELS") ReadChannels(name, &translationChannel, &rotationChannel);
  // The joint is attached to the tree before its children are read: they need it as parent, and a
  // failure further down then leaves no detached joint behind.
  Joint* joint = new Joint(name, offset, TQuaternion(), translationChannel, rotationChannel);
  if (parent)
    parent->AddChild(joint);
  else
    root.reset(joint);

  // At least one child is required, so a chain can end only in an End Site.
  if (atEnd || (token != "JOINT" && token != "End"))
    Fail(Quoted("JOINT") + " or " + Quoted("End Site") + " expected, but " + Quoted(token) +
         " found instead");
  while (!atEnd && (token == "JOINT" || token == "End")) {
    if (token == "JOINT")
      ReadJoint(joint, depth + 1);
    else
      ReadEndSite(joint);
  }
}

void BvhParser::ReadEndSite(Joint* parent) {
  Expect("End");
  Expect("Site");
  const std::string name = parent->name + "-EF";
  Expect("{");
  const TVector3D offset = ReadOffset();
  // An End Site has an offset but no channels, and nothing can be nested in it.
  parent->AddChild(new Joint(name, offset, TQuaternion(), -1, -1));
  Expect("}");
}

TVector3D BvhParser::ReadOffset() {
  Expect("OFFSET");
  TVector3D offset;
  ReadDouble(&offset.x);
  ReadDouble(&offset.y);
  ReadDouble(&offset.z);
  return offset;
}

// Each group of three columns takes the next index, shared by channelNames, channelOrders and the
// joint. A root with 6 channels gets groups 0 (position) and 1 (rotation); a following joint with
// 3 gets group 2.
void BvhParser::ReadChannels(const std::string& name, int* translationChannel,
                             int* rotationChannel) {
  Expect("CHANNELS");
  int n = 0;
  ReadInt(&n);
  if (n != 3 && n != 6) Fail("Only 3 or 6 channels per joint is supported");
  if (n == 6) {
    // Positions must come first and in X, Y, Z order; only the rotations may be listed in another
    // order.
    Expect("Xposition");
    Expect("Yposition");
    Expect("Zposition");
    channelNames.push_back(name + ".position");
    channelOrders.push_back(-1);
    *translationChannel = channelCount++;
  }
  channelOrders.push_back(ReadRotationOrder());
  channelNames.push_back(name + ".rotation");
  *rotationChannel = channelCount++;
}

int BvhParser::ReadRotationOrder() {
  // Separate statements keep the reads in file order, which the evaluation order of function
  // arguments would not guarantee.
  const int a = ReadRotationAxis();
  const int b = ReadRotationAxis();
  const int c = ReadRotationAxis();
  const int code = OrderCode(a, b, c);
  if (code < 0)
    Fail(" Get Rotation Error " + std::to_string(a) + ", " + std::to_string(b) + ", " +
         std::to_string(c));
  return code;
}

int BvhParser::ReadRotationAxis() {
  static const char* const names[3] = {"Xrotation", "Yrotation", "Zrotation"};
  for (int axis = 0; axis < 3; ++axis)
    if (!atEnd && token == names[axis]) {
      NextToken();
      return axis;
    }
  Fail(" Rotation expected, but " + Quoted(token) + " found instead");
}

void BvhParser::ReadMotion() {
  Expect("MOTION");
  Expect("Frames:");
  ReadInt(&frameCount);
  Expect("Frame");
  Expect("Time:");
  // ReadDouble moves on to the first frame value, usually a line further down, so the line is kept
  // for the message.
  const int timeLine = line;
  ReadDouble(&frameTime);
  // The negated comparison also refuses a NaN, which a plain frameTime <= 0 would let through.
  if (!(frameTime > 0.0) || !std::isfinite(frameTime)) {
    line = timeLine;
    Fail("Frame time must be > 0");
  }
  ReadFrames();
}

void BvhParser::ReadFrames() {
  if (frameCount <= 0 || channelCount <= 0)
    Fail("Number of frames and number of degrees-of-freedom must be > 0");
  // The values are collected as they are read, frame after frame, so that a frame count the
  // file does not back ends with a parse error at the end of the file rather than an
  // allocation of whatever the count asks for.
  const int64_t perFrame = int64_t(3) * channelCount;
  // Computed in 64 bits, since the product can exceed an int.
  const int64_t total = perFrame * frameCount;
  std::vector<double> values;
  for (int64_t i = 0; i < total; ++i) {
    double v = 0.0;
    ReadDouble(&v);
    values.push_back(v);
  }

  std::vector<std::unique_ptr<TriDOF>> channels;
  std::vector<double> column[3];
  for (int g = 0; g < channelCount; ++g) {
    for (int c = 0; c < 3; ++c) {
      column[c].resize(frameCount);
      // Picks one column out of the frame-by-frame values: with 4 groups a frame has 12, so frame
      // 2, group 1, column 0 is value 2 * 12 + 3 = 27.
      for (int f = 0; f < frameCount; ++f) column[c][f] = values[f * perFrame + 3 * g + c];
    }
    const int order = channelOrders[g];
    if (order < 0) {
      channels.push_back(std::make_unique<TranslationalTriDOF>(
          channelNames[g], frameCount, column[0].data(), column[1].data(), column[2].data()));
    } else {
      // The angles are passed in X, Y, Z order whatever the file's order; the code passed last
      // preserves the order in which they were listed.
      channels.push_back(std::make_unique<RotationalTriDOF>(
          channelNames[g], frameCount, column[ColumnOf(order, 0)].data(),
          column[ColumnOf(order, 1)].data(), column[ColumnOf(order, 2)].data(), order));
    }
  }
  // The first frame is at time 0, so 101 frames of 0.01 s last 1 s.
  motion = std::make_unique<RecordedMotion>(MotionName(path), (frameCount - 1) * frameTime,
                                            std::move(channels));
}
