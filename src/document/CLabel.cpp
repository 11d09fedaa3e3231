/*
 * Reads and writes a label's record and answers who owns the label. The run a label is bound to
 * travels as a 1-based number in the top byte of the flags; loading turns it back into a pointer
 * through BindRun, which can be called again for a run that did not exist yet. The owner is a
 * variant, so each ownership query first tests which pointer type it holds.
 */
#include "document/CLabel.h"

#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

CLabel::CLabel(int kind) : m_nKind(kind) {}

void CLabel::Serialize(CArchive& ar, CPavinDoc& doc)
{
    if (ar.IsStoring()) {
        std::uint32_t flags = m_nFlags;
        if (flags & flagBoundRun) {
            // The file has one byte for the run's number: a run beyond the
            // 255th is written unbound.
            const int position = m_pBoundRun ? doc.FindRun(m_pBoundRun) : -1;
            const int number = position + 1 <= kMaxRunNumber ? position + 1 : 0;
            // Only the local copy of the flags gets the number; m_nFlags stays as it is. A run at
            // position 2 is written as 3, an unlisted one as -1 + 1 = 0.
            flags = (flags & ~kRunNumberBits) | (static_cast<std::uint32_t>(number) << 24);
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
    // Binds nothing when the number lies beyond the runs loaded so far; the number stays in the
    // flags for a later call.
    BindRun(doc);
    if (doc.GetDocVersion() >= 512)
        m_ptPosition.Serialize(ar);
    else
        m_ptPosition = C3DPoint(kNotPlaced, kNotPlaced, kNotPlaced);
}

int CLabel::StoredRunNumber() const
{
    return (m_nFlags & flagBoundRun) ? static_cast<int>(m_nFlags >> 24) : 0;
}

bool CLabel::BindRun(const CPavinDoc& doc)
{
    const int number = StoredRunNumber();
    if (m_pBoundRun || number < 1 || number > doc.GetRunCount())
        return false;
    m_pBoundRun = doc.GetRun(number - 1);
    return true;
}

CDev* CLabel::GetElement() const
{
    const auto* element = std::get_if<CDev*>(&m_owner);
    return element ? *element : nullptr;
}

CPavinDoc* CLabel::GetDocument() const
{
    if (const auto* doc = std::get_if<CPavinDoc*>(&m_owner))
        return *doc;
    if (const auto* run = std::get_if<CRun*>(&m_owner))
        return *run ? (*run)->GetDocument() : nullptr;
    if (CDev* element = GetElement())
        return element->GetDocument();
    return nullptr;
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
