#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "script/values/ValuePins.h"
#include "script/values/Values.h"

namespace {

// An Array that counts its deletions.
class Watched : public CArray {
 public:
  explicit Watched(int* deaths) : deaths_(deaths) {}
  ~Watched() override { ++*deaths_; }

 private:
  int* deaths_;
};

}  // namespace

// Thousands of pins, some of one value several times, taken back in stages: after every stage
// exactly the values with a pin left answer pinned. The counts live in a hash table that grows
// and closes the gaps its removals leave; a reference count per value checks it. Pins are only
// compared, never read, so the values are addresses: spread as a heap's may be (consecutive
// objects of one size would hardly ever share a slot), and a run of addresses that all belong
// in the table's last slot, whatever its size, so that they wrap around its end.
TEST(ValuePins, EveryValueAnswersPinnedWhileItHasAPinLeft) {
  std::vector<const CType*> values;
  // The inverse of the table's multiplier modulo 2^64 (Newton's iteration), so that a chosen
  // hash gives its address.
  const uint64_t multiplier = UINT64_C(0x9E3779B97F4A7C15);
  uint64_t inverse = multiplier;
  for (int i = 0; i < 6; ++i) inverse *= 2 - multiplier * inverse;
  for (uint64_t j = 1; j <= 300; ++j)
    values.push_back(reinterpret_cast<const CType*>((UINT64_C(0xFFFFFFFF00000000) | j) * inverse));
  std::mt19937_64 spread(121);
  for (int i = 0; i < 5000; ++i)
    values.push_back(reinterpret_cast<const CType*>(uintptr_t(spread() & 0xFFFFFFFF0) + 16));
  const CType* never = reinterpret_cast<const CType*>(uintptr_t(8));

  std::vector<const CType*> order;  // the pins in the order they are made
  for (int round = 0; round < 3; ++round)
    for (size_t i = size_t(round); i < values.size(); i += size_t(round) + 1)
      order.push_back(values[i]);
  const int base = PinMark();
  std::vector<int> marks;
  for (size_t k = 0; k < order.size(); ++k) {
    if (k % 500 == 0) marks.push_back(PinMark());
    PinValue(order[k]);
  }

  for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
    UnpinTo(*mark);
    std::set<const CType*> left(order.begin(), order.begin() + (*mark - base));
    for (size_t i = 0; i < values.size(); ++i)
      ASSERT_EQ(IsPinned(values[i]), left.count(values[i]) == 1) << i << " at " << *mark;
    EXPECT_FALSE(IsPinned(never));
  }
  EXPECT_EQ(PinMark(), base);
  EXPECT_FALSE(IsPinned(nullptr));
}

// A release of a pinned value, or of an Array holding one at any depth, waits for the last pin
// to go; a release of anything else is done at once, pins or not; a deferred release taken
// back leaves the value to its owner.
TEST(ValuePins, ReleasesOfPinnedValuesWaitForTheLastPin) {
  int deaths = 0;
  auto* pinned = new Watched(&deaths);
  auto* outer = new Watched(&deaths);
  auto* middle = new CArray;
  auto* element = new CLong(7);
  middle->add(element);
  outer->add(new CLong(1));
  outer->add(middle);
  auto* free = new Watched(&deaths);
  auto* kept = new Watched(&deaths);

  const int mark = PinMark();
  ASSERT_EQ(mark, 0) << "deferred releases are done when no pin is left";
  PinValue(pinned);
  PinValue(element);
  PinValue(kept);
  const int inner = PinMark();
  PinValue(pinned);  // a second pin of the same value

  ReleaseValue(free);
  EXPECT_EQ(deaths, 1) << "nothing pins it";
  ReleaseValue(pinned);
  ReleaseValue(outer);
  ReleaseValue(kept);
  EXPECT_TRUE(CancelRelease(kept));
  EXPECT_FALSE(CancelRelease(kept));
  UnpinTo(inner);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(IsPinned(pinned)) << "one pin of it is left";
  UnpinTo(mark);
  EXPECT_EQ(deaths, 3) << "the pinned value and the Array holding a pinned element";
  EXPECT_FALSE(IsPinned(kept));
  delete kept;
  EXPECT_EQ(deaths, 4);
}
