#include "game/paper/visuals/PaperDrawer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/geometry/linemesh/LineMeshRenderer.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <cstddef>

PC_REGISTER_COMPONENT(PaperDrawer)

namespace {
/// Longest chain walked; a longer one can only come from a broken (cyclic) set of links.
constexpr int kMaxChain = 100000;
}  // namespace

std::vector<engine::Vector2> PaperDrawer::GetShape() const {
    const PaperSection* first = firstSection.get();
    const Paper* paper = first ? first->paper.get() : nullptr;
    if (!paper) return {};
    const float w = paper->paperSize.x / 2.0f;
    const float h = paper->paperSize.y / 2.0f;
    return {{-w, -h}, {-w, h}, {w, h}, {w, -h}};
}

void PaperDrawer::SetPaperPositions() {
    const int frame = static_cast<int>(engine::Time::frameCount);
    if (lastFramePositionsSetted >= frame) return;
    lastFramePositionsSetted = frame;

    LineMeshRenderer* line = lineMeshRenderer.get();
    if (!line) return;
    PaperSection* first = firstSection.get();
    if (!first) {
        if (line->count() > 0) line->ClearLine();
        return;
    }

    const engine::Transform* self = transform();
    // A point that is new to the line takes the strip's cross-section (a section that left its
    // strip has none to give, and the point keeps the renderer's default). Worked out only when
    // a point is added: every frame the points are only moved.
    std::vector<engine::Vector2> shape;
    bool shapeKnown = false;
    auto ensurePoint = [&](int index) {
        if (line->count() >= index + 1) return;
        if (!shapeKnown) {
            shape = GetShape();
            shapeKnown = true;
        }
        line->Add();
        if (!shape.empty()) line->SetShape(index, shape);
    };

    int walked = 0;
    PaperSection* last = nullptr;
    for (PaperSection* s = first; s && walked < kMaxChain; s = s->nextSection.get()) {
        ensurePoint(walked);
        const engine::Vector3 front = s->transform()->TransformPoint({0.0f, 0.0f, s->lenght() / 2.0f});
        line->SetPosition(walked, self->InverseTransformPoint(front));
        last = s;
        ++walked;
    }

    ensurePoint(walked);
    const engine::Vector3 back = last->transform()->TransformPoint({0.0f, 0.0f, -last->lenght() / 2.0f});
    line->SetPosition(walked, self->InverseTransformPoint(back));
    for (int i = line->count() - 1; i > walked; --i)
        line->RemoveAt(i, true);
}

void PaperDrawer::SetPaperShapes() {
    LineMeshRenderer* line = lineMeshRenderer.get();
    if (!line) return;
    const std::vector<engine::Vector2> shape = GetShape();
    if (shape.empty()) return;
    for (int i = 0; i < line->count(); ++i)
        line->SetShape(i, shape);
}

void PaperDrawer::GameUpdate() {
    SetPaperPositions();
}

void PaperDrawer::EditorUpdate() {
    if (!firstSection) return;
    SetPaperShapes();
    SetPaperPositions();
}

void PaperDrawer::Awake() {
    if (!lineMeshRenderer) lineMeshRenderer = GetComponent<LineMeshRenderer>();
}

void PaperDrawer::Start() {
    SetPaperPositions();
}

void PaperDrawer::Reflect(engine::Visitor& v) {
    v.Field("lineMeshRenderer", lineMeshRenderer);
    v.Field("firstSection", firstSection);
    v.Field("lastFramePositionsSetted", lastFramePositionsSetted);
}
