#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Vector4.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace engine {

class Font;

/// Screen text in its rect transform's rectangle, laid out by the same engine as the world's
/// TextLabel: UTF-8 with '\n' breaks, alignment inside the rectangle less its margins, optional
/// wrapping at the rectangle's width, optional auto-size (the largest size between the bounds at
/// which the text fits), and `<sprite=N>` drawing sprite N of `spriteAsset` inline. Glyphs are
/// rasterised at a pixel size close to the one shown, so text stays sharp at any window size.
class Text : public Graphic {
    PC_COMPONENT(Text)
public:
    Text();

    /// The text, UTF-8.
    const std::string& text() const { return text_; }
    void text(std::string value) { text_ = std::move(value); }
    /// fontconfig pattern of the face ("DejaVu Sans:bold" unless set).
    const std::string& font() const { return font_; }
    void font(std::string value) { font_ = std::move(value); }
    /// Canvas units per em (the largest size tried when autoSize is on).
    float fontSize() const { return fontSize_; }
    void fontSize(float value) { fontSize_ = value; }
    HorizontalAlignment alignment() const { return alignment_; }
    void alignment(HorizontalAlignment value) { alignment_ = value; }
    VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void verticalAlignment(VerticalAlignment value) { verticalAlignment_ = value; }
    /// Space kept free inside the rectangle: x left, y bottom, z right, w top (canvas units).
    const Vector4& margins() const { return margins_; }
    void margins(const Vector4& value) { margins_ = value; }
    /// Lines wrap at the rectangle's width (less the margins).
    bool wrap() const { return wrap_; }
    void wrap(bool value) { wrap_ = value; }
    /// Shrinks the size from fontSize down to at most fontSizeMin until the text fits.
    bool autoSize() const { return autoSize_; }
    void autoSize(bool value) { autoSize_ = value; }
    float fontSizeMin() const { return fontSizeMin_; }
    void fontSizeMin(float value) { fontSizeMin_ = value; }
    /// Sprites that `<sprite=N>` tags show (N-th of the atlas); none draws no inline sprites.
    const Asset<SpriteAtlas>& spriteAsset() const { return spriteAsset_; }
    void spriteAsset(Asset<SpriteAtlas> value) { spriteAsset_ = std::move(value); }

    /// The size the text was last laid out at (after auto-size), canvas units per em.
    float resolvedFontSize() const { return resolvedSize_; }
    /// The last layout, in rect space (quads placed in the rectangle).
    const TextLayoutResult& lastLayout() const { return layout_; }

    void Populate(const Rect& rect, UiGeometry& out) override;

    /// The serialised settings: color, raycastTarget, then text, font, fontSize, alignment,
    /// verticalAlignment, margins, wrap, autoSize, fontSizeMin, spriteAsset.
    void Reflect(Visitor& v);

private:
    void Relayout(const Rect& inner, float pixelsPerUnit);

    std::string text_;
    std::string font_ = "DejaVu Sans:bold";
    float fontSize_ = 48.0f;
    HorizontalAlignment alignment_ = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Middle;
    Vector4 margins_{0.0f, 0.0f, 0.0f, 0.0f};
    bool wrap_ = false;
    bool autoSize_ = false;
    float fontSizeMin_ = 12.0f;
    Asset<SpriteAtlas> spriteAsset_;

    // The last layout and what it was made from.
    TextLayoutResult layout_;
    std::shared_ptr<Font> fontObject_;
    float resolvedSize_ = 0.0f;
    // The settings the layout was made with; the text and the font name are kept beside them and
    // compared in place, so that a steady frame copies (and allocates) nothing.
    struct Key {
        float fontSize = 0, fontSizeMin = 0, width = 0, height = 0, atlasSize = 0;
        int alignment = 0, vertical = 0;
        bool wrap = false, autoSize = false;
        Color color;
        uint64_t fontVersion = 0;
        bool operator==(const Key&) const = default;
    } key_;
    std::string keyText_, keyFont_;
    bool laidOut_ = false;
};

}  // namespace engine
