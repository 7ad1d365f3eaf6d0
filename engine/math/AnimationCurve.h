#pragma once

#include "engine/math/Mathf.h"

#include <vector>

namespace engine {

/// A key of an AnimationCurve: value at time with the slopes arriving (in) and leaving (out).
/// An infinite tangent makes the segment on that side a step.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// What a curve does before its first key or after its last.
enum class WrapMode {
    Clamp,         ///< hold the end key's value
    ClampForever,  ///< same as Clamp for curves
    Loop,          ///< repeat the keyed span
    PingPong,      ///< repeat it forwards then backwards
};

/// A float over time made of keys joined by cubic Hermite segments.
class AnimationCurve {
public:
    /// A curve with no keys (evaluates to 0).
    AnimationCurve() = default;
    /// A curve through the given keys (sorted by time).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Value at time: 0 with no keys, the key's value with one; outside the keyed span the pre
    /// and post wrap modes decide.
    float Evaluate(float time) const;
    /// Inserts key in time order; returns its index, or -1 (and adds nothing) when a key already
    /// sits at that time.
    int AddKey(const Keyframe& key);
    /// Inserts a key with smooth tangents (the slope between its neighbours; flat when alone).
    int AddKey(float time, float value);
    /// Replaces the key at index with key, re-sorting; if another key already has key's time the
    /// moved key keeps its old time. Returns the moved key's new index (-1 for a bad index).
    int MoveKey(int index, const Keyframe& key);
    /// Removes the key at index (ignored when out of range).
    void RemoveKey(int index);

    /// All keys, sorted by time.
    const std::vector<Keyframe>& keys() const { return keys_; }
    /// Replaces all keys (sorted by time).
    void keys(std::vector<Keyframe> value);
    /// Number of keys.
    int length() const { return static_cast<int>(keys_.size()); }
    /// Key at index (0 <= index < length()).
    const Keyframe& operator[](int index) const { return keys_[static_cast<size_t>(index)]; }
    /// What the curve does before its first key.
    WrapMode preWrapMode() const { return preWrapMode_; }
    void preWrapMode(WrapMode value) { preWrapMode_ = value; }
    /// What the curve does after its last key.
    WrapMode postWrapMode() const { return postWrapMode_; }
    void postWrapMode(WrapMode value) { postWrapMode_ = value; }

    /// Straight line from (timeStart, valueStart) to (timeEnd, valueEnd); a single key when the
    /// times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Ease in and out (flat tangents at both ends); a single key when the times are equal.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// value from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

private:
    float EvaluateInside(float time) const;
    void Sort();

    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::Clamp;
    WrapMode postWrapMode_ = WrapMode::Clamp;
};

}  // namespace engine
