// Image geometry. Sliced images split the rectangle and the sprite at the borders into a 3 × 3
// grid (borders shrink evenly when the rectangle is smaller than both together). Radial fills
// are a fan of triangles from the centre to the rectangle's outline, broken at the corners so
// the outline stays exact; texture coordinates follow the positions linearly.
#include "engine/ui/Image.h"

#include "engine/assets/Visitor.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(Image)

void Image::fillAmount(float value) {
    // A bar fed a progress past its end (or a broken value) draws full, or empty, never beyond.
    fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// Shrinks one side and centres the result. A 200 × 100 rectangle with aspect 1 becomes 100 × 100,
// moved right by 50.
Rect Image::FitAspect(const Rect& rect) const {
    if (!preserveAspect_ || !sprite_ || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    const float aspect = sprite_->aspect();
    Rect r = rect;
    if (rect.width / rect.height > aspect) {
        r.width = rect.height * aspect;
        r.x += (rect.width - r.width) * 0.5f;
    } else {
        r.height = rect.width / aspect;
        r.y += (rect.height - r.height) * 0.5f;
    }
    return r;
}

// A sliced image whose sprite has no border falls through to the plain rectangle. Real slices get
// the full rectangle, so preserveAspect has no effect on them.
void Image::Populate(const Rect& rect, UiGeometry& out) {
    const Sprite* s = sprite_.get();
    const std::shared_ptr<Texture2D>& texture =
        s && s->texture ? s->texture.shared() : Graphic::WhiteTexture();
    const int index = out.TextureIndex(texture);
    if (type_ == ImageType::Sliced && s && s->hasBorder()) {
        AddSliced(rect, out, index);
    } else if (type_ == ImageType::Filled) {
        AddFilled(FitAspect(rect), out, index);
    } else {
        out.AddRect(FitAspect(rect), s ? s->uv() : Rect{0, 0, 1, 1}, color_, index);
    }
}

void Image::AddSliced(const Rect& rect, UiGeometry& out, int texture) {
    const Sprite& s = *sprite_;
    const Rect uv = s.uv();
    // Zero or a negative multiplier counts as 1, which keeps the divisions below valid.
    const float multiplier = pixelsPerUnitMultiplier_ > 0.0f ? pixelsPerUnitMultiplier_ : 1.0f;
    // Border widths in rect units, shrunk together when they do not fit.
    float left = s.border.x / multiplier, right = s.border.z / multiplier;
    float bottom = s.border.y / multiplier, top = s.border.w / multiplier;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column vanishes. The second test keeps k from dividing by zero when the width is negative
    // and there are no borders.
    if (left + right > rect.width && left + right > 0.0f) {
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    // Texture coordinates per unit of the sprite's rect. The cuts below use the unscaled borders,
    // so the multiplier and the shrinking change the drawn size of a corner but not the part of
    // the sprite it shows.
    const float du = uv.width / s.rect.width, dv = uv.height / s.rect.height;
    const float us[4] = {uv.xMin(), uv.xMin() + s.border.x * du, uv.xMax() - s.border.z * du, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + s.border.y * dv, uv.yMax() - s.border.w * dv, uv.yMax()};
    // Cells run from the bottom left. AddRect drops those without area, such as the left column
    // when that border is 0.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out.AddRect({xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                        {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, color_, texture);
}

void Image::AddFilled(const Rect& rect, UiGeometry& out, int texture) {
    const Rect uv = sprite_ ? sprite_->uv() : Rect{0, 0, 1, 1};
    const float amount = fillAmount_;
    // Nothing is drawn at 0, and the radial code below divides by a sweep that would be zero.
    if (amount <= 0.0f) return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Rect r = rect, u = uv;
        const bool horizontal = fillMethod_ == FillMethod::Horizontal;
        // Any origin other than 1 fills from the left or the bottom.
        const bool fromEnd = fillOrigin_ == 1;
        if (horizontal) {
            // Rectangle and texture coordinates are cut by the same fraction, so the picture is
            // cropped, not squeezed. With width 200 and amount 0.25 from the right, x moves by 150
            // and the width becomes 50.
            if (fromEnd) {
                r.x += r.width * (1.0f - amount);
                u.x += u.width * (1.0f - amount);
            }
            r.width *= amount;
            u.width *= amount;
        } else {
            if (fromEnd) {
                r.y += r.height * (1.0f - amount);
                u.y += u.height * (1.0f - amount);
            }
            r.height *= amount;
            u.height *= amount;
        }
        out.AddRect(r, u, color_, texture);
        return;
    }
    // Radial: angles in radians, counter-clockwise from +x.
    const Vector2 centre = rect.center();
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) return;
    // Start angles for origins 0 to 3: bottom, right, top, left. An origin outside that range is
    // clamped to the nearest end.
    static constexpr float kStart[4] = {-Mathf::PI * 0.5f, 0.0f, Mathf::PI * 0.5f, Mathf::PI};
    const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill has a negative sweep; half a clockwise
    // fill is -PI.
    const float sweep = amount * 2.0f * Mathf::PI * (fillClockwise_ ? -1.0f : 1.0f);
    // Follows a ray from the centre to the nearer of the side it meets horizontally (tx) and the
    // one it meets vertically (ty). With half sizes 100 and 50, angle 0 gives tx = 100 and a huge
    // ty, so the point lies 100 to the right. The 1e30 stands in for a division by almost zero.
    auto outline = [&](float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        const float tx = std::abs(c) > 1e-6f ? hw / std::abs(c) : 1e30f;
        const float ty = std::abs(s) > 1e-6f ? hh / std::abs(s) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{centre.x + c * t, centre.y + s * t};
    };
    auto uvAt = [&](const Vector2& p) {
        return Vector2{uv.x + (p.x - rect.x) / rect.width * uv.width,
                       uv.y + (p.y - rect.y) / rect.height * uv.height};
    };
    // Breaks: even steps plus every corner the sweep passes.
    constexpr int kSteps = 48;
    // Holds at most 49 even breaks and 4 corners, so 60 places are enough; raise the spare part if
    // more breaks are added.
    float breaks[kSteps + 12];
    int count = 0;
    // Steps shrink with the amount, keeping each within 7.5 degrees: 0.25 gives 12 steps, and a
    // sliver still gets one.
    const int steps = std::max(1, static_cast<int>(std::ceil(static_cast<float>(kSteps) * amount)));
    for (int i = 0; i <= steps; ++i)
        breaks[count++] = static_cast<float>(i) / static_cast<float>(steps);
    // Angle of the top right corner; the other three mirror it. Without breaks at the corners, a
    // triangle spanning one would cut it off.
    const float corner = std::atan2(hh, hw);
    const float corners[4] = {corner, Mathf::PI - corner, Mathf::PI + corner, 2.0f * Mathf::PI - corner};
    for (float a : corners) {
        // The fraction of the sweep at which the fan passes this corner (in either direction).
        float rel = -1.0f;
        // Whole turns are tried because start and corner may lie in different turns. For a full
        // clockwise fill of a square from the bottom, the corner at PI/4 matches at k = -1 with t
        // = 0.625.
        for (int k = -2; k <= 2; ++k) {
            const float t = (a + static_cast<float>(k) * 2.0f * Mathf::PI - start) / sweep;
            if (t > 0.0f && t < 1.0f) rel = t;
        }
        if (rel > 0.0f && rel < 1.0f) breaks[count++] = rel;
    }
    // Corners were appended after the even steps, and the loop below needs neighbours in sweep
    // order.
    std::sort(breaks, breaks + count);
    const Vector2 uvCentre = uvAt(centre);
    for (int i = 0; i + 1 < count; ++i) {
        // A corner that falls on an even step gives two equal breaks and an empty triangle, as at
        // 0.625 (step 30 of 48) in a full square.
        if (breaks[i + 1] - breaks[i] <= 1e-6f) continue;
        const Vector2 a = outline(start + sweep * breaks[i]);
        const Vector2 b = outline(start + sweep * breaks[i + 1]);
        UiQuad q;
        q.position[0] = centre;
        q.position[1] = a;
        q.position[2] = b;
        q.position[3] = b;
        q.uv[0] = uvCentre;
        q.uv[1] = uvAt(a);
        q.uv[2] = uvAt(b);
        q.uv[3] = q.uv[2];
        q.color = color_;
        q.texture = texture;
        // Must be cleared, since the default is true and would let a mask crop the triangle as a
        // rectangle.
        q.axisAligned = false;
        out.quads.push_back(q);
    }
}

void Image::Reflect(Visitor& v) {
    ReflectGraphic(v);
    v.Field("sprite", sprite_);
    v.Field("imageType", type_);
    v.Field("preserveAspect", preserveAspect_);
    v.Field("fillMethod", fillMethod_);
    v.Field("fillOrigin", fillOrigin_);
    v.Field("fillAmount", fillAmount_);
    // Passes the visited value through the setter, so one read from data is clamped to 0..1 and
    // NaN becomes 0. It has to come after the field is visited.
    fillAmount(fillAmount_);
    v.Field("fillClockwise", fillClockwise_);
    v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
}

}  // namespace engine
