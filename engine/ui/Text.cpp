// Screen text. The layout is cached with everything it depends on (text, settings, rectangle,
// the pixels per canvas unit and the font atlas' version) and redone only when one of them
// moves. Auto-size searches the largest fitting size by bisection with the font of the largest
// size, then lays out once more at the size found.
#include "engine/ui/Text.h"

#include "engine/assets/Visitor.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(Text)

namespace {

/// The atlas pixel size for text shown `emPixels` pixels per em: the next of a few steps, so
/// that texts of similar sizes share an atlas.
int AtlasPixelSize(float emPixels) {
    static constexpr int kSizes[] = {24, 32, 48, 64, 96, 128};
    for (int size : kSizes)
        if (static_cast<float>(size) >= emPixels * 0.95f) return size;
    return kSizes[std::size(kSizes) - 1];
}

}  // namespace

Text::Text() {
    raycastTarget_ = false;
}

void Text::Relayout(const Rect& inner, float pixelsPerUnit) {
    TextLayoutSettings settings;
    settings.horizontal = alignment_;
    settings.vertical = verticalAlignment_;
    settings.color = color_;
    settings.wrapWidth = wrap_ ? std::max(inner.width, 1e-3f) : 0.0f;
    const float maxSize = std::max(fontSize_, 0.0f);
    float size = maxSize;
    if (autoSize_ && maxSize > 0.0f) {
        std::shared_ptr<Font> probe = Font::Find(font_, AtlasPixelSize(maxSize * pixelsPerUnit));
        if (probe) {
            auto fits = [&](float s) {
                settings.fontSize = s;
                const TextLayoutResult r = TextLayout::Layout(*probe, text_, settings);
                return r.width <= inner.width + 1e-3f && r.height <= inner.height + 1e-3f;
            };
            if (!fits(maxSize)) {
                float lo = std::min(std::max(fontSizeMin_, 0.1f), maxSize), hi = maxSize;
                if (fits(lo)) {
                    for (int i = 0; i < 10; ++i) {
                        const float mid = (lo + hi) * 0.5f;
                        (fits(mid) ? lo : hi) = mid;
                    }
                }
                size = lo;
            }
        }
    }
    resolvedSize_ = size;
    settings.fontSize = size;
    fontObject_ = Font::Find(font_, AtlasPixelSize(size * pixelsPerUnit));
    layout_ = fontObject_ ? TextLayout::Layout(*fontObject_, text_, settings) : TextLayoutResult{};
    // Place the block in the rectangle: the layout's origin is its alignment point.
    Vector2 origin{inner.center().x, inner.center().y};
    if (alignment_ == HorizontalAlignment::Left) origin.x = inner.xMin();
    if (alignment_ == HorizontalAlignment::Right) origin.x = inner.xMax();
    if (verticalAlignment_ == VerticalAlignment::Top) origin.y = inner.yMax();
    if (verticalAlignment_ == VerticalAlignment::Bottom) origin.y = inner.yMin();
    for (TextQuad& q : layout_.quads) {
        q.min += origin;
        q.max += origin;
    }
}

void Text::Populate(const Rect& rect, UiGeometry& out) {
    const Rect inner{rect.x + margins_.x, rect.y + margins_.y, rect.width - margins_.x - margins_.z,
                     rect.height - margins_.y - margins_.w};
    const float pixelsPerUnit = out.pixelsPerUnit > 0.0f ? out.pixelsPerUnit : 1.0f;
    Key key{fontSize_,
            fontSizeMin_,
            inner.width,
            inner.height,
            static_cast<float>(AtlasPixelSize(std::max(fontSize_, 0.0f) * pixelsPerUnit)),
            static_cast<int>(alignment_),
            static_cast<int>(verticalAlignment_),
            wrap_,
            autoSize_,
            color_,
            fontObject_ ? fontObject_->layoutVersion() : 0};
    if (!laidOut_ || !(key == key_) || text_ != keyText_ || font_ != keyFont_) {
        Relayout(inner, pixelsPerUnit);
        key.fontVersion = fontObject_ ? fontObject_->layoutVersion() : 0;
        key_ = key;
        keyText_ = text_;
        keyFont_ = font_;
        laidOut_ = true;
    }
    if (!fontObject_) return;
    // A layout that rasterised new glyphs can move the atlas; lay out again on the new one.
    if (fontObject_->layoutVersion() != key_.fontVersion) {
        Relayout(inner, pixelsPerUnit);
        key_.fontVersion = fontObject_->layoutVersion();
    }
    fontObject_->ApplyAtlas();
    const int glyphs = out.TextureIndex(fontObject_->atlas());
    const SpriteAtlas* atlas = spriteAsset_.get();
    const int sprites = atlas && atlas->texture ? out.TextureIndex(atlas->texture.shared()) : -1;
    for (const TextQuad& q : layout_.quads) {
        Rect uv{q.uvMin.x, q.uvMin.y, q.uvMax.x - q.uvMin.x, q.uvMax.y - q.uvMin.y};
        int texture = glyphs;
        if (q.sprite) {
            const std::shared_ptr<Sprite> sprite = atlas ? atlas->At(q.spriteIndex) : nullptr;
            if (!sprite || sprites < 0) continue;
            uv = sprite->uv();
            texture = sprites;
        }
        out.AddRect({q.min.x, q.min.y, q.max.x - q.min.x, q.max.y - q.min.y}, uv, q.color, texture);
    }
}

void Text::Reflect(Visitor& v) {
    ReflectGraphic(v);
    v.Field("text", text_);
    v.Field("font", font_);
    v.Field("fontSize", fontSize_);
    v.Field("alignment", alignment_);
    v.Field("verticalAlignment", verticalAlignment_);
    v.Field("margins", margins_);
    v.Field("wrap", wrap_);
    v.Field("autoSize", autoSize_);
    v.Field("fontSizeMin", fontSizeMin_);
    v.Field("spriteAsset", spriteAsset_);
}

}  // namespace engine
