#pragma once

#include "engine/math/Color.h"

#include <vector>

namespace engine {

/// A colour at a place on a gradient (time in [0, 1]); its alpha is ignored.
struct GradientColorKey {
    Color color = Color::white;
    float time = 0;
};

/// An alpha at a place on a gradient (time in [0, 1]).
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

/// How a gradient fills the space between its keys.
enum class GradientMode {
    Blend,  ///< linear blend between neighbouring keys
    Fixed,  ///< each key's value holds from the previous key up to and including its own time
};

/// Colour and alpha keys along [0, 1], evaluated separately and combined; at most 8 of each.
class Gradient {
public:
    static constexpr int kMaxKeys = 8;

    /// White and opaque from 0 to 1.
    Gradient();
    /// Gradient with the given keys (tidied as SetKeys does).
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    /// Colour at time (clamped to [0, 1]); before the first key the first key's value holds,
    /// after the last the last key's. No colour keys read as white, no alpha keys as opaque.
    Color Evaluate(float time) const;
    /// Replaces both key lists: only the first 8 of each are kept, times are clamped to [0, 1]
    /// and keys are sorted by time (equal times keep their order).
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    /// Colour keys, sorted by time; the setter tidies as SetKeys does.
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    void colorKeys(std::vector<GradientColorKey> keys);
    /// Alpha keys, sorted by time; the setter tidies as SetKeys does.
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void alphaKeys(std::vector<GradientAlphaKey> keys);
    /// How the space between keys is filled.
    GradientMode mode() const { return mode_; }
    void mode(GradientMode value) { mode_ = value; }

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
