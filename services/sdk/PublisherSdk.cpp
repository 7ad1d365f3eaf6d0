// The publisher SDK stand-in: records every call, and answers show requests at once, after a
// delay (checked at the end of each frame) or never, as its script says, or through a presenter.
//
// Invariants: every request's completion runs at most once (Finish looks the request up by id and
// removes it before calling); a request lives in `pending_` from the call until its completion.
#include "services/sdk/PublisherSdk.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// Every engine of a program that links the services gets an SDK.
[[maybe_unused]] static const bool kSystemRegistered = engine::Engine::RegisterSystem(
    sdk::PublisherSdk::kOrder, [](engine::Engine&) -> std::unique_ptr<engine::EngineSystem> {
        return std::make_unique<sdk::PublisherSdk>();
    });

namespace sdk {

using engine::Time;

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

PublisherSdk::~PublisherSdk() {
    if (!pending_.empty())
        engine::Debug::LogWarning(
            engine::Fmt("SDK: {} ad request(s) dropped with the engine", pending_.size()));
}

void PublisherSdk::Reset() {
    script_ = SdkScript{};
    presenter_ = nullptr;
    calls_.clear();
    pending_.clear();
    crossPromoVisible_ = false;
    bannerVisible_ = false;
    onRewardedVideoLoaded.Clear();
}

void PublisherSdk::Record(AdKind kind, const std::string& placement, bool ignoreConditions) {
    calls_.push_back({kind, placement, Time::time, Time::unscaledTime, ignoreConditions});
}

int PublisherSdk::CountCalls(AdKind kind, const std::string& placement) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const SdkCall& c) {
        return c.kind == kind && (placement.empty() || c.placement == placement);
    }));
}

void PublisherSdk::Request(AdKind kind, const std::string& placement, bool fill,
                           std::function<void(AdResult)> done) {
    const uint64_t id = ++nextId_;
    // A presenter, when there is one and there is an ad to show, decides when it ends.
    if (presenter_ && fill) {
        pending_.push_back({id, kind, std::numeric_limits<float>::infinity(), std::move(done), true});
        const bool taken =
            presenter_->Present(AdRequest{kind, placement}, [this, id](AdResult r) { Finish(id, r); });
        if (taken) return;
        // Not taken: fall back to the scripted schedule below.
        auto it =
            std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
        if (it == pending_.end()) return;  // finished during Present
        done = std::move(it->finish);
        pending_.erase(it);
    }
    switch (script_.completion) {
        case SdkScript::Completion::AtOnce: {
            AdResult r;
            r.shown = fill;
            r.watched = fill && script_.rewardedWatched;
            done(r);
            return;
        }
        case SdkScript::Completion::AfterDelay:
            pending_.push_back({id, kind, Time::unscaledTime + script_.delaySeconds, std::move(done), false});
            return;
        case SdkScript::Completion::Never:
            pending_.push_back({id, kind, std::numeric_limits<float>::infinity(), std::move(done), false});
            return;
    }
}

void PublisherSdk::Finish(uint64_t id, AdResult result) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;  // already finished: callbacks run once
    auto finish = std::move(it->finish);
    pending_.erase(it);
    if (finish) finish(result);
}

void PublisherSdk::ShowInterstitial(const std::string& placement, bool ignoreConditions,
                                    std::function<void()> onComplete) {
    Record(AdKind::Interstitial, placement, ignoreConditions);
    Request(AdKind::Interstitial, placement, script_.interstitialFill,
            [cb = std::move(onComplete)](AdResult) {
                if (cb) cb();
            });
}

void PublisherSdk::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onComplete) {
    Record(AdKind::RewardedVideo, placement);
    Request(AdKind::RewardedVideo, placement, script_.rewardedAvailable,
            [cb = std::move(onComplete)](AdResult r) {
                if (cb) cb(r.watched);
            });
}

bool PublisherSdk::IsRewardedVideoAvailable() {
    return script_.rewardedAvailable;
}

void PublisherSdk::SetRewardedAvailable(bool available) {
    if (script_.rewardedAvailable == available) return;
    script_.rewardedAvailable = available;
    onRewardedVideoLoaded.Invoke(available);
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

void PublisherSdk::OnFrameEnd() {
    if (pending_.empty()) return;
    std::vector<uint64_t> due;
    for (const Pending& p : pending_)
        if (!p.presented && Time::unscaledTime >= p.dueAt) due.push_back(p.id);
    for (uint64_t id : due) {
        auto it =
            std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
        if (it == pending_.end()) continue;
        AdResult r;
        r.shown = it->kind == AdKind::Interstitial ? script_.interstitialFill : script_.rewardedAvailable;
        r.watched = it->kind == AdKind::RewardedVideo && r.shown && script_.rewardedWatched;
        Finish(id, r);
    }
}

}  // namespace sdk
