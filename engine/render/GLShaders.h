#pragma once

namespace engine {

/// GLSL ES 3.00 sources of the GL back end: one vertex shader for every program, and one
/// fragment shader that a define at its top (LIT, UNLIT, PARTICLES or SHADOW) specialises.
struct GLShaders {
    static const char* const kVertex;
    static const char* const kFragment;
};

}  // namespace engine
