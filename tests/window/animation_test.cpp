/*
 * Steps the volume meter and the tweens by hand, with the elapsed amount passed in, so no window
 * or clock takes part.
 */
#include "window/meters.hpp"
#include "window/tweens.hpp"

#include <gtest/gtest.h>

namespace wh {
namespace {

TEST(Meters, JumpUpFallSlowlyAndRestAtTheFloor) {
    SynthState state{.display_meter = Vec2{-20, -75}};
    EXPECT_TRUE(decay_volume_meter(8, {0, 0}, meter_of(state)));
    // Both sides fall by 8, but -75 would reach -83 and stops at the floor of -80.
    EXPECT_EQ(state.display_meter.get(), (Vec2{-28, -80}));
    decay_volume_meter(100, {0, 1}, meter_of(state));
    EXPECT_EQ(state.display_meter.get(), (Vec2{-80, 0}));
    EXPECT_FALSE(state.display_clipped);

    // A volume above 1 sets the clipped mark, which outlasts the fall back to the floor.
    decay_volume_meter(100, {1.01f, 0}, meter_of(state));
    decay_volume_meter(100, {0, 0}, meter_of(state));
    EXPECT_FALSE(decay_volume_meter(100, {0, 0}, meter_of(state)));
    EXPECT_TRUE(state.display_clipped);
}

TEST(Tweens, RunTheirStepsInTurnAndAreReplacedByANewStart) {
    Tweens tweens;
    const auto value = [&](TweenKey key) { return tweens.get_tween_value(AnimObj_DragPasteButton, key, -1); };
    tweens.start_tween(AnimObj_DragPasteButton, {TweenKey_OffsetX, 200, 0, 0.2f});
    tweens.start_tween(AnimObj_DragPasteButton, {TweenKey_Rotation, 0, 8, 0.2f});
    tweens.chain_tween(AnimObj_DragPasteButton, {TweenKey_Rotation, 4, 0, 0.05f});
    // The later start on the same object dropped this tween, so the fallback of -1 comes back.
    EXPECT_EQ(value(TweenKey_OffsetX), -1);
    // At 0.2 s the chained tween takes over, so the value is its first 4 and not the 8 that ended
    // the one before.
    for (const float expected : {2, 4, 6, 4, -1}) {
        EXPECT_TRUE(tweens.advance(0.05));
        EXPECT_FLOAT_EQ(value(TweenKey_Rotation), expected);
    }
    EXPECT_FALSE(tweens.advance(0.05));
}

} // namespace
} // namespace wh
