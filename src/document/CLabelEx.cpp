/*
 * Gives labels with their own font and colours a starting style and reads and writes the record
 * that follows the plain label record. The constructor copies from a CLabelStyle, by default one
 * built from the table below. SerializeEx handles the extra fields, and only a distance label goes
 * on to its two ends. TakeBase, with withBase false, serves a base record already read into a
 * plain label.
 */
#include "document/CLabelEx.h"

#include "services/TextUtilities.h"
#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

namespace {

struct KindDefaults {
    int visible;
    int opaque;
    const wchar_t* font;
    COLORREF text;
    std::uint32_t flags;
};

constexpr COLORREF Rgb(int r, int g, int b)
{
    // Red sits in the low byte: Rgb(128, 0, 0) gives 0x000080 and Rgb(0, 0, 255) gives 0xFF0000.
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

// One row per kind in the order of CLabel::Kind, because Default indexes the table by kind.
constexpr KindDefaults kDefaults[CLabel::kKindCount] = {
    {1, 0, L"Arial,9,0", Rgb(0, 0, 0), 0},   {1, 0, L"Arial,7,0", Rgb(0, 0, 255), 0},
    {1, 1, L"Arial,8,0", Rgb(0, 0, 0), 0},   {0, 0, L"Arial,9,0", Rgb(0, 0, 0), 0},
    {1, 0, L"Arial,9,0", Rgb(0, 0, 0), 0},   {0, 0, L"Arial,9,0", Rgb(0, 0, 0), 0},
    {1, 0, L"Arial,10,0", Rgb(0, 0, 0), 16}, {1, 0, L"", 0, 0},
    {0, 1, L"Arial,9,0", Rgb(0, 0, 0), 0},   {1, 0, L"Arial,9,0", Rgb(128, 0, 0), 0}};

} // namespace

CLabelStyle CLabelStyle::Default(int kind)
{
    CLabelStyle style;
    // A kind outside the table, such as -1 or 10, takes the text label's row instead of reading
    // past the array.
    const KindDefaults& d = kDefaults[kind >= 0 && kind < CLabel::kKindCount ? kind : CLabel::kindText];
    style.m_bVisible = d.visible;
    style.m_bOpaque = d.opaque;
    style.m_lfFont = TextToLogFont(d.font);
    style.m_clrFont = d.text;
    style.m_clrBack = Rgb(255, 255, 255);
    style.m_nFlags = d.flags;
    return style;
}

CLabelEx::CLabelEx(int kind) : CLabelEx(kind, CLabelStyle::Default(kind)) {}

CLabelEx::CLabelEx(int kind, const CLabelStyle& style) : CLabel(kind)
{
    if (kind == kindImage) {
        // A picture keeps its two scales in the colour fields, so the return below must come
        // before the style's colours are copied.
        m_clrText = 100;
        m_clrBack = 100;
        return;
    }
    m_lfFont = style.m_lfFont;
    m_clrText = style.m_clrFont;
    m_nOpaque = static_cast<std::uint32_t>(style.m_bOpaque);
    m_clrBack = style.m_clrBack;
    m_nFlags = style.m_nFlags & ~flagOnElement;
    if (kind == kindDist)
        m_strText = L"<Length>";
}

void CLabelEx::Serialize(CArchive& ar, CPavinDoc& doc) { SerializeEx(ar, doc, true); }

void CLabelEx::TakeBase(const CLabel& base)
{
    m_nFlags = base.m_nFlags;
    m_strText = base.m_strText;
    m_nOffsetX = base.m_nOffsetX;
    m_nOffsetY = base.m_nOffsetY;
    m_ptPosition = base.m_ptPosition;
    m_pBoundRun = base.m_pBoundRun;
}

void CLabelEx::SerializeEx(CArchive& ar, CPavinDoc& doc, bool withBase)
{
    if (withBase)
        CLabel::Serialize(ar, doc);
    if (ar.IsStoring()) {
        ar << m_nOpaque << LogFontToText(m_lfFont) << static_cast<std::uint32_t>(m_clrText)
           << static_cast<std::uint32_t>(m_clrBack);
        if (m_nKind != kindDist)
            return;
        ar << m_nEndBox[0] << m_nEndPoint[0] << m_nEndBox[1] << m_nEndPoint[1];
        m_ptAnchor[2].Serialize(ar);
        for (const CDev* end : m_pEnd) {
            // An end is stored as run position and element index, since pointers mean nothing in a
            // file. An end without a listed run is written with run -1, which loading turns into
            // no end.
            const int run = end && end->m_pRun ? doc.FindRun(end->m_pRun) : -1;
            const int number = end ? end->GetIndexInRun() : -1;
            ar << static_cast<std::int32_t>(run) << static_cast<std::int32_t>(number < 0 ? 0 : number);
        }
        return;
    }
    std::wstring font;
    std::uint32_t text = 0, back = 0;
    ar >> m_nOpaque >> font >> text >> back;
    m_lfFont = TextToLogFont(font);
    m_clrText = text;
    m_clrBack = back;
    if (m_nKind != kindDist)
        return;
    ar >> m_nEndBox[0] >> m_nEndPoint[0] >> m_nEndBox[1] >> m_nEndPoint[1];
    m_ptAnchor[2].Serialize(ar);
    for (CDev*& end : m_pEnd) {
        std::int32_t run = 0, number = 0;
        ar >> run >> number;
        end = nullptr;
        // Both numbers are already read here, so skipping a bad pair leaves the archive at the
        // next end. The runs must be loaded before the label, or its ends stay null.
        if (run < 0 || run >= doc.GetRunCount())
            continue;
        const auto& elements = doc.GetRun(run)->GetElements();
        if (number >= 0 && number < static_cast<std::int32_t>(elements.size()))
            end = elements[static_cast<std::size_t>(number)].get();
    }
}
