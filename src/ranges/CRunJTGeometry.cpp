// The sizes of JT element bodies, the fall-back of elements the run cannot
// hold, the JTA 25 special boxes and the plates of fire-barrier kits.

#include "ranges/CRunJT.h"

#include "services/TextUtilities.h"
#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevHousingRow.h"
#include "runs/CHousingRow.h"
#include "runs/CRangeTables.h"

#include <algorithm>

namespace {

// Gives the body size of JT elements and the boxes of their numbered parts. GetElementSize turns
// elements the run cannot hold into plain ones, finds a housing row through BodyRow and mirrors
// its offsets where the code bits ask for it. GetComponentBox offers a part number to the cover,
// special, transformer and kit functions in turn until one accepts it. Although declared const,
// these calls can change the element: its code and reference, the style and flags of its body box,
// and a kit's offset property.
constexpr std::uint32_t kJtMirrorBit = 0x1000u;
constexpr std::uint32_t kSecondMirrorBit = 0x4000u;
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

std::uint32_t JtElementColour(int kind)
{
    const CDesignApp* app = CDesignApp::Get();
    // Without an application object the colour is 0, so callers need no test of their own.
    return app ? app->GetElementColor(kind) : 0u;
}

// A colour made lighter by a fifth, a channel above 208 becoming 250.
std::uint32_t Lighter(std::uint32_t colour)
{
    std::uint32_t result = colour & ~kColourBits;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel = (colour >> shift) & 0xFF;
        // The limit keeps a channel within its byte: 208 gives 249, while 255 would give 306 and
        // spill into the next channel. The top byte is carried over unchanged.
        result |= (channel > 208 ? 250u : channel * 6 / 5) << shift;
    }
    return result;
}

bool JtIsSpecial(const CDev& element, int subtype)
{
    return element.m_nType == CDev::typeSpecial && element.GetSubtype() == subtype;
}

bool JtIsFeed(const CDev& element, int subtype)
{
    return element.m_nType == CDev::typeStart && element.GetSubtype() == subtype;
}

} // namespace

// A false result makes GetElementSize rewrite the element through FallBack. Special subtype 16 is
// held by JTA runs of rating 50 and by runs of any catalogue at rating 63.
bool CRunJT::IsValidElement(const CDev& element) const
{
    if (JtIsSpecial(element, 11) || JtIsSpecial(element, 12) || JtIsFeed(element, 8) || JtIsFeed(element, 9) ||
        JtIsFeed(element, 10))
        return HasEH44();
    if (JtIsSpecial(element, 16))
        return (IsJta() && Rating() == 50) || Rating() == 63;
    return true;
}

void CRunJT::FallBack(const CDev& constElement) const
{
    // The run owns its elements: the geometry call rewrites the element in
    // place, as a user would have had to.
    CDev& element = const_cast<CDev&>(constElement);
    const std::uint32_t subtype = element.m_nType == CDev::typeStart ? 1u : 0u;
    // The mask keeps bits 8 to 11 and 16 to 23, so the connection form survives while the mirror
    // bits, the side value and the old low byte are cleared. Start elements become subtype 1, all
    // others 0.
    element.m_nCode = (element.m_nCode & 0x00FF0F00u) | subtype;
    element.m_nBaseCode = (element.m_nBaseCode & 0x00FFFF00u) | subtype;
    // The label is built from the new subtype, so that the reference matches the code just
    // written. The document is then marked as changed, because this alters saved data and not just
    // the drawing.
    element.SetRef(GetDeviceLabel(element.m_nType, static_cast<int>(subtype)));
    if (CPavinDoc* doc = GetDocument())
        doc->SetModifiedFlag(true);
}

// Feed subtypes 5, 7 and 9 are looked up by an accessory reference, all other elements by their
// own reference. The result is null when there are no tables or no row has the key.
const CDevHousingRow* CRunJT::BodyRow(const CDev& element, const CRangeTables* tables) const
{
    // The element key of the device-housing rows.
    std::wstring key = qlm::ref::Blank();
    if (JtIsFeed(element, 5) || JtIsFeed(element, 7) || JtIsFeed(element, 9)) {
        // The 2 asks GetAdapterRef for the index without folding 3 and 4 back. A result of zero or
        // below, meaning no adapter fits, uses part 91.
        int index = 2;
        if (!JtIsFeed(element, 5))
            GetAdapterRef(element, index);
        // Accessory references are built on the run's own buffer.
        key = const_cast<CRunJT*>(this)->GetPartReference(JtIsFeed(element, 5) ? 12 : 90 + (index > 0 ? index : 1));
    } else {
        element.ApplyCalibre(key);
        BuildElementReference(element, key);
    }
    // Trimmed, a last "G" blanked, cut to 12 characters and padded with
    // blanks, in place.
    std::size_t used = key.size();
    // Trailing blanks go first, so that the test for "G" sees the last real character. The text is
    // then cut and padded to the fixed length, since the rows are searched by a key of that form.
    while (used > 0 && qlm::IsBlank(key[used - 1]))
        --used;
    if (used > 0 && key[used - 1] == L'G')
        key[used - 1] = L' ';
    used = std::min<std::size_t>(used, 12);
    key.resize(qlm::ref::kLength, L' ');
    std::fill(key.begin() + static_cast<std::ptrdiff_t>(used), key.end(), L' ');

    return tables ? m_devHousings.Find(*tables, key) : nullptr;
}

// The steps depend on their order: validity is tested first, an element that fails is rewritten,
// and after that its ports and row are read.
CElementSize CRunJT::GetElementSize(const CDev& element) const
{
    const bool valid = IsValidElement(element);
    // Just the colour bits are compared, so other style bits cannot trigger the change. An element
    // about to fall back is skipped.
    if (JtIsSpecial(element, 16) && valid && m_nState != 0)
        if (CBox* body = element.GetBox(CDev::kBodySlot);
            body && (body->m_nStyle & kColourBits) != (JtElementColour(10) & kColourBits))
            body->m_nStyle = JtElementColour(0);
    if (!valid)
        FallBack(element);

    const int port = element.GetEntryPort();
    // A joint beside a special of subtype 6 is drawn short, off its centre.
    int side = 0;
    if (element.m_nType == CDev::typeJoint && m_nState != 0) {
        auto special = [&](int p) {
            const CDev* n = p >= 0 && p < CDev::kPorts ? element.m_pNeighbour[static_cast<std::size_t>(p)] : nullptr;
            return n && JtIsSpecial(*n, 6);
        };
        // The special at the entry port wins if there is one at both ends. The sign later moves
        // the joint by 90 along its length.
        side = special(port) ? -1 : special(OppositePort(port)) ? 1 : 0;
        if (side != 0)
            if (CBox* body = element.GetBox(CDev::kBodySlot))
                body->m_nFaceFlags = (body->m_nFaceFlags & ~CBox::kTagBits) | 0xA0000000u;
    }
    // The base sizes, for an element that has no device-housing row (a row
    // sets every size itself).
    auto baseSize = [&] {
        CElementSize size = CRun::GetElementSize(element);
        if (side != 0) {
            // The length of 180 with an offset of 90 puts one end of the joint on its centre and
            // the other 180 away.
            size.m_nLength = 180;
            size.m_ptOffset = C3DPoint(90.0 * side, 0, 0);
        }
        return size;
    };

    const CRangeTables* tables = GetRangeTables();
    const CDevHousingRow* row = nullptr;
    if (element.m_nType == CDev::typeStart) {
        // A start element's key also holds its form, feed and links: never
        // remembered by kind.
        row = BodyRow(element, tables);
    } else if (tables) {
        using namespace std::string_view_literals;
        const std::wstring* calibre = GetProp(L"Calibre"sv);
        CHousingKindMemo::RunState run;
        run.catalog = GetCatalog();
        run.calibre = calibre ? std::wstring_view(*calibre) : std::wstring_view();
        run.neutral = GetProp(L"Neutral"sv);
        run.tables = tables;
        run.devTypes = &GetDevTypes();
        const CHousingKindMemo::ElementKind kind{element.m_nType, element.GetSubtype(), element.m_strCalibre};
        // The run state passed here names everything besides the kind that the remembered rows
        // rely on. A null row is remembered too, so a kind without a row is not searched for again
        // each time.
        if (!m_housingKinds.Find(run, kind, row)) {
            row = BodyRow(element, tables);
            m_housingKinds.Remember(kind, row);
        }
    }
    // This covers both a run without tables and a key without a row.
    if (!row)
        return baseSize();
    CElementSize size;
    size.m_nLength = row->m_nLength6;
    size.m_nWidth = row->m_nWidth6;
    size.m_nHeight = row->m_nHeight6;
    size.m_nExtra = {row->m_nLength7, row->m_nWidth7, row->m_nHeight7};
    // Half a unit is added for an odd extent, whose middle falls between two whole numbers: offset
    // 10 with extent 47 gives 10.5. An offset of 0 stays 0 so that centred bodies remain centred.
    auto coordinate = [](int offset, int extent) { return offset + (extent % 2 != 0 && offset != 0 ? 0.5 : 0.0); };
    size.m_ptOffset = C3DPoint(coordinate(row->m_nOffsetL7, row->m_nLength7),
                               coordinate(row->m_nOffsetW7, row->m_nWidth7),
                               coordinate(row->m_nOffsetH7, row->m_nHeight7));
    bool mirror = false;
    if (element.m_nType == CDev::typeSpecial) {
        mirror = (element.m_nCode & kJtMirrorBit) != 0;
        if (JtIsSpecial(element, 6))
            if (const std::wstring* length = element.GetProp(L"LENGTH"); length && qlm::TextToInt(*length) > 0)
                size.m_nLength = std::clamp(qlm::TextToInt(*length), 290, 590);
    } else if (JtIsFeed(element, 8) || JtIsFeed(element, 9)) {
        mirror = (element.m_nCode & kSecondMirrorBit) != 0;
    } else if (JtIsFeed(element, 10)) {
        // Feed subtype 10 has no mirror bit of its own here; the entry port decides.
        mirror = port != 2;
    }
    if (mirror) {
        // Turning the body about its length reverses y and z together, while x stays.
        size.m_ptOffset.m_y = -size.m_ptOffset.m_y;
        size.m_ptOffset.m_z = -size.m_ptOffset.m_z;
    }
    return size;
}

// The return value is the kind of part. The box should hold the body's extent on entry, since the
// cover function reads a width from it for subtype 3.
int CRunJT::GetComponentBox(const CDev& element, int n, CComponentBox& box) const
{
    int kind = 0;
    bool used = false;
    auto tryGroup = [&](int result) {
        // Zero is a real kind, used by the cover plate and the kit plates, so acceptance is kept
        // in a flag of its own instead of being read from the kind.
        if (result >= 0) {
            kind = result;
            used = true;
        }
    };
    if (element.m_nType == CDev::typeStart &&
        (element.GetSubtype() == 2 || element.GetSubtype() == 3 || element.GetSubtype() == 6))
        tryGroup(CoverBox(element, n, box));
    if (!used)
        tryGroup(SpecialBox(element, n, box));
    if (!used)
        tryGroup(TransformerBox(element, n, box));
    if (!used)
        tryGroup(KitBox(element, n, box));
    // A part number from 8 up that nobody accepts gets an empty box at the origin. Below 8 the box
    // is left as the caller filled it, which keeps the ordinary body parts.
    if (n >= 8 && !used) {
        box.m_nExtent = {0, 0, 0};
        box.m_ptOffset = C3DPoint();
        return 0;
    }
    return kind;
}

int CRunJT::SpecialBox(const CDev& element, int n, CComponentBox& box) const
{
    // The cheap tests of the part number and box first: the run's rating is
    // read from its properties.
    if ((n != 11 && n != 12) || !element.GetBox(7) || !IsJta() || Rating() != 25)
        return -1;
    // Feeds and specials keep their mirror flag in different bits, so each branch tests its own.
    // The flag changes the sign of the offset across the height, not the extent.
    const bool feed = JtIsFeed(element, 8) || JtIsFeed(element, 9);
    if (n == 11 && JtIsSpecial(element, 11)) {
        box.m_nExtent = {800, 340, 440};
        box.m_ptOffset = C3DPoint(0, 0, (element.m_nCode & kJtMirrorBit) ? -97 : 97);
    } else if (n == 11 && feed) {
        box.m_nExtent = {800, 340, 440};
        box.m_ptOffset = C3DPoint(450, 0, (element.m_nCode & kSecondMirrorBit) ? -128 : 128);
    } else if (n == 12 && JtIsFeed(element, 8)) {
        box.m_nExtent = {400, 600, 447};
        box.m_ptOffset = C3DPoint();
    } else {
        return -1;
    }
    // The box takes a lighter shade of the element's own colour, 5 for feeds and 6 for specials.
    box.m_nStyle = Lighter(JtElementColour(feed ? 5 : 6));
    return 6;
}

// Parts 10 to 13 are the plates before the element and 14 to 17 those after it. In each group the
// even numbers lie at the sides and the odd ones below and above.
int CRunJT::KitBox(const CDev& constElement, int n, CComponentBox& box) const
{
    if (constElement.m_nType != CDev::typeKit || n < 10 || n > 17)
        return -1;
    CDev& element = const_cast<CDev&>(constElement);
    int kitLength = 0;
    int margin = 0;
    int extra = 0;
    int shift = 0;
    // When the offset cannot be clamped, a run with a state other than 0 or a kit of subtype 0
    // gets no plates. Otherwise an empty offset is set to "0" and the calculation goes on.
    if (!element.ClampKitOffset(kitLength, margin, extra, shift)) {
        if (m_nState != 0 || element.GetSubtype() == 0)
            return -1;
        // Never overwrite a typed offset from a geometry call.
        if (const std::wstring* offset = element.GetProp(L"KITCF"); !offset || offset->empty())
            element.SetProp(L"KITCF", L"0");
    }
    const CHousingRow housing = GetHousing(element.m_strCalibre);
    const int w = housing.m_nWidth;
    const int hh = housing.m_nHeight;
    const int b = element.m_nSize / 2 + 1;
    const bool before = n <= 13;
    // Each plate fills the space from just outside the element to the end of the kit, and the
    // shift lengthens one side by what it takes from the other. Kit length 400, element size 100
    // and shift 20 give b = 51 and plates of 129 before and 169 after.
    const int p = kitLength / 2 - b + (before ? -shift : shift);
    // The element or the shift may leave no room on this side, and then there is no plate.
    if (p <= 0)
        return -1;
    const double x = before ? -(b + p / 2.0) : b + p / 2.0;
    if (n % 2 == 0) {
        box.m_nExtent = {p, 47, hh + 2};
        // A plate 47 thick is set just outside the housing: a width of 100 gives y = 74, so its
        // inner face lies at 50.5. Parts 10 and 14 take the negative side, 12 and 16 the positive.
        const double y = (47 + w) / 2 + 1;
        box.m_ptOffset = C3DPoint(x, n % 4 == 2 ? -y : y, 0);
    } else {
        // The extra 96 covers both side plates with their gaps, 2 * (47 + 1), so these plates
        // close over their edges.
        box.m_nExtent = {p, w + 96, 65};
        const double z = (65 + hh) / 2 + 1;
        box.m_ptOffset = C3DPoint(x, 0, (n - 1) % 4 == 2 ? -z : z);
    }
    box.m_nStyle = JtElementColour(13);
    return 0;
}
