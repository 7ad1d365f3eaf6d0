#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Font;
class Material;
class Texture2D;
class Visitor;

/// World-space text in the object's XY plane, read from -z (two-sided). Glyphs come from a
/// shared font atlas; `<sprite=N>` tags draw cell N of `spriteAsset`, a sheet cut into a grid of
/// `spriteColumns` square cells counted left to right from the top row. The text draws in the
/// transparent queue (plus `sortingOrder`). The mesh is rebuilt only when the text or a setting
/// changes, or when the font atlas moved.
class TextLabel : public Renderer {
    PC_COMPONENT(TextLabel)
public:
    /// Pixels per em the glyphs are rasterised at.
    static constexpr int kAtlasPixelSize = 64;

    TextLabel();
    ~TextLabel() override;

    /// The text, UTF-8, with '\n' line breaks and sprite tags.
    const std::string& text() const { return text_; }
    void text(std::string value);
    /// World units per em.
    float fontSize() const { return fontSize_; }
    void fontSize(float value);
    /// Colour of the glyphs (sprites take only its alpha).
    const Color& color() const { return color_; }
    void color(const Color& value);
    /// Where lines sit across the object's position.
    HorizontalAlignment alignment() const { return alignment_; }
    void alignment(HorizontalAlignment value);
    /// Where the block of lines sits up and down around the object's position.
    VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void verticalAlignment(VerticalAlignment value);
    /// Lines wrap past this width (world units); 0 never wraps.
    float wrapWidth() const { return wrapWidth_; }
    void wrapWidth(float value);
    /// Added to the transparent queue: higher orders draw later (on top).
    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int value);
    /// fontconfig pattern of the face ("DejaVu Sans:bold" unless set).
    const std::string& font() const { return font_; }
    void font(std::string value);
    /// Sheet that inline sprites are cut from; none draws no sprites.
    const Asset<Texture2D>& spriteAsset() const { return spriteAsset_; }
    void spriteAsset(Asset<Texture2D> value);
    /// Grid columns of the sprite sheet (at least 1).
    int spriteColumns() const { return spriteColumns_; }
    void spriteColumns(int value);

    /// Width of the widest line, world units (before the transform's scale).
    float preferredWidth() const;
    /// Height of the block of lines, world units (before the transform's scale).
    float preferredHeight() const;

    /// The text mesh, rebuilt now when out of date: sub-mesh 0 holds the glyphs, 1 the sprites.
    const Mesh& mesh() const;
    /// The last layout, rebuilt now when out of date.
    const TextLayoutResult& layout() const;
    /// How many times the mesh was built.
    int rebuildCount() const { return rebuildCount_; }
    /// The font in use, null when no font file could be found.
    Font* fontAsset() const;
    /// The material the glyphs draw with (its colour tints the whole label).
    Material& fontMaterial() { return *glyphMaterial_; }

    /// Texture coordinates of cell `index` in a sheet of `columns` square cells per row.
    static void SpriteCell(const Texture2D& sheet, int columns, int index, Vector2& uvMin, Vector2& uvMax);

    Bounds bounds() const override;
    void Render(RenderQueue& queue) override;

    /// The serialised settings: Renderer's, then text, fontSize, color, alignment,
    /// verticalAlignment, wrapWidth, sortingOrder, font, spriteAsset, spriteColumns.
    void Reflect(Visitor& v);

private:
    void MarkDirty() { dirty_ = true; }
    void Rebuild() const;
    bool OutOfDate() const;

    std::string text_;
    float fontSize_ = 1.0f;
    Color color_ = Color::white;
    HorizontalAlignment alignment_ = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Middle;
    float wrapWidth_ = 0.0f;
    int sortingOrder_ = 0;
    std::string font_ = "DejaVu Sans:bold";
    Asset<Texture2D> spriteAsset_;
    int spriteColumns_ = 1;

    mutable bool dirty_ = true;
    mutable std::shared_ptr<Font> fontObject_;
    mutable std::string loadedFont_;
    mutable uint64_t fontLayoutVersion_ = 0;
    mutable TextLayoutResult layout_;
    mutable Mesh mesh_{"Text"};
    mutable int rebuildCount_ = 0;
    std::shared_ptr<Material> glyphMaterial_;
    std::shared_ptr<Material> spriteMaterial_;
};

}  // namespace engine
