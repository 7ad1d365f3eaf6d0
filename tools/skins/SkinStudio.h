#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace skins {

/// A picture of one skin: straight-alpha RGBA, top row first, square.
struct Portrait {
    int side = 0;
    std::vector<uint8_t> rgba;

    /// Share of the pixels the model covers at least half (0..1).
    float Coverage() const;
    /// Mean colour of the covered pixels, channels 0..1 (black when nothing is covered).
    void MeanColor(float& r, float& g, float& b) const;
};

/// How a model is turned in front of the camera, degrees. The camera looks straight down at the
/// blade's flat side, its edge toward the top of the picture.
struct PortraitPose {
    /// Turn about the vertical, so that the blade runs across the picture on a slant.
    float yaw = 36.0f;
    /// Roll about the blade's own length, so that its bevel and thickness catch the light.
    float tilt = 16.0f;
    /// Width of the picture in world units (the blades are about 0.6 across).
    float span = 0.62f;
};

/// Draws skin models one at a time into a window drawn in memory (SDL's offscreen driver with an
/// OpenGL ES context): each alone in front of an orthographic camera under the game scene's sun and sky
/// light, drawn twice, over black and over white, so that the coverage of every pixel (anti-aliased edges,
/// translucent parts) is recovered exactly. Supersampled twice in each direction.
class SkinStudio {
public:
    SkinStudio();
    ~SkinStudio();
    SkinStudio(const SkinStudio&) = delete;
    SkinStudio& operator=(const SkinStudio&) = delete;

    /// Opens the window for pictures `side` pixels square; false with a reason when no GL
    /// context can be made here.
    bool Open(int side, std::string& error);
    /// Whether Open succeeded.
    bool isOpen() const;

    /// Draws the prefab at `prefabPath` (under the assets folder) posed by `pose`; false with a
    /// reason when it does not load or nothing can be read back.
    bool Render(const std::string& prefabPath, const PortraitPose& pose, Portrait& out, std::string& error);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace skins
