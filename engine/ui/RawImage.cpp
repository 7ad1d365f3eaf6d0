/*
 * Chooses which texture to show and draws it as a single quad tinted with the graphic's color.
 * Populate asks texture() on each call, so a changed source shows at the next one.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/Visitor.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

PC_REGISTER_COMPONENT(RawImage)

const std::shared_ptr<Texture2D>& RawImage::texture() const {
    if (runtimeTexture_) return runtimeTexture_;
    if (const Camera* camera = sourceCamera(); camera && camera->targetTexture()) {
        // Stored in a member because the function returns a reference, which must outlive this
        // call.
        cameraTexture_ = camera->targetTexture();
        return cameraTexture_;
    }
    if (textureAsset_) return textureAsset_.shared();
    return Graphic::WhiteTexture();
}

void RawImage::Populate(const Rect& rect, UiGeometry& out) {
    out.AddRect(rect, uvRect_, color_, out.TextureIndex(texture()));
}

void RawImage::Reflect(Visitor& v) {
    ReflectGraphic(v);
    v.Field("texture", textureAsset_);
    v.Field("sourceCamera", sourceCamera_);
    Vector4 uv{uvRect_.x, uvRect_.y, uvRect_.width, uvRect_.height};
    v.Field("uvRect", uv);
    // Copied back so that a visitor that writes to fields changes the rectangle.
    uvRect_ = {uv.x, uv.y, uv.z, uv.w};
}

}  // namespace engine
