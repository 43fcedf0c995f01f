// The two records of the body model: a segment (TModelBody) and a joint (TModelJoint). Both are
// plain records with fixed text fields; the matrices they point to are owned by the record and
// freed through the model.
#pragma once

class Matrix2D;

struct TModelBody {
  static constexpr int kNameSize = 80;  // 79 characters and the terminator

  char Name[kNameSize];
  int P1, P2, P3;  // 1-based trial markers: P1 -> P2 along the segment, P3 fixes the third axis
  double Mass;     // fraction of the body mass
  double CG;       // centre of mass from P1 towards P2, fraction of the distance
  double Ixx, Iyy, Izz;  // kg m^2, or radii of gyration (fractions) when the model IsRadius
  // Radii and length as the user gave them: fractions of the segment length for the table and
  // free models, metres for the Hanavan model. A computation never changes them for the table
  // and free models, so re-running the model after an edit reads the same input again.
  double R1, R2;
  double Long;
  // What the last computation measured, in metres: mean length and radii of the segment over
  // the computed frames. These are what drawing and anything else in metres should read.
  double ComputedLong;
  double ComputedR1, ComputedR2;
  char Name1[kNameSize], Name2[kNameSize], Name3[kNameSize];  // labels of P1, P2, P3
  int P1P2Axis;             // axis of the segment frame along P1 -> P2: 0 X, 1 Y, 2 Z
  int P3Axis;               // axis of the segment frame towards the plane of P3
  Matrix2D* ContactForce;   // 3 x frames, external force resampled from channels CF[0..2]
  Matrix2D* ContactMoment;  // 3 x frames, external moment from channels CF[3..5]
  int CF[6];                // 0-based analog channels of Fx, Fy, Fz, Mx, My, Mz; -1 none
  int ModelSegment;         // body-segment type of the parameter models; -1 none
  bool Left;
  double AddMass;  // additional mass (kg) carried by the segment
  double AddOffsetX, AddOffsetY, AddOffsetZ;
  double AddIxx, AddIyy, AddIzz;

  // Texts longer than a field are cut to fit.
  void SetName(const char* text);
  void SetMarkerNames(const char* name1, const char* name2, const char* name3);
};

struct TModelJoint {
  static constexpr int kNameSize = 84;
  static constexpr int kMaxNodes = 32;

  int Distal;    // distal segment; -1 for a contact joint or a node
  int Proximal;  // proximal segment (contact joint: the segment in contact; node: its segment)
  int Position;  // 0-based marker at the joint centre (-3 fixed, -4 moving centre of rotation)
  char BaseName[kNameSize];
  Matrix2D* Force;   // 3 x frames
  Matrix2D* Moment;  // 3 x frames
  Matrix2D* Center;  // 3 x frames, joint centre or point of application (m)
  Matrix2D* Axis;    // orientation table of a joint between two segments (11 x frames)
  int Index;         // own position in the model's joint table
  int Nodes;         // entries of Node in use
  int Node[kMaxNodes];
  int PF;           // 1-based force plate of a contact joint; 0 or less none
  int Channels[8];  // 0-based analog channels of a contact joint without plate
  double Delta[4];  // offsets x, y, z of the point of application and the plate height h
  int Local;
  int ContactRow;  // first row of this contact in ContactPositions / ContactForces
  int Normal;
  int Type;  // joint-axis type 1-3, 0 without Axis
  bool CoP;

  void SetBaseName(const char* text);
};
