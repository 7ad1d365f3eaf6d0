#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Object;

/// Runs every tween of its engine (each engine has its own): advances each playing tween
/// in OnAnimate (after Update and the routines, before LateUpdate), on game time or, for tweens
/// set so, on unscaled time. A tween made before OnAnimate (in Update, say) moves by the whole
/// frame that same frame; a tween made inside a tween callback first moves on the next update.
/// Tweens live in a pool of fixed-address slots that is reused, so a running game makes no
/// allocation per tween once the pool is large enough (SetTweensCapacity)
/// and its callbacks are small enough for std::function to hold inline (two pointers).
class TweenManager final : public EngineSystem {
public:
    /// Place among the engine's systems.
    static constexpr SystemOrder kOrder = SystemOrder::Tweens;

    /// The manager of the running engine; null without an engine.
    static TweenManager* instance();
    /// The manager of `engine`.
    static TweenManager* Of(Engine& engine);
    /// The same as instance() (kept for the handles and shortcuts that call it).
    static TweenManager* current();

    TweenManager();
    ~TweenManager() override;

    /// Makes room for this many tweens of values and sequences up front (never shrinks).
    void SetTweensCapacity(int tweeners, int sequences);
    /// Pool slots made so far for tweens of values.
    int tweenersCapacity() const { return tweenerSlots_; }
    /// Pool slots made so far for sequences.
    int sequencesCapacity() const { return sequenceSlots_; }
    /// Tweens alive, not counting those inside sequences.
    int activeCount() const;
    /// Tweens alive, not paused and not complete, not counting those inside sequences.
    int playingCount() const;

    void OnAnimate(float deltaTime) override;

    // ---- Module internals: used by the handles, Tweens and the shortcuts. ----

    /// Which end of a sequence a new entry goes to.
    enum class Placement { Append, Join, Insert, Prepend };

    /// Keeps a count of nested calls into user code; killed slots are recycled once it drops to 0.
    class CallScope {
    public:
        explicit CallScope(TweenManager& manager) : manager_(manager) { ++manager_.depth_; }
        ~CallScope() {
            if (--manager_.depth_ == 0) manager_.FlushKilled();
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        TweenManager& manager_;
    };

    /// The live tween a handle names, or null.
    detail::TweenRecord* Resolve(uint32_t index, uint64_t serial);
    detail::TweenRecord& At(uint32_t index);
    /// A fresh tween (of values or a sequence) at the end of the update list.
    detail::TweenRecord& NewTween(bool sequence);
    /// A fresh tween of values of `kind`, reading and writing through `access`.
    detail::TweenRecord& NewTweener(detail::ValueKind kind, detail::AnyAccessor access, float duration);
    Tween HandleOf(const detail::TweenRecord& record) const;
    Sequence SequenceHandleOf(const detail::TweenRecord& record) const;

    void Kill(detail::TweenRecord& record, bool complete);
    void Complete(detail::TweenRecord& record);
    void Restart(detail::TweenRecord& record, bool includeDelay);
    void From(detail::TweenRecord& record, bool relative);
    /// Replaces a callback, unless that callback is running right now (then logs and keeps it).
    void SetHook(detail::TweenRecord& record, detail::TweenHook hook, TweenCallback callback);
    /// True when the tween or its sequence plays and it has not completed.
    bool IsPlaying(const detail::TweenRecord& record);

    bool AddTween(detail::TweenRecord& sequence, const Tween& tween, Placement placement, double at);
    bool AddInterval(detail::TweenRecord& sequence, double interval, Placement placement);
    bool AddCallback(detail::TweenRecord& sequence, TweenCallback callback, Placement placement, double at);

    /// Calls `f(record)` for every live tween that is not inside a sequence, in the order they
    /// were made (tweens made meanwhile are not visited).
    template <typename F>
    void ForEachTopLevel(F&& f);

    /// Seed for the next shake tween (each shake follows its own repeatable path).
    uint32_t NextShakeSeed() { return ++shakeSeed_; }

private:
    struct Entry {
        uint32_t index;
        uint64_t serial;
    };

    uint32_t MakeSlot(bool sequence);
    void ResetSlot(detail::TweenRecord& record);
    void FlushKilled();
    void KillRecord(detail::TweenRecord& record, bool fireKill);
    bool TargetLost(const detail::TweenRecord& record) const;
    bool SequenceCanGrow(const detail::TweenRecord& sequence) const;

    // Playback (TweenPlayback.cpp).
    void Advance(detail::TweenRecord& record, double deltaTime);
    bool Goto(detail::TweenRecord& record, double target, bool fire);
    bool MoveSequence(detail::TweenRecord& record, int toLoops, double toPosition, bool toComplete,
                      bool fire);
    bool RunSegment(detail::TweenRecord& record, double to, bool fire);
    bool Step(detail::TweenRecord& record, double from, double to, bool instant, bool fire);
    bool RewindChildren(detail::TweenRecord& record);
    bool FinishChildren(detail::TweenRecord& record);
    double LocalTime(const detail::TweenRecord& record, int loop, double position) const;
    double FiniteEnd(const detail::TweenRecord& record) const;
    void Startup(detail::TweenRecord& record);
    void Apply(detail::TweenRecord& record);
    void Fire(detail::TweenRecord& record, detail::TweenHook hook);
    bool ChildDiffers(const detail::TweenRecord& child, double raw, double length) const;

    friend class detail::TweenHandle;

    std::vector<std::unique_ptr<detail::TweenRecord[]>> blocks_;
    uint32_t slotCount_ = 0;
    int tweenerSlots_ = 0;
    int sequenceSlots_ = 0;
    std::vector<uint32_t> freeTweeners_;
    std::vector<uint32_t> freeSequences_;
    std::vector<Entry> active_;     // tweens not in a sequence, in the order made; compacted each update
    std::vector<uint32_t> killed_;  // slots to recycle once no tween code is running
    int depth_ = 0;
    uint32_t shakeSeed_ = 0;
};

template <typename F>
void TweenManager::ForEachTopLevel(F&& f) {
    CallScope scope(*this);
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry e = active_[i];
        detail::TweenRecord* r = Resolve(e.index, e.serial);
        if (r && !r->nested) f(*r);
    }
}

}  // namespace engine
