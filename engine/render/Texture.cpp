// CPU texture. Texels are stored tightly in the format's own byte layout (1, 3 or 4 bytes), in
// the order the pixel lists use, so the bytes can be handed to an upload unchanged. Reads widen
// to four channels: RGB24 reads opaque, Alpha8 reads white with its alpha.
#include "engine/render/Texture.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

#include <algorithm>

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format) {
    // The factors are widened before multiplying so that the byte count isn't computed in int.
    data_.assign(
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()), 0);
}

int Texture2D::bytesPerPixel() const {
    switch (format_) {
        case TextureFormat::Alpha8:
            return 1;
        case TextureFormat::RGB24:
            return 3;
        case TextureFormat::RGBA32:
            return 4;
    }
    // Reached only if format_ holds a value outside the enum.
    return 4;
}

// Gate for the pixel accessors: they give up with an empty result or no change when this is false.
bool Texture2D::CheckReadable() const {
    if (readable_) return true;
    // The key contains the name, so textures that share a name also share this message.
    Debug::LogOnce(LogLevel::Error, Fmt("Texture2D.unreadable.{}", name),
                   Fmt("RENDER: texture \"{}\" is not readable; its pixels cannot be accessed", name));
    return false;
}

// Byte position of a texel, with no range check: callers wrap or test the coordinates first. In an
// RGB24 texture 4 texels wide, (1, 2) is at (2 * 4 + 1) * 3 = 27.
size_t Texture2D::Offset(int x, int y) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
           static_cast<size_t>(bytesPerPixel());
}

// Maps one coordinate into 0..size - 1. `size` must be above 0, since the modulo and the clamps
// have no valid answer for an empty range.
int Texture2D::WrapCoordinate(int value, int size) const {
    if (value >= 0 && value < size) return value;
    switch (wrapMode) {
        case TextureWrapMode::Repeat:
            // In C++ the remainder takes the sign of the dividend, hence the second step: for size
            // 4, -1 gives -1, then 3.
            return ((value % size) + size) % size;
        case TextureWrapMode::Clamp:
            return std::clamp(value, 0, size - 1);
        case TextureWrapMode::Mirror: {
            // One period is the texture followed by its mirror image, with the edge texel
            // repeated. For size 4, 4 reads 3, 5 reads 2, and -1 becomes 7 and reads 0.
            const int period = 2 * size;
            const int m = ((value % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::MirrorOnce:
            // Only negative values are mirrored: -1 reads 0 and -2 reads 1. For size 4, -6 mirrors
            // to 5 and is clamped to 3.
            return std::clamp(value < 0 ? -value - 1 : value, 0, size - 1);
    }
    return std::clamp(value, 0, size - 1);
}

Color32 Texture2D::Read(size_t offset) const {
    const uint8_t* p = data_.data() + offset;
    switch (format_) {
        case TextureFormat::Alpha8:
            return {255, 255, 255, p[0]};
        case TextureFormat::RGB24:
            return {p[0], p[1], p[2], 255};
        case TextureFormat::RGBA32:
            return {p[0], p[1], p[2], p[3]};
    }
    return {};
}

// Stores the channels the format has. It touches neither dirty_ nor version_, so edits go
// unannounced until Apply().
void Texture2D::Write(size_t offset, const Color32& color) {
    uint8_t* p = data_.data() + offset;
    switch (format_) {
        case TextureFormat::Alpha8:
            p[0] = color.a;
            return;
        case TextureFormat::RGB24:
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            return;
        case TextureFormat::RGBA32:
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = color.a;
            return;
    }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // The size test also protects WrapCoordinate from a zero size.
    if (!CheckReadable() || width_ == 0 || height_ == 0) return {0, 0, 0, 0};
    return Read(Offset(WrapCoordinate(x, width_), WrapCoordinate(y, height_)));
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> pixels;
    if (!CheckReadable()) return pixels;
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const size_t bpp = static_cast<size_t>(bytesPerPixel());
    pixels.reserve(count);
    for (size_t i = 0; i < count; ++i)
        pixels.push_back(Read(i * bpp));
    return pixels;
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> pixels;
    for (const Color32& c : GetPixels32())
        pixels.push_back(c.ToColor());
    return pixels;
}

void Texture2D::SetPixel32(int x, int y, const Color32& color) {
    if (!CheckReadable()) return;
    // Unlike reads, writes don't follow wrapMode. On an empty texture every coordinate fails this
    // test.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        // The key leaves out the coordinates, so a loop running past the edge doesn't produce a
        // separate message for each texel.
        Debug::LogOnce(LogLevel::Warning, Fmt("Texture2D.SetPixel.outside.{}", name),
                       Fmt("RENDER: texture \"{}\": SetPixel({}, {}) is outside its {}x{} texels; ignored",
                           name, x, y, width_, height_));
        return;
    }
    Write(Offset(x, y), color);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    SetPixel32(x, y, Color32::FromColor(color));
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (!CheckReadable()) return;
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // Checked before the first write, so a refused list leaves the texture as it was.
    if (colors.size() != count) {
        Debug::LogError(Fmt("RENDER: texture \"{}\": SetPixels got {} colours for {}x{} texels; ignored",
                            name, colors.size(), width_, height_));
        return;
    }
    const size_t bpp = static_cast<size_t>(bytesPerPixel());
    for (size_t i = 0; i < count; ++i)
        Write(i * bpp, colors[i]);
}

// Only converts; the readability and length checks are left to SetPixels32.
void Texture2D::SetPixels(const std::vector<Color>& colors) {
    std::vector<Color32> bytes;
    bytes.reserve(colors.size());
    for (const Color& c : colors)
        bytes.push_back(Color32::FromColor(c));
    SetPixels32(bytes);
}

void Texture2D::Fill(const Color& color) {
    if (!CheckReadable()) return;
    // Converted once, outside the loop, as every texel gets the same bytes.
    const Color32 bytes = Color32::FromColor(color);
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const size_t bpp = static_cast<size_t>(bytesPerPixel());
    for (size_t i = 0; i < count; ++i)
        Write(i * bpp, bytes);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    ++version_;
    dirty_ = true;
    // One way only: passing false later doesn't make the texture readable again.
    if (makeNoLongerReadable) readable_ = false;
}

// Copies the texels only; dst keeps its name, filter and wrap modes and readable state.
bool Texture2D::CopyTexture(const Texture2D& src, Texture2D& dst) {
    if (src.width_ != dst.width_ || src.height_ != dst.height_ || src.format_ != dst.format_) {
        Debug::LogError(
            Fmt("RENDER: cannot copy texture \"{}\" ({}x{}) into \"{}\" ({}x{}): size and format "
                "must match",
                src.name, src.width_, src.height_, dst.name, dst.width_, dst.height_));
        return false;
    }
    // Takes the current CPU bytes of src, including edits not yet applied there.
    dst.data_ = src.data_;
    // Marks dst as Apply() does, so a renderer comparing versions sees the change.
    ++dst.version_;
    dst.dirty_ = true;
    return true;
}

}  // namespace engine
