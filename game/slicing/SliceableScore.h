#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/slicing/SliceReaction.h"

namespace engine {
class Visitor;
}
struct SliceResult;

/// Adds score for a cut and shows it as a floating "+N".
class SliceableScore : public SliceReaction {
    PC_COMPONENT(SliceableScore)
public:
    int score = 1;
    bool showText = true;
    engine::Color color{1, 1, 1, 1};
    /// Offset of the text: x and z from the object, y from the cut centre (world units).
    engine::Vector3 offset{0.0f, 0.5f, 0.0f};

    void Reflect(engine::Visitor& v);
    /// Slice done: adds the score and shows "+score" at TextPosition.
    void AddScore(const SliceResult& result);
    /// Where the text goes: (object x + offset.x, cut centre y + offset.y, object z + offset.z).
    engine::Vector3 TextPosition(const SliceResult& result) const;

protected:
    void Subscribe(Sliceable& target) override;
};
