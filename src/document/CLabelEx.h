#pragma once
// A label of kinds 6 to 9: a text, an image, the title block or a measured
// distance, with its own font, colours and background.

#include "document/CLabel.h"
#include "platform/core/CPixelImage.h"
#include "platform/core/LogFont.h"

#include <array>
#include <memory>
#include <vector>

// The settings a new label of one kind starts from.
struct CLabelStyle {
    int m_bVisible = 1;
    int m_bOpaque = 0;
    LOGFONT m_lfFont;             // height in points
    COLORREF m_clrFont = 0;
    COLORREF m_clrBack = 0xFFFFFF;
    std::uint32_t m_nFlags = 0;

    // The program's defaults of a kind ([Label] keys missing).
    static CLabelStyle Default(int kind);
};

class CLabelEx : public CLabel {
public:
    // Kind 7: both scales 100. Other kinds: the font, colours, opaque flag
    // and flags (without 0x100) of the style given, by default the
    // program's defaults of the kind (a label the user makes starts from
    // the kind's settings: the view passes those); kind 9 the text
    // "<Length>".
    explicit CLabelEx(int kind);
    CLabelEx(int kind, const CLabelStyle& style);

    void Serialize(CArchive& ar, CPavinDoc& doc) override;
    // The extended record, after the label record when `withBase`: opaque
    // word, font (in its settings text form), the two colours and, for a
    // distance, its two ends.
    void SerializeEx(CArchive& ar, CPavinDoc& doc, bool withBase);
    // Takes the label record's fields from a plain label read before.
    void TakeBase(const CLabel& base);

    std::uint32_t m_nOpaque = 0;
    LOGFONT m_lfFont;
    COLORREF m_clrText = 0; // kind 7: horizontal scale in percent
    COLORREF m_clrBack = 0; // kind 7: vertical scale in percent
    std::int32_t m_nFontHeight = 0;
    std::array<CDev*, 2> m_pEnd{};
    std::array<std::int32_t, 2> m_nEndBox{};
    std::array<std::int32_t, 2> m_nEndPoint{};

    // A picture label's decoded picture and the path it came from (not in
    // the file): opened again only when the path changes.
    std::shared_ptr<const CPixelImage> m_pPicture;
    // The file's colour table (none for true colour without one), and the
    // picture in those colours alone, made for a display of 256 colours.
    std::vector<COLORREF> m_pictureColours;
    std::shared_ptr<const CPixelImage> m_pPalettePicture;
    std::wstring m_strPicturePath;
    bool m_bPictureTried = false;
};
