#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/ResourceId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// How the pixels of a texture are stored.
enum class TextureFormat {
    /// Alpha only, one byte per pixel; reads back as white with that alpha.
    Alpha8,
    /// Red, green and blue, one byte each; reads back opaque.
    RGB24,
    /// Red, green, blue and alpha, one byte each.
    RGBA32,
};

/// How a texture is sampled between texels when drawn.
enum class FilterMode { Point, Bilinear, Trilinear };

/// What coordinates outside the texture read: the texture repeated, the edge texel, the texture
/// mirrored at every edge, or mirrored once about the lower edges and clamped beyond.
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

/// A 2D image kept on the CPU: width × height texels in one format and a single mip level.
/// Pixel (x, y) counts x from the left and y from the bottom row; the pixel lists are row-major,
/// bottom row first. Pixel edits stay on the CPU until Apply(), which bumps `version()` so that
/// a renderer knows to upload the texture again.
class Texture2D {
public:
    /// An empty 0 × 0 RGBA32 texture.
    Texture2D() = default;
    /// A texture of the given size (negative sizes count as 0) with every byte zero: clear for
    /// RGBA32, black for RGB24, transparent white for Alpha8.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    /// Name shown in logs and tools (the file name when loaded).
    std::string name;
    /// Sampling between texels (read by the renderer).
    FilterMode filterMode = FilterMode::Bilinear;
    /// What GetPixel answers outside the texture, and how the renderer samples past the edges.
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    /// Width in texels.
    int width() const { return width_; }
    /// Height in texels.
    int height() const { return height_; }
    /// Storage format.
    TextureFormat format() const { return format_; }
    /// Number of mip levels: always 1, only the full-size level is kept.
    int mipmapCount() const { return 1; }
    /// False once Apply(..., true) has been called: pixel reads and writes are then refused.
    bool isReadable() const { return readable_; }

    /// The colour of texel (x, y); coordinates outside the texture are mapped in by `wrapMode`.
    /// Clear for an unreadable or empty texture.
    Color GetPixel(int x, int y) const;
    /// Byte colour of texel (x, y), mapped in by `wrapMode` like GetPixel.
    Color32 GetPixel32(int x, int y) const;
    /// Every texel, row-major, bottom row first (empty when unreadable).
    std::vector<Color> GetPixels() const;
    /// Every texel as bytes, row-major, bottom row first (empty when unreadable).
    std::vector<Color32> GetPixels32() const;

    /// Sets texel (x, y) (channels clamped to 0..1 and rounded to bytes; channels the format
    /// lacks are dropped). Coordinates outside the texture are ignored with a warning.
    void SetPixel(int x, int y, const Color& color);
    /// Sets texel (x, y) from bytes, as SetPixel.
    void SetPixel32(int x, int y, const Color32& color);
    /// Replaces every texel from a row-major, bottom-row-first list of exactly width × height
    /// colours; a list of another length is refused with an error.
    void SetPixels(const std::vector<Color>& colors);
    /// Replaces every texel from bytes, as SetPixels.
    void SetPixels32(const std::vector<Color32>& colors);
    /// Fills every texel with one colour.
    void Fill(const Color& color);

    /// Marks the pixels as changed for the next upload. `updateMipmaps` has no effect on a
    /// single-level texture; `makeNoLongerReadable` refuses pixel access from then on (the data
    /// stays for the renderer).
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    /// Counts Apply() calls; a renderer compares it with the version it uploaded (0: never
    /// applied).
    uint64_t version() const { return version_; }
    /// Number that names this texture in the renderer's caches; a copy gets its own.
    uint64_t instanceId() const { return id_.value(); }
    /// True after Apply() until ClearDirty().
    bool dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }

    /// The stored bytes, row-major, bottom row first, bytesPerPixel() per texel (for uploads).
    const std::vector<uint8_t>& GetRawTextureData() const { return data_; }
    /// Bytes per texel of the format: 1, 3 or 4.
    int bytesPerPixel() const;

    /// Copies every texel of src into dst as the GPU would, readable or not, and applies dst.
    /// Both must have the same size and format; otherwise dst is left alone, an error is logged
    /// and the answer is false.
    static bool CopyTexture(const Texture2D& src, Texture2D& dst);

private:
    bool CheckReadable() const;
    size_t Offset(int x, int y) const;
    int WrapCoordinate(int value, int size) const;
    Color32 Read(size_t offset) const;
    void Write(size_t offset, const Color32& color);

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    std::vector<uint8_t> data_;
    bool readable_ = true;
    bool dirty_ = false;
    uint64_t version_ = 0;
    ResourceId id_;
};

/// Textures load from PNG files under the assets folder (8-bit grey, grey-alpha, RGB or RGBA;
/// other depths are converted), so that materials and sprites can name them.
template <>
struct AssetLoader<Texture2D> {
    static std::shared_ptr<Texture2D> Load(const std::string& path, std::string& error);
};

}  // namespace engine
