#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

class Paper;

/// Shows the sections the strip's debug key adds: a ring at the tail, where they grew, and a
/// floating "+N" above the head, where the player looks (and where it stays longest in view of
/// the camera that trails the head). Held down, the key adds a section every frame; the first one shows at
/// once as "+1" and the rest are gathered and shown together at most every minInterval seconds.
class SectionGainFeedback : public engine::GameBehaviour {
    PC_COMPONENT(SectionGainFeedback)
public:
    /// Shortest time between two texts, seconds.
    float minInterval = 0.2f;
    /// Colour of the text and the ring.
    engine::Color color{1.0f, 0.86f, 0.25f, 1.0f};
    /// Where the text appears, from the head (world space).
    engine::Vector3 textOffset{0.0f, 0.6f, 0.0f};
    /// Local scale of the text.
    float textScale = 0.45f;
    /// Seconds the text holds at its first height before it springs away.
    float textDuration = 0.3f;

    /// Sections added since the last text and not shown yet (runtime).
    int pending = 0;

    /// Gathers `count` sections added to `paper`; shows them now when the last text is old enough.
    void OnSectionsAdded(Paper* paper, int count);

    void Awake() override;
    /// Shows what was gathered once minInterval has passed.
    void Update() override;
    void OnDestroy() override;

    /// The serialised fields, in declaration order (minInterval to textDuration).
    void Reflect(engine::Visitor& v);

private:
    void Show();

    engine::Ref<Paper> paper_;
    float lastShown_ = -1.0e9f;
};
