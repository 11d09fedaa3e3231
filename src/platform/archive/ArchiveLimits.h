#pragma once
// Checks of counts read from an archive against the bytes left in it, so
// that a damaged file fails as a bad format instead of making a huge
// allocation or a long loop.

#include <cstdint>

class CArchive;

// Throws CArchiveException::badFormat unless `count` records of at least
// `minBytesEach` bytes each fit into the bytes left to read.
void CheckCountFits(const CArchive& ar, std::uint64_t count, std::uint64_t minBytesEach);
