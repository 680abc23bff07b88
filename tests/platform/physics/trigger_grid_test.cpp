#include "platform/physics/trigger_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace platform;
using namespace platform::physics_detail;

namespace {

Bounds2D Square(Vector2 c, float half) { return {{c.x - half, c.y - half}, {c.x + half, c.y + half}}; }

// Uses the tree as the world does: a candidate joins when reported and leaves
// when its fat bounds part. The candidates must then always be exactly the
// pairs whose fat bounds overlap: a missed report is a missed contact.
class Candidates {
 public:
  explicit Candidates(TriggerGrid& tree) : tree_(tree) {}
  void AddPair(uint32_t a, uint32_t b) {
    EXPECT_NE(a, b);
    EXPECT_TRUE(live.count(a) && live.count(b)) << "reported a removed proxy";
    pairs_.insert(std::minmax(a, b));
  }
  void Update(const std::vector<int32_t>& proxyOf) {
    tree_.UpdatePairs(*this);
    for (auto it = pairs_.begin(); it != pairs_.end();) {
      const bool keep = live.count(it->first) && live.count(it->second) &&
                        tree_.FatBounds(proxyOf[it->first]).Overlaps(tree_.FatBounds(proxyOf[it->second]));
      it = keep ? std::next(it) : pairs_.erase(it);
    }
  }
  std::set<std::pair<uint32_t, uint32_t>> BruteForce(const std::vector<int32_t>& proxyOf) const {
    std::set<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t a : live)
      for (uint32_t b : live)
        if (a < b && tree_.FatBounds(proxyOf[a]).Overlaps(tree_.FatBounds(proxyOf[b]))) out.insert({a, b});
    return out;
  }
  const std::set<std::pair<uint32_t, uint32_t>>& Pairs() const { return pairs_; }
  std::set<uint32_t> live;

 private:
  TriggerGrid& tree_;
  std::set<std::pair<uint32_t, uint32_t>> pairs_;
};

TEST(TriggerGridTest, CandidatesAlwaysMatchOverlappingFatBoundsThroughMovesAddsAndRemovals) {
  TriggerGrid tree;
  Candidates sink(tree);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> where(-4.0f, 4.0f), step(-0.15f, 0.15f), size(0.02f, 0.4f);
  std::vector<int32_t> proxyOf(300, -1);
  std::vector<Vector2> at(300);
  for (int frame = 0; frame < 200; ++frame) {
    for (int k = 0; k < 12; ++k) {
      const uint32_t u = rng() % 300;
      if (!sink.live.count(u)) {
        at[u] = {where(rng), where(rng)};
        proxyOf[u] = tree.CreateProxy(Square(at[u], size(rng)), u);
        sink.live.insert(u);
      } else if (rng() % 4 == 0) {
        tree.DestroyProxy(proxyOf[u]);
        sink.live.erase(u);
      }
    }
    for (uint32_t u : sink.live) {
      // Most drift a little; a few jump across the field.
      const Vector2 d = rng() % 50 == 0 ? Vector2{where(rng), where(rng)} - at[u] : Vector2{step(rng), step(rng)};
      at[u] += d;
      tree.MoveProxy(proxyOf[u], Square(at[u], 0.1f), d);
    }
    sink.Update(proxyOf);
    ASSERT_EQ(sink.Pairs(), sink.BruteForce(proxyOf)) << "frame " << frame;
  }
  EXPECT_EQ(tree.ProxyCount(), static_cast<int>(sink.live.size()));
}

TEST(TriggerGridTest, MovesInsideTheFatBoundsReportNothingNew) {
  TriggerGrid tree;
  Candidates sink(tree);
  std::vector<int32_t> proxyOf;
  for (uint32_t i = 0; i < 40; ++i) {
    proxyOf.push_back(tree.CreateProxy(Square({static_cast<float>(i) * 0.15f, 0.0f}, 0.1f), i));
    sink.live.insert(i);
  }
  sink.Update(proxyOf);
  const auto before = sink.Pairs();
  ASSERT_FALSE(before.empty());
  struct Counter {
    int reports = 0;
    void AddPair(uint32_t, uint32_t) { ++reports; }
  } counter;
  EXPECT_FALSE(tree.MoveProxy(proxyOf[3], Square({0.46f, 0.0f}, 0.1f), {0.01f, 0.0f}));
  tree.UpdatePairs(counter);
  EXPECT_EQ(counter.reports, 0);
  // A touched proxy reports its overlaps again, for callers whose rules changed.
  tree.TouchProxy(proxyOf[3]);
  tree.UpdatePairs(counter);
  // Fat bounds reach 0.2 either way: neighbours 1, 2, 4 and 5 overlap.
  EXPECT_EQ(counter.reports, 4);
}

}  // namespace
