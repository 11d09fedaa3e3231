// The upstream equipment of a feed element: its switchboard or transformer
// drawn as a cabinet below, above or beside the start of the run, with an
// optional cover. The document's equipment list holds, for one feed, the
// panels of the cabinet and of its cover and, last, the equipment's outline,
// which stays out of the scene: the next rebuild starts from it and the
// element's record stores its dimensions.
//
// Dimensions come from the ".run" file and the catalogue: every sum is taken
// in 64 bits and clamped before it becomes a box extent.

#include "runs/CDev.h"

#include "document/CBox.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CHousingRow.h"
#include "runs/CRun.h"
#include "runs/RunSeams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using Int = std::int64_t;
using EquipmentList = std::vector<std::unique_ptr<CEquipmentBox>>;

// Stored as offsetZ, this value marks offsets that are not settled yet, so UpdateEquipment works
// them out again.
constexpr std::int32_t kUnfixedOffset = -157869;
constexpr std::uint32_t kSwitchboardStyle = 0xF1000000u;
constexpr std::uint32_t kTransformerStyle = 0xF2000000u;

std::int32_t Clamp32(Int value)
{
    // The lower bound is -max rather than the type's minimum, so a clamped value can be negated
    // without overflow.
    return static_cast<std::int32_t>(std::clamp<Int>(value, -std::numeric_limits<std::int32_t>::max(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

std::wstring FiveNumbers(Int a, Int b, Int c, Int d, Int e)
{
    return std::to_wstring(a) + L"/" + std::to_wstring(b) + L"/" + std::to_wstring(c) + L"/" + std::to_wstring(d) +
           L"/" + std::to_wstring(e);
}

// The extent of a box along an axis (0 x, 1 y, 2 z) from its corners, each
// bound truncated toward zero.
Int BoundExtent(const CBox& box, int axis)
{
    auto coordinate = [axis](const C3DPoint& p) { return axis == 0 ? p.m_x : axis == 1 ? p.m_y : p.m_z; };
    double low = coordinate(box.GetCorner(0));
    double high = low;
    for (int corner = 1; corner < 8; ++corner) {
        low = std::min(low, coordinate(box.GetCorner(corner)));
        high = std::max(high, coordinate(box.GetCorner(corner)));
    }
    // Corners from -10.7 to 20.9 give 20 - (-10) = 30.
    return static_cast<Int>(std::trunc(high)) - static_cast<Int>(std::trunc(low));
}

void SetBox(CBox& box, const C3DPoint& centre, Int length, Int width, Int height)
{
    box.Set(centre, Clamp32(length), Clamp32(width), Clamp32(height));
}

void RemoveAt(CPavinDoc& doc, EquipmentList& list, std::size_t index)
{
    // The box must leave the scene first, because erasing the entry destroys it.
    doc.RemoveFromScene(list[index].get());
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

std::size_t IndexOf(const EquipmentList& list, const CEquipmentBox* box)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == box)
            return i;
    // The list size means not found, so it must not be used as an index.
    return list.size();
}

} // namespace

// Finds or creates the outline, settles its dimensions, turns it to its front, places it against
// the anchor and then has the panels built. It does nothing without a document or a run.
void CDev::UpdateEquipment()
{
    CPavinDoc* doc = GetDocument();
    if (!doc || !m_pRun)
        return;
    EquipmentList& list = doc->GetEquipmentBoxes();
    const bool mayHave = m_nType == typeStart || m_nType == typeSpecial;
    CEquipmentBox* equipment = nullptr;
    if (mayHave || (m_nCode & kTopByte) != 0) {
        // Going backwards keeps the last box of this owner, the outline, and removes its panels.
        // Erasing at i does not move the entries still to be visited.
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i]->m_pOwner != this)
                continue;
            if (!equipment)
                equipment = list[i].get();
            else
                RemoveAt(*doc, list, i);
        }
    }
    // An element that cannot have equipment loses its top byte. The kind below is then 0, and a
    // leftover outline is removed.
    if (!mayHave && (m_nCode & kTopByte) != 0) {
        m_nCode &= ~kTopByte;
        m_nBaseCode &= ~kTopByte;
    }
    // Bits 24 and 25 hold the kind, 26 and 27 the position: 0x06000000 is kind 2 at position 1.
    const int kind = static_cast<int>((m_nCode >> 24) & 3);
    if (kind == 0) {
        if (equipment)
            RemoveAt(*doc, list, IndexOf(list, equipment));
        return;
    }
    if (equipment) {
        doc->RemoveFromScene(equipment);
    } else {
        auto made = std::make_unique<CEquipmentBox>();
        made->m_pOwner = this;
        made->m_nStyle = 0xFFFFFFFFu;
        // Depth 0 means no dimensions yet, which sends the new outline through the housing lookup
        // below.
        made->m_nDims[CEquipmentBox::depth] = 0;
        equipment = made.get();
        list.push_back(std::move(made));
    }

    // Label, key and defaults.
    int position = static_cast<int>((m_nCode >> 26) & 3);
    if (position == 3)
        position = 0;
    const bool transformer = kind == 2;
    const int unitSubtype = ModelTraitsOf(m_pRun->GetCatalog()).feedUnitSubtype;
    // A subtype of 0 in the traits means that the range has no feed unit, so it must not match an
    // element of subtype 0.
    const bool feedUnit = unitSubtype != 0 && GetSubtype() == unitSubtype;
    std::wstring label = transformer ? L"TRF" : L"TBL";
    std::wstring suffix = std::to_wstring(position);
    if (feedUnit) {
        static const wchar_t* const kUnitLabels[4] = {L"???", L"DRM", L"SLV", L"PZV"};
        label = kUnitLabels[kind];
        suffix = BreakerRefJT(*this);
    }
    std::uint32_t style = transformer ? kTransformerStyle : kSwitchboardStyle;

    // Dimensions.
    auto& stored = equipment->m_nDims;
    Int d = 0, w = 0, h = 0, oz = 0, ox = 0, oy = 0;
    // Settled dimensions are reused as they are, without a new lookup.
    if (stored[CEquipmentBox::depth] != 0 && stored[CEquipmentBox::offsetZ] != kUnfixedOffset) {
        d = stored[CEquipmentBox::depth];
        w = stored[CEquipmentBox::width];
        h = stored[CEquipmentBox::height];
        oz = stored[CEquipmentBox::offsetZ];
        ox = stored[CEquipmentBox::offsetX];
        oy = stored[CEquipmentBox::offsetY];
    } else {
        // These defaults remain in force when no housing row is found.
        d = transformer ? 975 : 600;
        w = transformer ? 1705 : 1200;
        h = transformer ? 1415 : 2000;
        // The key is the label plus the suffix, such as "TRF1" for a transformer at position 1.
        const CHousingRow row = m_pRun->GetHousing(label + suffix);
        if (!row.m_strCalibre.empty()) {
            d = row.m_nWidth;
            w = row.m_nHeight;
            h = row.m_nEdgeWidth;
            if (position != 2) {
                // Turns an edge distance into an offset from the middle: 400 with a depth of 600
                // gives 100.
                oz = Int{row.m_nEdgeDeep} - d / 2;
                Int g = row.m_nJunctionLength;
                // A large value packs two distances: 12000350 gives oy = 120 and g = 350, and with
                // a width of 1200 ox becomes 250.
                if (g > 100000) {
                    oy = g / 100000;
                    g %= 100000;
                }
                ox = w / 2 - g;
                // Above the run, a feed unit's distance is taken from the opposite end of its
                // height.
                if (feedUnit && position == 1)
                    oy = h - oy;
            }
            // A calibre longer than three characters makes the row's dimensions replace the stored
            // ones; clearing the depth selects that branch below.
            if (row.m_strCalibre.size() > 3)
                stored[CEquipmentBox::depth] = 0;
        }
        if (stored[CEquipmentBox::depth] != 0) {
            d = stored[CEquipmentBox::depth];
            w = stored[CEquipmentBox::width];
            h = stored[CEquipmentBox::height];
        } else {
            stored[CEquipmentBox::depth] = Clamp32(d);
            stored[CEquipmentBox::width] = Clamp32(w);
            stored[CEquipmentBox::height] = Clamp32(h);
        }
        stored[CEquipmentBox::offsetZ] = Clamp32(oz);
        stored[CEquipmentBox::offsetX] = Clamp32(ox);
        stored[CEquipmentBox::offsetY] = Clamp32(oy);
        // The third letter becomes 'c', so "TBL" looks up "TBc". All labels have three letters, so
        // index 2 exists.
        std::wstring coverKey = label;
        coverKey[2] = L'c';
        const CHousingRow cover = m_pRun->GetHousing(coverKey);
        const std::wstring text = cover.m_strCalibre.empty()
                                      ? std::wstring()
                                      : FiveNumbers(cover.m_nEdgeWidth, cover.m_nEdgeDeep, cover.m_nJunctionLength,
                                                    cover.m_nWidth, cover.m_nHeight);
        const std::wstring* now = GetProp(L"CAP8");
        // A missing property counts as empty, and CAP8 is written only when its text differs. The
        // qualified call goes directly to the base class version.
        if ((now ? *now : std::wstring()) != text)
            CObjWithProp::SetProp(L"CAP8", text);
    }

    // Anchor and front.
    const CBox* anchor = m_pBox[kBodySlot].get();
    // The last of these parts with all three extents above 9 replaces the body as anchor; smaller
    // ones are passed over.
    for (int slot = 7; slot <= 9; ++slot)
        if (const CBox* part = m_pBox[static_cast<std::size_t>(slot)].get())
            if (part->GetWidth() > 9 && part->GetLength() > 9 && part->GetHeight() > 9)
                anchor = part;
    const int port = m_nEntryPort;
    const bool hasChild = GetChildInLine() != nullptr;
    int side = 0;
    if (position == 2) {
        // Sides count quarter turns from 0 to 3. A child in line turns the cabinet by two of them,
        // to the other end.
        side = port == 0 ? 1 : port == 1 ? 2 : port == 4 ? 3 : 0;
        if (hasChild)
            side = (side + 2) % 4;
    } else if (port == 0 || port == 4) {
        side = 1;
    } else if (port == 2 || port == 3) {
        // On a vertical run the entry port alone does not fix the side, so the orientation
        // decides.
        switch (m_nOrientation) {
        case 16: side = 3; break;
        case 32: side = port == 3 ? 2 : 0; break;
        case 64: side = 1; break;
        case 128: side = port == 2 ? 2 : 0; break;
        default: break;
        }
        if (hasChild)
            side = (side + 2) % 4;
        if (label == L"TRF")
            side = (side + 1) % 4;
    }
    int turn = static_cast<int>((m_nCode >> 29) & 3);
    // A cabinet beside the run cannot be turned half round, and SLV cannot be turned at all. DRM
    // and PZV know only a half turn, so 1 and 3 become 2.
    if ((position == 2 && turn == 2) || label == L"SLV")
        turn = 0;
    else if ((label == L"DRM" || label == L"PZV") && turn != 0)
        turn = 2;
    const int front = (side + turn) % 4;
    // The front is kept in bits 26 and 27 of the style; front 3 sets 0x0C000000.
    style = (style & ~0x0C000000u) | (static_cast<std::uint32_t>(front) << 26);
    // A quarter turn exchanges depth and width. Only the local values change, so the stored
    // dimensions stay unturned and the next rebuild does not turn them twice.
    if (front % 2 == 1)
        std::swap(d, w);
    switch (front) {
    // The pair copies both values before either is assigned. With oz = 100 and ox = 250, front 1
    // gives oz = 250 and ox = -100.
    case 1: std::tie(oz, ox) = std::pair(ox, -oz); break;
    case 2: std::tie(oz, ox) = std::pair(-oz, -ox); break;
    case 3: std::tie(oz, ox) = std::pair(-ox, oz); break;
    default: break;
    }

    // Placement.
    const C3DPoint centre = anchor ? anchor->m_Centre : m_ptPos;
    double x = centre.m_x + static_cast<double>(ox);
    double y = centre.m_y + static_cast<double>(oy);
    double z = centre.m_z + static_cast<double>(oz);
    // Without an anchor the extents are 0 and the cabinet is placed against the element's
    // position.
    auto extent = [anchor](int axis) { return anchor ? static_cast<double>(BoundExtent(*anchor, axis)) : 0.0; };
    if (position == 0) {
        // The cabinet's top meets the anchor's underside: extent 200, height 2000 and no offset
        // put the centre 1100 lower. Above the run the signs are reversed.
        y = centre.m_y + static_cast<double>(oy) - (extent(1) + static_cast<double>(h)) / 2;
    } else if (position == 1) {
        y = centre.m_y + (extent(1) + static_cast<double>(h)) / 2 - static_cast<double>(oy);
    } else if (port == 1 || port == 5) {
        // The cabinet goes to the negative side for port 1 without a child or port 5 with one, and
        // to the positive side otherwise.
        const double k = hasChild != (port == 1) ? -1.0 : 1.0;
        z = centre.m_z + k * (extent(2) + static_cast<double>(d)) / 2 - static_cast<double>(oz);
    } else {
        // The same choice along x, where port 0 is the one that leads to the negative side when
        // there is no child.
        const double k = hasChild != (port == 0) ? -1.0 : 1.0;
        x = centre.m_x + k * (extent(0) + static_cast<double>(w)) / 2 - static_cast<double>(ox);
    }
    equipment->m_nStyle = style;
    SetBox(*equipment, C3DPoint(x, y, z), d, w, h);
    // Style and extents are set before the panels are built from the outline. Its index is looked
    // up now because earlier removals may have moved it.
    BuildEquipmentPanels(*equipment, static_cast<int>(IndexOf(list, equipment)));
}
