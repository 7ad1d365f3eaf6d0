// The publisher SDK stand-in: records every call, and answers show requests at once, after a
// delay (checked at the end of each frame) or never, as its script says, or through a presenter.
// It initialises after a scripted delay, loads rewarded videos after another, caps interstitials,
// gates the start of games, keeps the player's consent and sends analytics events to a log.
//
// Invariants: every request's completion runs at most once (Finish looks the request up by id and
// removes it before calling); a request lives in `pending_` from the call until its completion;
// a gate callback lives in `gates_` until it runs.
#include "services/sdk/PublisherSdk.h"

#include "engine/assets/JsonFiles.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

// Every engine of a program that links the services gets an SDK.
[[maybe_unused]] static const bool kSystemRegistered = engine::Engine::RegisterSystem(
    sdk::PublisherSdk::kOrder, [](engine::Engine&) -> std::unique_ptr<engine::EngineSystem> {
        return std::make_unique<sdk::PublisherSdk>();
    });

namespace sdk {

using engine::Time;

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

}  // namespace

PublisherSdk& PublisherSdk::Instance() {
    if (engine::Engine* e = engine::Engine::current())
        if (PublisherSdk* sdk = Of(*e)) return *sdk;
    // The SDK lives with its engine: reaching for it with none running is a fault of the caller.
    // Builds without assertions get a blank SDK that keeps nothing from one call to the next.
    PC_ASSERT(false, "the publisher SDK is used with no engine running");
    static PublisherSdk* const detached = new PublisherSdk();
    detached->Reset();
    return *detached;
}

PublisherSdk* PublisherSdk::Of(engine::Engine& engine) {
    return engine.SystemAs<PublisherSdk>(kOrder);
}

PublisherSdk::PublisherSdk() {
    startedAt_ = Time::unscaledTime;
}

PublisherSdk::~PublisherSdk() {
    if (!pending_.empty())
        engine::Debug::LogWarning(
            engine::Fmt("SDK: {} ad request(s) dropped with the engine", pending_.size()));
}

void PublisherSdk::Reset() {
    script_ = SdkScript{};
    presenter_ = nullptr;
    dataFolder_.clear();
    calls_.clear();
    pending_.clear();
    gates_.clear();
    events_.clear();
    remoteRecords_.reset();
    startedAt_ = Time::unscaledTime;
    initialized_ = false;
    loaded_ = true;
    loadDueAt_ = 0;
    lastInterstitialAt_ = -1e30f;
    crossPromoVisible_ = false;
    bannerVisible_ = false;
    consent_ = Consent::Unknown;
    gameCount_ = 0;
    currentLevel_.clear();
    onRewardedVideoLoaded.Clear();
    onInitializationFinished.Clear();
}

void PublisherSdk::SetScript(const SdkScript& script) {
    const bool before = IsRewardedVideoAvailable();
    script_ = script;
    // A script that loads videos over time starts with none loaded until the SDK is up.
    if (script_.rewardedLoadSeconds > 0.0f && !initialized_) loaded_ = false;
    if (script_.rewardedLoadSeconds <= 0.0f) loaded_ = true;
    UpdateAvailability(before);
}

void PublisherSdk::UseLaunchOptions() {
    const engine::LaunchOptions& options = engine::Application::launchOptions();
    std::optional<SdkScript> named = SdkScript::Named(options.sdkScript);
    if (!options.sdkScript.empty() && !named)
        engine::Debug::LogWarning(engine::Fmt("SDK: no script named \"{}\" ({}); ads run live",
                                              options.sdkScript, SdkScript::kNames));
    SetScript(named ? *named : SdkScript::Live());
    if (named) engine::Debug::Log(engine::Fmt("SDK: scripted mode \"{}\"", options.sdkScript));
    SetDataFolder(engine::Application::persistentDataPath());
}

void PublisherSdk::SetDataFolder(const std::string& folder) {
    dataFolder_ = folder;
    LoadState();
}

// --- Record -------------------------------------------------------------------------------

void PublisherSdk::Record(AdKind kind, const std::string& placement, bool ignoreConditions, bool capped) {
    calls_.push_back({kind, placement, Time::time, Time::unscaledTime, ignoreConditions, capped});
}

int PublisherSdk::CountCalls(AdKind kind, const std::string& placement) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const SdkCall& c) {
        return c.kind == kind && (placement.empty() || c.placement == placement);
    }));
}

// --- Advertising --------------------------------------------------------------------------

AdResult PublisherSdk::ScriptedResult(AdKind kind, bool fill) const {
    AdResult r;
    r.shown = fill;
    r.watched = fill && kind == AdKind::RewardedVideo && script_.rewardedWatched;
    return r;
}

bool PublisherSdk::isShowingAd() const {
    return std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) { return p.presented; });
}

void PublisherSdk::Request(AdKind kind, const std::string& placement, bool fill,
                           std::function<void(AdResult)> done) {
    const uint64_t id = ++nextId_;
    // One ad on screen at a time: a second request (a second press) is answered at once.
    if (isShowingAd()) {
        engine::Debug::LogWarning(
            engine::Fmt("SDK: \"{}\" requested while an ad is on screen; nothing shown", placement));
        done(AdResult{});
        return;
    }
    // A video that never loads: the request waits for it, then gives up without a reward.
    if (kind == AdKind::RewardedVideo && fill && !script_.rewardedLoads) {
        pending_.push_back(
            {id, kind, Time::unscaledTime + script_.loadTimeoutSeconds, std::move(done), false, AdResult{}});
        return;
    }
    // A presenter, when there is one and there is an ad to show, decides when it ends.
    if (presenter_ && fill) {
        pending_.push_back({id, kind, kNever, std::move(done), true, AdResult{}});
        AdRequest request{kind, placement, script_.autoCloseSeconds, ScriptedResult(kind, fill)};
        const bool taken = presenter_->Present(request, [this, id](AdResult r) { Finish(id, r); });
        if (taken) return;
        // Not taken: fall back to the scripted schedule below.
        auto it =
            std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
        if (it == pending_.end()) return;  // finished during Present
        done = std::move(it->finish);
        pending_.erase(it);
    }
    const AdResult scripted = ScriptedResult(kind, fill);
    switch (script_.completion) {
        case SdkScript::Completion::AtOnce:
            if (scripted.shown && kind == AdKind::RewardedVideo) SetLoaded(false);
            done(scripted);
            return;
        case SdkScript::Completion::AfterDelay:
            pending_.push_back(
                {id, kind, Time::unscaledTime + script_.delaySeconds, std::move(done), false, scripted});
            return;
        case SdkScript::Completion::Never:
            pending_.push_back({id, kind, kNever, std::move(done), false, scripted});
            return;
    }
}

void PublisherSdk::Finish(uint64_t id, AdResult result) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;  // already finished: callbacks run once
    auto finish = std::move(it->finish);
    const AdKind kind = it->kind;
    pending_.erase(it);
    // A video shown is used up; the next one loads.
    if (kind == AdKind::RewardedVideo && result.shown) SetLoaded(false);
    if (finish) finish(result);
    // Games waiting for the ad to close may start now.
    RunOpenGates();
}

void PublisherSdk::ShowInterstitial(const std::string& placement, bool ignoreConditions,
                                    std::function<void()> onComplete) {
    const float now = Time::unscaledTime;
    const bool capped = !ignoreConditions && now - lastInterstitialAt_ < script_.interstitialIntervalSeconds;
    Record(AdKind::Interstitial, placement, ignoreConditions, capped);
    auto done = [cb = std::move(onComplete)](AdResult) {
        if (cb) cb();
    };
    if (capped) {
        done(AdResult{});
        return;
    }
    if (script_.interstitialFill && !isShowingAd()) lastInterstitialAt_ = now;
    Request(AdKind::Interstitial, placement, script_.interstitialFill, std::move(done));
}

void PublisherSdk::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onComplete) {
    Record(AdKind::RewardedVideo, placement);
    // Without a video to show (none available, or the loaded one not ready) nothing is shown.
    const bool fill = script_.rewardedAvailable && (loaded_ || !script_.rewardedLoads);
    Request(AdKind::RewardedVideo, placement, fill, [cb = std::move(onComplete)](AdResult r) {
        if (cb) cb(r.watched);
    });
}

bool PublisherSdk::IsRewardedVideoAvailable() const {
    // A video that never loads is still reported available: the network said it has one.
    return script_.rewardedAvailable && (loaded_ || !script_.rewardedLoads);
}

void PublisherSdk::UpdateAvailability(bool before) {
    const bool now = IsRewardedVideoAvailable();
    if (now != before) onRewardedVideoLoaded.Invoke(now);
}

void PublisherSdk::SetRewardedAvailable(bool available) {
    const bool before = IsRewardedVideoAvailable();
    script_.rewardedAvailable = available;
    UpdateAvailability(before);
}

void PublisherSdk::SetLoaded(bool loaded) {
    if (script_.rewardedLoadSeconds <= 0.0f) return;  // always loaded
    const bool before = IsRewardedVideoAvailable();
    loaded_ = loaded;
    if (!loaded) loadDueAt_ = Time::unscaledTime + script_.rewardedLoadSeconds;
    UpdateAvailability(before);
}

void PublisherSdk::ShowCrossPromo() {
    Record(AdKind::CrossPromoShow, "");
    crossPromoVisible_ = true;
    if (presenter_) presenter_->SetCrossPromoVisible(true);
}

void PublisherSdk::HideCrossPromo() {
    Record(AdKind::CrossPromoHide, "");
    crossPromoVisible_ = false;
    if (presenter_) presenter_->SetCrossPromoVisible(false);
}

void PublisherSdk::ShowBanner() {
    Record(AdKind::BannerShow, "");
    bannerVisible_ = true;
    if (presenter_) presenter_->SetBannerVisible(true);
}

void PublisherSdk::HideBanner() {
    Record(AdKind::BannerHide, "");
    bannerVisible_ = false;
    if (presenter_) presenter_->SetBannerVisible(false);
}

void PublisherSdk::CompleteAllPending() {
    while (!pending_.empty()) {
        const Pending& p = pending_.front();
        AdResult r;
        r.shown = true;
        r.watched = p.kind == AdKind::RewardedVideo && script_.rewardedWatched;
        Finish(p.id, r);
    }
}

// --- Gate and consent ---------------------------------------------------------------------

void PublisherSdk::StartGame(std::function<void()> onStart) {
    Record(AdKind::GameStartGate, "");
    if (!onStart) return;
    if (initialized_ && !isShowingAd() && gates_.empty()) {
        onStart();
        return;
    }
    gates_.push_back(std::move(onStart));
}

void PublisherSdk::RunOpenGates() {
    while (!gates_.empty() && initialized_ && !isShowingAd()) {
        std::function<void()> gate = std::move(gates_.front());
        gates_.erase(gates_.begin());
        gate();
    }
}

void PublisherSdk::ShowConsentSettings(std::function<void()> onClosed) {
    Record(AdKind::ConsentSettings, "");
    struct Waiting {
        std::function<void()> onClosed;
        bool done = false;
    };
    auto waiting = std::make_shared<Waiting>(Waiting{std::move(onClosed)});
    auto done = [this, waiting](Consent choice) {
        if (waiting->done) return;  // once only
        waiting->done = true;
        SetConsent(choice);
        if (auto cb = std::move(waiting->onClosed)) cb();
    };
    if (presenter_ && presenter_->PresentConsent(consent_, done)) return;
    done(consent_);
}

void PublisherSdk::SetConsent(Consent value) {
    if (consent_ == value) return;
    consent_ = value;
    SaveState();
}

// --- Remote configuration -----------------------------------------------------------------

void PublisherSdk::SetRemoteRecords(engine::Json records) {
    remoteRecords_ = std::move(records);
}

const engine::Json* PublisherSdk::FindRemoteRecord(std::string_view typeName) {
    if (!remoteRecords_) {
        // The records "received" are those shipped with the game; none without the file.
        engine::Json file;
        std::string error;
        if (engine::assets_detail::ReadJsonFile(kRemoteConfigFile, file, error) && file.is_object())
            remoteRecords_ = std::move(file);
        else
            remoteRecords_ = engine::Json::object();
    }
    if (!remoteRecords_->is_object()) return nullptr;
    auto it = remoteRecords_->find(std::string(typeName));
    if (it == remoteRecords_->end() || !it->is_object()) return nullptr;
    return &*it;
}

// --- Analytics ----------------------------------------------------------------------------

std::string PublisherSdk::analyticsLogPath() const {
    return dataFolder_.empty() ? std::string() : engine::JoinPath(dataFolder_, kAnalyticsLogFile);
}

void PublisherSdk::Send(AnalyticsEvent event) {
    event.time = Time::unscaledTime;
    const std::string path = analyticsLogPath();
    if (!path.empty()) {
        std::ofstream log(path, std::ios::app);
        if (log)
            log << event.ToJsonLine() << '\n';
        else
            engine::Debug::LogOnce(engine::LogLevel::Warning, "sdk-analytics-log",
                                   engine::Fmt("SDK: cannot write the analytics log \"{}\"", path));
    }
    events_.push_back(std::move(event));
}

void PublisherSdk::GameStarted(const std::string& levelLabel) {
    currentLevel_ = levelLabel;
    ++gameCount_;
    SaveState();
    Send({"game_started", {{"level", levelLabel}, {"game_count", int64_t{gameCount_}}}});
}

void PublisherSdk::GameFinished(bool levelComplete, int score, const std::string& levelLabel) {
    Send({"game_finished",
          {{"level", levelLabel},
           {"level_complete", levelComplete},
           {"score", int64_t{score}},
           {"game_count", int64_t{gameCount_}}}});
}

void PublisherSdk::CustomEvent(const std::string& name, std::vector<AnalyticsProperty> properties) {
    Send({name, std::move(properties)});
}

// --- Kept state ---------------------------------------------------------------------------

void PublisherSdk::LoadState() {
    if (dataFolder_.empty()) return;
    const std::string path = engine::JoinPath(dataFolder_, kStateFile);
    if (!engine::FileExists(path)) return;
    engine::Json state;
    if (!engine::assets_detail::ParseJsonText(engine::ReadTextFile(path), path, state) || !state.is_object())
        return;
    const std::string consent = state.value("consent", std::string());
    consent_ = consent == "granted"  ? Consent::Granted
               : consent == "denied" ? Consent::Denied
                                     : Consent::Unknown;
    const engine::Json& count = state["game_count"];
    if (count.is_number_integer() && count.get<int64_t>() >= 0 && count.get<int64_t>() < 1'000'000'000)
        gameCount_ = count.get<int>();
}

void PublisherSdk::SaveState() const {
    if (dataFolder_.empty()) return;
    engine::Json state = engine::Json::object();
    state["consent"] = consent_ == Consent::Granted  ? "granted"
                       : consent_ == Consent::Denied ? "denied"
                                                     : "unknown";
    state["game_count"] = gameCount_;
    engine::WriteFileAtomic(engine::JoinPath(dataFolder_, kStateFile), state.dump(2) + "\n");
}

// --- Frame --------------------------------------------------------------------------------

void PublisherSdk::OnFrameEnd() {
    const float now = Time::unscaledTime;
    if (!initialized_ && script_.initDelaySeconds >= 0.0f && now - startedAt_ >= script_.initDelaySeconds) {
        initialized_ = true;
        if (script_.rewardedLoadSeconds > 0.0f && !loaded_) loadDueAt_ = now + script_.rewardedLoadSeconds;
        onInitializationFinished.Invoke(InitResult{});
    }
    if (initialized_ && !loaded_ && now >= loadDueAt_ && script_.rewardedLoads) {
        const bool before = IsRewardedVideoAvailable();
        loaded_ = true;
        UpdateAvailability(before);
    }
    RunOpenGates();
    if (pending_.empty()) return;
    std::vector<uint64_t> due;
    for (const Pending& p : pending_)
        if (!p.presented && now >= p.dueAt) due.push_back(p.id);
    for (uint64_t id : due) {
        auto it =
            std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
        if (it == pending_.end()) continue;
        Finish(id, it->scripted);
    }
}

}  // namespace sdk
