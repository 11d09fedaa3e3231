/*
 * Rejects a record count that the rest of an archive could not hold.
 */
#include "platform/archive/ArchiveLimits.h"

#include "platform/archive/CArchive.h"

void CheckCountFits(const CArchive& ar, std::uint64_t count, std::uint64_t minBytesEach)
{
    const std::uint64_t left = ar.BytesLeft();
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. A record size
    // of zero is treated as one byte.
    if (minBytesEach == 0 ? count > left : count > left / minBytesEach)
        ThrowArchiveException(CArchiveException::badFormat);
}
