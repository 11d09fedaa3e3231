// The sizes of JN feed units and special elements from the device-housing
// rows and the page list of the selected element.

#include "ranges/CRunJN.h"

#include "services/TextUtilities.h"
#include "ranges/ElementPageList.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevHousingRow.h"
#include "runs/CDevSelection.h"
#include "runs/CRangeTables.h"

#include <algorithm>

namespace {

enum { kJnRiserPage = 7, kJnMountingPage = 8 };
constexpr std::uint32_t kMirrorBit = 0x1000u;

} // namespace

// The base size stands unless the element is a feed unit or special and a device-housing row
// matches its reference. Without tables or a matching row the caller gets the base size, not an
// error.
CElementSize CRunJN::GetElementSize(const CDev& element) const
{
    CElementSize size = CRun::GetElementSize(element);
    if (element.m_nType != CDev::typeStart && element.m_nType != CDev::typeSpecial)
        return size;
    const CRangeTables* tables = GetRangeTables();
    if (!tables)
        return size;
    std::wstring key = qlm::ref::Blank();
    element.ApplyCalibre(key);
    BuildElementReference(element, key);
    key.resize(qlm::ref::kLength, L' ');
    // Only the first 12 characters choose the row; blanking the rest keeps later parts of the
    // reference out of the wildcard match.
    std::fill(key.begin() + 12, key.end(), L' ');
    const auto& rows = tables->m_arrDevHousings;
    // Searched from the end, so of several matching rows the last in the table wins.
    const auto row = std::find_if(rows.rbegin(), rows.rend(),
                                  [&](const CDevHousingRow& r) { return MatchWildcard(r.m_strPartRef, key); });
    if (row == rows.rend())
        return size;
    size.m_nLength = row->m_nLength6;
    size.m_nWidth = row->m_nWidth6;
    size.m_nHeight = row->m_nHeight6;
    size.m_nExtra = {row->m_nLength7, row->m_nWidth7, row->m_nHeight7};
    size.m_ptOffset = C3DPoint(row->m_nOffsetL7, row->m_nOffsetW7, row->m_nOffsetH7);
    // Only a positive offset is turned, so one the table already gives as negative stays as it is:
    // 40 becomes -40, and -40 stays -40.
    if (element.m_nType == CDev::typeStart && element.GetSubtype() == 2 && size.m_ptOffset.m_y > 0 &&
        GetMountSide(element, 0) == 0)
        size.m_ptOffset.m_y = -size.m_ptOffset.m_y;
    // Here the sign flips whatever it was, unlike the feed unit above.
    if (element.m_nType == CDev::typeSpecial && (element.m_nCode & kMirrorBit) != 0)
        size.m_ptOffset.m_y = -size.m_ptOffset.m_y;
    return size;
}

CRunJN::PageList CRunJN::GetElementPages(CDev& element, const PageList& basePages)
{
    ElementPageList list(*this, basePages);
    // The range's own pages are added only when the selected part is the body or a later part
    // value; otherwise the list holds just what ElementPageList makes of the base pages.
    if (CDevSelection::Part() >= CDevSelection::partBody) {
        if (element.m_nType == CDev::typeKit)
            list.Add(kJnRiserPage, 0);
        else if (element.m_nType == CDev::typeStart && element.GetSubtype() == 2)
            list.Add(kJnMountingPage, 0);
    }
    return list.Finish();
}

std::vector<CPageEntry> CRunJN::GetElementPageKinds(CDev& element)
{
    return GetElementPages(element, CRun::GetElementPageKinds(element));
}
