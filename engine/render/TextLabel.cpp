/*
 * Turns a string into a two-part quad mesh, glyphs and inline sprites, and submits each part with
 * its own material. Setters only mark the label dirty; the work waits until mesh(), layout(), a
 * preferred size, bounds() or Render() asks for it and OutOfDate() agrees. Rebuild() then runs the
 * text layout and refills the cached mesh. These caches are mutable so that const getters can
 * refresh them, which means the references handed out show new contents after a later rebuild.
 */
#include "engine/render/TextLabel.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBounds.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

PC_REGISTER_COMPONENT(TextLabel)

TextLabel::TextLabel()
    : glyphMaterial_(std::make_shared<Material>("builtin:text")),
      spriteMaterial_(std::make_shared<Material>("builtin:text")) {
    glyphMaterial_->name = "Text";
    spriteMaterial_->name = "Text Sprites";
    // Glyphs sample the font atlas and sprites sample the sheet, so each needs its own material;
    // both must stay in the same queue.
    glyphMaterial_->renderQueue(Material::kTransparentQueue);
    spriteMaterial_->renderQueue(Material::kTransparentQueue);
    mesh_.MarkDynamic();
    mesh_.subMeshCount(2);
}

TextLabel::~TextLabel() = default;

void TextLabel::text(std::string value) {
    // Setting an equal value returns early here and in the similar setters, so code may assign
    // every frame without forcing a rebuild.
    if (value == text_) return;
    text_ = std::move(value);
    MarkDirty();
}

void TextLabel::fontSize(float value) {
    if (value == fontSize_) return;
    fontSize_ = value;
    MarkDirty();
}

void TextLabel::color(const Color& value) {
    if (value == color_) return;
    color_ = value;
    MarkDirty();
}

void TextLabel::alignment(HorizontalAlignment value) {
    if (value == alignment_) return;
    alignment_ = value;
    MarkDirty();
}

void TextLabel::verticalAlignment(VerticalAlignment value) {
    if (value == verticalAlignment_) return;
    verticalAlignment_ = value;
    MarkDirty();
}

void TextLabel::wrapWidth(float value) {
    if (value == wrapWidth_) return;
    wrapWidth_ = value;
    MarkDirty();
}

void TextLabel::sortingOrder(int value) {
    // The order lives in the materials' queue numbers and not in the mesh, so nothing is marked
    // dirty; a value of 2 puts both parts at kTransparentQueue + 2.
    sortingOrder_ = value;
    glyphMaterial_->renderQueue(Material::kTransparentQueue + value);
    spriteMaterial_->renderQueue(Material::kTransparentQueue + value);
}

void TextLabel::font(std::string value) {
    if (value == font_) return;
    font_ = std::move(value);
    MarkDirty();
}

void TextLabel::spriteAsset(Asset<Texture2D> value) {
    if (value == spriteAsset_) return;
    spriteAsset_ = std::move(value);
    MarkDirty();
}

void TextLabel::spriteColumns(int value) {
    // Clamped before the comparison, so passing 0 while the count is 1 is no change.
    value = std::max(1, value);
    if (value == spriteColumns_) return;
    spriteColumns_ = value;
    MarkDirty();
}

Font* TextLabel::fontAsset() const {
    // The lookup runs again when the pattern differs from the one last loaded, and on each call
    // while no font has been found.
    if (!fontObject_ || loadedFont_ != font_) {
        fontObject_ = Font::Find(font_, kAtlasPixelSize);
        loadedFont_ = font_;
    }
    return fontObject_.get();
}

bool TextLabel::OutOfDate() const {
    if (dirty_) return true;
    const Font* f = fontAsset();
    // A font can change its layout version without this label being touched, which makes the
    // texture coordinates stored in the mesh stale.
    return f && f->layoutVersion() != fontLayoutVersion_;
}

float TextLabel::preferredWidth() const {
    return layout().width;
}

float TextLabel::preferredHeight() const {
    return layout().height;
}

const TextLayoutResult& TextLabel::layout() const {
    if (OutOfDate()) Rebuild();
    return layout_;
}

const Mesh& TextLabel::mesh() const {
    if (OutOfDate()) Rebuild();
    return mesh_;
}

void TextLabel::SpriteCell(const Texture2D& sheet, int columns, int index, Vector2& uvMin, Vector2& uvMax) {
    columns = std::max(1, columns);
    // A sheet without a size gets the full texture range, which also keeps the divisions below
    // away from zero.
    if (sheet.width() <= 0 || sheet.height() <= 0) {
        uvMin = Vector2::zero;
        uvMax = Vector2::one;
        return;
    }
    // Cells are square, so the column count alone fixes the grid. A 256x128 sheet with 4 columns
    // has 64-pixel cells and 2 rows; index 5 is column 1, row 1, giving u 0.25 to 0.5 and v 0 to
    // 0.5.
    const float cell = static_cast<float>(sheet.width()) / static_cast<float>(columns);
    // At least one row, even when the sheet is shorter than one cell.
    const int rows = std::max(1, static_cast<int>(static_cast<float>(sheet.height()) / cell));
    // Out-of-range indices take the nearest end: with 8 cells, -1 becomes 0 and 8 becomes 7.
    index = std::clamp(index, 0, columns * rows - 1);
    const int col = index % columns;
    const int row = index / columns;
    const float du = 1.0f / static_cast<float>(columns);
    const float dv = cell / static_cast<float>(sheet.height());
    // Rows count down from the top of the sheet; texture v counts up from the bottom.
    uvMin = {static_cast<float>(col) * du, 1.0f - static_cast<float>(row + 1) * dv};
    uvMax = {static_cast<float>(col + 1) * du, 1.0f - static_cast<float>(row) * dv};
}

void TextLabel::Rebuild() const {
    dirty_ = false;
    ++rebuildCount_;
    // Starting from an empty layout means that without a font the label ends up with no quads and
    // an empty mesh, not its old text.
    layout_ = TextLayoutResult{};
    Font* f = fontAsset();
    if (f) {
        TextLayoutSettings settings;
        settings.fontSize = fontSize_;
        settings.horizontal = alignment_;
        settings.vertical = verticalAlignment_;
        settings.wrapWidth = wrapWidth_;
        settings.color = color_;
        layout_ = TextLayout::Layout(*f, text_, settings);
        // Read after the layout call, so a version change made during that call doesn't mark this
        // label out of date again.
        fontLayoutVersion_ = f->layoutVersion();
    }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<int> glyphTriangles, spriteTriangles;
    const size_t n = layout_.quads.size() * 4;
    vertices.reserve(n);
    normals.reserve(n);
    uvs.reserve(n);
    colors.reserve(n);
    const Texture2D* sheet = spriteAsset_.get();
    for (const TextQuad& q : layout_.quads) {
        Vector2 uvMin = q.uvMin, uvMax = q.uvMax;
        if (q.sprite) {
            // Skipped before the base index is taken, so the remaining quads stay contiguous; the
            // layout still holds the sprite's quad.
            if (!sheet) continue;
            SpriteCell(*sheet, spriteColumns_, q.spriteIndex, uvMin, uvMax);
        }
        const int base = static_cast<int>(vertices.size());
        // Lower-left, upper-left, upper-right, lower-right: front faces look along -z.
        vertices.push_back({q.min.x, q.min.y, 0.0f});
        vertices.push_back({q.min.x, q.max.y, 0.0f});
        vertices.push_back({q.max.x, q.max.y, 0.0f});
        vertices.push_back({q.max.x, q.min.y, 0.0f});
        uvs.push_back({uvMin.x, uvMin.y});
        uvs.push_back({uvMin.x, uvMax.y});
        uvs.push_back({uvMax.x, uvMax.y});
        uvs.push_back({uvMax.x, uvMin.y});
        for (int k = 0; k < 4; ++k) {
            normals.push_back({0.0f, 0.0f, -1.0f});
            colors.push_back(q.color);
        }
        std::vector<int>& tris = q.sprite ? spriteTriangles : glyphTriangles;
        // Two triangles share the quad's diagonal: the second quad has base 4 and adds 4, 5, 6 and
        // 4, 6, 7. Both lists index the same vertex array.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.Clear();
    mesh_.vertices(std::move(vertices));
    mesh_.normals(std::move(normals));
    mesh_.uv(std::move(uvs));
    mesh_.colors(std::move(colors));
    // Both sub-meshes are set up again after Clear(), even if one stays empty, because Render()
    // reads the triangles of 0 and 1 alike.
    mesh_.subMeshCount(2);
    mesh_.SetTriangles(std::move(glyphTriangles), 0);
    mesh_.SetTriangles(std::move(spriteTriangles), 1);
    mesh_.RecalculateBounds();
}

Bounds TextLabel::bounds() const {
    const Mesh& m = mesh();
    if (m.vertexCount() == 0) return Bounds(transform()->position(), Vector3::zero);
    return RenderBounds::Transform(m.bounds(), transform()->localToWorldMatrix());
}

void TextLabel::Render(RenderQueue& queue) {
    // Fetching the mesh comes first because it may lay out text with the font; the atlas is
    // applied and bound only after that.
    const Mesh& m = mesh();
    Font* f = fontAsset();
    if (!f || m.vertexCount() == 0) return;
    f->ApplyAtlas();
    // Compared on each render, so the material follows the font when its atlas texture is replaced
    // and is otherwise left alone.
    if (glyphMaterial_->GetTexture() != f->atlas()) glyphMaterial_->SetTexture(f->atlas());
    const Matrix4x4& localToWorld = transform()->localToWorldMatrix();
    if (!m.GetTriangles(0).empty()) queue.Submit(m, localToWorld, *glyphMaterial_, 0);
    if (!m.GetTriangles(1).empty() && spriteAsset_) {
        if (spriteMaterial_->GetTexture() != spriteAsset_.shared())
            spriteMaterial_->SetTexture(spriteAsset_.shared());
        queue.Submit(m, localToWorld, *spriteMaterial_, 1);
    }
}

void TextLabel::Reflect(Visitor& v) {
    Renderer::Reflect(v);
    v.Field("text", text_);
    v.Field("fontSize", fontSize_);
    v.Field("color", color_);
    v.Field("alignment", alignment_);
    v.Field("verticalAlignment", verticalAlignment_);
    v.Field("wrapWidth", wrapWidth_);
    v.Field("sortingOrder", sortingOrder_);
    v.Field("font", font_);
    v.Field("spriteAsset", spriteAsset_);
    v.Field("spriteColumns", spriteColumns_);
    // The visitor is given the fields themselves, so the work of the setters is repeated here: the
    // column minimum, the queue numbers of both materials and the dirty mark. A visit that changes
    // nothing still causes one rebuild.
    spriteColumns_ = std::max(1, spriteColumns_);
    sortingOrder(sortingOrder_);
    MarkDirty();
}

}  // namespace engine
