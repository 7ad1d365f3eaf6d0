#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class TextLabel;
class Visitor;
}  // namespace engine

/// Spawns floating world-space texts (a gained or lost score) that pop up with an elastic
/// bounce, hold, rise again and fade away, then destroy themselves.
class TextManager : public engine::GameBehaviour {
    PC_COMPONENT(TextManager)
public:
    /// The manager of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<TextManager> instance;

    /// Template of a floating text: an object carrying a world-space TextLabel.
    engine::Asset<engine::Prefab> TextGameobjectRef;
    /// Texts GetPerfectText picks from.
    std::vector<std::string> perfectTexts;

    /// Scale of a floating text when the caller gives none.
    static constexpr float kDefaultScale = 0.4f;

    // Each overload returns the spawned label (none, logged, when the template has no label).
    // `duration` is the hold between the two rises, `delay` the wait before the text appears, both
    // seconds; `speed` plays the animation faster (2 = twice as fast).

    /// White, above the head of the main strip.
    engine::TextLabel* SpawnText(const std::string& text, float duration, float delay, float speed,
                                 bool alignWithCamera);
    /// At the head of the main strip (the origin without one), scale 0.4, no rotation.
    engine::TextLabel* SpawnText(const std::string& text, const engine::Color& color, float duration,
                                 float delay, float speed, bool alignWithCamera);
    /// At `position` (world space), scale 0.4, no rotation.
    engine::TextLabel* SpawnText(const std::string& text, const engine::Color& color,
                                 const engine::Vector3& position, float duration, float delay, float speed,
                                 bool alignWithCamera);
    /// With a local `scale`, no rotation.
    engine::TextLabel* SpawnText(const std::string& text, const engine::Color& color,
                                 const engine::Vector3& position, const engine::Vector3& scale,
                                 float duration, float delay, float speed, bool alignWithCamera);
    /// The full spawn: world rotation from `eulerAngle` (degrees); with `alignWithCamera` the text
    /// keeps turning with the camera.
    engine::TextLabel* SpawnText(const std::string& text, const engine::Color& color,
                                 const engine::Vector3& position, const engine::Vector3& scale,
                                 const engine::Vector3& eulerAngle, float duration, float delay, float speed,
                                 bool alignWithCamera);

    /// One of perfectTexts, uniformly at random (empty when there are none).
    std::string GetPerfectText() const;

    /// Runs the float-up animation on `object` and its `label`: see the .cpp. A speed that is not
    /// positive plays at 1 (logged once); a negative or non-finite hold or delay counts as 0.
    static void Animate(engine::GameObject* object, engine::TextLabel* label, float duration, float delay,
                        float speed);

    void Awake() override;
    void OnDestroy() override;

    /// The serialised fields: TextGameobjectRef, perfectTexts.
    void Reflect(engine::Visitor& v);
};
