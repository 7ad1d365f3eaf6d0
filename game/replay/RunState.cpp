/*
 * Sums up the state of the running game as a few counters and one hash, so that two runs can be
 * compared by a single string. Measure gathers strip poses, managers' counters, menu name and
 * random generator state, feeding them to the hash in a fixed order. RunStateReport, once
 * installed as an engine system, measures afresh on every render call and overwrites the same
 * report entries, so the report ends with the last frame's values.
 */
#include "game/replay/RunState.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/RunReport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/MenuType.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class Fnv1a {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // Xor first, then multiply, which makes the result depend on byte order as well as
            // content; the unsigned product wraps modulo 2^64.
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    void Float(float v) {
        uint32_t bits = 0;
        // Copies the bit pattern instead of comparing values, so even 0.0 and -0.0 give different
        // hashes.
        std::memcpy(&bits, &v, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    // Each integer is widened to eight bytes, whatever its original type: -1 goes in as eight 0xff
    // bytes.
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

RunState RunState::Measure() {
    RunState state;
    Fnv1a h;
    if (Paper* paper = Paper::main.get()) {
        for (const engine::Ref<PaperSection>& ref : paper->paperSections) {
            const PaperSection* section = ref.get();
            const engine::Rigidbody* body = section ? section->rb.get() : nullptr;
            // A section without a body is neither counted nor hashed, so `sections` can be smaller
            // than the strip's list.
            if (!body) continue;
            ++state.sections;
            const engine::Vector3 p = body->position();
            const engine::Quaternion q = body->rotation();
            for (const float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                h.Float(v);
        }
    }
    if (const ScoreManager* score = ScoreManager::instance.get()) {
        state.score = score->score();
        state.levelScore = score->levelScore();
    }
    state.bestScore = engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::bestScore);
    if (const MoneyManager* money = MoneyManager::instance.get()) state.money = money->money();
    state.level = LevelManager::StoredLevelNumber();
    if (const MenuManager* menus = MenuManager::instance.get())
        state.menu = std::string(MenuTypeName(menus->currentMenuType()));
    // The order is part of the hash: moving, adding or removing a value here changes it for the
    // same game state.
    for (const int v :
         {state.sections, state.score, state.bestScore, state.levelScore, state.money, state.level})
        h.Int(v);
    h.Bytes(state.menu.data(), state.menu.size());
    const engine::Random::State random = engine::Random::state();
    for (const uint32_t s : {random.s0, random.s1, random.s2, random.s3})
        h.Int(s);
    state.hash = h.value();
    // Sixteen hex digits and the terminating zero; the format pads with leading zeros, so the text
    // has a constant length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state.hash));
    state.hashText = text;
    return state;
}

void RunStateReport::Install(engine::Engine& engine) {
    // The slot at kOrder marks an earlier install; leaving it alone avoids adopting a second
    // reporter.
    if (engine.system(kOrder)) return;
    engine.AdoptSystem(kOrder, std::make_unique<RunStateReport>());
}

void RunStateReport::Write(const RunState& state) {
    using engine::RunReport;
    RunReport::SetString("state.hash", state.hashText);
    RunReport::SetString("state.menu", state.menu);
    RunReport::SetCounter("state.sections", state.sections);
    RunReport::SetCounter("state.score", state.score);
    RunReport::SetCounter("state.bestScore", state.bestScore);
    RunReport::SetCounter("state.levelScore", state.levelScore);
    RunReport::SetCounter("state.money", state.money);
    RunReport::SetCounter("state.level", state.level);
}

void RunStateReport::OnRender(float) {
    Write(RunState::Measure());
}
