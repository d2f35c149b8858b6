/*
 * Reads and advances the front step of each chain; advance() drops finished steps and then emptied
 * chains, which is what lets both methods call front() without a check.
 */
#include "window/tweens.hpp"

namespace wh {

float Tweens::get_tween_value(AnimObjId object, TweenKey key, float fallback) const {
    const auto chain = chains_.find(object);
    if (chain == chains_.end() || chain->second.front().key != key) {
        return fallback;
    }
    const TweenData& step = chain->second.front();
    return step.from + (step.to - step.from) * step.progress;
}

bool Tweens::advance(double delta) {
    // Taken before anything is erased, so the call that finishes the last step still returns true.
    const bool any = !chains_.empty();
    for (auto& [object, steps] : chains_) {
        TweenData& step = steps.front();
        const float speed = 1 / step.duration;
        step.progress = static_cast<float>(step.progress + speed * delta);
        if (step.progress >= 1) {
            steps.pop_front();
        }
    }
    std::erase_if(chains_, [](const auto& chain) { return chain.second.empty(); });
    return any;
}

} // namespace wh
