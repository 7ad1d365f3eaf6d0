// PNG through libpng's simplified API, which does every format conversion to 8-bit RGBA.
#include "engine/render/PngFile.h"

#include "engine/core/Format.h"

#include <png.h>

#include <cstring>

namespace engine {

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                    std::string& error) {
    // Widening to size_t before multiplying keeps the product out of int arithmetic. A 2x3 image
    // must bring exactly 24 bytes, because libpng is handed only a pointer and a stride and cannot
    // check the length itself.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        error = Fmt("bad image size {}x{} for {} bytes", width, height, rgba.size());
        return false;
    }
    png_image image;
    // libpng's simplified API requires a zeroed struct with the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr)) {
        error = Fmt("cannot write the PNG ({})", image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                   std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = Fmt("cannot read the PNG \"{}\" ({})", path, image.message);
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which computes the buffer size from format, width and height.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = Fmt("cannot decode the PNG \"{}\" ({})", path, image.message);
        png_image_free(&image);
        return false;
    }
    // The caller's outputs are assigned only once decoding has succeeded, so a failed read leaves
    // them as they were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(pixels);
    return true;
}

}  // namespace engine
