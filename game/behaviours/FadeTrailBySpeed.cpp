/*
 * Scales a trail's opacity by how fast its object moves. Start stores the trail, its gradient and
 * the position; each Update derives a speed from the distance moved since the previous frame,
 * turns it into a factor with FadeAt and writes a freshly scaled gradient.
 */
#include "game/behaviours/FadeTrailBySpeed.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "game/geometry/mathlib/MyLib.h"

#include <cmath>
#include <vector>

PC_REGISTER_COMPONENT(FadeTrailBySpeed)

void FadeTrailBySpeed::Reflect(engine::Visitor& v) {
    v.Field("fadeCurve", fadeCurve);
    v.Field("minSpeed", minSpeed);
    v.Field("maxSpeed", maxSpeed);
    v.Field("minFade", minFade);
    v.Field("maxFade", maxFade);
}

float FadeTrailBySpeed::FadeAt(float speed) const {
    return MyLib::Evaluate(fadeCurve, speed, minSpeed, maxSpeed, minFade, maxFade);
}

void FadeTrailBySpeed::Start() {
    trail = GetComponent<engine::TrailRenderer>();
    if (engine::TrailRenderer* t = trail.get()) {
        initColor = t->colorGradient();
    } else {
        engine::Debug::LogWarning(
            engine::Fmt("BEHAVIOURS: [{}] FadeTrailBySpeed: no trail renderer", name()));
    }
    oldPosition = transform()->position();
}

void FadeTrailBySpeed::Update() {
    const engine::Vector3 position = transform()->position();
    const float dt = engine::Time::deltaTime;
    engine::TrailRenderer* t = trail.get();
    if (t && t->enabled() && dt > 0.0f) {
        // With the default settings, 0.1 units in 0.02 seconds is a speed of 5, giving a fade of
        // 0.5.
        const float fade = FadeAt((position - oldPosition).magnitude() / dt);
        if (std::isfinite(fade)) {
            // Starts from the stored gradient each time; scaling the trail's current one would
            // compound, 0.5 twice leaving 0.25.
            std::vector<engine::GradientAlphaKey> alphas = initColor.alphaKeys();
            for (engine::GradientAlphaKey& key : alphas)
                key.alpha *= fade;
            t->colorGradient(engine::Gradient(initColor.colorKeys(), std::move(alphas), initColor.mode()));
        } else {
            // A flat curve has no value range to lay over minFade..maxFade.
            engine::Debug::LogOnce(
                engine::LogLevel::Warning, engine::Fmt("FadeTrailBySpeed.fade:{}", name()),
                engine::Fmt("BEHAVIOURS: [{}] FadeTrailBySpeed: the fade curve gives no fade (a flat curve?)",
                            name()));
        }
    }
    // Updated even when the trail is disabled, so that enabling it again doesn't count the whole
    // distance as one frame's movement.
    oldPosition = position;
}
