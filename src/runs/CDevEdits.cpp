// CDev: the single-field edits the property pages and views make.
#include "runs/CDev.h"

#include <memory>

namespace {

constexpr std::uint32_t kJointMarkShift = 12;
constexpr std::uint32_t kVariantShift = 8;
constexpr std::uint32_t kEquipmentShift = 24;
constexpr std::uint32_t kCoverMarkBit = 0x10000000u;

} // namespace

// Writes the same field in both code words, so they agree on it; bits outside the mask are
// ignored.
void CDev::SetCodeBits(std::uint32_t mask, std::uint32_t bits)
{
    m_nCode = (m_nCode & ~mask) | (bits & mask);
    m_nBaseCode = (m_nBaseCode & ~mask) | (bits & mask);
}

// Changes m_nCode alone, so m_nBaseCode keeps the variant it had. Only the low four bits count:
// 0x13 is stored as 3.
void CDev::SetCalculatedVariant(int variant)
{
    m_nCode = (m_nCode & ~kVariantBits) | (static_cast<std::uint32_t>(variant & 0xF) << kVariantShift);
}

void CDev::SetJointMarks(int mark)
{
    SetCodeBits(kJointMarkBits, static_cast<std::uint32_t>(mark & 0xF) << kJointMarkShift);
}

void CDev::SetEquipmentCode(std::uint32_t top) { SetCodeBits(kTopByte, top << kEquipmentShift); }

void CDev::ClearCoverMark() { SetCodeBits(kCoverMarkBit, 0); }

void CDev::SetLengths(int catalogue, int drawn, bool inLine)
{
    // SetLength comes first so that the catalogue length, assigned last, is the one that stays in
    // m_nLength.
    SetLength(drawn, inLine);
    m_nLength = catalogue;
}

void CDev::SetStartFrame(const C3DPoint& at, int entryPort, int orientation)
{
    m_ptPos = at;
    m_nEntryPort = entryPort;
    m_nOrientation = orientation;
}

// The unit points to the run but is not added to it; the caller owns it, and it is not counted in
// the bill.
std::unique_ptr<CDev> CDev::MakeTapOffUnit(CRun& run, const std::wstring& reference)
{
    auto unit = std::make_unique<CDev>();
    unit->m_nPlaced = 1;
    unit->m_pRun = &run;
    unit->m_nType = typeTapOff;
    unit->m_bInBom = 0;
    unit->m_strRef = reference;
    return unit;
}
