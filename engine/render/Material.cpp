/*
 * Holds a material's settings and counts changes to them. The setters add one to version_ even
 * when the value is the same, so a cache that compares version() sees each call. The getters for
 * named properties look up without inserting, and give a fixed default for a name that was not
 * set.
 */
#include "engine/render/Material.h"

#include "engine/render/BuiltinShaders.h"

namespace engine {

void Material::shader(std::string value) {
    shader_ = std::move(value);
    ++version_;
}

void Material::color(const Color& value) {
    color_ = value;
    ++version_;
}

void Material::mainTexture(std::string value) {
    mainTexture_ = std::move(value);
    ++version_;
}

void Material::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    ++version_;
}

// Looked up on each call, so a material without its own queue follows a later change of shader. 0
// counts as a set queue.
int Material::renderQueue() const {
    return renderQueue_ >= 0 ? renderQueue_ : BuiltinShaders::DefaultQueue(shader_);
}

void Material::renderQueue(int value) {
    renderQueue_ = value;
    ++version_;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it != floats_.end() ? it->second : 0.0f;
}

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
    ++version_;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : Color::black;
}

void Material::SetColor(const std::string& property, const Color& value) {
    colors_[property] = value;
    ++version_;
}

Vector4 Material::GetVector(const std::string& property) const {
    auto it = vectors_.find(property);
    return it != vectors_.end() ? it->second : Vector4{};
}

void Material::SetVector(const std::string& property, const Vector4& value) {
    vectors_[property] = value;
    ++version_;
}

// The copy shares the Texture2D object, since only the pointer is duplicated, and counts its own
// changes from 1.
std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    copy->version_ = 1;
    return copy;
}

}  // namespace engine
