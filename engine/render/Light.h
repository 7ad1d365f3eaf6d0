#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Visitor;

/// The scene's directional light, shining along its object's forward axis (the sun: only its
/// rotation matters). The renderer lights with one light: the first enabled one.
class Light : public Behaviour {
    PC_COMPONENT(Light)
public:
    /// The light the renderer uses: the first enabled light in enable order, or null.
    static Light* main();

    /// Colour of the light (gamma space).
    const Color& color() const { return color_; }
    void color(const Color& value) { color_ = value; }
    /// Multiplies the colour.
    float intensity() const { return intensity_; }
    void intensity(float value) { intensity_ = value; }
    /// Unit world direction the light travels in (the object's forward axis).
    Vector3 direction() const;

    /// The serialised settings, in declaration order.
    void Reflect(Visitor& v);

    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::white;
    float intensity_ = 1.0f;
};

}  // namespace engine
