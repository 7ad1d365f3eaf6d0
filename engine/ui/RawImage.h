#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Texture2D;

/// Draws a whole texture (or the uvRect part of it) in its rectangle: a picture file, or a
/// texture made at run time such as a camera's render target (a 3D preview in the interface).
class RawImage : public Graphic {
    PC_COMPONENT(RawImage)
public:
    /// The texture shown: one set in code, else the source camera's render texture, else the file.
    const std::shared_ptr<Texture2D>& texture() const;
    void texture(std::shared_ptr<Texture2D> value) { runtimeTexture_ = std::move(value); }
    /// A camera whose render texture is shown (a 3D preview); wins over the file.
    Camera* sourceCamera() const { return sourceCamera_.get(); }
    void sourceCamera(Camera* value) { sourceCamera_ = Ref<Camera>(value); }
    /// The texture file, for scene data.
    const Asset<Texture2D>& textureAsset() const { return textureAsset_; }
    void textureAsset(Asset<Texture2D> value) { textureAsset_ = std::move(value); }
    /// Part of the texture shown, normalised (0, 0, 1, 1: all of it).
    const Rect& uvRect() const { return uvRect_; }
    void uvRect(const Rect& value) { uvRect_ = value; }

    void Populate(const Rect& rect, UiGeometry& out) override;

    /// The serialised settings: color, raycastTarget, texture, sourceCamera, uvRect (as
    /// [x, y, width, height]).
    void Reflect(Visitor& v);

private:
    Asset<Texture2D> textureAsset_;
    std::shared_ptr<Texture2D> runtimeTexture_;
    Ref<Camera> sourceCamera_;
    mutable std::shared_ptr<Texture2D> cameraTexture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
