// Cost of the preference store as the game uses it: a file-backed store in a fresh temporary
// folder, each benchmark iteration doing state.range(0) calls.

#include "engine/core/Format.h"
#include "engine/prefs/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::PlayerPrefs;

// Calls cycle through these keys, so call 64 uses key 0 again and 10 000 calls touch each key 156
// or 157 times.
constexpr int kKeys = 64;

// Opens a store in a new folder under $TMPDIR (or /tmp) and removes it all afterwards.
class BenchStore {
public:
    BenchStore() {
        const char* base = std::getenv("TMPDIR");
        // An unset and an empty TMPDIR both fall back to /tmp. mkdtemp needs the six trailing X
        // characters and overwrites them in place, hence a writable string.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/papercut-prefs-bench-XXXXXX";
        // If no folder can be made, dir_ stays empty; the store is then not opened and the
        // destructor has nothing to remove.
        if (mkdtemp(pattern.data())) dir_ = pattern;
        ok_ = !dir_.empty() && PlayerPrefs::Open(dir_ + "/prefs.sqlite");
        for (int i = 0; i < kKeys; ++i)
            keys_.push_back(engine::Fmt("key{}", i));
    }
    ~BenchStore() {
        // The store is closed before its folder is deleted, so the file is no longer in use by
        // then.
        PlayerPrefs::Close();
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    // The constructor does not throw on failure, so each benchmark must check this before using
    // the store.
    bool ok() const { return ok_; }
    const std::string& key(int i) const { return keys_[static_cast<size_t>(i % kKeys)]; }

private:
    std::string dir_;
    bool ok_ = false;
    std::vector<std::string> keys_;
};

void BM_PrefsSetInt(benchmark::State& state) {
    BenchStore store;
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    int value = 0;
    for (auto _ : state) {
        // The value goes up with every call, so a key is never rewritten with the number it
        // already holds.
        for (int64_t i = 0; i < state.range(0); ++i)
            PlayerPrefs::SetInt(store.key(static_cast<int>(i)), ++value);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PrefsGetInt(benchmark::State& state) {
    BenchStore store;
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    // All 64 keys are filled before the clock starts, so every timed read finds a stored value.
    for (int i = 0; i < kKeys; ++i)
        PlayerPrefs::SetInt(store.key(i), i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int64_t i = 0; i < state.range(0); ++i)
            sum += PlayerPrefs::GetInt(store.key(static_cast<int>(i)));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PrefsGetFloat(benchmark::State& state) {
    BenchStore store;
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    // Multiples of 0.5 from 0 to 31.5, all exact in a float.
    for (int i = 0; i < kKeys; ++i)
        PlayerPrefs::SetFloat(store.key(i), 0.5f * static_cast<float>(i));
    for (auto _ : state) {
        float sum = 0.f;
        for (int64_t i = 0; i < state.range(0); ++i)
            sum += PlayerPrefs::GetFloat(store.key(static_cast<int>(i)));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PrefsGetString(benchmark::State& state) {
    BenchStore store;
    if (!store.ok()) return state.SkipWithError("cannot open a store");
    // The strings are 15 or 16 characters long, depending on the digits of the index.
    for (int i = 0; i < kKeys; ++i)
        PlayerPrefs::SetString(store.key(i), engine::Fmt("skin-{}-unlocked", i));
    for (auto _ : state) {
        size_t total = 0;
        for (int64_t i = 0; i < state.range(0); ++i)
            total += PlayerPrefs::GetString(store.key(static_cast<int>(i))).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// The argument is the number of calls per iteration, so a reported 1 ms means 0.1 microseconds per
// call. The same holds for the three reads below.
BENCHMARK(BM_PrefsSetInt)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefsGetInt)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefsGetFloat)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefsGetString)->Arg(10000)->Unit(benchmark::kMillisecond);
