/*
 * Feeds the bot's presses to the engine as space key changes and sends its clicks through the
 * current event system, after fitting the path to the scene's roots.
 */
#include "game/bot/BotFinger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"

#include <string>

void BotFinger::Hold(bool down) {
    if (down == down_) return;
    down_ = down;
    engine::InputState::FeedKey(engine::KeyCode::Space, down);
}

std::string BotFinger::InterfacePath(std::string_view path) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) return std::string(path);
    for (engine::GameObject* root : engine->roots()) {
        if (root->name() == kInterfaceName) return std::string(path);
        // Under a root named Main, GameUI/Panel becomes Main/GameUI/Panel.
        if (root->transform()->Find(kInterfaceName)) return root->name() + "/" + std::string(path);
    }
    return std::string(path);
}

bool BotFinger::Click(std::string_view path) {
    engine::EventSystem* events = engine::EventSystem::current();
    // Without an event system the click fails, so a caller can retry next frame.
    return events && events->Click(InterfacePath(path));
}
