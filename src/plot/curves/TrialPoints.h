// How the curve loaders read a trial's point matrix: row dimension x point + component, one
// column per frame. A component at or beyond the trial's dimension reads 0 (a trial with one
// value per point has no second or third coordinate), never a value of the next point.
#pragma once

#include "C3DFile/DataFile.h"

class TrialPoints {
 public:
  explicit TrialPoints(TDataFile* trial)
      : trial_(trial),
        points_(trial ? trial->points : nullptr),
        dimension_(trial ? trial->GetDimension() : 0),
        pointCount_(trial ? trial->GetPointCount() : 0),
        invalid_(trial ? trial->invalidValue : 0.0f) {}

  bool HasPoints() const { return points_ && dimension_ > 0 && points_->GetCols() > 0; }
  bool IsPoint(int point) const { return point >= 0 && point < pointCount_; }
  int Dimension() const { return dimension_; }
  // Coordinates per point that the curves use: at most 3.
  int Coordinates() const { return dimension_ < 3 ? dimension_ : 3; }
  int Frames() const { return points_ ? points_->GetCols() : 0; }
  float Invalid() const { return invalid_; }
  bool HasComponent(int component) const { return component >= 0 && component < dimension_; }
  // A sample the file marks not measured reads the invalid value in every coordinate.
  double Value(int point, int component, int frame) const {
    return IsPoint(point) && HasComponent(component) ? trial_->Coordinate(point, component, frame)
                                                     : 0.0;
  }
  // Every coordinate the curves use equals the invalid value.
  bool Missing(int point, int frame) const {
    for (int k = 0; k < Coordinates(); ++k)
      if (Value(point, k, frame) != invalid_) return false;
    return true;
  }
  // Stored with the sample's residual kept coherent (see TC3DData::SetCoordinate).
  void Set(int point, int component, int frame, double value) {
    if (IsPoint(point) && HasComponent(component))
      trial_->SetCoordinate(point, component, frame, value);
  }

 private:
  TDataFile* trial_;
  Matrix2D* points_;
  int dimension_;
  int pointCount_;
  float invalid_;
};
