// Pictures of skin models. Each model is drawn twice in the same pose, over black (B) and over
// white (W): for a pixel of coverage a and colour C, B = a·C and W = a·C + (1 − a), so
// a = 1 − (W − B) and C = B / a. The picture is drawn at twice its size and each 2×2 block is
// averaged (in premultiplied colour), which smooths the edges beyond the window's multisampling.
#include "tools/skins/SkinStudio.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace skins {

// Opens one window, engine and lit scene, then reuses them for picture after picture. Open has to
// succeed before Render, which hangs a model under the shared pivot, has State::Draw capture it
// over each background, removes it and combines the two captures into a Portrait. The Portrait's
// own measures then work on the finished pixels alone, counting a pixel as covered from alpha 128
// upwards.
float Portrait::Coverage() const {
    if (side <= 0) return 0.0f;
    size_t covered = 0;
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] >= 128) ++covered;
    return static_cast<float>(covered) / static_cast<float>(side * side);
}

// Uses the same alpha threshold as Coverage and weighs each pixel that passes it equally, whatever
// its alpha. With no such pixel the divisor becomes 1, which avoids 0 / 0.
void Portrait::MeanColor(float& r, float& g, float& b) const {
    double sum[3] = {0, 0, 0};
    size_t covered = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i + 3] < 128) continue;
        for (int c = 0; c < 3; ++c)
            sum[c] += rgba[i + static_cast<size_t>(c)] / 255.0;
        ++covered;
    }
    const double n = covered ? static_cast<double>(covered) : 1.0;
    r = static_cast<float>(sum[0] / n);
    g = static_cast<float>(sum[1] / n);
    b = static_cast<float>(sum[2] / n);
}

namespace {

// Sets the window size, the square cut from the view and the averaging block together: a side of
// 200 is drawn at 400.
constexpr int kSupersample = 2;

}  // namespace

// The window is declared before the engine, so it is also destroyed after it. The engine is
// optional because it can only be built once the window is open. The camera and pivot pointers are
// borrowed from the scene and are not deleted here.
struct SkinStudio::State {
    engine::GameWindow window;
    std::optional<engine::Engine> engine;
    engine::Camera* camera = nullptr;
    engine::Transform* pivot = nullptr;
    int side = 0;

    /// One frame over `background`; the central square of the game view, `side` × kSupersample.
    bool Draw(const engine::Color& background, std::vector<uint8_t>& square, std::string& error) {
        camera->backgroundColor(background);
        window.BeginFrame();
        engine->Tick(1.0f / 60.0f);
        std::vector<uint8_t> view;
        int w = 0;
        int h = 0;
        // The view is read before Present, because a swap may leave the back buffer undefined. The
        // result is kept for later, so the frame that was begun is presented even when reading
        // fails.
        const bool read = engine::RenderSystem::Of(*engine)->ReadGameView(view, w, h);
        window.Present();
        const int big = side * kSupersample;
        // A view smaller than the square would give negative offsets below and a copy from outside
        // the buffer.
        if (!read || w < big || h < big) {
            error = "the game view could not be read back";
            return false;
        }
        // For a 400 x 712 view and a square of 400, x0 is 0 and y0 is 156.
        const int x0 = (w - big) / 2;
        const int y0 = (h - big) / 2;
        square.assign(static_cast<size_t>(big) * static_cast<size_t>(big) * 4, 0);
        for (int y = 0; y < big; ++y)
            std::copy_n(view.begin() + (static_cast<ptrdiff_t>(y0 + y) * w + x0) * 4, big * 4,
                        square.begin() + static_cast<ptrdiff_t>(y) * big * 4);
        return true;
    }
};

SkinStudio::SkinStudio() = default;

SkinStudio::~SkinStudio() {
    if (!state_) return;
    // The engine goes first, while its window and GL context still exist.
    state_->engine.reset();
    state_->window.Close();
}

bool SkinStudio::isOpen() const {
    return state_ && state_->engine.has_value();
}

bool SkinStudio::Open(int side, std::string& error) {
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.side = side;
    engine::LaunchOptions options;
    const int big = side * kSupersample;
    // The game view keeps the phone's 9:16; the picture is its central square.
    options.windowWidth = big;
    // Adding 8 rounds the division up: a width of 400 gives 6408 / 9 = 712, so the window is never
    // shorter than 9:16 asks for.
    options.windowHeight = (big * 16 + 8) / 9;
    options.windowSizeGiven = true;
    options.vsync = false;
    options.fps = 0;
    if (!s.window.Open(options, true) || !s.window.hasGLContext()) {
        error = "no window with an OpenGL ES context can be opened here";
        // Dropping the state makes isOpen return false and leaves the destructor nothing to close.
        state_.reset();
        return false;
    }
    s.engine.emplace();
    engine::RenderSettings::fog(false);
    // The game scene's sky light and sun, so that the pictures match the skins in play.
    engine::RenderSettings::ambientLight({0.44f, 0.47f, 0.56f, 1});

    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->tag(engine::Camera::kMainCameraTag);
    cam->transform()->position({0, 3, 0});
    cam->transform()->eulerAngles({90, 0, 0});
    s.camera = cam->AddComponent<engine::Camera>();
    // The clear colour has to fill the whole background, since Render works out coverage from how
    // each pixel differs between the two clears.
    s.camera->clearFlags(engine::CameraClearFlags::SolidColor);
    s.camera->orthographic(true);
    // From a camera height of 3 and looking straight down, these planes keep heights from 2.5 to
    // -3 in view.
    s.camera->nearClipPlane(0.5f);
    s.camera->farClipPlane(6.0f);

    engine::GameObject* key = engine::GameObject::Create("Key light");
    key->transform()->eulerAngles({50, -30, 0});
    engine::Light* light = key->AddComponent<engine::Light>();
    light->color({1.0f, 0.97f, 0.92f, 1});
    light->intensity(0.8f);

    s.pivot = engine::GameObject::Create("Pivot")->transform();
    return true;
}

bool SkinStudio::Render(const std::string& prefabPath, const PortraitPose& pose, Portrait& out,
                        std::string& error) {
    if (!isOpen()) {
        error = "the studio is not open";
        return false;
    }
    State& s = *state_;
    engine::Asset<engine::Prefab> prefab = engine::Assets::Load<engine::Prefab>(prefabPath);
    if (!prefab) {
        error = "no prefab at \"" + prefabPath + "\"";
        return false;
    }
    // The right-hand rotation acts first, so the model rolls by its tilt before it turns about the
    // vertical.
    s.pivot->localRotation(engine::Quaternion::Euler({0, -pose.yaw, 0}) *
                           engine::Quaternion::Euler({pose.tilt, 0, 0}));
    engine::GameObject* model = engine::Instantiate(prefab, s.pivot);
    if (!model) {
        error = "\"" + prefabPath + "\" could not be built";
        return false;
    }
    // Centre the model's mesh on the pivot.
    engine::Vector3 centre = engine::Vector3::zero;
    if (auto* filter = model->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh())
        centre = filter->sharedMesh()->bounds().center();
    // Puts the mesh centre on the pivot so that posing turns the model in place. This takes the
    // centre as an offset in the pivot's space, which holds for a model root without rotation or
    // scale of its own.
    model->transform()->localPosition(-centre);
    // The size is half the view's height, while span is its width. A span of 0.62 gives about
    // 0.551, so the view is 1.102 units tall and its central square 0.62 across.
    s.camera->orthographicSize(pose.span * 16.0f / 9.0f / 2.0f);

    std::vector<uint8_t> black;
    std::vector<uint8_t> white;
    const bool drawn =
        s.Draw(engine::Color::black, black, error) && s.Draw(engine::Color::white, white, error);
    // Runs before the result is checked, so a failed draw leaves no model behind to show up in the
    // next picture.
    engine::Object::DestroyImmediate(model);
    if (!drawn) return false;

    const int big = s.side * kSupersample;
    // `out` is changed only from here on, so a failed Render leaves the caller's portrait as it
    // was.
    out.side = s.side;
    out.rgba.assign(static_cast<size_t>(s.side) * static_cast<size_t>(s.side) * 4, 0);
    for (int y = 0; y < s.side; ++y) {
        for (int x = 0; x < s.side; ++x) {
            float premultiplied[3] = {0, 0, 0};
            float alpha = 0.0f;
            for (int dy = 0; dy < kSupersample; ++dy) {
                for (int dx = 0; dx < kSupersample; ++dx) {
                    const size_t i = (static_cast<size_t>(y * kSupersample + dy) * static_cast<size_t>(big) +
                                      static_cast<size_t>(x * kSupersample + dx)) *
                                     4;
                    // Each channel gives its own estimate of the coverage, and the three are
                    // averaged. A channel at 64 over black and 191 over white gives 1 - 127 / 255,
                    // about 0.5.
                    float a = 0.0f;
                    for (int c = 0; c < 3; ++c)
                        a += 1.0f -
                             (white[i + static_cast<size_t>(c)] - black[i + static_cast<size_t>(c)]) / 255.0f;
                    a = std::clamp(a / 3.0f, 0.0f, 1.0f);
                    alpha += a;
                    // The capture over black is already multiplied by coverage, so empty samples
                    // add nothing to the colour.
                    for (int c = 0; c < 3; ++c)
                        premultiplied[c] += black[i + static_cast<size_t>(c)] / 255.0f;
                }
            }
            const float n = static_cast<float>(kSupersample * kSupersample);
            alpha /= n;
            uint8_t* p = out.rgba.data() +
                         (static_cast<size_t>(y) * static_cast<size_t>(s.side) + static_cast<size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) {
                // Dividing by the averaged alpha keeps edges from darkening: with two of four
                // samples pure red, 0.5 / 0.5 gives full red at half alpha. Nearly empty pixels
                // become black instead of dividing by almost zero.
                const float straight = alpha > 1e-4f ? premultiplied[c] / n / alpha : 0.0f;
                p[c] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            }
            // Needs no clamp, because every sample's alpha was already held to 0..1.
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return true;
}

}  // namespace skins
