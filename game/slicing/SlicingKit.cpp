/*
 * Cuts a scene object in two by a plane, at the next update after it is asked. Requests queue on a
 * worker component added to the object on demand; its update takes the whole queue, makes at most
 * one successful cut and answers each request, first through the owner's hook, then through the
 * callback. The cut splits the mesh in its own space, measures the cut face in world space, builds
 * both pieces as copies of the object, gives them their mass and motion and finally destroys the
 * original.
 */
#include "game/slicing/SlicingKit.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/RunReport.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/slicing/MeshSlicer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

PC_REGISTER_COMPONENT(SliceWorker)

using engine::GameObject;
using engine::Plane;
using engine::Vector3;

void SliceableBase::Slice(const Plane& plane, int, SliceCallback callback) {
    RequestCut(plane, std::move(callback));
}

void SliceableBase::RequestCut(const Plane& plane, SliceCallback callback, bool notify) {
    GameObject* go = gameObject();
    auto* worker = go->GetComponent<SliceWorker>();
    // One worker serves all requests for the object, so later ones join its queue and keep their
    // order.
    if (!worker) worker = go->AddComponent<SliceWorker>();
    worker->Enqueue({plane, std::move(callback), engine::Ref<SliceableBase>(this), notify});
}

void SliceableBase::OnSliceFinished(const SliceResult&) {}

bool SliceableBase::isSlicing() const {
    const auto* worker = GetComponent<SliceWorker>();
    // Update empties the queue before it runs the callbacks, so a callback sees false here unless
    // a new request has been added since.
    return worker && worker->pendingCount() > 0;
}

void SliceableBase::Reflect(engine::Visitor& v) {
    v.Field("defaultSliceMaterial", defaultSliceMaterial);
}

void SliceWorker::Enqueue(Request request) {
    pending_.push_back(std::move(request));
}

void SliceWorker::Reflect(engine::Visitor&) {}

void SliceWorker::Finish(Request& request, const SliceResult& result) {
    if (request.notify)
        if (SliceableBase* owner = request.owner.get()) owner->OnSliceFinished(result);
    // An empty std::function throws when called, so a request without a callback is skipped here.
    if (request.callback) request.callback(result);
}

void SliceWorker::Update() {
    // Requests made by the callbacks below wait for the next update.
    std::vector<Request> batch = std::move(pending_);
    // A moved-from vector holds an unspecified content, so it is cleared before callbacks can add
    // to it.
    pending_.clear();
    bool cut = false;
    for (Request& request : batch) {
        SliceResult result;
        result.plane = request.plane;
        result.cutPosition = request.plane.ClosestPointOnPlane(transform()->position());
        SliceableBase* owner = request.owner.get();
        // After a successful cut the object is about to go, and cutting it again would make a
        // second pair of pieces. If the first of three requests misses and the second cuts, the
        // third is answered with sliced false.
        if (!cut) {
            result = SlicingKit::Cut(gameObject(), request.plane,
                                     owner ? owner->defaultSliceMaterial : engine::Asset<engine::Material>());
            cut = result.sliced;
        }
        Finish(request, result);
    }
    // After a cut the worker goes with its object. Otherwise it stays only if a callback has
    // queued more work.
    if (pending_.empty() && !cut) engine::Object::Destroy(this);
}

// This also answers requests that callbacks added after a successful cut, since the object is
// destroyed before another update can take them.
void SliceWorker::OnDestroy() {
    std::vector<Request> batch = std::move(pending_);
    pending_.clear();
    for (Request& request : batch) {
        SliceResult result;
        result.plane = request.plane;
        Finish(request, result);
    }
}

namespace SlicingKit {
namespace {

/// Volume enclosed by the triangles of a closed mesh (every sub-mesh), in its own space.
float EnclosedVolume(const engine::Mesh& mesh) {
    const std::vector<Vector3>& v = mesh.vertices();
    double sum = 0.0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& t = mesh.GetTriangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3& a = v[static_cast<size_t>(t[i])];
            const Vector3& b = v[static_cast<size_t>(t[i + 1])];
            const Vector3& c = v[static_cast<size_t>(t[i + 2])];
            // Six times the signed volume of the tetrahedron between the triangle and the origin.
            // Over a closed mesh the parts outside cancel out, so the origin may lie anywhere. The
            // corners (1,0,0), (0,1,0) and (0,0,1) add 1, which is a volume of 1/6.
            sum += static_cast<double>(Vector3::Dot(a, Vector3::Cross(b, c)));
        }
    }
    // The absolute value makes the result independent of the triangles' winding direction.
    return static_cast<float>(std::fabs(sum) / 6.0);
}

/// Makes one piece: a copy of `object` showing `half`.
GameObject* MakePiece(GameObject* object, const std::shared_ptr<engine::Mesh>& half, const std::string& name,
                      const engine::Asset<engine::Material>& capMaterial, bool appendCapMaterial) {
    GameObject* piece = engine::Instantiate(object, object->transform()->parent());
    if (!piece) return nullptr;
    piece->name(name);
    // The copy must not inherit the cut in progress.
    for (SliceWorker* worker : piece->GetComponents<SliceWorker>())
        engine::Object::DestroyImmediate(worker);
    if (auto* filter = piece->GetComponent<engine::MeshFilter>()) filter->sharedMesh(half);
    if (appendCapMaterial)
        if (auto* renderer = piece->GetComponent<engine::MeshRenderer>()) {
            std::vector<engine::Asset<engine::Material>> materials = renderer->sharedMaterials();
            materials.push_back(capMaterial);
            renderer->sharedMaterials(std::move(materials));
        }
    bool trigger = false;
    bool first = true;
    for (engine::Collider* c : piece->GetComponents<engine::Collider>()) {
        // The hull takes its trigger flag from the first collider alone; an object without
        // colliders gets solid pieces.
        if (first) trigger = c->isTrigger();
        first = false;
        engine::Object::DestroyImmediate(c);
    }
    // Cut reads the body of each piece without a null check and relies on this line.
    if (!piece->GetComponent<engine::Rigidbody>()) piece->AddComponent<engine::Rigidbody>();
    auto* hull = piece->AddComponent<engine::ConvexHullCollider>();
    hull->maxPoints(kPieceHullPoints);
    hull->points(half->vertices());
    hull->isTrigger(trigger);
    return piece;
}

}  // namespace

SliceResult Cut(GameObject* object, const Plane& plane, const engine::Asset<engine::Material>& capMaterial) {
    SliceResult result;
    result.plane = plane;
    if (!object) return result;
    engine::Transform* t = object->transform();
    // Stays the answer when there is no mesh, the plane misses or no vertex is found on the cut
    // face.
    result.cutPosition = plane.ClosestPointOnPlane(t->position());
    auto* filter = object->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        engine::Debug::LogOnce(engine::LogLevel::Warning,
                               engine::Fmt("slicing-nomesh-{}", object->GetInstanceID()),
                               engine::Fmt("SLICING: [{}] nothing to cut: no mesh", object->name()));
        return result;
    }
    const std::shared_ptr<engine::Mesh> source = filter->sharedMesh().shared();

    // The caps go to the cut-face material's sub-mesh, appended after the object's materials
    // when it is not one of them.
    int capSubMesh = 0;
    bool appendCap = false;
    if (capMaterial) {
        auto* renderer = object->GetComponent<engine::MeshRenderer>();
        const std::vector<engine::Asset<engine::Material>> materials =
            renderer ? renderer->sharedMaterials() : std::vector<engine::Asset<engine::Material>>{};
        capSubMesh = -1;
        // When the material fills several slots, the last one wins; -1 means it was not found.
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i].get() == capMaterial.get()) capSubMesh = static_cast<int>(i);
        if (capSubMesh < 0) {
            // The new sub-mesh index must equal the slot that MakePiece appends. With two
            // materials in slots 0 and 1, the caps go to sub-mesh 2 and the cap material is pushed
            // into slot 2.
            capSubMesh = static_cast<int>(materials.size());
            appendCap = renderer != nullptr;
        }
    }

    const Plane localPlane = MeshSlicer::InverseTransformPlane(plane, t);
    MeshSliceResult halves = MeshSlicer::Cut(*source, localPlane, capSubMesh);
    engine::RunReport::AddCounter(halves ? "slicing.cuts" : "slicing.misses");
    if (!halves) {
        // A plane that merely passes the object by is an ordinary miss and is not logged.
        if (halves.outcome == MeshSliceOutcome::Impossible || halves.outcome == MeshSliceOutcome::InvalidMesh)
            engine::Debug::LogOnce(
                engine::LogLevel::Warning, engine::Fmt("slicing-impossible-{}", object->GetInstanceID()),
                engine::Fmt("SLICING: [{}] the mesh cannot be cut (open or invalid mesh)", object->name()));
        return result;
    }

    // Centre and size of the cut face, from the positive half's vertices on the plane.
    {
        const float scale = localPlane.normal().magnitude();
        // The tolerance grows with the mesh but not below 1e-4. For a bounds diagonal of 2 it is
        // 0.0002. The local normal may not have unit length, and the plane distance grows with it,
        // so the test multiplies by that length: 2 gives a limit of 0.0004.
        const float tolerance = 1e-4f * std::max(1.0f, source->bounds().size().magnitude());
        Vector3 sum = Vector3::zero;
        int count = 0;
        engine::Bounds face;
        for (const Vector3& p : halves.positive->vertices()) {
            if (std::fabs(localPlane.GetDistanceToPoint(p)) > tolerance * scale) continue;
            const Vector3 w = t->TransformPoint(p);
            // The box starts at the first point, since growing a default box could take in a place
            // that is not on the face.
            if (count == 0)
                face = engine::Bounds(w, Vector3::zero);
            else
                face.Encapsulate(w);
            sum += w;
            ++count;
        }
        if (count > 0) {
            // This is the mean of the vertices found, not the centroid of the area, so closely
            // spaced vertices pull it towards them.
            result.cutPosition = sum / static_cast<float>(count);
            const Vector3 e = face.size();
            result.cutSize = std::max(e.x, std::max(e.y, e.z));
        }
    }

    auto* sourceBody = object->GetComponent<engine::Rigidbody>();
    const float totalMass = sourceBody ? sourceBody->mass() : 1.0f;
    const Vector3 velocity =
        sourceBody && !sourceBody->isKinematic() ? sourceBody->velocity() : Vector3::zero;
    const Vector3 angular =
        sourceBody && !sourceBody->isKinematic() ? sourceBody->angularVelocity() : Vector3::zero;
    const float posVolume = EnclosedVolume(*halves.positive);
    const float negVolume = EnclosedVolume(*halves.negative);
    const float totalVolume = posVolume + negVolume;
    // Both volumes are in mesh space, where the object's scale affects them alike, so the ratio
    // still holds. Volumes of 3 and 1 with a mass of 2 give 1.5 and 0.5. Without any volume the
    // mass is split evenly.
    const float posShare = totalVolume > 0.0f ? posVolume / totalVolume : 0.5f;

    const std::string name = MeshSlicer::SlicedName(object->name());
    GameObject* pos = MakePiece(object, halves.positive, name, capMaterial, appendCap);
    GameObject* neg = MakePiece(object, halves.negative, name, capMaterial, appendCap);
    const std::pair<GameObject*, float> pieces[] = {{pos, posShare}, {neg, 1.0f - posShare}};
    for (const auto& [piece, share] : pieces) {
        if (!piece) continue;
        auto* body = piece->GetComponent<engine::Rigidbody>();
        // The lower bound keeps a sliver from getting a mass of zero.
        body->mass(std::max(totalMass * share, 1e-4f));
        if (!body->isKinematic()) {
            body->velocity(velocity);
            body->angularVelocity(angular);
        }
    }
    result.sliced = pos && neg;
    result.positive = pos;
    result.negative = neg;
    result.positiveBody = pos ? pos->GetComponent<engine::Rigidbody>() : nullptr;
    result.negativeBody = neg ? neg->GetComponent<engine::Rigidbody>() : nullptr;
    // Destruction waits for the end of the frame, because the worker that called this still has to
    // inform the owner, and both sit on this object.
    engine::Object::Destroy(object);
    return result;
}

}  // namespace SlicingKit
