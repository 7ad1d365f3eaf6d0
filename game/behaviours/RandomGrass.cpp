/*
 * Redraws the position and scale of each direct child of the object.
 */
#include "game/behaviours/RandomGrass.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

PC_REGISTER_COMPONENT(RandomGrass)

void RandomGrass::Reflect(engine::Visitor& v) {
    v.Field("area", area);
    v.Field("minSize", minSize);
    v.Field("maxSize", maxSize);
}

void RandomGrass::Process() {
    engine::Transform* root = transform();
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        const float x = engine::Random::Range(-area.x, area.x);
        const float z = engine::Random::Range(-area.y, area.y);
        engine::Vector3 size;
        for (int axis = 0; axis < 3; ++axis)
            size[axis] = engine::Random::Range(minSize[axis], maxSize[axis]);
        // Halving makes area the full width: area.x = 1 draws x from -1 to 1 and places it between
        // -0.5 and 0.5. This is a world position, so the root's own position does not shift it.
        child->position(engine::Vector3(x * 0.5f, 0.0f, z * 0.5f));
        child->localScale(size);
    }
}
