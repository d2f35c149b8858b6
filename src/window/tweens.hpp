// The window's small animations: for each animated object a chain of linear steps, run one after another.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

namespace wh {

enum AnimObjId : int32_t { AnimObj_DragPasteButton = 1, AnimObj_PitchGuideHighlight };

/// Which value of its object a step moves.
enum TweenKey : int32_t {
    TweenKey_OffsetX = 1, ///< In pixels.
    TweenKey_Rotation,    ///< In radians.
    TweenKey_Level,
};

struct TweenData {
    TweenKey key;
    float from;
    float to;
    float duration;     ///< In seconds.
    float progress = 0; ///< 0 to 1.
};

class Tweens {
public:
    /// Replaces the object's chain.
    void start_tween(AnimObjId object, const TweenData& step) { chains_[object] = {step}; }
    void chain_tween(AnimObjId object, const TweenData& step) { chains_[object].push_back(step); }

    /// `fallback` unless the object's current step moves `key`.
    float get_tween_value(AnimObjId object, TweenKey key, float fallback) const;

    /// Moves every chain on by `delta` seconds, and says whether there was any.
    bool advance(double delta);

private:
    std::map<AnimObjId, std::deque<TweenData>> chains_; ///< None is empty.
};

} // namespace wh
