// Score and payout. A won level pays the plain score into coins at once; the ending tower's
// multiplier adds (multiplier - 1) times the level's share later, through the recover routine,
// so the extra is paid exactly once. Extras are computed in single precision and rounded up.
#include "game/flow/managers/ScoreManager.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/SaturatedSum.h"

#include <cmath>

PC_REGISTER_COMPONENT(ScoreManager)

using engine::PlayerPrefs;
using Keys = MyConstants::PlayerPrefNames;

namespace {

constexpr int kDebugScoreStep = 10;
constexpr float kCountUpSeconds = 1.0f;
constexpr float kPauseAfterCountUpSeconds = 0.5f;

int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

}  // namespace

void ScoreManager::Awake() {
    instance = this;
    initLevelScore = score();
    // The menu manager may sit later in the scene and not be awake yet; its event is there already.
    MenuManager* menu =
        MenuManager::instance ? MenuManager::instance.get() : engine::FindObjectOfType<MenuManager>();
    if (menu) {
        menu->onMenuChangeAdvanced.Add(this, &ScoreManager::OnMenuChange);
        subscribedTo_ = menu;
    }
}

void ScoreManager::OnDestroy() {
    if (MenuManager* menu = subscribedTo_.get())
        menu->onMenuChangeAdvanced.Remove(this, &ScoreManager::OnMenuChange);
    subscribedTo_.reset();
}

void ScoreManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) AddScore(kDebugScoreStep);
}

int ScoreManager::score() const {
    return PlayerPrefs::GetInt(Keys::score);
}

void ScoreManager::score(int value) {
    if (value < 0) return;
    PlayerPrefs::SetInt(Keys::score, value);
    if (scoreTextHook) scoreTextHook(value);
    if (bestScore() < value) bestScore(value);
}

int ScoreManager::bestScore() const {
    return PlayerPrefs::GetInt(Keys::bestScore);
}

void ScoreManager::bestScore(int value) {
    if (bestScoreTextHook) bestScoreTextHook(value);
    PlayerPrefs::SetInt(Keys::bestScore, value);
}

int ScoreManager::levelScore() const {
    return score() - initLevelScore;
}

void ScoreManager::AddScore(int scoreToAdd) {
    score(SaturatedSum(score(), scoreToAdd));
}

void ScoreManager::ResetLevelScore() {
    initLevelScore = score();
}

void ScoreManager::AddMoney(int amount) {
    if (MoneyManager* money = MoneyManager::instance.get())
        money->money(SaturatedSum(money->money(), amount));
}

void ScoreManager::OnMenuChange(Menu current, Menu old, float showDelay, float hideDelay) {
    switch (current) {
        case Menu::Start:
            score(0);
            initLevelScore = score();
            break;
        case Menu::GameWon: {
            float multiplicator = 1.0f;
            float delay = 0.0f;
            if (endingMultiplicatorHook) {
                multiplicator = endingMultiplicatorHook();
                delay = showDelay;
            }
            AddMoney(score());
            RecoverLevelScore(multiplicator, delay);
            break;
        }
        default:
            break;
    }
}

engine::RoutineHandle ScoreManager::RecoverLevelScore(float multiplicator, float delay) {
    return StartRoutine(RecoverLevelScoreRoutine(multiplicator, delay));
}

engine::Routine ScoreManager::RecoverLevelScoreRoutine(float multiplicator, float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
    const float m = multiplicator - 1.0f;
    if (m < 0.0f) co_return;
    const int extra = CeilToInt(m * static_cast<float>(levelScore()));
    AddMoney(extra);
    AddScore(extra);
}

void ScoreManager::RVMultiplier(float multiplier) {
    const int delta = CeilToInt(static_cast<float>(levelScore()) * multiplier);
    const int target = SaturatedSum(score(), delta);
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.Append(engine::Tweens::To([this] { return score(); }, [this](int value) { score(value); },
                                       target, kCountUpSeconds));
    sequence.AppendInterval(kPauseAfterCountUpSeconds);
    sequence.OnComplete([delta] {
        AddMoney(delta);
        if (resetLevelHook) resetLevelHook(false);
    });
    // Killed silently with the manager, so the count-up never writes through a freed manager.
    sequence.SetTarget(this);
}

// The labels, the ending tower and the level manager plugged into the score.
PC_PROCESS_STATE_RESET(Game, "score manager hooks", [] {
    ScoreManager::scoreTextHook.Reset();
    ScoreManager::bestScoreTextHook.Reset();
    ScoreManager::endingMultiplicatorHook.Reset();
    ScoreManager::resetLevelHook.Reset();
});
