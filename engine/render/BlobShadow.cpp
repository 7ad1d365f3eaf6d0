/*
 * Keeps a static list of the enabled shadow components, which each one joins in OnEnable and
 * leaves in OnDisable. CollectShadows walks that list and hands out raw pointers, leaving out
 * entries whose object is gone or inactive.
 */
#include "engine/render/BlobShadow.h"

#include "engine/assets/Visitor.h"

#include <algorithm>

namespace engine {

PC_REGISTER_COMPONENT(BlobShadow)

namespace {

std::vector<Ref<BlobShadow>>& EnabledShadows() {
    static std::vector<Ref<BlobShadow>> shadows;
    return shadows;
}

}  // namespace

std::vector<BlobShadow*> BlobShadow::allShadows() {
    std::vector<BlobShadow*> out;
    CollectShadows(out);
    return out;
}

void BlobShadow::CollectShadows(std::vector<BlobShadow*>& out) {
    out.clear();
    for (const Ref<BlobShadow>& ref : EnabledShadows()) {
        BlobShadow* s = ref.get();
        if (s && s->isActiveAndEnabled()) out.push_back(s);
    }
}

void BlobShadow::OnEnable() {
    auto& shadows = EnabledShadows();
    // Dropping this object's older entry first prevents duplicates and puts a re-enabled shadow at
    // the end; dead references go in the same pass.
    std::erase_if(shadows, [this](const Ref<BlobShadow>& ref) { return !ref || ref.get() == this; });
    shadows.emplace_back(this);
}

void BlobShadow::OnDisable() {
    std::erase_if(EnabledShadows(), [this](const Ref<BlobShadow>& ref) { return !ref || ref.get() == this; });
}

void BlobShadow::Reflect(Visitor& v) {
    v.Field("radius", radius);
    v.Field("strength", strength);
}

}  // namespace engine
