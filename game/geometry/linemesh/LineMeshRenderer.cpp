// The line mesh component: its settings, the point setters and the request queue they feed.
//
// Every setter records which points it affects and what they have to redo; requests for one
// point merge (flags OR-ed) and are worked once per frame by GameUpdate. A point's cross-section
// feeds the faces of the point before it, so a change to a point's frame also asks the point
// before it (on a looping line, the last point before the first) to rewrite its vertices.
#include "game/geometry/linemesh/LineMeshRenderer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstddef>

PC_REGISTER_COMPONENT(LineMeshRenderer)

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

using Request = LineMeshRenderer::RefreshRequest;

/// Pads (repeating the last element, or with fill when empty) or trims a list to size.
template <typename T>
void FitTo(std::vector<T>& list, size_t size, const T& fill) {
    // Trimming keeps the leading elements, so the edges that remain keep their settings.
    if (list.size() > size) {
        list.resize(size);
        return;
    }
    // T(...) turns the proxy that back() returns for a std::vector<bool> into a plain bool, so
    // both branches have the same type. As an example, {0, 2} fitted to four entries becomes {0,
    // 2, 2, 2}, and an empty list becomes four copies of fill.
    const T pad = list.empty() ? fill : T(list.back());
    list.resize(size, pad);
}

}  // namespace

// The values are positional, one per flag in declaration order; a flag added at the end of the
// struct would stay false here until this list gets another true.
LineMeshRenderer::RefreshRequest LineMeshRenderer::RefreshRequest::All() {
    return RefreshRequest{true, true, true, true, true, true, true, true};
}

void LineMeshRenderer::Reflect(engine::Visitor& v) {
    v.Field("loop", loop);
    // The size passes both ways: it goes in as the current count, and the list takes whatever
    // count BeginArray leaves in it.
    size_t size = positions.size();
    if (v.BeginArray("positions", size)) {
        positions.resize(size);
        for (auto& point : positions) {
            // Growing the list creates null entries. They are filled here because the rest of the
            // class dereferences points without a null check.
            if (!point) point = std::make_unique<LineMeshPosition>();
            v.Field(std::string_view{}, *point);
        }
        v.EndArray();
    }
    v.Field("maxStretching", maxStretching);
    v.Field("shape", shape);
    v.Field("scale", scale);
    v.Field("widthX", widthX);
    v.Field("widthY", widthY);
    v.Field("twistOffset", twistOffset);
    v.Field("twistRange", twistRange);
    v.Field("twist", twist);
    v.Field("smoothGroup", smoothGroup);
    v.Field("loopSmoothing", loopSmoothing);
    v.Field("lineSmoothBreak", lineSmoothBreak);
    v.Field("materialIDs", materialIDs);
    v.Field("UVsOptions", UVsOptions);
    v.Field("startExtremityID", startExtremityID);
    v.Field("endExtremityID", endExtremityID);
    v.Field("breakAll", breakAll);
    v.Field("showPositions", showPositions);
    v.Field("showShapes", showShapes);
    v.Field("showConnections", showConnections);
    v.Field("showVertices", showVertices);
    v.Field("showTriangles", showTriangles);
    v.Field("mesh", mesh);
    v.Field("meshCollider", meshCollider);
    v.Field("materials", materials);
    v.Field("verticesMain", verticesMain);
    v.Field("UVsMain", UVsMain);
    v.Field("subTrianglesMain", subTrianglesMain);
    v.Field("useMeshCollider", useMeshCollider_);
    v.Field("regenerateAllVertices", regenerateAllVertices);
}

// --- Lifecycle ---

void LineMeshRenderer::Awake() {
    // Each component edits its own mesh.
    if (mesh) mesh = engine::Asset<engine::Mesh>(std::string(), std::make_shared<engine::Mesh>(*mesh));
    // The incremental update writes caps into reserved slots, so the buffers must exist before the
    // first request is worked; points that came with data are rebuilt once.
    if (verticesMain.empty()) {
        // CreateBuffers comes before the request, so the cap slots are in place by the time the
        // queue is worked.
        CreateBuffers();
        if (!positions.empty()) RequestFullRegeneration();
    }
}

// A collider that is already assigned is kept; the lookup on the object is just the fallback.
void LineMeshRenderer::Start() {
    if (!meshCollider) meshCollider = GetComponent<engine::MeshCollider>();
}

void LineMeshRenderer::OnDestroy() {
    mesh = engine::Asset<engine::Mesh>();
}

// --- Requests ---

void LineMeshRenderer::RecordRequest(int id, int positionIndex, const RefreshRequest& flags) {
    // InsertRequest has already checked that the index is valid and that the point has no pending
    // request, so this slot is either empty or past the end of the list. The list grows just far
    // enough to hold it.
    const size_t slot = static_cast<size_t>(positionIndex);
    if (refreshRequests.size() <= slot) refreshRequests.resize(slot + 1);
    refreshRequests[slot] = flags;
    // Clamping keeps the insertion point inside the list: place 0 puts the point ahead of
    // everything pending, and a place past the end appends it.
    const int at = std::clamp(id, 0, static_cast<int>(refreshRequestsIDs.size()));
    refreshRequestsIDs.insert(refreshRequestsIDs.begin() + at, positionIndex);
}

// The flag and the request are separate. On an empty line InsertRequest drops the request, but the
// flag stays set. If point 0 already has a pending request, the flags merge into it and its place
// in the list does not change.
void LineMeshRenderer::RequestFullRegeneration() {
    regenerateAllVertices = true;
    Request r;
    r.shapeSize = r.smoothGroup = r.smoothConnection = r.materialIDs = true;
    InsertRequest(0, 0, r);
}

// --- Neighbours ---

int LineMeshRenderer::PreviousIndex(int index) const {
    // The result can go straight to AddRequest, which ignores -1, so the setters need no special
    // case for the ends of an open line.
    if (index > 0) return index - 1;
    // A single point has no neighbour even on a looping line; without the count test it would be
    // asked to refresh as its own predecessor.
    return loop && count() > 1 ? count() - 1 : -1;
}

int LineMeshRenderer::NextIndex(int index) const {
    // With four points on a looping line, index 2 gives 3 and index 3 wraps to 0; on an open line
    // index 3 gives -1.
    if (index < count() - 1) return index + 1;
    return loop && count() > 1 ? 0 : -1;
}

LineMeshPosition* LineMeshRenderer::GetPreviousPosition(int index) const {
    if (!ValidIndex(index)) {
        engine::Debug::LogError(engine::Fmt("GEOMETRY: [{}] LineMeshRenderer: index out of bounds", name()));
        return nullptr;
    }
    // On a looping line with one point this returns the point itself, whereas PreviousIndex
    // answers -1 there.
    if (index == 0) return loop ? positions.back().get() : nullptr;
    return positions[static_cast<size_t>(index - 1)].get();
}

LineMeshPosition* LineMeshRenderer::GetNextPosition(int index) const {
    if (!ValidIndex(index)) {
        engine::Debug::LogError(engine::Fmt("GEOMETRY: [{}] LineMeshRenderer: index out of bounds", name()));
        return nullptr;
    }
    // As in GetPreviousPosition, a lone point on a looping line is returned as its own neighbour.
    if (index == count() - 1) return loop ? positions.front().get() : nullptr;
    return positions[static_cast<size_t>(index + 1)].get();
}

bool LineMeshRenderer::CheckIndex(int index, const char* operation) const {
    if (ValidIndex(index)) return true;
    engine::Debug::LogError(
        engine::Fmt("GEOMETRY: [{}] LineMeshRenderer: {} index was out of range", name(), operation));
    return false;
}

// --- Building the line ---

LineMeshPosition* LineMeshRenderer::Add() {
    // Insert accepts an index equal to the count, which means appending.
    return Insert(count());
}

LineMeshPosition* LineMeshRenderer::Insert(int index) {
    const int before = count();
    if (index < 0 || index > before) {
        engine::Debug::LogError(
            engine::Fmt("GEOMETRY: [{}] LineMeshRenderer: Insert() index was out of range", name()));
        return nullptr;
    }
    auto point = std::make_unique<LineMeshPosition>();
    // The one default scale is used for both axes of the cross-section; SetScale can later give
    // them different values.
    point->scale = Vector2{scale, scale};
    point->twist = twistOffset;
    point->shape2D = shape;
    point->maxStretching = maxStretching;
    point->materialIDs = materialIDs;
    point->UVsOptions = UVsOptions;
    point->smoothGroup = smoothGroup;
    point->loopSmoothing = loopSmoothing;
    // The breaks are compared with the index the point is inserted at. Points that move up because
    // of a later insertion keep the connections they were made with.
    const bool connect = !breakAll && std::find(lineSmoothBreak.begin(), lineSmoothBreak.end(), index) ==
                                          lineSmoothBreak.end();
    point->smoothConnections.assign(shape.size(), connect);
    // Taken before the move, which leaves the unique_ptr empty.
    LineMeshPosition* made = point.get();
    // The list holds pointers, so earlier returned LineMeshPosition pointers stay valid even when
    // this insertion moves the list's storage.
    positions.insert(positions.begin() + index, std::move(point));

    // Pending requests of the points that moved up follow them.
    if (index < before) {
        // A list that ends at or before index holds no request that has to move. Otherwise an
        // empty slot opens for the new point: slots {r0, r1} with an insertion at 1 become {r0,
        // none, r1}.
        if (refreshRequests.size() > static_cast<size_t>(index))
            refreshRequests.insert(refreshRequests.begin() + index, std::nullopt);
        // The id list has to shift together with the slots, or an id would name a point whose
        // request sits elsewhere. An insertion at 1 turns {0, 1, 2} into {0, 2, 3}.
        for (int& id : refreshRequestsIDs)
            if (id >= index) ++id;
    }

    // Recorded after the shift; before it, these flags would merge into the request of the point
    // that used to be at this index.
    AddRequest(index, Request::All());
    Request previous;
    previous.position = previous.rotation = previous.smoothConnection = true;
    // A point appended to a looping line leaves its predecessor with the three flags above; in the
    // other cases the predecessor gets all eight.
    if (!(loop && index == before))
        previous.scale = previous.shape = previous.shapeSize = previous.smoothGroup = previous.materialIDs =
            true;
    // For a point inserted at 0 this is the last point on a looping line, and nothing on an open
    // one.
    AddRequest(PreviousIndex(index), previous);
    return made;
}

void LineMeshRenderer::RemoveAt(int index, bool regenerate) {
    if (!ValidIndex(index)) {
        engine::Debug::LogError(
            engine::Fmt("GEOMETRY: [{}] LineMeshRenderer: RemoveAt() index was out of range", name()));
        return;
    }
    // Has to run before the erase, which destroys the point along with its record of the triangles
    // it wrote.
    positions[static_cast<size_t>(index)]->RemoveTriangles(subTrianglesMain);
    positions.erase(positions.begin() + index);

    // The removed point's request goes; later points' requests move down with them.
    if (refreshRequests.size() > static_cast<size_t>(index))
        refreshRequests.erase(refreshRequests.begin() + index);
    // The removed id has to go before the later ones are lowered; otherwise the next point's id
    // would drop to the same value and be erased with it. Removing point 2 turns {1, 2, 3} into
    // {1, 2}.
    refreshRequestsIDs.erase(std::remove(refreshRequestsIDs.begin(), refreshRequestsIDs.end(), index),
                             refreshRequestsIDs.end());
    for (int& id : refreshRequestsIDs)
        if (id > index) --id;

    if (positions.empty()) {
        // Nothing left to request a refresh for: drop the caps and upload the empty buffers now.
        refreshRequests.clear();
        refreshRequestsIDs.clear();
        regenerateAllVertices = false;
        // The buffers are recreated before the upload, since LoadMesh copies whatever they hold at
        // that moment.
        CreateBuffers();
        LoadMesh();
        return;
    }

    // Asked for after the indices have been shifted, so the request lands on the point that is now
    // first.
    if (regenerate) RequestFullRegeneration();
    Request previous;
    previous.rotation = previous.smoothConnection = true;
    // The count is already one lower here. When the first point was removed, PreviousIndex(0)
    // therefore gives the new last point on a looping line with at least two points left, and -1
    // otherwise.
    AddRequest(index == 0 ? PreviousIndex(0) : index - 1, previous);
    if (index == 0) {
        // The new first point now starts the line: its frame, distances and start cap change.
        Request head;
        head.position = head.rotation = head.shape = true;
        AddRequest(0, head);
    }
}

void LineMeshRenderer::ClearLine() {
    positions.clear();
    refreshRequests.clear();
    refreshRequestsIDs.clear();
    regenerateAllVertices = false;
    CreateBuffers();
    // The mesh reference is dropped before the upload, whereas RemoveAt keeps it when it empties
    // the line.
    mesh = engine::Asset<engine::Mesh>();
    LoadMesh();
}

void LineMeshRenderer::Regenerate() {
    RequestFullRegeneration();
}

void LineMeshRenderer::SetLoop(bool isLooping) {
    // Setting the current value again queues nothing.
    if (loop == isLooping) return;
    loop = isLooping;
    Request head;
    head.position = head.rotation = head.shape = true;
    AddRequest(0, head);
    // The last point gains or loses its connection to the first, so it redoes everything. With a
    // single point both requests merge into one, and on an empty line both are ignored.
    AddRequest(count() - 1, Request::All());
}

// --- Point setters ---

void LineMeshRenderer::SetPosition(int index, const Vector3& positionPoint) {
    if (!CheckIndex(index, "SetPosition()")) return;
    positions[static_cast<size_t>(index)]->position = positionPoint;
    Request turn;
    turn.rotation = true;
    // Moving a point changes the direction of the segments on both sides, so each neighbour has to
    // turn although it stays in place. Moving point 2 of five asks 1 and 3 for rotation, and 2 for
    // position and rotation.
    AddRequest(PreviousIndex(index), turn);
    Request moved;
    moved.position = moved.rotation = true;
    AddRequest(index, moved);
    AddRequest(NextIndex(index), turn);
}

void LineMeshRenderer::SetRotation(int index, const Quaternion& rotation) {
    if (!CheckIndex(index, "SetRotation()")) return;
    LineMeshPosition& p = *positions[static_cast<size_t>(index)];
    p.rotation = rotation;
    p.manualRotation = true;
    // A fixed rotation also counts as a twist set by hand, so both marks are raised together.
    p.manualTwist = true;
    Request turn;
    turn.rotation = true;
    AddRequest(PreviousIndex(index), turn);
    AddRequest(index, turn);
}

void LineMeshRenderer::SetScale(int index, const Vector2& scale) {
    if (!CheckIndex(index, "SetScale()")) return;
    LineMeshPosition& p = *positions[static_cast<size_t>(index)];
    p.scale = scale;
    // Marks the value as set by hand, which keeps Refresh from replacing it with the renderer's
    // default.
    p.manualScale = true;
    Request scaled;
    scaled.scale = true;
    AddRequest(PreviousIndex(index), scaled);
    AddRequest(index, scaled);
}

void LineMeshRenderer::SetTwist(int index, float twist) {
    if (!CheckIndex(index, "SetTwist()")) return;
    LineMeshPosition& p = *positions[static_cast<size_t>(index)];
    p.twist = twist;
    p.manualTwist = true;
    // There is no separate flag for twist; a twist change travels as a rotation request.
    Request turn;
    turn.rotation = true;
    // The twisted cross-section also ends the faces of the point before.
    AddRequest(PreviousIndex(index), turn);
    AddRequest(index, turn);
}

void LineMeshRenderer::SetShape(int index, const std::vector<Vector2>& newShape) {
    if (!CheckIndex(index, "SetShape()")) return;
    LineMeshPosition& p = *positions[static_cast<size_t>(index)];
    // Compared before the assignment below, which overwrites the old length.
    const bool sameLength = p.shape2D.size() == newShape.size();
    p.shape2D = newShape;
    p.manualShape = true;
    // These three lists hold one entry per shape point and must follow the new length. UVsOptions
    // is left alone because its entries belong to sub-meshes, not to edges.
    FitTo(p.materialIDs, newShape.size(), 0);
    FitTo(p.smoothGroup, newShape.size(), 0);
    FitTo(p.smoothConnections, newShape.size(), false);
    // With an unchanged number of points the existing faces can stay, and vertices are rewritten
    // in place. A new length takes the path below, which rebuilds all buffers.
    if (sameLength) {
        Request reshaped;
        reshaped.shape = true;
        // The point before ends its faces on this cross-section.
        AddRequest(PreviousIndex(index), reshaped);
        AddRequest(index, reshaped);
        AddRequest(NextIndex(index), reshaped);
        return;
    }
    // The renderer's own shape sizes the cap reservations and is given to new points, so for a
    // line of one point it follows the new cross-section.
    if (count() == 1) shape = newShape;
    RequestFullRegeneration();
    Request resized;
    resized.shapeSize = true;
    AddRequest(0, resized);
}

void LineMeshRenderer::SetSmoothGroup(int index, const std::vector<int>& newSmoothGroup) {
    if (!CheckIndex(index, "SetSmoothGroup()")) return;
    LineMeshPosition& p = *positions[static_cast<size_t>(index)];
    // Checked before anything is stored, so a rejected list leaves the point as it was.
    if (newSmoothGroup.size() != p.shape2D.size()) {
        engine::Debug::LogError(engine::Fmt(
            "GEOMETRY: [{}] LineMeshRenderer: SetSmoothGroup() smoothGroup size doesn't match shape size",
            name()));
        return;
    }
    p.smoothGroup = newSmoothGroup;
    // One mark covers smooth groups, loop smoothing and smooth connections; setting any of them by
    // hand raises it for all three.
    p.manualSmoothing = true;
    Request r;
    r.smoothGroup = true;
    AddRequest(index, r);
}

void LineMeshRenderer::SetLoopSmoothing(int index, bool loopValue) {
    if (!CheckIndex(index, "SetLoopSmoothing()")) return;
    LineMeshPosition& p = *positions[static_cast<size_t>(index)];
    p.loopSmoothing = loopValue;
    p.manualSmoothing = true;
    Request r;
    // Loop smoothing has no flag of its own. It decides how edges of the same cross-section share
    // vertices, so it uses the smooth group request.
    r.smoothGroup = true;
    AddRequest(index, r);
}

void LineMeshRenderer::SetSmoothConnection(int index, const std::vector<bool>& smoothConnection,
                                           bool regenerate) {
    if (regenerate) RequestFullRegeneration();
    if (!CheckIndex(index, "SetSmoothConnection()")) return;
    LineMeshPosition& p = *positions[static_cast<size_t>(index)];
    p.smoothConnections = smoothConnection;
    p.manualSmoothing = true;
    Request r;
    r.smoothConnection = true;
    AddRequest(index, r);
}

void LineMeshRenderer::SetMaterialIDs(int index, const std::vector<int>& newMaterialIDs) {
    if (!CheckIndex(index, "SetMaterialIDs()")) return;
    LineMeshPosition& p = *positions[static_cast<size_t>(index)];
    // One entry per shape point is required; on a mismatch the old list and its mark stay
    // untouched.
    if (newMaterialIDs.size() != p.shape2D.size()) {
        engine::Debug::LogError(engine::Fmt(
            "GEOMETRY: [{}] LineMeshRenderer: SetMaterialIDs() materialIDs size doesn't match shape size",
            name()));
        return;
    }
    p.materialIDs = newMaterialIDs;
    p.manualMaterial = true;
    Request r;
    r.materialIDs = true;
    AddRequest(index, r);
}

// The overloads taking a point look up its index first. A null pointer or a point of another line
// gives -1, which the index version logs and ignores.
void LineMeshRenderer::SetPosition(const LineMeshPosition* position, const Vector3& positionPoint) {
    SetPosition(IndexOf(position), positionPoint);
}
void LineMeshRenderer::SetRotation(const LineMeshPosition* position, const Quaternion& rotation) {
    SetRotation(IndexOf(position), rotation);
}
void LineMeshRenderer::SetScale(const LineMeshPosition* position, const Vector2& scale) {
    SetScale(IndexOf(position), scale);
}
void LineMeshRenderer::SetTwist(const LineMeshPosition* position, float twist) {
    SetTwist(IndexOf(position), twist);
}
void LineMeshRenderer::SetShape(const LineMeshPosition* position, const std::vector<Vector2>& newShape) {
    SetShape(IndexOf(position), newShape);
}
void LineMeshRenderer::SetSmoothGroup(const LineMeshPosition* position,
                                      const std::vector<int>& newSmoothGroup) {
    SetSmoothGroup(IndexOf(position), newSmoothGroup);
}
void LineMeshRenderer::SetLoopSmoothing(const LineMeshPosition* position, bool loopValue) {
    SetLoopSmoothing(IndexOf(position), loopValue);
}
void LineMeshRenderer::SetSmoothConnection(const LineMeshPosition* position,
                                           const std::vector<bool>& smoothConnection) {
    // This overload has no regenerate parameter and passes false, so the change is worked as a
    // request for this point alone.
    SetSmoothConnection(IndexOf(position), smoothConnection, false);
}
void LineMeshRenderer::SetMaterialIDs(const LineMeshPosition* position,
                                      const std::vector<int>& newMaterialIDs) {
    SetMaterialIDs(IndexOf(position), newMaterialIDs);
}

// --- Queries ---

int LineMeshRenderer::IndexOf(const LineMeshPosition* position) const {
    // A linear search by address, so in a loop over many points the setters that take an index are
    // cheaper.
    if (!position) return -1;
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i].get() == position) return static_cast<int>(i);
    return -1;
}

LineMeshPosition* LineMeshRenderer::firstPosition() const {
    return positions.empty() ? nullptr : positions.front().get();
}

LineMeshPosition* LineMeshRenderer::lastPosition() const {
    return positions.empty() ? nullptr : positions.back().get();
}

float LineMeshRenderer::lenght() const {
    // Reads the stored distance. SetPosition does not update it, so after a move the old length is
    // returned until the line has been refreshed.
    return positions.empty() ? 0.0f : positions.back()->distanceOnLine;
}

void LineMeshRenderer::GetPositionAndDirection(float distanceOnLine, Vector3& position, Quaternion& rotation,
                                               bool ignoreTwist) const {
    engine::Transform* t = transform();
    if (positions.empty()) {
        engine::Debug::LogError(engine::Fmt(
            "GEOMETRY: [{}] LineMeshRenderer: GetPositionAndDirection() on a line without points", name()));
        // Without points the outputs still get defined values, namely the object's own position
        // and rotation.
        position = t->position();
        rotation = t->rotation();
        return;
    }
    // Multiplied on the right of a rotation, this turns about the frame's own forward axis, so the
    // twist goes and the direction of the line stays.
    auto untwist = [](float degrees) { return Quaternion::AngleAxis(-degrees, Vector3::forward); };
    // The offset is signed: a negative value steps backwards from the point, a positive one
    // forwards. Normalising the direction keeps the step equal to the requested distance.
    auto fromEnd = [&](const LineMeshPosition& p, float beyond, Vector3& local, Quaternion& R) {
        R = p.rotation;
        if (ignoreTwist) R = R * untwist(p.twist);
        local = p.position + (R * Vector3::forward).normalized() * beyond;
    };

    Vector3 local;
    Quaternion R;
    const LineMeshPosition& head = *positions.front();
    const LineMeshPosition& tail = *positions.back();
    // A distance of -2 lands two units behind the first point, against its forward direction.
    if (distanceOnLine <= 0.0f) {
        fromEnd(head, distanceOnLine, local, R);
    } else if (distanceOnLine >= tail.distanceOnLine) {
        // Just the excess is extrapolated: on a line of length 10, a distance of 12 lands two
        // units past the last point.
        fromEnd(tail, distanceOnLine - tail.distanceOnLine, local, R);
    } else {
        const LineMeshPosition* a = &head;
        const LineMeshPosition* b = &tail;
        // There is no break, so the last match wins; where several points share a distance, the
        // segment starts at the last of them.
        for (const auto& p : positions)
            if (p->distanceOnLine <= distanceOnLine) a = p.get();
        // The branch above has ruled out distances at or past the last point, so this search finds
        // a point at the latest there.
        for (const auto& p : positions) {
            if (p->distanceOnLine > distanceOnLine) {
                b = p.get();
                break;
            }
        }
        // The lenght of b is taken as that of the segment ending at b. With points at 0, 4 and 10,
        // a distance of 7 picks those at 4 and 10 and gives (7 - 4) / 6 = 0.5. A segment of no
        // length gives 0 instead of a division by zero.
        const float s = b->lenght > 0.0f ? (distanceOnLine - a->distanceOnLine) / b->lenght : 0.0f;
        const float clamped = engine::Mathf::Clamp01(s);
        R = Quaternion::Lerp(a->rotation, b->rotation, clamped);
        // The twist is blended by the same fraction as the rotation before it is taken out:
        // halfway between twists of 0 and 90 degrees, 45 are removed.
        if (ignoreTwist) R = R * untwist(a->twist + (b->twist - a->twist) * clamped);
        local = Vector3::Lerp(a->position, b->position, clamped);
    }
    // Everything up to here is in the component's local space; the object's transform is applied
    // once, at the end.
    position = t->TransformPoint(local);
    rotation = t->rotation() * R;
}
