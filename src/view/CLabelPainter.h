#pragma once
// The drawing state of the label painter, one set per process (used on the
// user-interface thread only) and reused for every label: the font, pen and
// brush of the kind being drawn, the selection pen, the text and background
// colours and opaque flag, the margins MX and MY (a thirtieth of an inch in
// device pixels), the title block's rectangle of the last paint, and each
// kind's font height as last measured on the screen, in logical units, which
// printing uses so that printed labels keep their size against the drawing.

#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <array>
#include <string>
#include <unordered_map>

class CDC;
class CLabel;
class CPavinDoc;

class CLabelPainter {
public:
    static CLabelPainter& Get();

    // Prepares the context for a kind, or for one text or distance label
    // (their own font, colours and opaque flag): font, colours, pen, brush,
    // margins and the kind's DXF layer.
    void SetUp(CDC& dc, int kind, CLabel* label);
    // The extent of a text in the font set up last (device pixels), measured
    // once per set-up.
    CSize TextExtent(CDC& dc, const std::wstring& text);
    // The logical font height kept for a kind (0 before the first screen
    // drawing).
    int KindFontHeight(int kind) const;

    int m_nMX = 1;
    int m_nMY = 1;
    COLORREF m_clrText = static_cast<COLORREF>(-1); // -1: no set-up yet
    COLORREF m_clrBack = 0xFFFFFF;
    bool m_bOpaque = false;
    CRect m_rcTitleBlock;
    CPen m_selectionPen;
    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
    // The pixel height of the font selected last (device units).
    int m_nPixelHeight = 0;

private:
    CLabelPainter() = default;
    std::array<int, 10> m_kindFontHeight{};
    std::unordered_map<std::wstring, CSize> m_extents;
};

// The DXF layer of a label kind and its colour number.
const wchar_t* LabelLayer(int kind);
int LabelLayerColour(int kind);
