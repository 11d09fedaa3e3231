#pragma once
// Prefetches for the walks that read the references of a whole run: an
// element's reference object lies lines away from the fields the walks read
// first, and its characters elsewhere again. A walk asks for the object some
// steps ahead and for the characters a few steps later, once the object is
// there, so that the misses overlap instead of coming one after another.

#include "runs/CDev.h"

namespace qlm {

// The line that holds the element's reference object.
inline void PrefetchReference(const CDev& dev) { __builtin_prefetch(&dev.m_strRef); }

// The first characters of the reference; reads the object.
inline void PrefetchReferenceText(const CDev& dev) { __builtin_prefetch(dev.m_strRef.data()); }

} // namespace qlm
