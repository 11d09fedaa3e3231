#pragma once
// Prefetches for the walks over a run's elements. The elements, their boxes
// and their texts lie far apart in memory and are mostly cold: a walk asks
// for what it will read some steps ahead, so that the misses overlap
// instead of coming one after another.
//
// Measured (Release, one core, a calculated run of 1,000 elements), the
// prefetches of the walks together (these helpers and those of the reset,
// the layout walk, the weights, the supports, the bill's row look-up and
// the scene's batch) are worth keeping: without them a calculation takes
// 18 % longer (BM_ComputeRun 8.8 -> 10.3 ms, the first one 9.4 -> 11.6
// ms), the weights 15 %, the reset 6 % and the scene's rebuild 6 %.
//
// GCC takes a function that does
// nothing but prefetch for one without effects and may drop the calls to
// it: these are always inlined, so that the prefetches stay.

#include "runs/CDev.h"

#include <cstddef>

namespace qlm {

inline constexpr std::size_t kCacheLine = 64;

// Every line of the `bytes` from `start`; with Write = 1, to be written.
template <int Write = 0>
[[gnu::always_inline]] inline void PrefetchLines(const void* start, std::size_t bytes)
{
    const char* const first = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < bytes; offset += kCacheLine)
        __builtin_prefetch(first + offset, Write);
    __builtin_prefetch(first + bytes - 1, Write);
}

// The slots of the element's port and body boxes.
[[gnu::always_inline]] inline void PrefetchBoxSlots(const CDev& dev)
{
    PrefetchLines(&dev.m_pBox[0], (CDev::kBodySlot + 1) * sizeof(dev.m_pBox[0]));
}

// The line that holds the element's reference object.
[[gnu::always_inline]] inline void PrefetchReference(const CDev& dev) { __builtin_prefetch(&dev.m_strRef); }

// The first characters of the reference; reads the object.
[[gnu::always_inline]] inline void PrefetchReferenceText(const CDev& dev) { __builtin_prefetch(dev.m_strRef.data()); }

} // namespace qlm
