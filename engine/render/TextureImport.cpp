// Texture assets: a PNG file becomes an RGBA32 texture. PNG rows run top to bottom; a texture's
// run bottom to top, so rows are flipped on the way in.
#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"

#include <cstring>

namespace engine {

std::shared_ptr<Texture2D> AssetLoader<Texture2D>::Load(const std::string& path, std::string& error) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!PngFile::Read(Assets::FullPath(path), width, height, rgba, error)) return nullptr;
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32);
    texture->name = path;
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const size_t row = static_cast<size_t>(width);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * row * 4;
        for (size_t x = 0; x < row; ++x)
            pixels[static_cast<size_t>(y) * row + x] = {src[x * 4], src[x * 4 + 1], src[x * 4 + 2],
                                                        src[x * 4 + 3]};
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

}  // namespace engine
