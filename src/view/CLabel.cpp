/*
 * Writes and reads a label's record and tells whether a given object owns it. Both directions must
 * keep the same field order. A bound run travels as a number inside the flags; the owner is not
 * part of the record.
 */
#include "view/CLabel.h"

#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"

CLabel::CLabel(int kind) : m_nKind(kind) {}

void CLabel::Serialize(CArchive& ar, CPavinDoc& doc)
{
    if (ar.IsStoring()) {
        std::uint32_t flags = m_nFlags;
        if (flags & flagBoundRun) {
            // The number is the position plus one, so 0 means no run: position 2 is stored as
            // 0x03000000.
            const int position = m_pBoundRun ? doc.FindRun(m_pBoundRun) : -1;
            flags = (flags & ~kRunNumberBits) | (static_cast<std::uint32_t>(position + 1) << 24);
        }
        ar << static_cast<std::int32_t>(m_nKind) << flags << m_strText << m_nOffsetX << m_nOffsetY;
        m_ptPosition.Serialize(ar);
        return;
    }
    std::int32_t kind = 0;
    ar >> kind;
    if (kind < 0 || kind >= kKindCount)
        ThrowArchiveException(CArchiveException::badFormat);
    m_nKind = kind;
    ar >> m_nFlags >> m_strText >> m_nOffsetX >> m_nOffsetY;
    m_pBoundRun = nullptr;
    if (m_nFlags & flagBoundRun) {
        const int number = static_cast<std::int8_t>(m_nFlags >> 24);
        // Any other number leaves the pointer null but stays in the flags.
        if (number >= 1 && number <= doc.GetRunCount())
            m_pBoundRun = doc.GetRun(number - 1);
    }
    // Older records end before the position, so reading it would consume the bytes that follow.
    if (doc.GetDocVersion() >= 512)
        m_ptPosition.Serialize(ar);
    else
        m_ptPosition = C3DPoint(kNotPlaced, kNotPlaced, kNotPlaced);
}

bool CLabel::IsOwnedBy(const CDev* element) const
{
    const auto* owner = std::get_if<CDev*>(&m_owner);
    return owner && *owner == element;
}

bool CLabel::IsOwnedBy(const CRun* run) const
{
    const auto* owner = std::get_if<CRun*>(&m_owner);
    return owner && *owner == run;
}

bool CLabel::IsOwnedBy(const CPavinDoc* doc) const
{
    const auto* owner = std::get_if<CPavinDoc*>(&m_owner);
    return owner && *owner == doc;
}
