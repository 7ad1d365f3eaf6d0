#pragma once

#include <cstdint>

namespace testsupport {

/// Counts the heap allocations (operator new, every form) that the constructing thread makes
/// while the counter lives. Test binaries that use it replace the global operator new and
/// delete with counting forms over malloc and free; other threads (drivers, audio) are not
/// counted. Under AddressSanitizer the sanitizer owns operator new: available() is false there
/// and count() stays 0.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations made on this thread since the counter was made (or last Restart()).
    int64_t count() const;
    /// Bytes asked for by those allocations.
    int64_t bytes() const;
    /// Starts counting from zero again.
    void Restart();

    /// False where the counting operator new is not in place (sanitizer builds).
    static bool available();

private:
    int64_t startCount_ = 0;
    int64_t startBytes_ = 0;
};

}  // namespace testsupport
