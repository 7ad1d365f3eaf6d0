// Curve segments are cubic Hermite: between keys a and b, with s = (t - a.time) / dt,
//   value = h00(s) a.value + h10(s) dt a.outTangent + h01(s) b.value + h11(s) dt b.inTangent,
// so each key's value is hit exactly and the slope leaving a is a.outTangent, the slope
// arriving at b is b.inTangent. Keys stay sorted by time with no two at the same time.
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Blends from a to b for a time between them, with dt scaling the tangents because they are slopes
// per unit of time while s runs from 0 to 1.
float Hermite(const Keyframe& a, const Keyframe& b, float t) {
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return a.value;
    // An infinite slope would turn the sum into infinity, or NaN where its weight is 0, so the
    // segment holds a.value. The jump to b.value comes at b.time, where EvaluateInside picks b as
    // the left key.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    this->keys(std::move(keys));
}

void AnimationCurve::keys(std::vector<Keyframe> value) {
    keys_ = std::move(value);
    Sort();
}

void AnimationCurve::Sort() {
    // The binary searches in AddKey, MoveKey and EvaluateInside need this order.
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float span = end - start;
    if (time < start || time > end) {
        // The keys all share one time, so there is no period to wrap by and the nearer end's value
        // is returned.
        if (span <= 0.0f) return time < start ? keys_.front().value : keys_.back().value;
        const WrapMode mode = time < start ? preWrapMode_ : postWrapMode_;
        switch (mode) {
            case WrapMode::Loop:
                // Wrapping is measured from the first key, not from time 0. With keys from 2 to 5,
                // time 6 is 4 past the start; Loop takes that to 1 and evaluates at 3, while
                // PingPong takes it to 2 and evaluates at 4.
                time = start + Mathf::Repeat(time - start, span);
                break;
            case WrapMode::PingPong:
                time = start + Mathf::PingPong(time - start, span);
                break;
            case WrapMode::Clamp:
            case WrapMode::ClampForever:
                return time < start ? keys_.front().value : keys_.back().value;
        }
    }
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    // Returning at both ends means the search below finds neither begin() nor end(), so next - 1
    // and next are both real keys.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // lower_bound gives the first key not earlier than the new one, which is both the insertion
    // place and the only spot to look for an equal time.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe{time, value, 0.0f, 0.0f});
    if (index < 0) return index;
    const size_t i = static_cast<size_t>(index);
    // A missing neighbour is replaced by the new key itself, so at either end the slope is
    // one-sided. Between (0, 0) and (2, 4) a new key gets slope 4 / 2 = 2 whatever its own value.
    // The neighbours keep their tangents.
    const Keyframe& prev = i > 0 ? keys_[i - 1] : keys_[i];
    const Keyframe& next = i + 1 < keys_.size() ? keys_[i + 1] : keys_[i];
    float slope = 0.0f;
    if (next.time > prev.time) slope = (next.value - prev.value) / (next.time - prev.time);
    keys_[i].inTangent = slope;
    keys_[i].outTangent = slope;
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    const size_t i = static_cast<size_t>(index);
    // A copy, since key may refer to an element of keys_ that the erase below shifts or removes.
    Keyframe moved = key;
    for (size_t j = 0; j < keys_.size(); ++j) {
        // Skipping index i lets a key be replaced at its own time.
        if (j != i && keys_[j].time == key.time) {
            moved.time = keys_[i].time;
            break;
        }
    }
    keys_.erase(keys_.begin() + index);
    // The search runs after the erase, so the returned index counts the final list: with keys at
    // 0, 1 and 2, moving index 0 to time 1.5 returns 1.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), moved, ByTime);
    const auto inserted = keys_.insert(at, moved);
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    // Keys after this one move down by one index.
    keys_.erase(keys_.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
    // Times given in reverse also work: both differences change sign, so the slope is the same,
    // and the constructor sorts the keys.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
    // With flat ends only the value weights count: from 0 to 10 over times 0 to 4, time 1 gives s
    // = 0.25 and 1.5625, where a line would give 2.5.
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

}  // namespace engine
