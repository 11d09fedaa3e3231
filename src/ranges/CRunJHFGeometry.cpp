// The sizes of JHF branch fittings, feed units and special elements and the
// page list of the selected element.

#include "ranges/CRunJHF.h"

#include "services/TextUtilities.h"
#include "document/Ports.h"
#include "ranges/ElementPageList.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevHousingRow.h"
#include "runs/CDevSelection.h"
#include "runs/CRangeTables.h"
#include "runs/SplitEngineHelpers.h"

#include <algorithm>

using split::Neighbour;

namespace {

enum { kElbowPage = 3, kFeedPage = 5, kVariantPage = 7, kRiserPage = 8 };
constexpr int kJunctionLength = 418;

} // namespace

// Starts from the base sizes and replaces only what it can work out, so each early return still
// hands back a usable size.
CElementSize CRunJHF::GetElementSize(const CDev& element) const
{
    CElementSize size = CRun::GetElementSize(element);
    const std::wstring& ref = element.m_strRef;
    if (element.m_nType == CDev::typeBranch2 && qlm::ref::IsAt(ref, 0, L"JH0") && qlm::ref::IsAt(ref, 5, L"PB")) {
        const CHousingRow housing = GetHousing(L"");
        const int w = housing.m_nWidth;
        const int h = housing.m_nHeight;
        int l7 = kJunctionLength;
        int w7 = w;
        // Looks for the straight axis, a port with neighbours on it and on its opposite; port 3
        // stands in when no such pair is connected.
        int i = 3;
        for (int port = 0; port <= 2; ++port) {
            if (Neighbour(&element, port) && Neighbour(&element, OppositePort(port))) {
                i = port;
                break;
            }
        }
        const int o = OppositePort(i);
        // The first connected port off the axis is the branch. Without one j stays -1, s stays 0
        // and the offset keeps its sign.
        int j = -1;
        for (int port = 0; port < CDev::kPorts; ++port) {
            if (port != i && port != o && Neighbour(&element, port)) {
                j = port;
                break;
            }
        }
        int s = j >= 0 ? GetConnectionSide(element, j, -1, 0) : 0;
        C3DPoint offset;
        // When the unit is entered through neither end of the axis, the box's length and width
        // change places, and so do the offset's terms: with w = 100 it is (-100, 259) here and
        // (-259, 100) otherwise.
        if (element.m_nEntryPort != o && element.m_nEntryPort != i) {
            w7 = kJunctionLength;
            l7 = w;
            offset = C3DPoint(-w, (w + kJunctionLength) / 2, 0);
            s = j >= 0 ? GetConnectionSide(element, j, o, 0) : 0;
        } else {
            offset = C3DPoint(-(kJunctionLength + w) / 2, w, 0);
        }
        if (s == 2)
            offset.m_y = -static_cast<int>(offset.m_y);
        size.m_nExtra = {-l7, w7, h};
        size.m_ptOffset = offset;
    }
    // Other types, the branch fitting above included, are finished; only feed units and special
    // elements look up a housing row.
    if (element.m_nType != CDev::typeStart && element.m_nType != CDev::typeSpecial)
        return size;
    const CRangeTables* tables = GetRangeTables();
    if (!tables)
        return size;
    std::wstring key = qlm::ref::Blank();
    element.ApplyCalibre(key);
    BuildElementReference(element, key);
    key.resize(qlm::ref::kLength, L' ');
    // The "Ground" and "Treatment" texts are blanked so that the row match does not depend on
    // them. The resize before it guarantees that position 13 exists.
    std::fill(key.begin() + 13, key.end(), L' ');
    const auto& rows = tables->m_arrDevHousings;
    // Searches from the back, so the last matching row wins when several patterns fit.
    const auto row = std::find_if(rows.rbegin(), rows.rend(),
                                  [&](const CDevHousingRow& r) { return MatchWildcard(r.m_strPartRef, key); });
    if (row == rows.rend())
        return size;
    size.m_nLength = row->m_nLength6;
    size.m_nWidth = row->m_nWidth6;
    size.m_nHeight = row->m_nHeight6;
    size.m_nExtra = {row->m_nLength7, row->m_nWidth7, row->m_nHeight7};
    size.m_ptOffset = C3DPoint(row->m_nOffsetL7, row->m_nOffsetW7, row->m_nOffsetH7);
    return size;
}

CRunJHF::PageList CRunJHF::GetElementPages(CDev& element, const PageList& basePages)
{
    ElementPageList list(*this, basePages);
    if (CDevSelection::Part() >= CDevSelection::partBody) {
        const int subtype = element.GetSubtype();
        if (element.m_nType == CDev::typeStart && (subtype == 3 || subtype == 5)) {
            // The new page goes in last and is then exchanged with the feed page, but only if it
            // was really added; otherwise the swap would move some other page.
            if (list.Add(kVariantPage, 0))
                list.SwapWithPrevious(kFeedPage);
        } else if (element.m_nType == CDev::typeKit) {
            list.Add(kRiserPage, 0);
        } else if (element.m_nType == CDev::typeElbow) {
            const int direction = element.m_nEntryPort;
            // An entry port outside the valid range gives o = -1, which excludes no port below, so
            // p becomes the first connected port of all.
            const int o = direction >= 0 && direction < CDev::kPorts ? OppositePort(direction) : -1;
            int p = -1;
            for (int port = 0; port < CDev::kPorts; ++port) {
                if (port != o && Neighbour(&element, port)) {
                    p = port;
                    break;
                }
            }
            const int side = GetConnectionSide(element, o, p, 0);
            // Sides 1 and 2 give the elbow page the argument 0, and the remaining sides 1.
            list.Add(kElbowPage, side == 1 || side == 2 ? 0 : 1);
        }
    }
    return list.Finish();
}

std::vector<CPageEntry> CRunJHF::GetElementPageKinds(CDev& element)
{
    return GetElementPages(element, CRun::GetElementPageKinds(element));
}
