/*
 * Reads one box and its owner into a set of drawing facts, turns those into colours, pens and
 * brushes, then paints the faces that pass the face test. The order in Draw is fixed: the colours
 * depend on the kind and wire-frame facts, the tools on the colours, and the painting on the
 * tools. Flatness builds up along the way: three steps may set it, none clears it, and it decides
 * whether a face gets an outline. Each face is filled first and marked while the null pen is
 * selected; stripe, outline and details follow on top.
 */
#include "view/CBoxPainter.h"

#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/CScene3D.h"
#include "platform/base/NumberText.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/core/CPixelImage.h"
#include "platform/framework/SystemSettings.h"
#include "ranges/CRangeDrawTraits.h"
#include "runs/CDev.h"
#include "runs/CElementFacts.h"
#include "runs/TapOffMarks.h"
#include "view/CEditContext.h"
#include "view/CDrawingState.h"
#include "view/CFaceDetails.h"
#include "view/CFaceMarkings.h"
#include "view/CSupportPainter.h"
#include "view/DrawingLayers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Tap-off units: the outlines of the spacing kind and of the second kind,
// and the element colour of a unit out of limits ("UnKnown").
constexpr COLORREF kSpacingOutline = RGB(0xC8, 0x00, 0xC8);
constexpr COLORREF kSecondKindOutline = RGB(0x00, 0x5E, 0x75);
constexpr int kUnknownColour = 10;
// The bitmap of the in-line piece's dotted faces.
constexpr UINT kPatternBitmap = 324;
// The shade brush of each face: 0 full, 1 half, 2 three quarters.
constexpr int kFaceShade[6] = {1, 0, 2, 2, 1, 0};

// A COLORREF keeps red in its lowest byte, then green, then blue: RGB(0x00, 0x5E, 0x75) is the
// word 0x755E00.
int Red(COLORREF c) { return static_cast<int>(c & 0xFF); }
int Green(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// The fallback stands in for a missing property, an empty one and one in which no number was
// consumed, so callers pick a value that means "none" to them: -1 for the neutral side, 0 for the
// cover.
int IntOf(const std::wstring* text, int fallback)
{
    if (!text || text->empty())
        return fallback;
    std::size_t consumed = 0;
    const long value = qlm::ParseLongPrefix(*text, &consumed);
    return consumed == 0 ? fallback : static_cast<int>(value);
}

std::wstring TextOf(const std::wstring* text)
{
    return text ? *text : std::wstring();
}

} // namespace

CBoxPainter::CBoxPainter(CBox& box, CDC& dc, const CElementFacts* facts)
    : m_box(box), m_dc(dc), m_facts(facts ? *facts : CElementFacts::Default()), m_pOwner(box.m_pOwner)
{
}

// Runs before the pen and brush members are destroyed, so none of them is still selected when it
// goes. Both pointers stay null when Draw returned before MakeTools.
CBoxPainter::~CBoxPainter()
{
    if (m_pOldPen)
        m_dc.SelectObject(m_pOldPen);
    if (m_pOldBrush)
        m_dc.SelectObject(m_pOldBrush);
}

COLORREF CBoxPainter::SelectedFill(COLORREF highlight, int state)
{
    if (state != 2)
        return highlight;
    // The product is cut at 250: a channel of 100 becomes 150, one of 215 would be 322 and becomes
    // 250, and 0 stays 0.
    auto lighter = [](int c) { return std::min(3 * c / 2, 250); };
    return RGB(lighter(Red(highlight)), lighter(Green(highlight)), lighter(Blue(highlight)));
}

COLORREF CBoxPainter::HalfShade(COLORREF colour)
{
    // The added 1 keeps a black channel off zero; 255 gives 127 + 1 = 128, so no upper limit is
    // needed.
    return RGB(Red(colour) / 2 + 1, Green(colour) / 2 + 1, Blue(colour) / 2 + 1);
}

COLORREF CBoxPainter::ThreeQuarterShade(COLORREF colour)
{
    auto shade = [](int c) { return std::min(static_cast<int>(0.75 * c + 1), 255); };
    return RGB(shade(Red(colour)), shade(Green(colour)), shade(Blue(colour)));
}

bool CBoxPainter::Recording() const
{
    return CDxfRecorder::Get().IsRecording();
}

bool CBoxPainter::HasBox(int slot) const
{
    return m_pOwner->GetBox(slot) != nullptr;
}

CPoint CBoxPainter::Project(const C3DPoint& point) const
{
    return m_pScene ? m_pScene->Project(point) : CPoint(static_cast<int>(point.m_x), static_cast<int>(point.m_y));
}

void CBoxPainter::Draw()
{
    if (!m_pOwner)
        return;
    SetUp();
    CDxfRecorder& recorder = CDxfRecorder::Get();
    const bool jointBox = m_nType == CDev::typeJoint && (m_nIndex == 6 || m_nIndex == 7);
    recorder.SetLayer(jointBox ? L"JOINTS" : L"RUN", jointBox ? kJointsColour : kRunColour);
    m_strLayer = recorder.GetLayerName();
    ChooseColours();
    MakeTools();
    FindWedge();
    // The element's supports are computed for this box before its faces.
    m_box.GetSupportPoint(-1, m_nIndex);
    CFaceMarkings(m_box, m_dc, m_facts).Draw(1);
    // A skipped box starts the loop at 6 and so paints no face, but both passes of the markings
    // still run.
    for (int face = m_bSkip ? 6 : 0; face < 6; ++face)
        if (PassesFaceTest(face))
            PaintFace(face);
    CFaceMarkings(m_box, m_dc, m_facts).Draw(0);
    recorder.SetLayer(m_strLayer);
}

void CBoxPainter::SetUp()
{
    // A side outside 0 to 3 becomes -1, and that is stored in the shared drawing state too, so the
    // side of the box painted before does not linger there.
    const int side = IntOf(m_pOwner->GetRunProp(L"COTE_NEUTRE"), -1);
    m_nNeutralSide = side >= 0 && side <= 3 ? side : -1;
    CDrawingState::Get().m_nNeutralSide = m_nNeutralSide;
    // Either cast may give null: without a device there are no tap-off colours and no neutral
    // hatch, and without a 3D scene Project just truncates x and y.
    m_pDev = dynamic_cast<const CDev*>(m_pOwner);
    m_pScene = dynamic_cast<const CScene3D*>(m_pOwner->GetScene());
    m_nKind = m_box.GetPartTag();
    if (m_nKind == kindCover)
        m_nCover = IntOf(m_pOwner->GetElementProp(L"CAPOT"), 0);
    m_nIndex = m_box.GetSlot();
    m_nType = m_pOwner->GetType();
    m_nCode = m_pOwner->GetCode();
    m_nDirection = m_pOwner->GetEntryPort();
    const int subtype = static_cast<int>(m_nCode & 0xFF);

    // The catalogue code counts by its first three letters.
    const std::wstring* catalog = m_pOwner->GetRunProp(L"Catalog");
    const CRangeDrawTraits traits =
        DrawTraitsOf(catalog ? std::wstring_view(*catalog).substr(0, 3) : std::wstring_view());
    const int rating = IntOf(m_pOwner->GetRunProp(L"Calibre"), 0);
    m_bCoverOutlineWhole = traits.coverOutlineWhole;

    m_bPattern = m_nType == CDev::typeKit && m_nIndex == 6;
    // Bits 16 to 23 of the code are compared here, while the subtype is the low byte: 0x00640006
    // holds 100 and subtype 6.
    m_bSlantedElbow = m_nType == CDev::typeElbow && ((m_nCode >> 16) & 0xFF) == 100 && m_nIndex == 6;
    // Searching backwards from position 0 can match only at the start, so "JH" further on does not
    // count, and a missing reference fails as an empty text.
    m_bCappedJH = m_nType == CDev::typeBranch2 && HasBox(7) &&
        TextOf(m_pOwner->GetElementProp(L"Ref")).rfind(L"JH", 0) == 0;
    // Relies on the order of the type values in CDev: a type inserted between these two becomes
    // straight-like.
    m_bStraightLike = (m_nType >= CDev::typeStraight && m_nType <= CDev::typeBranch5) ||
        m_nType == CDev::typeElbowStraight;
    // Other kinds keep detail 0, which is what lets MakeTools give them three different shades.
    if (m_nKind == kindBars || m_nKind == kindFlexibleBars)
        m_nDetail = BarDetailOf(traits.barDetail, subtype);
    m_bSkip = m_nIndex == 6 && HasBox(7) &&
              (m_box.GetLength() == 0 || m_box.GetWidth() == 0 || m_box.GetHeight() == 0);
    // The style word carries the wire-frame mark in its top four bits and the colour in its low
    // 24: 0x10FF0000 is a blue wire frame.
    m_bWireFrame = (m_box.m_nStyle >> 28) != 0;
    m_bFlat = m_bWireFrame || CDrawingState::Get().m_bBlackAndWhite || m_nKind == kindDotted;

    if (traits.IsSpecialRating(rating))
        m_nStripeLevel = StripeLevelOf(traits.specialStripes, subtype);
}

// With single bars, slot 14 gives 1 for subtype 2 but 14 for subtype 6. A bar box in slot 10 or
// above never gets 0 here, so it is always painted in one flat colour.
int CBoxPainter::BarDetailOf(BarDetail detail, int subtype) const
{
    switch (detail) {
    case BarDetail::kSplitBars:
        return m_nIndex;
    case BarDetail::kSingleBars:
        return (m_nIndex == 14 || m_nIndex == 15) && subtype != 6 ? 1 : m_nIndex;
    case BarDetail::kPlain:
        break;
    }
    return 1;
}

int CBoxPainter::StripeLevelOf(SpecialStripes stripes, int subtype) const
{
    if (stripes == SpecialStripes::kWholeElement) {
        // Tested before the type, so a port box of a joint gets level 1, not 2.
        if (m_nIndex <= 5 || (m_nIndex == 6 && m_bStraightLike))
            return 1;
        if ((m_nType == CDev::typeSpecial && subtype != 0 && subtype != 16) || m_nType == CDev::typeJoint ||
                 (m_nType == CDev::typeStart && m_nIndex == 7 &&
                  (subtype == 0 || subtype == 1 || subtype == 2 || subtype == 6)))
            return 2;
        if (m_nType == CDev::typeKit &&
                 (m_nIndex == 10 || m_nIndex == 12 || m_nIndex == 14 || m_nIndex == 16))
            return 5;
    } else if (stripes == SpecialStripes::kSubtype7Starts && m_nType == CDev::typeStart && subtype == 7 &&
               m_nIndex >= 6) {
        return 2;
    }
    return 0;
}

void CBoxPainter::ChooseColours()
{
    const COLORREF word = m_box.m_nStyle & 0xFFFFFF;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const bool selected = m_box.m_bHighlight == 1 || m_box.m_bHighlight == 2;
    // Black and white comes first, so a selection does not show in the colours of this mode.
    if (CDrawingState::Get().m_bBlackAndWhite) {
        m_clrFill = kWhite;
        m_clrOutline = kBlack;
    } else if (m_bPattern) {
        m_clrFill = kWhite;
        // A white colour word would vanish against the white fill, so black replaces it.
        m_clrOutline = selected ? highlight : word == kWhite ? kBlack : word;
    } else {
        m_clrFill = word;
        m_clrOutline = kBlack;
        if (m_nType == CDev::typeTapOff && m_pDev)
            TapOffColours();
        // Comes after the tap-off colours: selection replaces their fill but leaves their outline,
        // except on a wire frame, which has no fill and can show the selection only by its
        // outline.
        if (selected) {
            m_clrFill = SelectedFill(highlight, m_box.m_bHighlight);
            if (m_bWireFrame)
                m_clrOutline = m_clrFill;
        }
    }
}

void CBoxPainter::TapOffColours()
{
    // The state word is only read here: the view clears the out-of-limits
    // flag when it leaves the modes that show it.
    const std::int32_t state = m_pDev->m_nLength;
    if (state & kTapOffSpacingKind) {
        m_clrOutline = kSpacingOutline;
        m_bFlat = true;
    }
    // Tested second, so its outline wins when both kind bits are set.
    if (state & kTapOffSecondKind) {
        m_clrOutline = kSecondKindOutline;
        m_bFlat = true;
    }
    const CPavinDoc* doc = m_pDev->GetDocument();
    if ((state & kTapOffOutOfLimits) && doc && edit_mode::ShowsFlaggedTapOffs(doc->GetEditMode())) {
        const CDesignApp* app = CDesignApp::Get();
        m_clrFill = app ? app->GetElementColor(kUnknownColour) : m_clrFill;
    }
}

void CBoxPainter::MakeTools()
{
    // Width 0 gives a pen one pixel wide; Windows draws the dotted style only at that width.
    m_penOutline.CreatePen(m_nKind == kindDotted ? PS_DOT : PS_SOLID, 0, m_clrOutline);
    // Shading would turn white into greys of 128 and 192, so all three brushes get the same
    // colour. The faces then no longer differ, which is why the box must be outlined.
    if (m_clrFill == kWhite || m_nDetail != 0) {
        for (CBrush& brush : m_brShade)
            brush.CreateSolidBrush(m_clrFill);
        m_bFlat = true;
    } else {
        m_brShade[0].CreateSolidBrush(m_clrFill);
        m_brShade[1].CreateSolidBrush(HalfShade(m_clrFill));
        m_brShade[2].CreateSolidBrush(ThreeQuarterShade(m_clrFill));
    }
    m_brStripe.CreateSolidBrush(RGB(0xD2, 0xD2, 0xD2));
    if (m_bPattern)
        MakePatternBrush();
    m_pOldPen = m_dc.SelectObject(&m_penOutline);
    m_pOldBrush = m_dc.SelectObject(&m_brShade[2]);
}

void CBoxPainter::MakePatternBrush()
{
    // The dots of the picture become the 0 bits of a monochrome tile, which
    // the brush paints in the text colour over the background colour.
    CBitmap picture;
    if (!picture.LoadBitmap(kPatternBitmap))
        return;
    const CPixelImage image = picture.GetImage();
    // Eight rows of two bytes, since the rows of a monochrome bitmap are aligned to 16 bits; only
    // the first byte of each holds pixels.
    std::array<std::uint8_t, 16> bits;
    // All bits start as background, so a picture smaller than 8 by 8 leaves the rest of the tile
    // without dots.
    bits.fill(0xFF);
    for (int y = 0; y < std::min(image.Height(), 8); ++y)
        for (int x = 0; x < std::min(image.Width(), 8); ++x) {
            const COLORREF pixel = image.GetPixel(x, y);
            // A pixel counts as a dot when its channels average below 128. The leftmost pixel is
            // the highest bit: a dot at x = 2 clears 0x20 and turns 0xFF into 0xDF.
            if (Red(pixel) + Green(pixel) + Blue(pixel) < 3 * 128)
                bits[static_cast<std::size_t>(2 * y)] &= static_cast<std::uint8_t>(~(0x80u >> x));
        }
    CBitmap tile;
    if (tile.CreateBitmap(8, 8, 1, 1, bits))
        m_brPattern.CreatePatternBrush(&tile);
}

bool CBoxPainter::PassesFaceTest(int face) const
{
    const bool paint = (m_box.GetFaceFlags(face) & CBox::kDrawBit) != 0;
    // Boxes 8 and 9 in colour are seen from the inside.
    const bool inside = (m_nIndex == 8 || m_nIndex == 9) && !m_bWireFrame;
    // For an inside view the test is reversed: the faces without the draw bit are the ones
    // painted.
    return inside ? !paint : paint;
}

CBoxPainter::Quad CBoxPainter::FacePolygon(int face) const
{
    Quad polygon;
    for (std::size_t i = 0; i < 4; ++i) {
        const C3DPoint& p = m_box.m_Projected[static_cast<std::size_t>(CBox::kFaceCorners[face][i])];
        // Truncates toward zero: 12.9 becomes 12 and -3.7 becomes -3.
        polygon[i] = CPoint(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
    }
    return polygon;
}

void CBoxPainter::PaintFace(int face)
{
    const bool paint = (m_box.GetFaceFlags(face) & CBox::kDrawBit) != 0;
    // Inside faces of detailed bars carry only their details.
    if (!paint && m_nDetail >= 10) {
        DetailFace(face);
        return;
    }
    CDxfRecorder::Get().SetLayer(m_strLayer);
    Quad polygon = FacePolygon(face);
    // May change the polygon, so it must come before the fill and the outline, which both use the
    // result. When it answers false the face gets no details either.
    if (!WedgePolygon(face, polygon))
        return;
    if (!m_bWireFrame)
        FillFace(face, polygon);
    if (m_nStripeLevel != 0)
        DrawStripe(face);
    if (m_bFlat)
        DrawOutline(face, polygon);
    DetailFace(face);
}

void CBoxPainter::DetailFace(int face)
{
    // A port box's face where it meets the neighbour carries nothing.
    if (m_nIndex <= 5 && face == m_nIndex)
        return;
    CFaceDetails(m_box, m_dc, m_facts).Draw(face, m_nDetail);
    CSupportPainter(m_box, m_nIndex).Draw(m_dc, face);
}

void CBoxPainter::FillQuad(const Quad& quad, CBrush* brush)
{
    // The former brush goes back before returning, because some callers pass a local brush that is
    // destroyed soon after.
    CBrush* old = m_dc.SelectObject(brush);
    m_dc.Polygon(quad.data(), 4);
    if (old)
        m_dc.SelectObject(old);
}

void CBoxPainter::FillFace(int face, const Quad& polygon)
{
    // Polygon would border each area with the current pen. The null pen stays selected for the
    // marks below as well, and the outline pen must be back before DrawOutline.
    CPen* pen = static_cast<CPen*>(m_dc.SelectStockObject(NULL_PEN));
    // Opposite faces share a shade: 1 and 5 full, 0 and 4 half, 2 and 3 three quarters.
    CBrush* brush = &m_brShade[static_cast<std::size_t>(kFaceShade[face])];
    // The entry face and its opposite stay plain, as does every face when the pattern brush could
    // not be made.
    if (m_bPattern && face != m_nDirection && face != Opposite(m_nDirection) && m_brPattern.IsCreated()) {
        brush = &m_brPattern;
        m_dc.SetTextColor(m_clrOutline);
        m_dc.SetBkColor(m_clrFill);
    }
    FillQuad(polygon, brush);
    DrawJointMark(face);
    DrawNeutralHatch(face, polygon);
    DrawCoverHatching(face, polygon);
    if (pen)
        m_dc.SelectObject(pen);
}
