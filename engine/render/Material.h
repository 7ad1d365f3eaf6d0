#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

/// How a surface is drawn: a shader name, a main colour, an optional main texture and named
/// extra properties (floats, colours, vectors) the shader reads. Loaded from
/// assets/materials/*.json and shared; Copy() gives an instance to change on its own.
class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}

    /// Name shown in logs and tools (the file name when loaded).
    std::string name;

    /// Shader to draw with ("builtin:standard", "builtin:unlit", ...).
    const std::string& shader() const { return shader_; }
    void shader(std::string value);
    /// Main colour (tints the texture and the vertex colours).
    const Color& color() const { return color_; }
    void color(const Color& value);
    /// Path of the main texture under the assets folder, empty for none.
    const std::string& mainTexture() const { return mainTexture_; }
    void mainTexture(std::string value);
    /// A main texture made in memory (a glyph atlas, a generated image); when set it is drawn
    /// instead of the mainTexture file. Null for none.
    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture);

    /// Draw order: lower queues draw first; above kTransparentQueueStart the material is
    /// transparent (alpha blended, no depth write, sorted back to front). Unless set, the
    /// shader's own queue (kGeometryQueue, or kTransparentQueue for the transparent, lines,
    /// particles and text shaders). A negative value goes back to the shader's queue.
    int renderQueue() const;
    void renderQueue(int value);
    /// Opaque surfaces.
    static constexpr int kGeometryQueue = 2000;
    /// Queues above this one are transparent.
    static constexpr int kTransparentQueueStart = 2500;
    /// Alpha-blended surfaces.
    static constexpr int kTransparentQueue = 3000;
    /// Whether this material draws in a transparent queue.
    bool isTransparent() const { return renderQueue() > kTransparentQueueStart; }

    bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    /// The float property, or 0 when it was never set.
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
    /// The colour property, or black when it was never set.
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Color& value);
    bool HasVector(const std::string& property) const { return vectors_.count(property) != 0; }
    /// The vector property, or zero when it was never set.
    Vector4 GetVector(const std::string& property) const;
    void SetVector(const std::string& property, const Vector4& value);

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }

    /// A new material with the same values, named "<name> (Instance)"; changing it leaves this
    /// one alone.
    std::shared_ptr<Material> Copy() const;

    /// Counts changes, for the renderer's caches.
    uint64_t version() const { return version_; }

private:
    std::string shader_ = "builtin:standard";
    Color color_ = Color::white;
    std::string mainTexture_;
    std::shared_ptr<Texture2D> texture_;
    int renderQueue_ = -1;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    uint64_t version_ = 1;
};

/// Materials load from materials/*.json records.
template <>
struct AssetLoader<Material> {
    static std::shared_ptr<Material> Load(const std::string& path, std::string& error);
};

}  // namespace engine
