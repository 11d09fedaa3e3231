// The panels of an upstream equipment: its box flattened into the front-z
// panel, three more side panels, a top and a bottom when a side stands open
// toward the run, and the cover of a JR feed with its own panels. The
// outline, a copy of the full box, follows them in the equipment list.

#include "runs/CDev.h"

#include "document/CBox.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CRun.h"

#include <array>
#include <cstdint>
#include <cwctype>
#include <limits>
#include <string>

namespace {

using PanelInt = std::int64_t;

// Set in m_nCode when the equipment carries a cover; MakePanels is then run a second time, for the
// cover box.
constexpr std::uint32_t kCoverBit = 1u << 28;
// In the order of the CAP8 text: w, d, h, then the x and z offsets.
constexpr std::array<PanelInt, 5> kCoverDefaults{800, 400, 300, 0, 0};

// The leading digits of a text, or -1 when it starts with none.
PanelInt LeadingDigits(std::wstring_view text)
{
    PanelInt value = 0;
    std::size_t i = 0;
    // The value is capped at each digit, so it stays within 32 bits and the next multiplication
    // cannot overflow 64 bits. A sign is no digit: "-5" gives -1, "12a" gives 12.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = std::min<PanelInt>(value * 10 + (text[i] - L'0'), std::numeric_limits<std::int32_t>::max());
    return i == 0 ? -1 : value;
}

// The five numbers "w/d/h/x/z" of a cover; a missing or unreadable one keeps
// its default.
std::array<PanelInt, 5> ReadCover(std::wstring_view text)
{
    std::array<PanelInt, 5> values = kCoverDefaults;
    std::size_t from = 0;
    // Each round reads one field and then jumps behind the next slash, so "900//250" gives 900,
    // 400, 250, 0, 0: the empty second field and the two absent ones keep their defaults. Fields
    // after the fifth are ignored.
    for (std::size_t n = 0; n < values.size(); ++n) {
        const PanelInt value = LeadingDigits(text.substr(from));
        if (value >= 0)
            values[n] = value;
        const std::size_t slash = text.find(L'/', from);
        if (slash == std::wstring_view::npos)
            break;
        from = slash + 1;
    }
    return values;
}

// The lower bound is the negated maximum, not the minimum, so the result can be negated without
// overflow.
std::int32_t PanelClamp32(PanelInt value)
{
    return static_cast<std::int32_t>(std::clamp<PanelInt>(value, -std::numeric_limits<std::int32_t>::max(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

// What one round of panels shares. The index stays fixed while panels are inserted there, so each
// new panel pushes the earlier ones, the box and its outline one place back.
struct PanelSet {
    CPavinDoc& doc;
    std::vector<std::unique_ptr<CEquipmentBox>>& list;
    CDev& owner;
    std::size_t index;
};

void Tag(CBox& box, int tag)
{
    // Replaces the tag in the top four bits and keeps the other flags; the tag must fit 0..15.
    box.m_nFaceFlags = (box.m_nFaceFlags & ~CBox::kTagBits) | (static_cast<std::uint32_t>(tag) << 28);
}

// A new panel inserted at the set's index.
CEquipmentBox& AddPanel(PanelSet& set, const CBox& from, std::uint32_t style, int tag, const C3DPoint& centre,
                        int length, int width, int height, bool enters)
{
    auto panel = std::make_unique<CEquipmentBox>();
    // The list stores pointers, so this reference and the caller's box stay valid when the
    // insertion moves list entries.
    CEquipmentBox& made = *panel;
    // The owner is how CDev::MoveBy finds the panels that must travel with the element.
    made.m_pOwner = &set.owner;
    made.m_bHighlight = from.m_bHighlight;
    made.m_nStyle = style;
    Tag(made, tag);
    made.Set(centre, length, width, height);
    set.list.insert(set.list.begin() + static_cast<std::ptrdiff_t>(set.index), std::move(panel));
    // A panel on the open side is still listed and owned; it is just not put into the scene.
    if (enters)
        set.doc.AddToScene(&made);
    return made;
}

// Flattens the box into its front-z panel and adds the other panels; `front`
// -1 gives every panel the plain style, `open` -1 none open.
void MakePanels(PanelSet& set, CEquipmentBox& box, std::uint32_t style, std::uint32_t plain, int front, int open,
                int tag, bool cover)
{
    // Centre, sizes and edge vectors are read before box.Set below, which flattens the box and
    // moves its centre to one face. Half an edge vector leads from the centre to a face.
    const C3DPoint c = box.m_Centre;
    const int l = box.GetLength();
    const int w = box.GetWidth();
    const int h = box.GetHeight();
    const C3DPoint zv = box.GetCorner(0) - box.GetCorner(4);
    const C3DPoint xv = box.GetCorner(2) - box.GetCorner(0);
    const C3DPoint yv = box.GetCorner(0) - box.GetCorner(1);
    // Panels count 0 to 3 around the box, 0 being the box itself, and one of them at most gets the
    // front style.
    auto styleOf = [&](int panel) { return panel == front ? style : plain; };

    box.m_nStyle = styleOf(0);
    Tag(box, tag);
    box.Set(c + zv / 2, 0, w, h);
    // The open side is a port number: 5 is this face, 0 and 4 the faces across x, 1 the back face.
    // Ports 2 and 3 are vertical and leave all four sides in the scene.
    if (open != 5)
        set.doc.AddToScene(&box);
    AddPanel(set, box, styleOf(1), tag, c - xv / 2, l, 0, h, open != 0);
    AddPanel(set, box, styleOf(2), tag, c - zv / 2, 0, w, h, open != 1);
    AddPanel(set, box, styleOf(3), tag, c + xv / 2, l, 0, h, open != 4);
    if (open < 0)
        return;
    AddPanel(set, box, plain, tag, c + yv / 2, l, w, 0, true);
    // A cover gets no bottom panel, just a box without height along the bottom edge of its open
    // side; the equipment itself gets a full bottom.
    if (!cover) {
        AddPanel(set, box, plain, tag, c - yv / 2, l, w, 0, true);
        return;
    }
    const C3DPoint bottom = c - yv / 2;
    switch (open) {
    case 0: AddPanel(set, box, plain, tag, bottom - xv / 2, l, 0, 0, true); break;
    case 1: AddPanel(set, box, plain, tag, bottom - zv / 2, 0, w, 0, true); break;
    case 4: AddPanel(set, box, plain, tag, bottom + xv / 2, l, 0, 0, true); break;
    case 5: AddPanel(set, box, plain, tag, bottom + zv / 2, 0, w, 0, true); break;
    default: break;
    }
}

} // namespace

void CDev::BuildEquipmentPanels(CEquipmentBox& box, int index)
{
    CPavinDoc* doc = GetDocument();
    // A valid index lies below the list's size, because the outline goes in at index + 1. Only a
    // negative one is turned away here.
    if (!doc || !m_pRun || index < 0)
        return;
    auto& list = doc->GetEquipmentBoxes();
    const std::uint32_t style = box.m_nStyle & ~0x80000000u;
    // Bits 26 and 27 choose the front panel, 0 to 3. The plain style has bits 24 to 27 cleared, so
    // the choice survives on the front panel alone.
    const int front = static_cast<int>((style >> 26) & 3);
    const std::uint32_t plain = style & ~0x0F000000u;
    const int position = static_cast<int>((m_nCode >> 26) & 3);
    const bool hasChild = GetChildInLine() != nullptr;
    // With a child in line the run continues at the entry port; without one it lies behind, toward
    // the parent.
    const int towardRun = hasChild ? m_nEntryPort : OppositePort(m_nEntryPort);
    const int open = position == 2 ? towardRun : -1;

    bool withCover = false;
    int coverOpen = -1;
    std::array<PanelInt, 5> cover = kCoverDefaults;
    if ((m_nCode & kCoverBit) != 0) {
        const std::wstring* text = GetProp(L"CAP8");
        if (text && !text->empty()) {
            cover = ReadCover(*text);
        } else {
            // Without a text the defaults are written back as "800/400/300/0/0", even where the
            // catalogue turns out to have no cover.
            CObjWithProp::SetProp(L"CAP8", std::to_wstring(kCoverDefaults[0]) + L"/" +
                                               std::to_wstring(kCoverDefaults[1]) + L"/" +
                                               std::to_wstring(kCoverDefaults[2]) + L"/0/0");
        }
        if (ModelTraitsOf(m_pRun->GetCatalog()).equipmentCover) {
            withCover = true;
            const std::uint32_t variantField = (m_nCode >> 20) & 0xF;
            // Here the box sinks by the cover's height, so the cover ends at the box's former top.
            // With a height of 2000 and a cover of 300 the centre drops by 300 and the cover fills
            // the 300 freed above. In the other case the box stays, the cover stands on top of it
            // and opens toward the run.
            if (m_nEntryPort == 2 || m_nEntryPort == 3 || variantField != 1)
                box.SetCentre(box.m_Centre - C3DPoint(0, static_cast<double>(cover[2]), 0));
            else
                coverOpen = towardRun;
        }
    }

    // The outline keeps the full box, out of the scene.
    auto outline = std::make_unique<CEquipmentBox>(box);
    // The copy takes over the box's flags, but it is in no scene list itself. It has to be made
    // before MakePanels flattens the box.
    outline->m_nFaceFlags &= ~CBox::kInListBit;
    list.insert(list.begin() + index + 1, std::move(outline));

    // Kept now because MakePanels moves the box's centre to its front face, while the cover is
    // placed from the middle of the full box.
    const C3DPoint centre = box.m_Centre;
    const PanelInt height = box.GetHeight();
    PanelSet set{*doc, list, *this, static_cast<std::size_t>(index)};
    MakePanels(set, box, style, plain, front, open, 4, false);
    if (!withCover)
        return;
    PanelInt w = cover[0], d = cover[1];
    const PanelInt h = cover[2];
    PanelInt x = cover[3], z = cover[4];
    // A front on panel 1 or 3 is a quarter turn, so width and depth change places: 800 by 400
    // becomes 400 by 800.
    if (front % 2 == 1)
        std::swap(w, d);
    // Turns the offset with the front. For x 100 and z 50, front 1 gives -50 and 100, front 2
    // gives -100 and -50, front 3 gives 50 and -100. The pair copies both values before either is
    // overwritten.
    switch (front) {
    case 1: std::tie(x, z) = std::pair(-z, x); break;
    case 2: std::tie(x, z) = std::pair(-x, -z); break;
    case 3: std::tie(x, z) = std::pair(z, -x); break;
    default: break;
    }
    auto lid = std::make_unique<CEquipmentBox>();
    CEquipmentBox& top = *lid;
    top.m_pOwner = this;
    top.m_bHighlight = box.m_bHighlight;
    top.Set(centre + C3DPoint(static_cast<double>(x), static_cast<double>(height + h) / 2, static_cast<double>(z)),
            PanelClamp32(d), PanelClamp32(w), PanelClamp32(h));
    // The lid takes the set's index, as the equipment box did before it, so its panels again land
    // in front of it.
    list.insert(list.begin() + index, std::move(lid));
    MakePanels(set, top, plain, plain, -1, coverOpen, 5, true);
}
