// The bot's eyes: everything is read from what the level shows, never from a manager's plans. The
// level content lives under the main path's object; each collider there within the look-ahead
// window is sorted by the component it belongs to. Triggers are gates, water, pickups and the
// tower's boxes (or plain hooks, which are ignored); solid colliders are obstacles, except the
// sliceables, which the blade cuts through. The strip's own bodies are not under the path.

#include "game/bot/BotEyes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/ending/EndingBox.h"
#include "game/content/gates/Gate.h"
#include "game/content/obstacles/DeadlyWater.h"
#include "game/content/obstacles/Guillotine.h"
#include "game/content/obstacles/ObstacleBlade.h"
#include "game/content/obstacles/Spike.h"
#include "game/content/pickups/Collectable.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paths/GamePath.h"
#include "game/slicing/Sliceable.h"

#include <cmath>

namespace {

/// The narrowest solid taken for a floor (world units across).
constexpr float kFloorWidth = 6.0f;

/// The ground below a point: the first floor a ray cast straight down meets. Triggers, the
/// strip's own sections, sliceables and anything narrower than a floor (a spike, a saw) are
/// looked through.
bool GroundBelow(engine::Vector3 from, float& groundY) {
    for (int i = 0; i < 8; ++i) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from, engine::Vector3{0.0f, -1.0f, 0.0f}, hit, 60.0f)) return false;
        const engine::Collider* c = hit.collider;
        const bool seeThrough = !c || c->isTrigger() || c->GetComponentInParent<PaperSection>() ||
                                c->GetComponentInParent<Sliceable>() || c->bounds().size().x < kFloorWidth;
        if (!seeThrough) {
            groundY = hit.point.y;
            return true;
        }
        from = hit.point + engine::Vector3{0.0f, -0.01f, 0.0f};
    }
    return false;
}

}  // namespace

BotView BotEyes::Look() {
    BotView view;
    Paper* paper = Paper::main.get();
    FlightController* flight = paper ? paper->flightController.get() : nullptr;
    engine::Rigidbody* head = flight ? flight->rb() : nullptr;
    if (!paper || !head || paper->paperSections.empty()) return view;
    view.hasHead = true;
    const engine::Vector3 p = head->position();
    const engine::Vector3 v = head->velocity();
    view.headY = p.y;
    view.headZ = p.z;
    view.headVy = v.y;
    view.headVz = v.z;
    view.sections = paper->resolution > 0.0f
                        ? static_cast<int>(std::lround(paper->GetLenght() / paper->resolution))
                        : static_cast<int>(paper->paperSections.size());
    view.ceilingY = p.y - flight->HeightExcess();
    view.groundMissing = !GroundBelow(p + engine::Vector3{0.0f, -0.2f, 0.0f}, view.groundY);
    if (MenuManager::instance) view.inEnding = MenuManager::instance->currentMenu() == Menu::Ending;

    GamePath* path = GamePath::main.get();
    if (!path) return view;
    // Colliders of sections long gone are forgotten now and then.
    if (seen_.size() > 8192) seen_.clear();
    const float zFrom = p.z - kLookBehind, zTo = p.z + kLookAhead;
    for (engine::Collider* c : path->gameObject()->GetComponentsInChildren<engine::Collider>()) {
        if (!c->enabled()) continue;
        const engine::Bounds b = c->bounds();
        const engine::Vector3 lo = b.min(), hi = b.max();
        if (hi.z < zFrom || lo.z > zTo) continue;
        if (hi.x < p.x - kCorridorHalfWidth || lo.x > p.x + kCorridorHalfWidth) continue;
        const Seen& seen = Classify(*c);
        switch (seen.kind) {
            case Kind::Ignored:
                break;
            case Kind::Water:
                view.water.push_back({lo.z, hi.z, hi.y});
                break;
            case Kind::Gate:
                if (const Gate* gate = seen.gate.get(); gate && !gate->collected && !gate->closed)
                    view.gates.push_back({lo.z, lo.y, hi.y, gate->gateType, gate->value});
                break;
            case Kind::Pickup:
                if (const Collectable* pickup = seen.pickup.get(); pickup && !pickup->collected)
                    view.pickups.push_back({b.center().z, b.center().y});
                break;
            case Kind::Box:
                if (const EndingBox* box = seen.box.get(); box && box->value() > 0.0f)
                    view.pickups.push_back({b.center().z, b.center().y});
                break;
            case Kind::Solid: {
                BotView::Solid solid{lo.z, hi.z, lo.y, hi.y, false, seen.solidKind};
                if (const Guillotine* guillotine = seen.guillotine.get()) {
                    // The blade travels up and down its guide: keep its whole stroke in view.
                    const float stroke = (guillotine->startPosition - guillotine->endPosition).magnitude();
                    solid.moving = true;
                    solid.yMin -= stroke;
                    solid.yMax += stroke;
                }
                view.solids.push_back(solid);
                break;
            }
        }
    }
    return view;
}

const BotEyes::Seen& BotEyes::Classify(engine::Collider& c) {
    const auto found = seen_.find(c.GetInstanceID());
    if (found != seen_.end()) return found->second;
    Seen seen;
    if (c.isTrigger()) {
        if (c.GetComponentInParent<DeadlyWater>()) {
            seen.kind = Kind::Water;
        } else if (Gate* gate = c.gameObject()->GetComponent<Gate>()) {
            seen.kind = Kind::Gate;
            seen.gate = gate;
        } else if (Collectable* pickup = c.GetComponentInParent<Collectable>()) {
            seen.kind = Kind::Pickup;
            seen.pickup = pickup;
        } else if (EndingBox* box = c.GetComponentInParent<EndingBox>()) {
            seen.kind = Kind::Box;
            seen.box = box;
        }
    } else if (!c.GetComponentInParent<Sliceable>()) {
        seen.kind = Kind::Solid;
        if (c.GetComponentInParent<Spike>()) seen.solidKind = "spike";
        if (c.GetComponentInParent<ObstacleBlade>()) seen.solidKind = "blade";
        if (Guillotine* guillotine = c.GetComponentInParent<Guillotine>()) {
            const engine::Rigidbody* blade = guillotine->bladeRB.get();
            if (blade && c.attachedRigidbody() == blade) {
                seen.guillotine = guillotine;
                seen.solidKind = "guillotine";
            }
        }
    }
    return seen_.emplace(c.GetInstanceID(), seen).first->second;
}
