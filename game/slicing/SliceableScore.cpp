/*
 * Books the points of a successful cut with the score manager and, if wanted, spawns a floating
 * text that names them. The two managers are looked up separately, so either can be absent without
 * stopping the other.
 */
#include "game/slicing/SliceableScore.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "game/feedback/TextManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/slicing/Sliceable.h"

#include <string>

PC_REGISTER_COMPONENT(SliceableScore)

void SliceableScore::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("score", score);
    v.Field("showText", showText);
    v.Field("color", color);
    v.Field("offset", offset);
}

void SliceableScore::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableScore::AddScore);
}

engine::Vector3 SliceableScore::TextPosition(const SliceResult& result) const {
    const engine::Vector3 p = transform()->position();
    return {p.x + offset.x, result.cutPosition.y + offset.y, p.z + offset.z};
}

void SliceableScore::AddScore(const SliceResult& result) {
    if (!result.sliced) return;
    // Comes before the showText test, so hiding the text does not cost the player the points.
    if (ScoreManager* manager = ScoreManager::instance.get()) manager->AddScore(score);
    if (!showText) return;
    if (TextManager* texts = TextManager::instance.get())
        texts->SpawnText(engine::Fmt("+{}", score), color, TextPosition(result), 1.0f, 0.0f, 1.0f, false);
}
