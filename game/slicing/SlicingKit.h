#pragma once

// The slicing kit: the adapter from the game's mesh slicer to "cut a scene object into two pieces
// with bodies". A cut asked of a SliceableBase waits in a SliceWorker on the object and is carried
// out at the worker's next frame update; the two pieces are copies of the object (every component
// comes along) showing the two halves of its mesh, each with its own rigid body and a convex
// collider built from its half, and the cut faces drawn with the base's cut-face material.

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Rigidbody;
class Visitor;
}  // namespace engine

/// What a cut produced, handed to every slice-done listener.
struct SliceResult {
    /// The plane actually cut the object (both pieces exist).
    bool sliced = false;
    /// The piece on the side the plane's normal points to, and the other one; none when not cut.
    engine::Ref<engine::GameObject> positive;
    engine::Ref<engine::GameObject> negative;
    /// The pieces' rigid bodies; none when not cut.
    engine::Ref<engine::Rigidbody> positiveBody;
    engine::Ref<engine::Rigidbody> negativeBody;
    /// The cutting plane, world space.
    engine::Plane plane;
    /// Centre of the cut face, world space (the point of the plane nearest the object when not cut).
    engine::Vector3 cutPosition;
    /// Largest extent of the cut face, world units (0 when not cut).
    float cutSize = 0.0f;
};

/// Called once when a requested cut is over, with its result.
using SliceCallback = std::function<void(const SliceResult&)>;

/// Base of everything the kit can cut: holds the cut-face material and takes cut requests.
class SliceableBase : public engine::Behaviour {
public:
    /// Material of the cut faces; none: the caps use the object's first material.
    engine::Asset<engine::Material> defaultSliceMaterial;

    /// Asks for a cut by a world plane. The base carries the request straight to the kit;
    /// a derived sliceable may filter it first.
    virtual void Slice(const engine::Plane& plane, int sliceId, SliceCallback callback);

    /// The kit's cut, without any filter: the object is cut by `plane` at the worker's next
    /// update, then OnSliceFinished runs when `notify` is set, then `callback`. Exactly one
    /// callback per request, also when the object goes away before its turn (with a result that
    /// reports no cut).
    void RequestCut(const engine::Plane& plane, SliceCallback callback, bool notify = true);

    /// Run by the kit when a cut this object asked for is over (before the request's callback).
    virtual void OnSliceFinished(const SliceResult& result);

    /// True while a cut of this object is pending (its SliceWorker is on the object).
    bool isSlicing() const;

    /// Serialised fields: defaultSliceMaterial.
    void Reflect(engine::Visitor& v);
};

/// The kit's worker: sits on an object while cuts of it are pending and carries them out.
class SliceWorker : public engine::Component {
    PC_COMPONENT(SliceWorker)
public:
    struct Request {
        engine::Plane plane;
        SliceCallback callback;
        engine::Ref<SliceableBase> owner;
        bool notify = true;
    };

    /// Adds a request; it is carried out at the next Update.
    void Enqueue(Request request);
    /// Number of requests waiting.
    int pendingCount() const { return static_cast<int>(pending_.size()); }

    /// Carries out the pending cuts in order, then removes itself.
    void Update() override;
    /// Answers any request still pending with a result that reports no cut.
    void OnDestroy() override;

    void Reflect(engine::Visitor& v);

private:
    void Finish(Request& request, const SliceResult& result);
    std::vector<Request> pending_;
};

/// The cut itself, on the main thread.
namespace SlicingKit {

/// Bound on the point count of a piece's convex collider.
inline constexpr int kPieceHullPoints = 32;

/// Cuts `object` by the world plane `plane` into two new objects under the same parent (copies of
/// it with every component, showing the halves of its mesh, with a rigid body each: mass shared
/// by volume, the object's velocity and angular velocity, and a convex collider made from the
/// half); the caps use `capMaterial` (appended to the pieces' materials when not among them).
/// The object is destroyed at the end of the frame when the cut succeeds; a missed cut leaves it
/// as it is.
SliceResult Cut(engine::GameObject* object, const engine::Plane& plane,
                const engine::Asset<engine::Material>& capMaterial);

}  // namespace SlicingKit
