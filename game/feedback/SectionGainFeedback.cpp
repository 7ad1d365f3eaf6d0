/*
 * Gathers the section additions reported through Paper's static hook and shows each batch as one
 * ring and one "+N" text. The hook handler and Update share the count, the latest paper and the
 * time of the last text, and either calls Show once minInterval has passed. Show takes the whole
 * count, so no section is displayed twice.
 */
#include "game/feedback/SectionGainFeedback.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/feedback/EffectsManager.h"
#include "game/feedback/TextManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <string>

PC_REGISTER_COMPONENT(SectionGainFeedback)

void SectionGainFeedback::Reflect(engine::Visitor& v) {
    v.Field("minInterval", minInterval);
    v.Field("color", color);
    v.Field("textOffset", textOffset);
    v.Field("textScale", textScale);
    v.Field("textDuration", textDuration);
}

void SectionGainFeedback::Awake() {
    // The lambda holds a raw this, so OnDestroy has to clear the hook under the same key.
    Paper::debugSectionsAddedHook.Set(this,
                                      [this](Paper* paper, int count) { OnSectionsAdded(paper, count); });
}

void SectionGainFeedback::OnDestroy() {
    Paper::debugSectionsAddedHook.Clear(this);
}

void SectionGainFeedback::OnSectionsAdded(Paper* paper, int count) {
    if (!paper || count <= 0) return;
    paper_ = paper;
    pending += count;
    if (engine::Time::time - lastShown_ >= minInterval) Show();
}

void SectionGainFeedback::Update() {
    // At one section a frame and 60 frames a second, 0.2 s gathers about 12, shown as "+12".
    if (pending > 0 && engine::Time::time - lastShown_ >= minInterval) Show();
}

void SectionGainFeedback::Show() {
    Paper* paper = paper_.get();
    const int count = pending;
    // Emptied before the early returns: a batch without a living paper or a tail is dropped, and
    // lastShown_ stays as it was.
    pending = 0;
    if (!paper || paper->paperSections.empty()) return;
    const PaperSection* tail = paper->paperSections.back().get();
    if (!tail) return;
    lastShown_ = engine::Time::time;
    const engine::Vector3 where = tail->transform()->position();
    std::string text = "+";
    text += std::to_string(count);
    if (TextManager* texts = TextManager::instance.get())
        texts->SpawnText(text, color, paper->position() + textOffset, engine::Vector3::one * textScale,
                         textDuration, 0.0f, 1.0f, true);
    if (EffectsManager* effects = EffectsManager::instance.get())
        effects->CreateCircle(where, tail->transform()->forward(), color);
}
