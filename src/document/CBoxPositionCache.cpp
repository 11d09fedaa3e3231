/*
 * Builds the shared cache on first use.
 */
#include "document/CBoxPositionCache.h"

CBoxPositionCache& CBoxPositionCache::Shared()
{
    static CBoxPositionCache cache;
    return cache;
}

// Assigns in place, so references from Shared() stay valid.
void CBoxPositionCache::Reset() { *this = CBoxPositionCache(); }
