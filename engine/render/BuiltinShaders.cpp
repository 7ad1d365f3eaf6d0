/*
 * Maps material shader names to kinds through one small table, then derives queue and culling
 * defaults from the kind. An unknown name counts as Lit, so it lands in the opaque geometry queue.
 */
#include "engine/render/BuiltinShaders.h"

#include "engine/render/Material.h"

namespace engine {

namespace {

struct Entry {
    std::string_view name;
    ShaderKind kind;
};

constexpr Entry kShaders[] = {
    {"builtin:lit", ShaderKind::Lit},     {"builtin:standard", ShaderKind::Lit},
    {"builtin:unlit", ShaderKind::Unlit}, {"builtin:transparent", ShaderKind::Transparent},
    {"builtin:lines", ShaderKind::Lines}, {"builtin:particles", ShaderKind::Particles},
    {"builtin:text", ShaderKind::Text},
};

}  // namespace

bool BuiltinShaders::Find(std::string_view name, ShaderKind& kind) {
    for (const Entry& e : kShaders) {
        if (e.name == name) {
            kind = e.kind;
            return true;
        }
    }
    return false;
}

ShaderKind BuiltinShaders::KindOf(std::string_view name) {
    // Find leaves its output untouched on a miss, so this starting value is the fallback.
    ShaderKind kind = ShaderKind::Lit;
    Find(name, kind);
    return kind;
}

bool BuiltinShaders::Blends(ShaderKind kind) {
    return kind != ShaderKind::Lit && kind != ShaderKind::Unlit;
}

int BuiltinShaders::DefaultQueue(std::string_view name) {
    return Blends(KindOf(name)) ? Material::kTransparentQueue : Material::kGeometryQueue;
}

int BuiltinShaders::DefaultCull(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lines:
        case ShaderKind::Particles:
        case ShaderKind::Text:
            // Two-sided, because ribbons, sprites and text quads may face either way; the
            // remaining kinds cull back faces.
            return 0;
        default:
            return 2;
    }
}

}  // namespace engine
