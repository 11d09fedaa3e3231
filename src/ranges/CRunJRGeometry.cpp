// The sizes of JR element bodies from the device-housing rows and the "F"
// housing of joints, and the part boxes of fire barriers, "TD" tees and the
// fire-wall special.

#include "ranges/CRunJR.h"

#include "services/TextUtilities.h"
#include "document/CDesignApp.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"
#include "runs/CDevHousingRow.h"
#include "runs/CHousingRow.h"
#include "runs/CRangeTables.h"

#include <algorithm>

namespace {

// Sizes JR elements and lays out the extra boxes around them. GetElementSize takes a row from
// BodyHousing, or the base class size when there is none, and then replaces the cross-section of
// some joints. BodyHousing goes through the memo m_sizes, so that, start elements apart, the text
// key is built only when the memo has no answer. GetComponentBox hands a slot to ConnectionBox or
// BarrierBox; a negative result means no box there, and it then falls back to its own default.
std::uint32_t ElementColour(int kind)
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetElementColor(kind) : 0u;
}

const CDev* Neighbour(const CDev& element, int port)
{
    return port >= 0 && port < CDev::kPorts ? element.m_pNeighbour[static_cast<std::size_t>(port)] : nullptr;
}

bool IsSpecial(const CDev* element, int subtype)
{
    return element && element->m_nType == CDev::typeSpecial && element->GetSubtype() == subtype;
}

// The element code of a reference (that of the second part of a joined one).
std::wstring_view ElementCode(const std::wstring& reference)
{
    return qlm::ref::Mid(reference, CRun::IsJoinedReference(reference) ? 16 : 7, 2);
}

} // namespace

CElementSize CRunJR::GetElementSize(const CDev& element) const
{
    // A body row sets every field of the size: the common size (a housing
    // look-up of its own) is worked out only for elements without one.
    const CRangeTables* tables = GetRangeTables();
    const CDevHousingRow* row = tables ? BodyHousing(*tables, element) : nullptr;
    CElementSize size;
    if (!row) {
        size = CRun::GetElementSize(element);
    } else {
        size.m_nLength = row->m_nLength6;
        size.m_nWidth = row->m_nWidth6;
        size.m_nHeight = row->m_nHeight6;
        size.m_nExtra = {row->m_nLength7, row->m_nWidth7, row->m_nHeight7};
        size.m_ptOffset = C3DPoint(row->m_nOffsetL7, row->m_nOffsetW7, row->m_nOffsetH7);
        const int subtype = element.GetSubtype();
        // For these specials the row holds a margin per side, not the whole cross-section, so it
        // counts twice: a housing 100 wide with a row width of 15 gives 130.
        if (element.m_nType == CDev::typeSpecial &&
            (subtype == 7 || subtype == 8 || subtype == 13 || subtype == 15)) {
            const CHousingRow housing = GetHousing(element.m_strCalibre);
            size.m_nWidth = housing.m_nWidth + 2 * row->m_nWidth6;
            size.m_nHeight = housing.m_nHeight + 2 * row->m_nHeight6;
        }
    }

    // This comes after both ways of sizing, because it replaces the width and height found above;
    // length, extras and offset stay as they were.
    if (element.m_nType == CDev::typeJoint && m_nState != 0 && element.IsPlaced() &&
        (element.m_nJRFlags & kJRAlternateHousing) != 0) {
        const std::wstring* calibre = GetProp(L"Calibre");
        const CHousingRow alternate = GetHousing((calibre ? *calibre : std::wstring()) + L"F");
        const CDev* ahead = Neighbour(element, element.m_nEntryPort);
        const CDev* behind = Neighbour(element, OppositePort(element.m_nEntryPort));
        const bool beside = (ahead && ahead->m_nType == CDev::typeSpecial) ||
                            (behind && behind->m_nType == CDev::typeSpecial);
        // With an "F" housing 140 wide the joint becomes 180, or stays at 140 when a special
        // stands on either side.
        size.m_nWidth = alternate.m_nWidth + (beside ? 0 : 40);
        size.m_nHeight = alternate.m_nHeight + (beside ? 0 : 40);
    }
    return size;
}

const CDevHousingRow* CRunJR::BodyHousing(const CRangeTables& tables, const CDev& element) const
{
    auto search = [&] {
        std::wstring key = qlm::ref::Blank();
        element.ApplyCalibre(key);
        BuildElementReference(element, key);
        // The look-up key is the first twelve characters; later ones are blanked so that they
        // cannot affect which row is found.
        for (std::size_t i = 12; i < key.size(); ++i)
            key[i] = L' ';
        return m_devHousings.Find(tables, key);
    };
    // A start element's key also holds its form and feed: never remembered
    // by kind.
    if (element.m_nType == CDev::typeStart)
        return search();
    const CHousingKindMemo::ElementKind kind{element.m_nType, element.GetSubtype(), element.m_strCalibre};
    const CDevHousingRow* row = nullptr;
    // This look-up needs just the element kind, so it is tried before the run's properties are
    // read. A hit can carry a null row, hence the separate return value.
    if (m_sizes.FindChecked(kind, row))
        return row;
    using namespace std::string_view_literals;
    const std::wstring* neutral = GetProp(L"Neutral"sv);
    const std::wstring* calibre = GetProp(L"Calibre"sv);
    CHousingKindMemo::RunState run;
    run.catalog = GetCatalog();
    run.calibre = calibre ? std::wstring_view(*calibre) : std::wstring_view();
    run.neutral = neutral;
    run.tables = &tables;
    run.devTypes = &GetDevTypes();
    // The second look-up also compares the state of the run, since the same element kind can have
    // another row under another calibre, neutral or catalogue. A search without result is handed
    // to Remember too, as null.
    if (!m_sizes.Find(run, kind, row)) {
        row = search();
        m_sizes.Remember(kind, row);
    }
    return row;
}

int CRunJR::GetComponentBox(const CDev& element, int n, CComponentBox& box) const
{
    const int subtype = element.GetSubtype();
    int kind = -1;
    if (element.m_nType == CDev::typeStart && (subtype == 2 || subtype == 3 || subtype == 5 || subtype == 6))
        kind = ConnectionBox(element, n, box);
    else if (n >= 10 && n <= 17 &&
             (element.m_nType == CDev::typeKit || element.m_nType == CDev::typeBranch2 ||
              element.m_nType == CDev::typeSpecial))
        // Every barrier box lies in these slots, on a kit, a tee or a special:
        // the realignment asks about every slot of every element.
        kind = BarrierBox(element, n, box);
    if (kind >= 0)
        return kind;
    // Slots above 7 get an empty extent here, which also covers barrier slots refused with -1. For
    // lower slots the box stays as the caller passed it.
    if (n > 7) {
        box.m_nExtent = {0, 0, 0};
        return 0;
    }
    return 0;
}

int CRunJR::BarrierBox(const CDev& constElement, int n, CComponentBox& box) const
{
    // Every barrier box lies in slots 10 to 17.
    if (n < 10 || n > 17)
        return -1;
    // Most boxes are none of the barriers below: the housing is looked up
    // only for those that are.
    int w = 0;
    int h = 0;
    auto readHousing = [&] {
        const CHousingRow housing = GetHousing(constElement.m_strCalibre);
        w = housing.m_nWidth;
        h = housing.m_nHeight;
    };
    if (constElement.m_nType == CDev::typeKit && n >= 10 && n <= 17) {
        readHousing();
        CDev& element = const_cast<CDev&>(constElement);
        int kitLength = 0;
        int margin = 0;
        int extra = 0;
        int offset = 0;
        if (!element.ClampKitOffset(kitLength, margin, extra, offset))
            return -1;
        if (m_nState != 0 && (element.m_nJRFlags & kJRAlternateHousing) != 0)
            return -1;
        // Slots 10 to 13 stand one unit beyond the negative end and 14 to 17 beyond the positive
        // end: a size of 200 puts them at -101 and 101.
        const double along = element.m_nSize / 2.0 + 1;
        const double x = n <= 13 ? -along : along;
        // Four bars frame the housing at each end: even slots are the sides, odd slots the bottom
        // and top. With w = 100 and h = 130, slot 10 is 20 wide, 170 high and centred at -60, so
        // its inner face touches the housing at -50.
        if (n % 2 == 0) {
            box.m_nExtent = {10, 20, h + 40};
            box.m_ptOffset = C3DPoint(x, n % 4 == 2 ? -(w + 20) / 2.0 : (w + 20) / 2.0, 0);
        } else {
            box.m_nExtent = {10, w + 40, 20};
            box.m_ptOffset = C3DPoint(x, 0, (n - 1) % 4 == 2 ? -(h + 20) / 2.0 : (h + 20) / 2.0);
        }
        box.m_nStyle = ElementColour(13);
        return 0;
    }
    if (constElement.m_nType == CDev::typeBranch2 && (n == 10 || n == 11) &&
        ElementCode(constElement.m_strRef) == L"TD") {
        readHousing();
        const int side = GetConnectionSide(constElement, constElement.GetParentPort(), -1, 0);
        // Both boxes of the tee lie on the same side of the housing; side 2 flips the sign of
        // their offset.
        const double mirror = side == 2 ? -1.0 : 1.0;
        if (n == 10) {
            box.m_nExtent = {200, 150, 50};
            box.m_ptOffset = C3DPoint(0, mirror * (w / 2.0 + 75), 0);
        } else {
            // The floor of 1 keeps the extents positive for wide housings: w = 160 would otherwise
            // give a second extent of -10.
            box.m_nExtent = {std::max(200 - w, 1), std::max(150 - w, 1), h};
            box.m_ptOffset = C3DPoint(0, mirror * (w / 2.0 + 25), 0);
        }
        return 0;
    }
    if (IsSpecial(&constElement, 15) && n >= 11 && n <= 14) {
        readHousing();
        const std::wstring* calibre = GetProp(L"Calibre");
        const CHousingRow alternate = GetHousing((calibre ? *calibre : std::wstring()) + L"F");
        const int wf = alternate.m_nWidth - 40;
        const int hf = alternate.m_nHeight - 40;
        int upstream = 0;
        // Counts the subtype 15 specials among the parents, so that successive ones alternate
        // between x = 175 and x = -175, the first having none above it.
        for (const CDev* e = constElement.GetParent(); e && upstream < 100000; e = e->GetParent())
            if (IsSpecial(e, 15))
                ++upstream;
        const double x = upstream % 2 != 0 ? -175.0 : 175.0;
        const int above = std::max(hf - h, 0);
        if (n <= 12) {
            if (above == 0)
                return -1;
            // The surplus height is split between slots 11 and 12. With h = 130 and hf = 170 each
            // is 20 high, centred at 75 and -75. A surplus of 1 would halve to 0, so it is used
            // whole.
            box.m_nExtent = {150, wf, above / 2 > 0 ? above / 2 : above};
            box.m_ptOffset = C3DPoint(x, 0, (n == 11 ? 1 : -1) * (h + above / 2.0) / 2.0);
        } else {
            if (wf == w || wf <= w)
                return -1;
            // Slots 13 and 14 fill the surplus width in the same way: w = 100 and wf = 140 give
            // two boxes 20 wide at 60 and -60.
            box.m_nExtent = {150, (wf - w) / 2, h};
            box.m_ptOffset = C3DPoint(x, (n == 13 ? 1 : -1) * (w + (wf - w) / 2.0) / 2.0, 0);
        }
        box.m_nStyle = ElementColour(6);
        return 0;
    }
    return -1;
}
