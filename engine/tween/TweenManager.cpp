// The tween pool and the update list.
//
// Slots live in fixed blocks, so a record never moves while callbacks run. A handle names a
// slot by index plus a serial that is unique for the whole run (also across engines), so a
// handle to a killed tween can never reach the tween that reuses its slot.
//
// Killing is immediate for the handles (the record stops being alive) but the slot is only
// cleared and recycled when no tween code is on the stack (CallScope depth 0): a tween may be
// killed from inside its own callback, or its sequence from a child's callback, and the
// running code still finds its record intact. The update list holds (index, serial) pairs and
// drops dead or nested entries as it is walked each frame.
//
// Every engine has its own manager (made and destroyed with the engine's other systems), so no
// tween, and no callback it holds, outlives the engine it ran in.

#include "engine/tween/TweenManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Every engine of a program that links the tween module gets a manager.
[[maybe_unused]] static const bool kSystemRegistered = engine::Engine::RegisterSystem(
    engine::TweenManager::kOrder, [](engine::Engine&) -> std::unique_ptr<engine::EngineSystem> {
        return std::make_unique<engine::TweenManager>();
    });

namespace engine {

using detail::SequenceItem;
using detail::TweenHook;
using detail::TweenRecord;

namespace {

// Slot indices split into a block number and an offset: with 64 slots to a block, index 70 is
// block 1, offset 6.
constexpr uint32_t kBlockShift = 6;
constexpr uint32_t kBlockSize = 1u << kBlockShift;
constexpr size_t kSequenceItemsReserve = 8;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// Serials are counted over the whole run, so no handle of an earlier engine's tween resolves.
uint64_t gNextSerial = 0;

}  // namespace

// ---------------------------------------------------------------------------------------
// Record helpers

namespace detail {

TweenCallback& TweenRecord::Callback(TweenHook hook) {
    switch (hook) {
        case TweenHook::Start:
            return onStart;
        case TweenHook::Update:
            return onUpdate;
        case TweenHook::Complete:
            return onComplete;
        case TweenHook::Kill:
            return onKill;
        case TweenHook::StepComplete:
            break;
    }
    return onStepComplete;
}

double TweenRecord::FullDuration() const {
    // Testing loops first makes an endless tween of zero length infinite too. A finite case:
    // duration 2 with 3 loops gives 6.
    if (loops < 0 || !std::isfinite(duration)) return kInfinity;
    return duration * loops;
}

double TweenRecord::FullPosition() const {
    // Goto leaves a complete tween with completedLoops equal to loops and position equal to
    // duration. Adding those up would count one loop too many: for 3 loops of 2 seconds, 3 * 2 + 2
    // = 8 instead of 6.
    if (complete) return FullDuration();
    // Loop 0 skips the product because 0 * infinity is NaN, which would spoil the played time of a
    // sequence with an infinite duration.
    return completedLoops == 0 ? position : completedLoops * duration + position;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------
// Lifetime

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::instance() {
    Engine* e = Engine::current();
    return e ? e->SystemAs<TweenManager>(kOrder) : nullptr;
}

TweenManager* TweenManager::Of(Engine& engine) {
    return engine.SystemAs<TweenManager>(kOrder);
}

TweenManager* TweenManager::current() {
    return instance();
}

// ---------------------------------------------------------------------------------------
// Pool

TweenRecord& TweenManager::At(uint32_t index) {
    PC_ASSERT(index < slotCount_, "a tween index names a made slot");
    return blocks_[index >> kBlockShift][index & (kBlockSize - 1)];
}

// Both tests are needed: a killed record keeps its serial until its slot is cleared, and a reused
// slot is alive under a different serial.
TweenRecord* TweenManager::Resolve(uint32_t index, uint64_t serial) {
    if (serial == 0 || index >= slotCount_) return nullptr;
    TweenRecord& r = At(index);
    return r.serial == serial && r.alive ? &r : nullptr;
}

uint32_t TweenManager::MakeSlot(bool sequence) {
    // A new block is due when the next slot falls past the last one: with 64 slots in one block,
    // 64 >> 6 is 1, which is not below the block count of 1. Growing blocks_ moves just the
    // pointers to the arrays, so references to records stay valid.
    if ((slotCount_ >> kBlockShift) >= blocks_.size())
        blocks_.push_back(std::make_unique<TweenRecord[]>(kBlockSize));
    const uint32_t index = slotCount_++;
    TweenRecord& r = At(index);
    r.index = index;
    // A slot keeps its kind for good. ResetSlot preserves it, and it decides which free list the
    // slot returns to.
    r.isSequence = sequence;
    if (sequence) {
        r.items.reserve(kSequenceItemsReserve);
        ++sequenceSlots_;
    } else {
        ++tweenerSlots_;
    }
    return index;
}

void TweenManager::ResetSlot(TweenRecord& r) {
    const uint32_t index = r.index;
    const bool sequence = r.isSequence;
    // The item vector is taken out, emptied and put back so that its capacity survives the reset
    // and a reused sequence slot need not allocate again.
    std::vector<SequenceItem> items = std::move(r.items);
    items.clear();
    r = TweenRecord{};
    r.index = index;
    r.isSequence = sequence;
    r.items = std::move(items);
}

void TweenManager::SetTweensCapacity(int tweeners, int sequences) {
    while (tweenerSlots_ < tweeners)
        freeTweeners_.push_back(MakeSlot(false));
    while (sequenceSlots_ < sequences)
        freeSequences_.push_back(MakeSlot(true));
    const size_t total = static_cast<size_t>(tweenerSlots_) + static_cast<size_t>(sequenceSlots_);
    active_.reserve(total);
    killed_.reserve(total);
    freeTweeners_.reserve(static_cast<size_t>(tweenerSlots_));
    freeSequences_.reserve(static_cast<size_t>(sequenceSlots_));
}

TweenRecord& TweenManager::NewTween(bool sequence) {
    std::vector<uint32_t>& pool = sequence ? freeSequences_ : freeTweeners_;
    uint32_t index;
    if (pool.empty()) {
        index = MakeSlot(sequence);
    } else {
        index = pool.back();
        pool.pop_back();
    }
    TweenRecord& r = At(index);
    PC_ASSERT(!r.alive, "a free slot holds no live tween");
    r.serial = ++gNextSerial;
    r.alive = true;
    if (sequence) r.ease = Ease::Linear;
    active_.push_back({index, r.serial});
    return r;
}

TweenRecord& TweenManager::NewTweener(detail::ValueKind kind, detail::AnyAccessor access, float duration) {
    TweenRecord& r = NewTween(false);
    r.kind = kind;
    r.access = std::move(access);
    r.duration = duration > 0.0f ? duration : 0.0;  // negative and NaN become 0
    return r;
}

Tween TweenManager::HandleOf(const TweenRecord& r) const {
    return Tween(r.index, r.serial);
}

Sequence TweenManager::SequenceHandleOf(const TweenRecord& r) const {
    return Sequence(r.index, r.serial);
}

void TweenManager::FlushKilled() {
    PC_ASSERT(depth_ == 0, "killed tweens are recycled only when no tween code is on the stack");
    // Clearing a slot destroys its callbacks, whose captures may call back in here.
    ++depth_;
    while (!killed_.empty()) {
        const uint32_t index = killed_.back();
        killed_.pop_back();
        TweenRecord& r = At(index);
        ResetSlot(r);
        (r.isSequence ? freeSequences_ : freeTweeners_).push_back(index);
    }
    --depth_;
}

int TweenManager::activeCount() const {
    int n = 0;
    // The list can still hold killed tweens and ones that have since joined a sequence, until the
    // next update compacts it, so each entry is checked here.
    for (const Entry& e : active_) {
        if (e.index >= slotCount_) continue;
        const TweenRecord& r = blocks_[e.index >> kBlockShift][e.index & (kBlockSize - 1)];
        if (r.serial == e.serial && r.alive && !r.nested) ++n;
    }
    return n;
}

int TweenManager::playingCount() const {
    int n = 0;
    for (const Entry& e : active_) {
        if (e.index >= slotCount_) continue;
        const TweenRecord& r = blocks_[e.index >> kBlockShift][e.index & (kBlockSize - 1)];
        // A tween still waiting out its delay counts as playing, since the delay is not looked at.
        if (r.serial == e.serial && r.alive && !r.nested && r.playing && !r.complete) ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------
// Control

bool TweenManager::TargetLost(const TweenRecord& r) const {
    // A generation of 0 marks a reference that was not set, so a tween without a target or guard
    // is not taken for one whose object is gone.
    return (r.target.generation() != 0 && !r.target.get()) || (r.guard.generation() != 0 && !r.guard.get());
}

void TweenManager::KillRecord(TweenRecord& r, bool fireKill) {
    if (!r.alive) return;
    CallScope scope(*this);
    // Cleared before any hook runs, so a kill requested from inside OnKill returns at the first
    // test and the slot enters killed_ once.
    r.alive = false;
    r.playing = false;
    killed_.push_back(r.index);
    if (r.isSequence) {
        // Children go down with their sequence, and their OnKill hooks run before the sequence's
        // own.
        for (const SequenceItem& item : r.items)
            if (!item.isCallback) KillRecord(At(item.child), fireKill);
    }
    if (fireKill) Fire(r, TweenHook::Kill);
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
    // A nested tween can't be killed on its own; it lives until its sequence is killed.
    if (!r.alive || r.nested) return;
    CallScope scope(*this);
    const uint64_t serial = r.serial;
    if (complete && !r.complete) {
        Complete(r);
        // Completing may already have killed the tween, through autoKill or one of its callbacks,
        // and then nothing is left to do.
        if (r.serial != serial || !r.alive) return;
    } else if (complete && !r.completeFired) {
        // Killed from a callback of the very move that completed it: OnComplete still runs once.
        r.completeFired = true;
        Fire(r, TweenHook::Complete);
        if (r.serial != serial || !r.alive) return;
    }
    KillRecord(r, true);
}

void TweenManager::Complete(TweenRecord& r) {
    if (!r.alive || r.nested || r.complete || r.loops < 0) return;
    CallScope scope(*this);
    r.delayComplete = true;
    r.elapsedDelay = r.delay;
    // A timeline with an infinite gap completes only what lies before it, and never runs back.
    const double full = r.FullDuration();
    // For example, with the last entry ending at 3 before an infinite gap, a sequence at 1 moves
    // to 3, while one already at 5 stays at 5.
    Goto(r, std::isfinite(full) ? full : std::max(FiniteEnd(r), r.FullPosition()), true);
}

void TweenManager::Restart(TweenRecord& r, bool includeDelay) {
    if (!r.alive || r.nested) return;
    CallScope scope(*this);
    const uint64_t serial = r.serial;
    // The silent move to before the start writes the starting values back and rewinds children
    // without firing callbacks. It leaves `started` set, so OnStart does not run a second time and
    // the start values are not read again.
    Goto(r, -1.0, false);
    if (r.serial != serial || !r.alive) return;
    r.completedLoops = 0;
    r.position = 0;
    r.complete = false;
    r.completeFired = false;
    // Without includeDelay the delay state is left as it is, so a tween still waiting goes on
    // waiting for the remainder.
    if (includeDelay) {
        r.elapsedDelay = 0;
        r.delayComplete = false;
    }
    r.playing = true;
}

void TweenManager::SetHook(TweenRecord& r, TweenHook hook, TweenCallback callback) {
    // Fire sets this bit for the length of the call. Assigning over a std::function that is
    // executing would destroy the captures it is still using.
    if (r.firing & (1u << static_cast<unsigned>(hook))) {
        Debug::LogOnce(LogLevel::Warning, "tween.hook.self",
                       "TWEEN: a callback can't replace itself while it runs; the new one is ignored");
        return;
    }
    r.Callback(hook) = std::move(callback);
}

bool TweenManager::IsPlaying(const TweenRecord& r) {
    if (!r.alive || r.complete) return false;
    const TweenRecord* top = &r;
    // A child's own playing flag says nothing about a paused parent, so the outermost sequence
    // decides. The climb ends because AddTween joins only two separate top-level tweens, which
    // can't form a loop.
    while (top->nested)
        top = &At(top->parent);
    return top->playing && !top->complete;
}

// ---------------------------------------------------------------------------------------
// Building sequences

bool TweenManager::SequenceCanGrow(const TweenRecord& s) const {
    if (!s.alive || !s.isSequence) return false;
    // The parent stored this sequence's length when it was nested, so later growth would leave
    // that length stale.
    if (s.started || s.nested) {
        Debug::LogOnce(LogLevel::Warning, "tween.sequence.locked",
                       "TWEEN: a sequence that has started or is nested can't take more entries");
        return false;
    }
    return true;
}

bool TweenManager::AddTween(TweenRecord& s, const Tween& tween, Placement placement, double at) {
    if (!SequenceCanGrow(s)) return false;
    TweenRecord* c = Resolve(tween.index_, tween.serial_);
    if (!c || c == &s || c->nested || c->started) {
        Debug::LogOnce(LogLevel::Warning, "tween.sequence.child",
                       "TWEEN: only a live tween that has not started and is in no sequence can join one");
        return false;
    }
    if (c->loops < 0) {
        Debug::LogOnce(LogLevel::Warning, "tween.sequence.infinite",
                       "TWEEN: a tween with infinite loops inside a sequence plays one loop");
        c->loops = 1;
    }
    const double delay = c->delay;
    // Read after the loop count is corrected; otherwise an endless child would give an infinite
    // length.
    const double length = c->FullDuration();
    // The child's delay becomes part of its place on the timeline. Sequences move children through
    // Goto, which does not count delays; that happens in Advance, for top-level tweens.
    c->delay = 0;
    c->elapsedDelay = 0;
    c->delayComplete = true;
    c->nested = true;
    c->parent = s.index;
    c->playing = true;

    SequenceItem item;
    item.child = c->index;
    item.length = length;
    switch (placement) {
        case Placement::Append:
            at = s.duration;
            break;
        case Placement::Join:
            at = s.lastInsert;
            break;
        case Placement::Insert:
            // With 0.0 as the first argument, std::max also turns NaN into 0.
            at = std::max(0.0, at);
            break;
        case Placement::Prepend:
            at = 0;
            for (SequenceItem& other : s.items)
                other.at += delay + length;
            s.duration += delay + length;
            break;
    }
    item.at = at + delay;
    // The delay is left out on purpose of the join point. Appending a tween with delay 0.5 and
    // length 2 to a sequence of duration 3 puts it at 3.5 and ends the sequence at 5.5, but a
    // following Join starts from 3.
    s.lastInsert = at;
    s.duration = std::max(s.duration, item.at + length);
    // The list is not sorted by time. Its order settles which entry goes first when several are
    // due in the same step, so a prepended entry must come first.
    if (placement == Placement::Prepend)
        s.items.insert(s.items.begin(), std::move(item));
    else
        s.items.push_back(std::move(item));
    return true;
}

bool TweenManager::AddInterval(TweenRecord& s, double interval, Placement placement) {
    if (!SequenceCanGrow(s)) return false;
    if (!(interval > 0)) return true;  // zero, negative or NaN: nothing to wait
    if (placement == Placement::Prepend) {
        for (SequenceItem& item : s.items)
            item.at += interval;
        s.lastInsert += interval;
    }
    // A gap is not stored as an item; it only lengthens the timeline. An appended gap leaves
    // lastInsert alone, so a later Join still lines up with the last tween added.
    s.duration += interval;
    return true;
}

bool TweenManager::AddCallback(TweenRecord& s, TweenCallback callback, Placement placement, double at) {
    if (!SequenceCanGrow(s)) return false;
    SequenceItem item;
    item.isCallback = true;
    item.callback = std::move(callback);
    switch (placement) {
        case Placement::Append:
        // Join acts like Append for callbacks. lastInsert is not changed by any placement here, so
        // a tween joined afterwards still starts with the previous tween.
        case Placement::Join:
            item.at = s.duration;
            break;
        case Placement::Insert:
            item.at = std::max(0.0, at);
            break;
        case Placement::Prepend:
            item.at = 0;
            break;
    }
    // RunSegment clamps its moves to the duration, so a callback inserted past the end must extend
    // it or it would not be reached.
    s.duration = std::max(s.duration, item.at);
    if (placement == Placement::Prepend)
        s.items.insert(s.items.begin(), std::move(item));
    else
        s.items.push_back(std::move(item));
    return true;
}

// ---------------------------------------------------------------------------------------
// The frame

void TweenManager::OnAnimate(float deltaTime) {
    if (active_.empty()) return;
    // Holds back recycling until the walk and the compaction are done, so the record references
    // used below stay intact whatever the callbacks kill.
    CallScope scope(*this);
    const double scaled = std::max(0.0f, deltaTime);
    const double unscaled = std::max(0.0f, Time::unscaledDeltaTime);
    // Tweens made by callbacks during this walk are appended and wait for the next update.
    const size_t n = active_.size();
    size_t keep = 0;
    for (size_t i = 0; i < n; ++i) {
        // Copied, not referenced: a callback that makes a tween appends to active_ and may
        // reallocate it.
        const Entry e = active_[i];
        TweenRecord& r = At(e.index);
        if (r.serial != e.serial || !r.alive || r.nested) continue;
        if (TargetLost(r)) {
            // The object is gone, so the tween ends without its OnKill hook.
            KillRecord(r, false);
            continue;
        }
        if (r.playing && !r.complete) Advance(r, r.unscaled ? unscaled : scaled);
        // Checked again because the callbacks run by Advance may have killed the tween or put it
        // in a sequence. Paused and completed tweens keep their place. Since keep does not exceed
        // i, no unread entry is overwritten.
        if (r.serial == e.serial && r.alive && !r.nested) active_[keep++] = e;
    }
    // Closes the gap before the tweens added during the walk: with 5 entries of which 2 were
    // dropped and 1 was added, entry 5 moves to 3 and the list shrinks to 4, still in the order
    // made.
    for (size_t i = n; i < active_.size(); ++i)
        active_[keep++] = active_[i];
    active_.resize(keep);
}

}  // namespace engine
