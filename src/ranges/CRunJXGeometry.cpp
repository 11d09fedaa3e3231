// The sizes of JX elements from the device-housing rows, the terminal
// boxes of feed units and the page list of the selected element.

#include "ranges/CRunJX.h"

#include "platform/core/Types.h"
#include "ranges/ElementPageList.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevHousingRow.h"
#include "runs/CDevSelection.h"
#include "runs/CRangeTables.h"

#include <algorithm>

namespace {

enum { kJointPage = 1, kJxFeedPage = 5, kJxMountingPage = 8 };

// Half a millimetre more for an odd box size with an offset.
double Centred(double offset, int size)
{
    // Size 141 with offset 10 gives 10.5, and with offset -10 gives -9.5: the half is added
    // towards the positive side. A zero offset stays zero.
    return size % 2 != 0 && offset != 0.0 ? offset + 0.5 : offset;
}

} // namespace

CElementSize CRunJX::GetElementSize(const CDev& element) const
{
    // A device-housing row sets every size itself; the base sizes serve an
    // element without one.
    const CRangeTables* tables = GetRangeTables();
    if (!tables)
        return CRun::GetElementSize(element);
    using namespace std::string_view_literals;
    const std::wstring* calibre = GetProp(L"Calibre"sv);
    CHousingKindMemo::RunState run;
    run.catalog = GetCatalog();
    run.calibre = calibre ? std::wstring_view(*calibre) : std::wstring_view();
    run.prefix = m_strTablePrefix;
    // "Neutral" is none of the run's own fields: the list answers.
    run.neutral = CObjWithProp::GetProp(L"Neutral"sv);
    run.tables = tables;
    run.devTypes = &GetDevTypes();
    const CHousingKindMemo::ElementKind kind{element.m_nType, element.GetSubtype(), element.m_strCalibre};
    const CDevHousingRow* row = nullptr;
    // The memo answers for elements of the same type, subtype and rating under the same run state.
    // A missing row is remembered too, as null, so such elements do not repeat the search.
    if (!m_housingKinds.Find(run, kind, row)) {
        std::wstring key = qlm::ref::Blank();
        element.ApplyCalibre(key);
        ComposeElementReference(element, key);
        key.resize(qlm::ref::kLength, L' ');
        // Only the first 12 positions take part in the row search; the rest is blanked after the
        // key has been brought to its fixed length.
        std::fill(key.begin() + 12, key.end(), L' ');
        row = m_devHousings.Find(*tables, key);
        m_housingKinds.Remember(kind, row);
    }
    if (!row)
        return CRun::GetElementSize(element);
    CElementSize size;
    size.m_nLength = row->m_nLength6;
    size.m_nWidth = row->m_nWidth6;
    size.m_nHeight = row->m_nHeight6;
    size.m_nExtra = {row->m_nLength7, row->m_nWidth7, row->m_nHeight7};
    size.m_ptOffset = C3DPoint(Centred(row->m_nOffsetL7, row->m_nLength7), Centred(row->m_nOffsetW7, row->m_nWidth7),
                               Centred(row->m_nOffsetH7, row->m_nHeight7));
    // The turn follows the centring, so an offset of 10 on an odd size ends as -10.5, not -9.5.
    // The offset along the length keeps its sign.
    if (element.m_nType == CDev::typeStart && element.m_nOrientation == 64) {
        size.m_ptOffset.m_y = -size.m_ptOffset.m_y;
        size.m_ptOffset.m_z = -size.m_ptOffset.m_z;
    }
    return size;
}

int CRunJX::GetComponentBox(const CDev& element, int n, CComponentBox& box) const
{
    // The range test on n also guards the table index below: box 12 reads entry 2, an offset of
    // 40.
    if (element.m_nType == CDev::typeStart && element.GetSubtype() == 2 && n >= 10 && n <= 13) {
        static constexpr int kOffsets[] = {-120, -40, 40, 120};
        // A missing "Calibre" reads as 0 and so takes the smaller size, 25.
        box.m_nExtent = {140, 0, RunNumber(L"Calibre") >= 63 ? 32 : 25};
        box.m_ptOffset = C3DPoint(70, kOffsets[n - 10], 0);
        box.m_nStyle = RGB(150, 150, 150);
        return 1;
    }
    // Other boxes above 7 are emptied; up to 7 the caller's box is left untouched. Both return 0,
    // for no box.
    if (n > 7)
        box.m_nExtent = {0, 0, 0};
    return 0;
}

CRunJX::PageList CRunJX::GetElementPages(CDev& element, const PageList& basePages)
{
    ElementPageList list(*this, basePages);
    if (CDevSelection::Part() >= CDevSelection::partBody && element.m_nType == CDev::typeStart &&
        element.GetSubtype() == 4) {
        // The swap is made only when the page was really added, otherwise it would move some other
        // page.
        if (list.Add(kJxMountingPage, 1))
            list.SwapWithPrevious(kJxFeedPage);
    }
    if (element.m_nType == CDev::typeTapOff && element.GetVariant() == 4 && GetCatalog() == L"OZC")
        list.Add(kJointPage, 1);
    return list.Finish();
}

std::vector<CPageEntry> CRunJX::GetElementPageKinds(CDev& element)
{
    // The base list is built first, then passed on as the list to extend.
    return GetElementPages(element, CRun::GetElementPageKinds(element));
}
