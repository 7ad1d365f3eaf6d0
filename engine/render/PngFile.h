#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// PNG reading and writing with libpng, 8-bit RGBA in memory.
class PngFile {
public:
    /// Writes `rgba` (width × height × 4 bytes, top row first) to `path`; false with a reason in
    /// `error` when the file cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string& error);
    /// Reads `path` into RGBA bytes, top row first (grey, palette, 16-bit and alpha-less images
    /// are converted); false with a reason in `error` when it is missing or not a PNG.
    static bool Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                     std::string& error);
};

}  // namespace engine
