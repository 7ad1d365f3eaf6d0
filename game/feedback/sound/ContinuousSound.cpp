/*
 * Plays a bed of sound through child players, one of which is picked at random for each start.
 * Awake collects the players and Start silences them before the optional automatic start. The
 * isPlaying flag makes a repeated Play or Stop do nothing. StartNewPlayer leaves out the player it
 * is given, so a different one follows whenever there is a choice.
 */
#include "game/feedback/sound/ContinuousSound.h"

#include "engine/assets/Visitor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/feedback/sound/ContinuousSoundPlayer.h"

#include <algorithm>

PC_REGISTER_COMPONENT(ContinuousSound)

void ContinuousSound::Reflect(engine::Visitor& v) {
    v.Field("PlayOnAwake", PlayOnAwake);
    v.Field("fadeDuration", fadeDuration);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
}

void ContinuousSound::Awake() {
    continuousSoundPlayers.clear();
    for (ContinuousSoundPlayer* player : GetComponentsInChildren<ContinuousSoundPlayer>(true))
        continuousSoundPlayers.emplace_back(player);
}

void ContinuousSound::Start() {
    StopAll();
    if (PlayOnAwake && !isPlaying) {
        StartNewPlayer(nullptr, 0.0f);
        isPlaying = true;
    }
}

void ContinuousSound::Play() {
    if (isPlaying) return;
    StartNewPlayer(nullptr, 0.0f);
    isPlaying = true;
}

void ContinuousSound::Stop() {
    if (!isPlaying) return;
    StopAll();
    isPlaying = false;
}

void ContinuousSound::StopAll() {
    // Stops every living player rather than tracking which one sounds; destroyed ones are skipped.
    for (const engine::Ref<ContinuousSoundPlayer>& player : continuousSoundPlayers)
        if (ContinuousSoundPlayer* p = player.get()) p->Stop();
}

void ContinuousSound::StartNewPlayer(ContinuousSoundPlayer* continuousSoundPlayer, float fadeOUT) {
    std::vector<ContinuousSoundPlayer*> candidates;
    float fade = fadeDuration;
    for (const engine::Ref<ContinuousSoundPlayer>& ref : continuousSoundPlayers) {
        ContinuousSoundPlayer* player = ref.get();
        if (!player) continue;
        // The fade is cut to the shortest limit among all living players, the left-out one
        // included: a fadeDuration of 3 with limits 5 and 2 gives 2.
        fade = std::min(fade, player->maxFade());
        if (player != continuousSoundPlayer) candidates.push_back(player);
    }
    if (candidates.empty()) {
        // A bed of one clip: that player follows itself once it has faded out.
        if (continuousSoundPlayer)
            continuousSoundPlayer->RestartWhenDone(fadeOUT, fade);
        else
            engine::Debug::LogOnce(engine::LogLevel::Warning, "continuous-sound-empty",
                                   "SOUND: [" + gameObject()->name() + "] ContinuousSound has no player");
        return;
    }
    // The list is not empty here, so size - 1 is a valid upper bound; the clamp keeps the index
    // inside the list whatever Range returns.
    ContinuousSoundPlayer* picked = candidates[static_cast<size_t>(
        std::clamp(engine::Random::Range(0, static_cast<int>(candidates.size())), 0,
                   static_cast<int>(candidates.size()) - 1))];
    picked->Play(fadeOUT, fade);
}
