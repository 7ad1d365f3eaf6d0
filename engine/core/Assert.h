#pragma once

// PC_ASSERT checks an invariant of our own code (never bad data, which is logged). It is on
// in debug builds and in any build made with PAPERCUT_ASSERTS (the test build), where a
// failure prints the condition and the message and aborts; elsewhere it compiles to nothing.

#if !defined(NDEBUG) || defined(PAPERCUT_ASSERTS)
#define PC_ASSERTS_ENABLED 1
#define PC_ASSERT(cond, msg)                                                       \
    do {                                                                           \
        if (!(cond)) ::engine::detail_assert_fail(#cond, msg, __FILE__, __LINE__); \
    } while (0)
#else
#define PC_ASSERTS_ENABLED 0
#define PC_ASSERT(cond, msg) \
    do {                     \
        (void)sizeof(cond);  \
    } while (0)
#endif

namespace engine {
[[noreturn]] void detail_assert_fail(const char* cond, const char* msg, const char* file, int line);
}
