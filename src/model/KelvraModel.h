// The segment-and-joint model of a human body computed from one motion trial: up to 256
// segments and 256 joints, the model parameters that body-model files store, and the result
// matrices of the segment kinematics, joint model and inverse dynamics.
//
// Units inside the model: metres (trial coordinates divided by Divide), radians, kilograms,
// newtons and newton-metres; vertical z with gravity along it. Degre only concerns the curves
// handed to the plots.
//
// Every result getter returns a new Matrix2D that the caller owns (delete), or null when the
// model has not been computed, an index is out of range, or the matrices do not match the model.
// Titles are printed into optional caller buffers of 256 characters; `labels` is an optional
// array of four optional buffers of 256 characters, one per result row.
#pragma once

#include "model/ModelRecords.h"

class Matrix2D;
class TC3DData;
class TLabelList;

// Optional reference of the segment getters: an origin subtracted from positions and three
// angles given to RotatePoint.
struct TReferenceFrame {
  double Origin[3];
  double Angles[3];
};

// Rows of one segment block of Kinematics.
enum TKinematicsRow {
  kRowCoM = 0,          // 0, 1, 2: centre of mass x, y, z (m)
  kRowAngles = 3,       // 3, 4, 5: orientation angles of the segment frame (rad)
  kRowLength = 6,       // segment length (m)
  kRowRadius = 7,       // segment radius (m)
  kRowAxisAngle = 8,    // 8-11: rotation axis x, y, z and angle (rad)
  kRowQuaternion = 12,  // 12-15: rotation quaternion w, x, y, z
  kRowsPerSegment = 16,
};

// The trial points (0-based) that a segment's markers P1, P2 and P3 designate in one trial.
struct TSegmentPoints {
  int p1, p2, p3;
};

// Orientation notations of AngleType: 0-11 the Euler sequences, then these two.
constexpr int kAngleAxisType = 12;
constexpr int kQuaternionType = 13;

class TKelvraModel {
 public:
  static constexpr int kMaxSegments = 256;
  static constexpr int kMaxJoints = 256;

  TKelvraModel();
  ~TKelvraModel();  // not virtual: frees through this class's FreeAll
  TKelvraModel(const TKelvraModel&) = delete;
  TKelvraModel& operator=(const TKelvraModel&) = delete;

  // Frees contact forces and joint results; with resetBodies also gives every record and the
  // parameters listed under ResetBodies their defaults. Always clears JointsComputed.
  virtual void Reset(bool resetBodies);
  // Frees the measurements, the five model matrices and every record.
  virtual void FreeAll();

  // Allocates any missing record and gives every record its defaults; keeps the marker labels
  // Name1-Name3 of existing segment records, and the model matrices.
  void ResetBodies();
  // Empties the joint list with its result matrices and the contact rows.
  void FreeJointResults();
  void FreeContactForces();

  // True when the 0-based channel is read by a segment in use (CF) or a joint in use (Channels).
  bool UsesAnalogChannel(int channel) const;
  // True when the 0-based marker is P1, P2 or P3 (1-based) of a segment in use.
  bool UsesMarker(int marker) const;

  // Selects the body-segment-parameter model (0 free, 2 Winter, 3 Chandler, 4 Hanavan). Type 4
  // reads the measurement file at path and gives the segments their Hanavan parameters; without
  // a readable file the type falls back to 0 and the segments keep their parameters.
  void SetModelType(int type, const char* path);

  // Mass (kg) and principal moments of inertia (kg m^2) of a segment at a frame (frame < 0:
  // FirstFrame + 1), additional mass included. False before a computation or for a segment
  // outside 0 .. SegmentCount - 1.
  bool GetSegmentInertia(int segment, double* mass, double* ixx, double* iyy, double* izz,
                         int frame) const;

  // Default parameters of a new segment from the labels of its first two markers, for the Winter
  // (Type 2) or Chandler (Type 3) model. typeName receives the segment type's name (at least
  // 20 characters). False when the labels name no standard segment or the type is another.
  bool EstimateSegmentParameters(const char* label1, const char* label2, double* mass, double* cg,
                                 double* inertiaX, double* inertiaY, double* inertiaZ,
                                 char* typeName, int* segmentType) const;

  // --- Segment kinematics ------------------------------------------------------------------

  // Computes the Kinematics matrix (returned, owned by the caller) from the trial's markers over
  // frames firstFrame up to but excluding lastFrame. Sets the geometry tolerance; two-marker
  // segments add "Segment %d : 2 markers only" to warnings (when given).
  Matrix2D* ComputeSegments(TC3DData* trial, double* massRatioSum, bool degrees, double invalid,
                            double cutOff, double gravity, int firstFrame, int lastFrame,
                            TLabelList* warnings, double tolerance, bool unwrap, bool fillGaps,
                            bool filter);
  Matrix2D* ComputeSegments3D(TC3DData* trial, double* massRatioSum, bool unwrap, bool fillGaps,
                              bool filter, TLabelList* warnings);
  Matrix2D* ComputeSegments2D(TC3DData* trial, double* massRatioSum, bool unwrap, bool fillGaps,
                              bool filter);
  // The first frame in which every segment has its first two markers, and the last one.
  int FindFirstValidFrame(TC3DData* trial) const;
  int FindLastValidFrame(TC3DData* trial) const;
  // Resamples the analog channels CF of each segment to frameCount frames (nearest sample).
  void ResampleContactForces(Matrix2D* analog, int frameCount);
  // Absolute orientation of a segment as three angles of an Euler sequence (3 x frames).
  Matrix2D* GetSegmentEulerAngles(TC3DData* trial, int segment, int sequence) const;

  // --- Result quantities -------------------------------------------------------------------

  // segment = SegmentCount designates the whole body where allowed ("CoM").
  Matrix2D* GetSegmentForce(int segment, char* title, char** labels,
                            const TReferenceFrame* reference) const;
  Matrix2D* GetSegmentMoment(int segment, char* title, char** labels,
                             const TReferenceFrame* reference) const;
  // order 0 position, 1 velocity, 2 acceleration; extra 1 momentum (order 1) or force (order 2),
  // extra 2 kinetic energy (order 1).
  Matrix2D* GetSegmentLinearKinematics(int segment, int order, int extra, char* title,
                                       char** labels, const TReferenceFrame* reference) const;
  // order 0 angles; 1 angular velocity, 2 angular acceleration (negative: the angle rates
  // themselves); extra 1 angular momentum (order 1) or torque (order 2), extra 2 energy.
  Matrix2D* GetSegmentAngularKinematics(int segment, int order, int extra, char* title,
                                        char** labels) const;
  Matrix2D* GetSegmentPotentialEnergy(int segment, const TReferenceFrame* reference) const;
  Matrix2D* GetSegmentAngleAxis(int segment) const;
  Matrix2D* GetSegmentQuaternion(int segment) const;
  Matrix2D* GetSegmentOrientation(TC3DData* trial, int segment) const;
  Matrix2D* GetSegmentEnergies(int segment, char* title, char** labels,
                               const TReferenceFrame* reference) const;
  Matrix2D* GetJointForce(int joint) const;
  Matrix2D* GetJointMoment(int joint) const;
  Matrix2D* GetJointLinearKinematics(int joint, int order) const;
  Matrix2D* GetJointAngularKinematics(int joint, int order) const;
  Matrix2D* GetJointPower(int joint) const;
  Matrix2D* GetMuscularPower(int joint) const;

  // --- Joint angles and relative orientation -----------------------------------------------

  // A negative segment stands for the reference (its Angles, or zero without reference).
  Matrix2D* GetJointAngles(int segmentA, int segmentB, char* title, char** labels, int order,
                           bool cardan, const TReferenceFrame* reference) const;
  Matrix2D* GetRelativeEulerAngles(int segmentA, int segmentB, char* title, char** labels,
                                   int sequence, int order, const TReferenceFrame* reference) const;
  Matrix2D* GetRelativeAngleAxis(int segmentA, int segmentB, char* title, char** labels,
                                 const TReferenceFrame* reference) const;
  Matrix2D* GetRelativeQuaternion(int segmentA, int segmentB, char* title, char** labels,
                                  const TReferenceFrame* reference) const;
  Matrix2D* GetRelativeOrientation(int segmentA, int segmentB, char* title, char** labels,
                                   const TReferenceFrame* reference) const;
  Matrix2D* GetRelativeLinearKinematics(int segmentA, int segmentB, char* title, char** labels,
                                        int order) const;
  // Orientation table of a joint between segments A and B (11 x frames) for type 1 (from the
  // markers), 2 (segment A) or 3 (segment B); residualGaps as for ComputeJointKinematics.
  Matrix2D* GetJointAxis(Matrix2D* points, int segmentA, int segmentB, int dimension, int type,
                         bool residualGaps = false) const;

  // --- Joint model --------------------------------------------------------------------------

  // Appends a joint record and takes ownership of the four matrices (they are deleted when the
  // record is refused). Refused: a 257th record, a segment index that is neither -1 nor a segment
  // in use, or (distal not -1) a joint that TestJoint rejects. channels (8) and delta (4) are
  // copied when given; delta keeps the trial units of the offsets.
  bool AddJointRecord(int distal, int proximal, int position, const char* name, Matrix2D* center,
                      Matrix2D* axis, int type, Matrix2D* force, Matrix2D* moment, int plate,
                      const int channels[8], const double delta[4], int local, int contactRow,
                      int normal, bool cop);
  // False for a repeated distal-proximal pair; otherwise true for the first record, for a distal
  // segment gathered by a node, or for a distal segment that is the proximal one of the last
  // record (the chain goes on).
  bool TestJoint(int distal, int proximal) const;
  // Gathers joints acting on a segment: appended to the segment's node when it has one, else a
  // new node record. Refused: a 257th record, an index outside the records in use, or more than
  // 32 joints at the node.
  bool AddNode(int segment, const int* joints, int count);
  int FindNode(int segment) const;
  bool CheckJointIndices(const int* joints, int count) const;
  // Contact joint: the external force on `segment` from a plate (1-based, > 0), from analog
  // channels or from a sensor carried by the segment (local > 0: 1-based origin marker);
  // local < 0 puts the point of application at marker -local. delta: x, y, z offsets in trial
  // units and the plate-surface height h in metres. Markers position1 / position2 are 1-based.
  bool MakeFirstJoint(int plate, const double delta[4], const int channels[8], int normal,
                      bool useAnalog, bool cop, TC3DData* trial, int position1, int position2,
                      bool positionFromSegment, int local, int segment, const char* label1,
                      const char* label2);
  // Joint between two segments at the 1-based marker `position`, or at a fixed (-2) or moving
  // (-3) centre of rotation estimated from the motion.
  bool MakeJoint(int distal, int proximal, int position, const char* name, int type,
                 TC3DData* trial);
  // Free end of a chain at the 1-based marker `position`.
  bool MakeLastJoint(int segment, int position, int type, const char* name, TC3DData* trial);
  // Centre of rotation of the distal segment relative to the proximal one (-1: the laboratory)
  // into center (3 x frames, metres): one mean point (fixed) or a filtered series over the first
  // frames - k columns (moving), k = trunc(2 PointRate / Coupure) + 1. residualGaps: samples
  // whose residual is below 0 are missing (see MarkerPoints).
  void ComputeJointKinematics(int distal, int proximal, Matrix2D* points, Matrix2D* center,
                              bool fixed, int dimension, bool residualGaps = false) const;
  // Copies the channels of the contact joint's plate (0-based) into the joint, and as its offsets
  // (trial units) the laboratory point about which the plate measures its moment.
  bool AssignForcePlate(TModelJoint* joint, TC3DData* trial) const;

  // --- Inverse dynamics ----------------------------------------------------------------------

  // Segment kinematics with the model's settings, then SegmentForces and SegmentMoments.
  bool ComputeSegmentModel(TC3DData* trial, int firstFrame, int lastFrame, TLabelList* warnings);
  // Mass times acceleration of every segment and of the whole body, (SegmentCount + 1) x 3 rows
  // (caller owns); withContact adds the segments' ContactForce.
  Matrix2D* ComputeSegmentForces(bool withContact) const;
  // Moment needed for the angular motion of every segment about its centre of mass, laboratory
  // axes, same layout; withContact adds the segments' ContactMoment.
  Matrix2D* ComputeSegmentMoments(bool withContact) const;
  // Newton-Euler pass over the joint list: each record's Force and Moment become what its distal
  // side exerts on its proximal segment. Runs once per built joint list.
  bool InverseDynamics(TC3DData* trial);

  // --- Fields --------------------------------------------------------------------------------

  double Invalid;  // missing-value sentinel of marker coordinates and of uncomputable results
  bool IsLabel;    // segment markers are found by their labels Name1-Name3
  bool SplineOn;   // derivatives by natural cubic spline
  bool Diff2;      // segment velocities by two-point differences
  bool AvgOn;      // moving average after differentiation
  bool InverseReaction;
  double FZseuil;  // vertical-force threshold (N) of contact and centre of pressure
  int AngleType;   // 0-11 Euler sequences, 12 angle-axis, 13 quaternion
  TModelJoint* Joints[kMaxJoints];
  TModelBody* Bodies[kMaxSegments];
  double TotalMass;    // kg
  double SegmentMass;  // sum of the segment masses in use (kg), set by every computation
  bool IsRadius;       // Ixx, Iyy, Izz are radii of gyration (fractions)
  bool ComApplied;     // Kinematics holds a computation; the getters refuse while false
  int SegmentCount;
  bool Degre;        // angles handed out in degrees
  double Coupure;    // low-pass cut-off (Hz) of the marker filter; 0 leaves data unfiltered
  double PointRate;  // Hz
  double Gravity;    // vertical gravity (m/s^2)
  int JointCount;
  bool JointsComputed;
  int Type;        // body-segment-parameter model: 0 free, 2 Winter, 3 Chandler, 4 Hanavan
  double Divide;   // trial units per metre
  int FirstFrame;  // frames FirstFrame .. LastFrame - 1 are computed
  int LastFrame;
  double* Hanavan;  // anthropometric measurements (owned), HanavanSize values
  int HanavanSize;
  bool checkmarker;  // compute only the frames in which every segment marker is present
  bool checkcom;     // the whole-body centre of mass is missing where a segment is missing
  bool checkcontact;
  double contactdistance;
  Matrix2D* ContactPositions;
  Matrix2D* ContactForces;
  Matrix2D* Kinematics;  // (SegmentCount + 1) x 16 rows, one column per trial frame
  Matrix2D* SegmentForces;
  Matrix2D* SegmentMoments;

 protected:
  // True when Kinematics holds a computation that matches the current segment count.
  bool HasKinematics() const;
  // A segment index usable by a getter: 0 .. SegmentCount - 1, or SegmentCount with wholeBody.
  bool ValidSegment(int segment, bool wholeBody) const;
  // Trial point (0-based) of a segment marker: the labelled point when IsLabel and the label is
  // found, else fallback (a 0-based point). found (optional) tells whether the label was found.
  int MarkerPoint(TC3DData* trial, const char* label, int fallback, bool* found) const;
  // The trial points of a segment's three markers. With lostOnFirst, the second or third marker
  // whose label the trial lacks (IsLabel) stands on P1, which leaves a two- or one-marker
  // segment; without it, such a marker falls back to its number.
  TSegmentPoints SegmentPoints(TC3DData* trial, const TModelBody& body, bool lostOnFirst) const;
  // Segment sizes, masses and inertias of the Hanavan model from the measurements.
  void ApplyHanavanParameters();
  // Sets SegmentMass, writes the whole-body centre of mass of the computed frames into the body
  // block of k (x and z only when planar) and returns the mass-ratio sum.
  double ComputeWholeBodyCentre(Matrix2D& k, bool planar);
  // A trial point by its label (surrounding blanks ignored), or -1.
  static int FindTrialPoint(TC3DData* trial, const char* label);
  // The trajectory of a 0-based trial point in metres, 3 x frames ((x, 0, y) for planar data);
  // zeros for a point outside the trial.
  Matrix2D* MarkerTrajectory(TC3DData* trial, int point) const;
  // A segment index a joint record may hold: -1 or a segment in use.
  bool JointSegment(int segment) const { return segment >= -1 && segment < SegmentCount; }
  // Mass (kg) of a segment or, for SegmentCount, of the whole body (SegmentMass).
  double BlockMass(int segment) const;
  const char* SegmentName(int segment) const;
  // The three orientation angles of a segment in a frame, or the reference's (negative segment).
  void SegmentAngles(int segment, int frame, const TReferenceFrame* reference,
                     double angles[3]) const;
};
