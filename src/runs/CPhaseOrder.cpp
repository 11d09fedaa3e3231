/*
 * Packs a phase order into three separate flag bits and reads it back, with remainders keeping
 * orders within 0 to 5.
 */
#include "runs/CPhaseOrder.h"

#include "document/CElementType.h"

int CPhaseOrder::Stored(std::uint32_t flags)
{
    const int order = static_cast<int>(((flags >> 7) & 6u) | ((flags >> 4) & 1u));
    return order < kOrders ? order : 0;
}

void CPhaseOrder::Store(std::uint32_t& flags, int order)
{
    // The second remainder brings negatives into range: -1 becomes 5, stored as 0x210, which
    // Stored reads as 4 | 1.
    const auto s = static_cast<std::uint32_t>(((order % kOrders) + kOrders) % kOrders);
    flags = (flags & ~(kLowBit | kHighBits)) | ((s & 1u) << 4) | ((s & 6u) << 7);
}

int CPhaseOrder::Reflect(int order) { return ((1 - order) % kOrders + kOrders) % kOrders; }

std::wstring_view CPhaseOrder::Text(int order)
{
    static constexpr std::wstring_view kTexts[kOrders] = {L"321", L"123", L"132", L"312", L"213", L"231"};
    return order >= 0 && order < kOrders ? kTexts[order] : std::wstring_view();
}

bool CPhaseOrder::ChangesOrder(int type, int subtype)
{
    return type == CElementType::typeSpecial && (subtype == 7 || subtype == 8 || subtype == 13);
}
