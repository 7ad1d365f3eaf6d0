/*
 * Checks that the small behaviours can be created and filled from data. One test makes them by
 * name through the type registry, one builds a prefab from JSON text and reads the fields back,
 * and one looks at the values a directly constructed component starts with. The prefab is built
 * without waking its components, so what is read back is what the data said and not what a running
 * behaviour made of it.
 */
#include "BehavioursTestSupport.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ConstantAcceleration.h"
#include "game/behaviours/ConstantEulerAngles.h"
#include "game/behaviours/ConstantRotation.h"
#include "game/behaviours/CustomGravity.h"
#include "game/behaviours/InterpolateOnFirstFrame.h"
#include "game/behaviours/LossyScale.h"
#include "game/behaviours/Oscillation.h"
#include "game/behaviours/RigidbodyDelay.h"

namespace behaviourstest {
namespace {

class BehavioursDataTest : public BehavioursTest {};

TEST_F(BehavioursDataTest, EveryTypeIsKnownByItsName) {
    for (const char* name :
         {"Oscillation", "InterpolateOnFirstFrame", "ConstantRotation", "ConstantEulerAngles",
          "ConstantAcceleration", "CustomGravity", "RigidbodyDelay", "LossyScale"}) {
        SCOPED_TRACE(name);
        // Scene data names components by string, so the name a type is registered under and the
        // name its instances report must agree. An unregistered type gives null, and the assertion
        // stops before it is used.
        const engine::ComponentType* type = engine::TypeRegistry::FindComponent(name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->create()->TypeName(), name);
    }
}

TEST_F(BehavioursDataTest, SettingsAreReadFromSceneDataUnderTheirOwnNames) {
    // In place before the parse, so the zero count further down covers messages from both parsing
    // and building.
    engine::LogCapture cap;
    // Many of the values differ from the defaults, so a field that was not read shows up:
    // PlayOnAwake is false here and true by default, and delay is 0.75 against 2.
    auto prefab = engine::Prefab::Parse(R"({
        "name": "Decor",
        "components": [
            { "type": "Rigidbody", "isKinematic": true },
            { "type": "Oscillation", "UseFor": "SCALE", "PlayOnAwake": false, "StartDuration": 1.5,
              "StopDuration": 0.5, "Frequences": [1, 2, 3], "Amplitudes": [0.1, 0.2, 0.3],
              "PhaseShifts": [0, 90, 180] },
            { "type": "ConstantRotation", "Speed": [0, 45, 0], "UseWorldSpace": true, "Synchrone": true },
            { "type": "ConstantEulerAngles", "eulerAngles": [10, 20, 30] },
            { "type": "ConstantAcceleration", "acceleration": [0, 1, 0], "RelativeAcceleration": [0, 0, 2],
              "RB": { "ref": "", "component": "Rigidbody" } },
            { "type": "CustomGravity", "gravity": [0, -3, 0] },
            { "type": "RigidbodyDelay", "delay": 0.75, "siblingIndexMultiplier": 0.25, "setted": true,
              "initIsKinematic": false, "initInterpolation": "Interpolate" },
            { "type": "LossyScale", "lossyScale": [2, 2, 2], "executeInPlayMode": true }
        ]
    })",
                                        "prefabs/decor.json");
    ASSERT_NE(prefab, nullptr);
    engine::Prefab::BuildOptions options;
    // Keeps the components' wake-up code from running and changing fields before they are
    // compared.
    options.wake = false;
    engine::GameObject* go = prefab->Build(options);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(cap.Count("ASSETS:"), 0) << cap.Text();

    const auto* o = go->GetComponent<Oscillation>();
    ASSERT_NE(o, nullptr);
    // Enums are written in the data by the name of their value, not by number.
    EXPECT_EQ(o->UseFor, IdleType::SCALE);
    EXPECT_FALSE(o->PlayOnAwake);
    EXPECT_FLOAT_EQ(o->StartDuration, 1.5f);
    EXPECT_FLOAT_EQ(o->StopDuration, 0.5f);
    // A list of three numbers fills a vector in x, y, z order.
    EXPECT_EQ(o->Frequences, Vector3(1, 2, 3));
    EXPECT_EQ(o->Amplitudes, Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(o->PhaseShifts, Vector3(0, 90, 180));

    const auto* spin = go->GetComponent<ConstantRotation>();
    EXPECT_EQ(spin->Speed, Vector3(0, 45, 0));
    EXPECT_TRUE(spin->UseWorldSpace);
    EXPECT_TRUE(spin->Synchrone);
    EXPECT_EQ(go->GetComponent<ConstantEulerAngles>()->eulerAngles, Vector3(10, 20, 30));

    const auto* push = go->GetComponent<ConstantAcceleration>();
    EXPECT_EQ(push->acceleration, Vector3(0, 1, 0));
    EXPECT_EQ(push->RelativeAcceleration, Vector3(0, 0, 2));
    // The reference must lead to the very Rigidbody built on this object, so the pointers are
    // compared.
    EXPECT_EQ(push->RB.get(), go->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(go->GetComponent<CustomGravity>()->gravity, Vector3(0, -3, 0));

    const auto* hold = go->GetComponent<RigidbodyDelay>();
    EXPECT_FLOAT_EQ(hold->delay, 0.75f);
    EXPECT_FLOAT_EQ(hold->siblingIndexMultiplier, 0.25f);
    EXPECT_TRUE(hold->setted);
    // The Rigidbody in the same prefab is kinematic, so false here can only have come from this
    // component's own data and not from a copy of the body's state.
    EXPECT_FALSE(hold->initIsKinematic);
    EXPECT_EQ(hold->initInterpolation, engine::RigidbodyInterpolation::Interpolate);

    const auto* keep = go->GetComponent<LossyScale>();
    EXPECT_EQ(keep->lossyScale, Vector3(2, 2, 2));
    EXPECT_TRUE(keep->executeInPlayMode);
}

TEST_F(BehavioursDataTest, FreshComponentsHaveTheirDocumentedDefaults) {
    // These components are constructed on their own, without a game object. That is enough because
    // only their initial field values are read and no engine callback runs.
    const Oscillation o;
    EXPECT_EQ(o.UseFor, IdleType::POSITION);
    EXPECT_TRUE(o.PlayOnAwake);
    EXPECT_EQ(o.StartDuration, 0.0f);
    EXPECT_EQ(o.StopDuration, 0.0f);
    // A fresh Oscillation is stopped even though PlayOnAwake is true; being constructed does not
    // start it.
    EXPECT_EQ(o.CurrentIdleState, IdleState::STOPPED);
    const InterpolateOnFirstFrame smoother;
    EXPECT_TRUE(smoother.stop);
    EXPECT_EQ(smoother.priority, -1);
    const RigidbodyDelay hold;
    EXPECT_EQ(hold.delay, 2.0f);
    EXPECT_FALSE(hold.setted);
    const LossyScale keep;
    // Unit scale here against (2, 2, 2) in the prefab test, so that test can't pass on the
    // default.
    EXPECT_EQ(keep.lossyScale, Vector3::one);
    EXPECT_FALSE(keep.executeInPlayMode);
}

}  // namespace
}  // namespace behaviourstest
