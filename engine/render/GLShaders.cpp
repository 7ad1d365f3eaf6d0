/*
 * Holds the GLSL text the GL programs are built from: a vertex stage that hands normal, uv, colour
 * and view depth to a fragment stage whose preprocessor branches make it lit, unlit, particle or
 * shadow. Neither text has a #version line, so one must be put in front, with the define after it,
 * before compiling.
 */
#include "engine/render/GLShaders.h"

namespace engine {

// Locations 0 to 3 are fixed here, so the vertex array must feed position, normal, uv and colour
// under those numbers.
const char* const GLShaders::kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;

out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_fogDepth;

void main() {
    vec4 viewPosition = u_view * (u_model * vec4(a_position, 1.0));
    gl_Position = u_projection * viewPosition;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    // Distance ahead of the camera (view space looks down -z).
    v_fogDepth = -viewPosition.z;
}
)";

// Linear fog from 10 to 30 at depth 15 keeps (30 - 15) / 20 = 0.75 of the surface colour; an empty
// span becomes a hard step at the end distance. Fog fades a shadow's alpha but leaves the alpha of
// other surfaces alone. A zero-length normal gets full light, and u_lightDir must point from the
// surface towards the light.
const char* const GLShaders::kFragment = R"(
precision highp float;

in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_fogDepth;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform int u_hasTexture;
uniform vec3 u_emission;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
// 0 none, 1 linear, 2 exponential, 3 exponential squared; params: start, end, density.
uniform int u_fogMode;
uniform vec3 u_fogParams;
uniform vec3 u_fogColor;
uniform float u_shadowAlpha;

out vec4 fragColor;

// How much of the surface's own colour survives the fog (RenderSettings::FogFactor).
float FogFactor(float d) {
    if (u_fogMode == 0) return 1.0;
    d = max(d, 0.0);
    float f;
    if (u_fogMode == 1) {
        float span = u_fogParams.y - u_fogParams.x;
        f = span > 0.0 ? (u_fogParams.y - d) / span : (d < u_fogParams.y ? 1.0 : 0.0);
    } else if (u_fogMode == 2) {
        f = exp(-u_fogParams.z * d);
    } else {
        float x = u_fogParams.z * d;
        f = exp(-x * x);
    }
    return clamp(f, 0.0, 1.0);
}

void main() {
#if defined(SHADOW)
    // A soft disc: full darkness out to almost half the radius, fading out to the rim.
    float r = length(v_uv);
    float a = u_shadowAlpha * (1.0 - smoothstep(0.45, 1.0, r));
    fragColor = vec4(0.0, 0.0, 0.0, a * FogFactor(v_fogDepth));
#else
    vec4 tex = texture(u_mainTex, v_uv);
#if defined(PARTICLES)
    if (u_hasTexture == 0) {
        float r = length(v_uv * 2.0 - 1.0);
        tex = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.4, 1.0, r));
    }
#endif
    vec4 albedo = u_color * v_color * tex;
#if defined(LIT)
    float ndl = 1.0;
    float len = length(v_normal);
    if (len > 1e-5) {
        vec3 n = v_normal / len;
        if (!gl_FrontFacing) n = -n;
        ndl = max(dot(n, u_lightDir), 0.0);
    }
    vec3 rgb = albedo.rgb * (u_ambient + u_lightColor * ndl) + u_emission;
#else
    vec3 rgb = albedo.rgb;
#endif
    fragColor = vec4(mix(u_fogColor, rgb, FogFactor(v_fogDepth)), albedo.a);
#endif
}
)";

}  // namespace engine
