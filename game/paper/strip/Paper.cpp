/*
 * Drives the strip's states and its run from frame to frame. Update first checks that the chain is
 * finite and whole; only then does GameUpdate handle the debug keys, burn length away and note the
 * head's position. Burning and rainbow both act through the flight controller's boost and a
 * particle group, and a single sequence times the rainbow. When the last section is gone,
 * TryGameOver switches the menu, and OnMenuChange, subscribed in Start, locks the controls and
 * records the size that a revive reads.
 */
#include "game/paper/strip/Paper.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/RunReport.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraController.h"
#include "game/common/SoundPlayer.h"
#include "game/flow/managers/Controller.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paper/visuals/PaperDrawer.h"
#include "game/paper/visuals/PaperParticles.h"
#include "game/paths/GamePath.h"
#include "game/paths/Section.h"

#include <algorithm>
#include <cmath>

PC_REGISTER_COMPONENT(Paper)

using engine::Vector3;

// ---------------------------------------------------------------------------------------------
// Properties

Vector3 Paper::position() const {
    if (PaperSection* h = head.get()) return h->transform()->position();
    if (lastKnownPositionSetted) return lastKnownPosition;
    return transform()->position();
}

// ---------------------------------------------------------------------------------------------
// Burning and rainbow

void Paper::BoostFlight() {
    // Without a flight controller nothing is boosted, yet the callers still switch their particles
    // and state flag.
    if (FlightController* fc = flightController.get()) {
        fc->boost = boostThrust;
        // Overwrites a tuning value in place, which is why EndFlightBoost calls ResetParameters
        // besides zeroing the boost.
        fc->tuning.climbAngle = 20.0f;
    }
}

void Paper::EndFlightBoost() {
    if (FlightController* fc = flightController.get()) {
        fc->boost = 0.0f;
        fc->ResetParameters();
    }
}

void Paper::SetParticlesPlaying(PaperParticles* particles, bool play) {
    if (!particles) return;
    if (play)
        particles->Play(false);
    else
        particles->Stop(false);
}

void Paper::StartBurning() {
    if (isBurning_) return;
    BoostFlight();
    SetParticlesPlaying(fireParticle.get(), true);
    isBurning_ = true;
}

void Paper::StopBurning() {
    if (!isBurning_) return;
    EndFlightBoost();
    SetParticlesPlaying(fireParticle.get(), false);
    isBurning_ = false;
}

// `stop` chooses what happens when the time is up: true ends the rainbow, false starts it again.
// Both callbacks pass infinity, so the state they set gets a timer that never runs out.
void Paper::StartRainbowTimer(float duration, bool stop) {
    // There is one timer for both directions. Without this, an earlier countdown would still fire
    // and flip the state set by the later call.
    rainBowSequence.Kill();
    rainBowSequence = engine::Tweens::Sequence();
    rainBowSequence.AppendInterval(duration);
    rainBowSequence.AppendCallback([this, stop] {
        if (stop)
            StopRainbow(engine::Mathf::Infinity);
        else
            StartRainbow(engine::Mathf::Infinity);
    });
    rainBowSequence.SetTarget(this);
}

void Paper::StartRainbow(float duration) {
    // Only the entry into the state is guarded; the timer restarts on each call. StartRainbow(5)
    // called again after 3 seconds therefore ends 8 seconds after the first call, without boosting
    // twice.
    if (!isRainbow_) {
        BoostFlight();
        SetParticlesPlaying(rainbowParticle.get(), true);
        isRainbow_ = true;
    }
    StartRainbowTimer(duration, true);
}

void Paper::StopRainbow(float duration) {
    if (isRainbow_) {
        EndFlightBoost();
        SetParticlesPlaying(rainbowParticle.get(), false);
        isRainbow_ = false;
    }
    // Runs even when the strip was not shining, so StopRainbow(infinity) also cancels a restart
    // that is still pending.
    StartRainbowTimer(duration, false);
}

engine::Routine Paper::AddRVKatanas(int katanasToAdd, float timeBetweenKatanaAdds,
                                    engine::AssetHandle sound) {
    // Borrows the fire particles without setting `isBurning_`, so GameUpdate burns no length away
    // while the reward is being added.
    SetParticlesPlaying(fireParticle.get(), true);
    for (int i = 0; i < katanasToAdd; ++i) {
        AddSections(1, true, resolution);
        if (SoundPlayer* player = SoundPlayer::instance.get()) player->PlaySound(sound);
        co_await engine::WaitForSeconds{timeBetweenKatanaAdds};
    }
    SetParticlesPlaying(fireParticle.get(), false);
}

// ---------------------------------------------------------------------------------------------
// Run control

void Paper::TryGameOver() {
    MenuManager* menus = MenuManager::instance.get();
    if (!menus) return;
    const Menu current = menus->currentMenu();
    // An empty strip on the start screen is not a loss, so the run cannot end there.
    if (current == Menu::Start || !paperSections.empty()) return;
    StopBurning();
    StopRainbow(engine::Mathf::Infinity);
    // Running out of paper during the ending counts as a win; in the other menus that get this far
    // it is a loss.
    menus->SetMenu(current == Menu::Ending ? Menu::GameWon : Menu::GameOver);
    if (const GamePath* path = GamePath::main.get()) {
        if (Section* section = path->currentSection()) transform()->SetParent(section->transform(), true);
    }
}

void Paper::OnMenuChange(Menu newMenu, Menu oldMenu) {
    if (newMenu != Menu::GameOver && newMenu != Menu::GameWon) return;
    if (Controller* controller = Controller::instance.get()) {
        controller->Release();
        controller->LockControls(engine::Mathf::Infinity);
    }
    if (CameraController* camera = CameraController::main.get())
        camera->Track(static_cast<engine::Transform*>(nullptr));
    // The field is static, so the size outlives this strip and is still there for the Reviver,
    // which reads its z.
    paperSizeBeforeGameOver = paperSize;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void Paper::GameUpdate() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKey(KeyCode::A)) {
        const size_t before = paperSections.size();
        AddSection();
        // AddSection returns nothing, so growth is measured from the list. Both sizes become int
        // before the subtraction, because an unsigned difference would wrap if the list had
        // shrunk.
        const int added = static_cast<int>(paperSections.size()) - static_cast<int>(before);
        if (added > 0 && debugSectionsAddedHook) debugSectionsAddedHook(this, added);
    }
    if (Input::GetKey(KeyCode::R)) RemoveSections(2);
    if (Input::GetKeyDown(KeyCode::B)) {
        if (isRainbow_)
            StopRainbow(engine::Mathf::Infinity);
        else
            StartRainbow(engine::Mathf::Infinity);
    }
    if (Input::GetKeyDown(KeyCode::C)) Cut(0.5f, false, 5.0f);
    // Index 10 exists only from 11 sections on.
    if (Input::GetKeyDown(KeyCode::S) && paperSections.size() > 10) {
        if (PaperSection* s = paperSections[10].get()) s->SetLenght(1.0f, true);
    }
    // The exact comparison works as a toggle because −90 is assigned as a literal: from any other
    // roll the key goes to −90, and from −90 back to 0.
    if (Input::GetKeyDown(KeyCode::O))
        SetRoll(roll_ == -90.0f ? 0.0f : -90.0f, 1.0f, engine::Ease::OutBack, 0.025f, 0.0f);

    // Scaled by the frame time: at a speed of 1 and a frame of 0.02 seconds, 0.02 units leave the
    // tail.
    if (isBurning_) RemoveLenght(fireRemoveSpeed * engine::Time::deltaTime, true, resolution);

    // With the head gone the stored value stays untouched, so `position()` goes on returning where
    // the head was last seen.
    if (PaperSection* h = head.get()) {
        lastKnownPosition = h->transform()->position();
        lastKnownPositionSetted = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Engine callbacks and data

void Paper::Awake() {
    // Destroys the whole object of the previous strip; the comparison with `this` keeps a strip
    // that is already registered from destroying itself.
    if (Paper* other = main.get(); other && other != this) engine::Object::Destroy(other->gameObject());
    main = this;
    // `lastKnownPositionSetted` stays false here, so until a head has been seen `position()` reads
    // the live transform rather than this value.
    lastKnownPosition = transform()->position();
}

void Paper::Start() {
    if (MenuManager* menus = MenuManager::instance.get()) menus->onMenuChange.Add(this, &Paper::OnMenuChange);
}

namespace {

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

int Paper::FirstNonFiniteSection() const {
    for (size_t i = 0; i < paperSections.size(); ++i) {
        PaperSection* section = paperSections[i].get();
        if (!section) continue;
        bool finite = Finite(section->transform()->position());
        // The body is examined only if the transform passed, and a section without a body is
        // judged by its transform alone. A set `wasNotFinite()` condemns the section even when its
        // present values are finite.
        if (const engine::Rigidbody* body = section->rb.get(); finite && body)
            finite = !body->wasNotFinite() && Finite(body->position()) && Finite(body->rotation()) &&
                     Finite(body->velocity()) && Finite(body->angularVelocity());
        if (!finite) return static_cast<int>(i);
    }
    return -1;
}

int Paper::FirstTornSection() const {
    // The limit grows with the section length: a resolution of 0.1 gives 1 unit, 0.5 gives 5.
    const float limit = std::max(kTornGap, 10.0f * resolution);
    for (size_t i = 0; i < paperSections.size(); ++i) {
        PaperSection* section = paperSections[i].get();
        engine::HingeJoint* joint = section ? section->joint.get() : nullptr;
        engine::Rigidbody* other = joint ? joint->connectedBody() : nullptr;
        // A section without a joint or a connected body has nothing to be torn from, so it is
        // skipped.
        if (!other) continue;
        const engine::Vector3 mine = section->transform()->TransformPoint(joint->anchor());
        // Each anchor is stored in its own body's space, so both are taken to world space before
        // comparing. On an intact hinge the two points nearly coincide, and their distance is the
        // gap.
        const engine::Vector3 theirs = other->transform()->TransformPoint(joint->connectedAnchor());
        if (engine::Vector3::Distance(mine, theirs) > limit) return static_cast<int>(i);
    }
    return -1;
}

bool Paper::RecoverIfNotFinite() {
    // While a requested reload is pending this keeps answering true, so Update stays idle and
    // neither the counter nor the load is repeated.
    if (recovering_) return true;
    int bad = FirstNonFiniteSection();
    // Tearing is tested only once every section is finite: a NaN distance compares false with the
    // limit and would go unnoticed. `bad` then holds the index from whichever test failed.
    const bool torn = bad < 0 && (bad = FirstTornSection()) >= 0;
    if (bad < 0) return false;
    recovering_ = true;
    engine::RunReport::AddCounter(torn ? "strip.tornRecoveries" : "strip.nonFiniteRecoveries");
    const engine::Scene scene = engine::SceneManager::GetActiveScene();
    engine::Debug::LogOnce(
        engine::LogLevel::Error, torn ? "Paper.torn" : "Paper.nonFinite",
        engine::Fmt("PAPER: [{}] Paper: section {} of {} {}; {}", name(), bad, paperSections.size(),
                    torn ? "is torn away from the one before it" : "is no longer finite (position or speed)",
                    scene.IsValid() ? "the level starts over" : "the strip is removed"));
    if (scene.IsValid()) {
        engine::SceneManager::LoadScene(scene.buildIndex);
    } else {
        Clear();
        // No reload will replace this strip, so the flag must drop again or Update would skip
        // GameUpdate for good.
        recovering_ = false;
    }
    return true;
}

void Paper::Update() {
    // Running GameUpdate on a broken strip could store a non-finite head position as the last
    // known one.
    if (RecoverIfNotFinite()) return;
    GameUpdate();
}

void Paper::OnDestroy() {
    // The timer's callback holds a raw `this`, so it must not outlive the strip.
    rainBowSequence.Kill();
    if (MenuManager* menus = MenuManager::instance.get())
        menus->onMenuChange.Remove(this, &Paper::OnMenuChange);
}

// `roll_` is stored under the name "roll", while the burning, rainbow and recovery flags are left
// out and so begin as false.
void Paper::Reflect(engine::Visitor& v) {
    v.Field("headRef", headRef);
    v.Field("paperSectionRef", paperSectionRef);
    v.Field("sectionsHolder", sectionsHolder);
    v.Field("fireParticle", fireParticle);
    v.Field("rainbowParticle", rainbowParticle);
    v.Field("paperDrawer", paperDrawer);
    v.Field("solverIterations", solverIterations,
            engine::FieldRange::Between(1, engine::Rigidbody::kMaxSolverIterations));
    v.Field("paperSize", paperSize);
    v.Field("maxPaperSize", maxPaperSize);
    v.Field("resolution", resolution, engine::FieldRange::Positive(kMaxResolution));
    v.Field("boostThrust", boostThrust);
    v.Field("fireRemoveSpeed", fireRemoveSpeed);
    v.Field("paperSections", paperSections);
    v.Field("previousSimulation", previousSimulation);
    v.Field("head", head);
    v.Field("flightController", flightController);
    v.Field("roll", roll_);
}

// The size a revive rebuilds the strip from.
PC_PROCESS_STATE_RESET(Game, "paper size before game over",
                       [] { Paper::paperSizeBeforeGameOver = engine::Vector3::zero; });
// The feedback plugged into the debug key.
PC_PROCESS_STATE_RESET(Game, "paper debug hooks", [] { Paper::debugSectionsAddedHook.Reset(); });
