#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {
class Visitor;
}

class LineMeshRenderer;
class PaperSection;

/// Draws a chain of paper sections as one continuous ribbon: once per frame, in the late phase
/// before the line mesh rebuilds, it puts one control point of a line mesh on each section's
/// front end and a last one on the tail's back end (all in its own local space), with the strip's
/// rectangular cross-section. A chain of N sections gives N + 1 points.
class PaperDrawer : public engine::GameBehaviour {
    PC_COMPONENT(PaperDrawer)
public:
    /// Runs before the line mesh renderer's rebuild (0), so the mesh shows this frame's sections.
    static constexpr int kLatePhaseOrder = -100;

    /// The line mesh to feed; none takes the one on the same object at wake.
    engine::Ref<LineMeshRenderer> lineMeshRenderer;
    /// Where the chain to draw starts (the head, or the front of a cut-off piece; the strip sets it);
    /// none draws nothing.
    engine::Ref<PaperSection> firstSection;
    /// Engine frame number of the last placement of the points (-1: never).
    int lastFramePositionsSetted = -1;

    /// The strip's cross-section: (−w/2, −h/2), (−w/2, h/2), (w/2, h/2), (w/2, −h/2) with w, h the
    /// strip's width and thickness; empty without a first section or once it left its strip.
    std::vector<engine::Vector2> GetShape() const;
    /// Places the control points on the chain, at most once per engine frame (see the class).
    void SetPaperPositions();
    /// Gives every control point the current cross-section.
    void SetPaperShapes();

    /// What runs each frame while the game plays: SetPaperPositions.
    void GameUpdate();
    /// Edit-time upkeep for tools: refreshes the shapes, then the positions, when a chain exists.
    void EditorUpdate();

    /// Takes the line mesh on its object if none is set.
    void Awake() override;
    /// Places the points once.
    void Start() override;
    /// Runs GameUpdate (the engine has no edit mode).
    void LatePhase() override { GameUpdate(); }
    /// Before the line mesh renderer.
    int LatePhaseOrder() const override { return kLatePhaseOrder; }

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);
};
