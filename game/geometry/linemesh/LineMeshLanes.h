#pragma once

// The line mesh's loops over lanes (structures of arrays worked as vector code). On x86-64 they
// are also built for AVX, whose eight-wide registers hold a whole block of eight, and the wider
// build is picked when the program starts on a processor that has it. (Not under the address
// sanitizer, which should not see code run while the program is being loaded.)

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PC_LINEMESH_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PC_LINEMESH_SANITIZED 1
#endif

/// Marks a function whose loops run over lanes.
#if defined(__x86_64__) && defined(__ELF__) && !defined(__AVX__) && !defined(PC_LINEMESH_SANITIZED)
#define PC_LANE_LOOP __attribute__((target_clones("avx", "default")))
/// The same for loops that may also fuse multiplies and adds: built as well for the processors
/// with fused multiply-add (their file allows the fusing; without that instruction the other
/// builds round as written).
#define PC_FUSED_LANE_LOOP __attribute__((target_clones("fma", "avx", "default")))
#else
#define PC_LANE_LOOP
#define PC_FUSED_LANE_LOOP
#endif
