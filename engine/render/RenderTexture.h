#pragma once

#include "engine/render/Texture.h"

namespace engine {

/// A texture a camera draws into (a 3D preview shown by the interface): width × height RGBA
/// texels that live on the GPU. The renderer fills it each frame its camera is enabled; the CPU
/// copy stays blank, so pixel reads on it answer nothing useful. Sampled like any texture.
class RenderTexture : public Texture2D {
public:
    RenderTexture(int width, int height) : Texture2D(width, height, TextureFormat::RGBA32) {
        name = "Render Texture";
        wrapMode = TextureWrapMode::Clamp;
    }
};

}  // namespace engine
