/*
 * Turns a collision with the blade's edge into a cut of the strip. OnCollisionEnter hands the
 * first contact to Hit, which filters it, finds the touched section in its Paper, converts the
 * contact point into a length along that section and calls Paper::Cut. Haptics, shake, score loss
 * and text follow only when Cut succeeds, and isStopped then blocks later hits.
 */
#include "game/content/obstacles/ObstacleBlade.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/content/obstacles/ObstacleFeedback.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <algorithm>

PC_REGISTER_COMPONENT(ObstacleBlade)

void ObstacleBlade::Reflect(engine::Visitor& v) {
    v.Field("bladeColliders", bladeColliders);
    v.Field("malus", malus);
    v.Field("isStopped", isStopped);
}

bool ObstacleBlade::IsBladeCollider(const engine::Collider* collider) const {
    if (!collider) return false;
    return std::any_of(bladeColliders.begin(), bladeColliders.end(),
                       [collider](const engine::Ref<engine::Collider>& c) { return c.get() == collider; });
}

void ObstacleBlade::OnCollisionEnter(const engine::Collision& collision) {
    if (isStopped || collision.contacts.empty()) return;
    Hit(collision.contacts.front());
}

// Repeats the isStopped test because it is public and can be reached without OnCollisionEnter.
// Each early return leaves the blade armed for a later contact.
bool ObstacleBlade::Hit(const engine::ContactPoint& contact) {
    if (isStopped) return false;
    engine::Collider* blade = contact.thisCollider;
    if (!IsBladeCollider(blade) || !contact.otherCollider) return false;
    PaperSection* section = contact.otherCollider->GetComponentInParent<PaperSection>(true);
    if (!section) return false;
    Paper* paper = section->paper.get();
    if (!paper) return false;

    // The normal points from the strip into the blade: along the edge's up axis means the strip
    // came from behind the blade.
    if (engine::Vector3::Dot(contact.normal, blade->transform()->up()) > 0.0f) return false;

    // Cut takes a position in the strip's list, so the section pointer is turned into an index; a
    // section no longer listed is ignored.
    const auto& list = paper->paperSections;
    const auto found = std::find_if(list.begin(), list.end(), [section](const engine::Ref<PaperSection>& s) {
        return s.get() == section;
    });
    if (found == list.end()) return false;
    const int index = static_cast<int>(found - list.begin());
    const float localZ = section->transform()->InverseTransformPoint(contact.point).z;
    // Distance from the section's +z end back to the contact, with local z measured from the
    // middle: for size.z 1 and localZ 0.2 it is 0.5 - 0.2 = 0.3.
    const float cutLenght = section->size.z / 2.0f - localZ;
    if (!paper->Cut(index, cutLenght, false, kDelayToDestroy)) return false;

    obstacle_feedback::MediumImpact(10, 0.0f);
    obstacle_feedback::Shake(0.1f, 0.2f, 60.0f, 0.025f);
    obstacle_feedback::AddScore(-malus);
    obstacle_feedback::SpawnMalusText(malus, blade->transform()->position());
    // Set only after a successful cut, so a refused one costs no score and doesn't use up the
    // blade.
    isStopped = true;
    return true;
}
