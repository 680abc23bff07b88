/*
 * Checks AnimationCurve, which interpolates between keys that carry a time, a value and slopes. A
 * parameterized suite compares each preset on the unit square with a closed formula. The single
 * tests build curves by hand to pin sorting, replacement of a key, slopes taken from neighbours,
 * the empty curve and refused input.
 */
#include "platform/ui/tween_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/errors.h"

using namespace platform;

namespace {

// One preset and the formula it must follow. Both members are plain function pointers, so the
// lambdas used as formulas must not capture anything.
struct PresetCase {
  const char* name;
  AnimationCurve (*make)(float, float, float, float);
  float (*expected)(float);
};

class CurvePresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(CurvePresetTest, FollowsItsShapeAndHitsBothEnds) {
  const PresetCase& c = GetParam();
  AnimationCurve curve = c.make(0.0f, 0.0f, 1.0f, 1.0f);
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) EXPECT_NEAR(curve.Evaluate(t), c.expected(t), 1e-5f) << t;
  // Held outside the keys.
  EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, CurvePresetTest,
    ::testing::Values(PresetCase{"Linear", &AnimationCurve::Linear, [](float t) { return t; }},
                      PresetCase{"EaseIn", &AnimationCurve::EaseIn, [](float t) { return t * t; }},
                      PresetCase{"EaseOut", &AnimationCurve::EaseOut, [](float t) { return 1 - (1 - t) * (1 - t); }},
                      PresetCase{"EaseInOut", &AnimationCurve::EaseInOut,
                                 [](float t) { return t * t * (3 - 2 * t); }}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

TEST(AnimationCurveTest, PresetsMapOtherRanges) {
  // The arguments are start time, start value, end time and end value. At 3 the progress is (3 -
  // 2) / (4 - 2) = 0.5, squared 0.25, so the value is 1 - 0.25 = 0.75.
  AnimationCurve fade = AnimationCurve::EaseIn(2.0f, 1.0f, 4.0f, 0.0f);
  EXPECT_FLOAT_EQ(fade.Evaluate(2.0f), 1.0f);
  EXPECT_NEAR(fade.Evaluate(3.0f), 0.75f, 1e-5f);  // a quarter of the drop at half time
  EXPECT_FLOAT_EQ(fade.Evaluate(4.0f), 0.0f);
}

TEST(AnimationCurveTest, KeysAddedOutOfOrderAreSortedAndSegmentsUseTheirOwnSlopes) {
  // A rise to 1 at 0.5, then back down: a pulse.
  AnimationCurve pulse{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}};
  ASSERT_EQ(pulse.Length(), 3);
  EXPECT_FLOAT_EQ(pulse.Keys()[1].time, 0.5f);
  EXPECT_FLOAT_EQ(pulse.Evaluate(0.5f), 1.0f);
  // With zero slopes at both keys a segment follows s * s * (3 - 2 * s). Time 0.25 is halfway to
  // the key at 0.5, so s = 0.5 and the value is 0.5.
  EXPECT_NEAR(pulse.Evaluate(0.25f), 0.5f, 1e-5f);
  EXPECT_NEAR(pulse.Evaluate(0.75f), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(pulse.Evaluate(1.0f), 0.0f);
}

TEST(AnimationCurveTest, AKeyAtAnExistingTimeReplacesIt) {
  AnimationCurve curve = AnimationCurve::Linear();
  // AddKey returns the key's index in sorted order. Replacing the last key gives index 1 again and
  // leaves the length at 2.
  EXPECT_EQ(curve.AddKey({1.0f, 2.0f, 2.0f, 2.0f}), 1);
  EXPECT_EQ(curve.Length(), 2);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(7.0f), 2.0f);
}

TEST(AnimationCurveTest, KeysWithoutSlopesTakeThemFromTheNeighbours) {
  AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
  EXPECT_EQ(curve.AddKey(0.5f, 1.0f), 1);
  // The new key's slope is its neighbours' line, so the curve stays that line.
  EXPECT_NEAR(curve.Evaluate(0.25f), 0.5f, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(0.75f), 1.5f, 1e-5f);
  // At an end, the slope towards the one neighbour.
  EXPECT_EQ(curve.AddKey(2.0f, 0.0f), 3);
  // The only neighbour is the key at time 1 with value 2, so the slope is (0 - 2) / (2 - 1) = -2.
  EXPECT_FLOAT_EQ(curve.Keys()[3].inTangent, -2.0f);
}

TEST(AnimationCurveTest, EmptyCurveIsTheIdentityAndOneKeyIsConstant) {
  AnimationCurve curve;
  EXPECT_FLOAT_EQ(curve.Evaluate(0.3f), 0.3f);
  curve.AddKey({0.5f, 0.8f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.8f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.8f);
  // An index past the end is ignored, so the single key stays.
  curve.RemoveKey(5);
  EXPECT_EQ(curve.Length(), 1);
  curve.RemoveKey(0);
  EXPECT_EQ(curve.Length(), 0);
}

TEST(AnimationCurveTest, NonFiniteKeysAreRefused) {
  AnimationCurve curve = AnimationCurve::Linear();
  // A NaN time compares false with any other time, so such a key would have no place in the sorted
  // order. A refused key must leave the curve as it was.
  EXPECT_THROW(curve.AddKey({NAN, 0.0f, 0.0f, 0.0f}), ArgumentException);
  EXPECT_THROW(curve.AddKey(0.5f, INFINITY), ArgumentException);
  EXPECT_EQ(curve.Length(), 2);
}

}  // namespace
