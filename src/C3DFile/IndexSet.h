// A set of indices (of points, say) kept as one sorted array: filled in increasing order, as a
// reader names them, at no cost per index beyond its place, and looked up by bisection.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

class IndexSet {
 public:
  // Adds index once; in constant time when it is above every index held.
  void insert(int index) {
    if (indices_.empty() || index > indices_.back()) {
      indices_.push_back(index);
      return;
    }
    const auto at = std::lower_bound(indices_.begin(), indices_.end(), index);
    if (*at != index) indices_.insert(at, index);
  }
  // 1 when index is held, else 0.
  size_t count(int index) const {
    return std::binary_search(indices_.begin(), indices_.end(), index) ? 1 : 0;
  }
  size_t size() const { return indices_.size(); }
  bool empty() const { return indices_.empty(); }
  void clear() { indices_.clear(); }

 private:
  std::vector<int> indices_;
};
