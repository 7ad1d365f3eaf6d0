/*
 * Replaces the global operator new and delete so that each allocation through them raises two
 * per-thread totals, and lets a counter read how far those have moved. The totals only grow; a
 * counter keeps the values it started from and subtracts them, so several can live at once. While
 * one lives, allocations can also be traced to stderr. In AddressSanitizer builds the replacements
 * are left out and the totals stay 0.
 */
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer through a macro and Clang through __has_feature, which sits in a
// nested #if because a compiler without it could not parse the call.
#define PC_TEST_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PC_TEST_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef PC_TEST_COUNTS_ALLOCATIONS
#define PC_TEST_COUNTS_ALLOCATIONS 1
#endif

namespace {

// Per thread, so that driver and audio threads do not show in a test's count. Plain integers:
// constant-initialised thread locals need no guard, so operator new can use them at any time.
thread_local int64_t tAllocations = 0;
thread_local int64_t tBytes = 0;
/// Set while a counter lives on this thread (for tracing only: counting never stops).
thread_local int tCounters = 0;
}  // namespace

#if PC_TEST_COUNTS_ALLOCATIONS

namespace {

// Stops Trace from re-entering itself if something it calls allocates through operator new.
thread_local bool tInTrace = false;

/// With PAPERCUT_ALLOCATION_TRACE set, every allocation made while a counter lives prints its
/// call stack to stderr (module+offset form; addr2line -f -C -e BINARY OFFSET names them).
bool TraceWanted() {
    static const bool wanted = std::getenv("PAPERCUT_ALLOCATION_TRACE") != nullptr;
    return wanted;
}

void Trace(std::size_t size) {
    if (tCounters == 0 || tInTrace || !TraceWanted()) return;
    tInTrace = true;
    // Stack buffers, write and backtrace_symbols_fd keep the printing off the heap; call stacks
    // are cut at 24 frames.
    void* frames[24];
    const int depth = backtrace(frames, 24);
    char line[64];
    const int length = snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (length > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(length));
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    tInTrace = false;
}

void* Allocate(std::size_t size) {
    ++tAllocations;
    tBytes += static_cast<int64_t>(size);
    Trace(size);
    // malloc(0) may return null, which would look like a failure, so a zero-byte request takes 1
    // byte. It still counts as one allocation of 0 bytes.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++tAllocations;
    tBytes += static_cast<int64_t>(size);
    Trace(size);
    // posix_memalign needs at least pointer alignment: with 8-byte pointers, a request for 4 is
    // raised to 8.
    const std::size_t alignment = std::max(sizeof(void*), static_cast<std::size_t>(align));
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size ? size : 1) != 0) throw std::bad_alloc();
    return p;
}

// Turns the bad_alloc of the throwing path into the null that nothrow callers expect; an exception
// leaving a noexcept function would end the program.
template <typename F>
void* NoThrow(F&& allocate) noexcept {
    try {
        return allocate();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, align); });
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, align); });
}

// Both malloc and posix_memalign give memory that free accepts, so the forms of delete can ignore
// size and alignment. Deleting null does nothing, and no delete lowers the totals.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

#endif

namespace testsupport {

AllocationCounter::AllocationCounter() {
    Restart();
    ++tCounters;
}

AllocationCounter::~AllocationCounter() {
    // tCounters is per thread, so a counter must end on the thread that made it.
    --tCounters;
}

int64_t AllocationCounter::count() const {
    return tAllocations - startCount_;
}

int64_t AllocationCounter::bytes() const {
    return tBytes - startBytes_;
}

// If the thread's total is 120 here and three allocations follow, count() gives 3.
void AllocationCounter::Restart() {
    startCount_ = tAllocations;
    startBytes_ = tBytes;
}

bool AllocationCounter::available() {
    return PC_TEST_COUNTS_ALLOCATIONS != 0;
}

}  // namespace testsupport
