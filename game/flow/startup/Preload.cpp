/*
 * Requests scene 1 on start, then cycles the label through none to three trailing dots, one step
 * per elapsed interval.
 */
#include "game/flow/startup/Preload.h"

#include "engine/assets/SceneManager.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

PC_REGISTER_COMPONENT(Preload)

void Preload::Start() {
    engine::SceneManager::LoadScene(1);
}

void Preload::Update() {
    timer += engine::Time::deltaTime;
    // At a frequency of 5 a step needs more than 0.2 s. Zero or less stops the dots and keeps the
    // division from being reached.
    if (frequency <= 0.0f || timer <= 1.0f / frequency) return;
    timer = 0.0f;
    engine::Text* label = loadingText.get();
    if (dotCount > 2) {
        if (label) {
            // The three dots go; a label someone shortened meanwhile loses what it has, no more.
            std::string text = label->text();
            text.erase(text.size() - std::min<size_t>(3, text.size()));
            label->text(std::move(text));
        }
        // The count restarts even without a label.
        dotCount = 0;
    } else {
        if (label) label->text(label->text() + ".");
        ++dotCount;
    }
}

void Preload::Reflect(engine::Visitor& v) {
    v.Field("loadingText", loadingText);
    v.Field("frequency", frequency);
    v.Field("timer", timer);
    v.Field("dotCount", dotCount);
}
