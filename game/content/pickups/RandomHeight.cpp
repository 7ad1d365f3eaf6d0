/*
 * Each instance takes one step of a shared walk on start and writes the result to its own local y.
 * The order in which instances start therefore shapes the profile.
 */
#include "game/content/pickups/RandomHeight.h"

#include "engine/assets/Visitor.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

PC_REGISTER_COMPONENT(RandomHeight)
PC_PROCESS_STATE_RESET(Game, "random height walk", [] {
    RandomHeight::isInit = false;
    RandomHeight::heightSpeed = 0.0f;
    RandomHeight::height = 0.0f;
    RandomHeight::initHeight = 0.0f;
});

void RandomHeight::Start() {
    engine::Vector3 p = transform()->localPosition();
    if (!isInit) {
        isInit = true;
        heightSpeed = 0.0f;
        height = initHeight = p.y;
    } else {
        // With reference 0, amplitude 2 and height 1, the draw lies between -3 and 1, so it leans
        // back down. A draw of -3 with frequence 0.5, no speed and no damping gives speed -1.5 and
        // height -0.5.
        const float r =
            engine::Random::Range(initHeight - amplitude - height, initHeight + amplitude - height);
        const float d = std::isfinite(damping) ? std::max(damping, 0.0f) : 0.0f;
        heightSpeed = (heightSpeed + r * frequence) / (d + 1.0f);
        height += heightSpeed;
    }
    p.y = height;
    transform()->localPosition(p);
}

void RandomHeight::Reflect(engine::Visitor& v) {
    v.Field("amplitude", amplitude);
    v.Field("frequence", frequence);
    v.Field("damping", damping);
}
