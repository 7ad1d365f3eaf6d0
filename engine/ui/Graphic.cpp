/*
 * Gathers interface geometry as quads that name their texture by index. TextureIndex must run
 * first on the same UiGeometry, because AddRect stores the index it is given without checking it.
 * Graphics without a picture share one white texture, made on first use.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Visitor.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

std::shared_ptr<Texture2D>& White() {
    static std::shared_ptr<Texture2D> white;
    return white;
}

// Drops the shared reference; the next WhiteTexture call then makes a new texture.
PC_PROCESS_STATE_RESET(Engine, "ui.whiteTexture", [] { White().reset(); });

}  // namespace

// Textures are compared by pointer, so two with equal content get separate entries.
int UiGeometry::TextureIndex(const std::shared_ptr<Texture2D>& texture) {
    for (size_t i = 0; i < textures.size(); ++i)
        if (textures[i] == texture) return static_cast<int>(i);
    textures.push_back(texture);
    return static_cast<int>(textures.size() - 1);
}

// An empty or negative rectangle adds nothing, which lets nine-slice callers pass zero-width
// borders.
void UiGeometry::AddRect(const Rect& r, const Rect& uv, const Color& color, int texture) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    UiQuad q;
    q.position[0] = {r.xMin(), r.yMin()};
    q.position[1] = {r.xMin(), r.yMax()};
    q.position[2] = {r.xMax(), r.yMax()};
    q.position[3] = {r.xMax(), r.yMin()};
    q.uv[0] = {uv.xMin(), uv.yMin()};
    q.uv[1] = {uv.xMin(), uv.yMax()};
    q.uv[2] = {uv.xMax(), uv.yMax()};
    q.uv[3] = {uv.xMax(), uv.yMin()};
    q.color = color;
    q.texture = texture;
    quads.push_back(q);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

const std::shared_ptr<Texture2D>& Graphic::WhiteTexture() {
    std::shared_ptr<Texture2D>& white = White();
    if (!white) {
        white = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32);
        white->name = "UI White";
        white->wrapMode = TextureWrapMode::Clamp;
        white->Fill(Color::white);
        white->Apply();
    }
    return white;
}

void Graphic::ReflectGraphic(Visitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
}

}  // namespace engine
