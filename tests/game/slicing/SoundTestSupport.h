/*
 * Builds short silent effects and a ready SoundManager for tests that check what gets played.
 * MakeSoundManager hangs a template audio source under the manager, and PlayingSources later reads
 * the manager's children to find the copies made from it.
 */
#pragma once

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/feedback/sound/SoundManager.h"

#include <memory>
#include <string>
#include <vector>

namespace kittest {

/// A one-clip effect of `seconds` of silence (1000 samples per second).
inline engine::Asset<SoundEffect> Effect(const std::string& name, float seconds = 0.5f) {
    // The length is cut down to whole samples: 0.5 s gives 500 zeros, and anything under 1 ms
    // gives an empty clip.
    auto clip = std::make_shared<engine::AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * 1000.0f), 0.0f), 1, 1000);
    auto effect = std::make_shared<SoundEffect>();
    effect->Sounds.push_back({engine::Asset<engine::AudioClip>("test:" + name, clip), 1.0f, 1.0f, 0.0f});
    return engine::Asset<SoundEffect>("test:" + name + ".effect", effect);
}

/// A running sound manager whose template carries one audio source.
inline SoundManager* MakeSoundManager() {
    engine::GameObject* managerObject = engine::GameObject::Create("SoundManager");
    // Inactive while it is put together, so the manager does not start up before audioSourceObject
    // is set.
    managerObject->SetActive(false);
    engine::GameObject* templateObject = engine::GameObject::Create("SoundPlayer");
    templateObject->AddComponent<engine::AudioSource>()->playOnAwake(false);
    templateObject->transform()->SetParent(managerObject->transform());
    auto* manager = managerObject->AddComponent<SoundManager>();
    manager->audioSourceObject = templateObject;
    managerObject->SetActive(true);
    return manager;
}

/// The sources the manager is playing now (its copies of the template).
inline std::vector<engine::AudioSource*> PlayingSources(SoundManager* manager) {
    std::vector<engine::AudioSource*> out;
    engine::Transform* root = manager->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        engine::GameObject* child = root->GetChild(i)->gameObject();
        // The template is a child of the manager too and would otherwise count as playing. Sources
        // come back in child order, which callers use to tell the first from the last.
        if (child == manager->audioSourceObject.get()) continue;
        if (auto* source = child->GetComponent<engine::AudioSource>()) out.push_back(source);
    }
    return out;
}

}  // namespace kittest
