#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// How an image covers its rectangle.
enum class ImageType {
    /// The sprite stretched over the rectangle.
    Simple,
    /// Nine slices: the corners keep their size, the edges stretch one way, the middle both.
    Sliced,
    /// Part of the sprite, cut along fillMethod by fillAmount (bars, countdown rings).
    Filled,
};
PC_ENUM_NAMES(ImageType, "Simple", "Sliced", "Filled")

/// Which way a filled image is cut.
enum class FillMethod {
    /// From fillOrigin 0 (left) or 1 (right).
    Horizontal,
    /// From fillOrigin 0 (bottom) or 1 (top).
    Vertical,
    /// Around the centre, starting at fillOrigin 0 (bottom), 1 (right), 2 (top) or 3 (left).
    Radial360,
};
PC_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial360")

/// Draws a sprite (or plain colour without one) in its rect transform's rectangle: stretched,
/// nine-sliced with the sprite's borders, or filled part way.
class Image : public Graphic {
    PC_COMPONENT(Image)
public:
    /// The picture; none draws the plain colour.
    const Asset<Sprite>& sprite() const { return sprite_; }
    void sprite(Asset<Sprite> value) { sprite_ = std::move(value); }
    ImageType type() const { return type_; }
    void type(ImageType value) { type_ = value; }
    /// Keeps the sprite's width-to-height ratio, fitted and centred in the rectangle (simple and
    /// filled images).
    bool preserveAspect() const { return preserveAspect_; }
    void preserveAspect(bool value) { preserveAspect_ = value; }
    FillMethod fillMethod() const { return fillMethod_; }
    void fillMethod(FillMethod value) { fillMethod_ = value; }
    /// Where the fill starts (see FillMethod).
    int fillOrigin() const { return fillOrigin_; }
    void fillOrigin(int value) { fillOrigin_ = value; }
    /// Part shown, 0..1.
    float fillAmount() const { return fillAmount_; }
    void fillAmount(float value);
    /// Radial fills turn clockwise from the origin when set.
    bool fillClockwise() const { return fillClockwise_; }
    void fillClockwise(bool value) { fillClockwise_ = value; }
    /// Sprite pixels per canvas unit of the nine-slice borders (2 draws the corners half size).
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void pixelsPerUnitMultiplier(float value) { pixelsPerUnitMultiplier_ = value; }

    void Populate(const Rect& rect, UiGeometry& out) override;

    /// The serialised settings: color, raycastTarget, sprite, imageType (the type), then the
    /// others in declaration order.
    void Reflect(Visitor& v);

private:
    Rect FitAspect(const Rect& rect) const;
    void AddSliced(const Rect& rect, UiGeometry& out, int texture);
    void AddFilled(const Rect& rect, UiGeometry& out, int texture);

    Asset<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace engine
