#pragma once
// The settings file together with the values the program reads from it at
// start: user name, element colours, zoom and move steps, drawing options
// and the settings of the ten label kinds. The values keep what Read found
// until the options sheet or the design view change them.

#include "services/CSettingsFile.h"
#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <array>
#include <string>

class CAppSettings : public CSettingsFile {
public:
    // Element colours, in the order of m_clrElement.
    enum ElementColour : int {
        SystemJoint,
        UserJoint,
        PassThrough,
        Straight1,
        Straight2,
        Straight3,
        Straight4,
        Special,
        Ending,
        UnKnown,
        Tapoff,
        FireBarrier,
        Support,
        kElementColourCount
    };
    enum ZoomStep : int { ZoomIn, ZoomOut, ZoomAll };
    enum MoveStep : int { MoveLeft, MoveRight, MoveUp, MoveDown };
    // Label kinds and the prefixes of their keys in [Label].
    enum LabelKind : int { Branch, Dim, Pos, Bom, Run, Busbar, Text, Image, Cart, Dist, kLabelKindCount };

    CAppSettings();

    // Reads the start-up values, each key with its default: [User] Name,
    // [Colors], [Zooms], [Moves], [Design], [Database] Packaging and [Label].
    void Read();
    // The language: [Language] ID (default "033"). When that language's file
    // in `dbfDir` has no text 18, the language becomes "044" and is written
    // back.
    void ReadLanguageId(const std::wstring& dbfDir);

    // The display colour of element colour kind 0 to 14: 0 to 3 Straight1 to
    // Straight4, 4 Straight2 darkened to 80 %, 5 Ending, 6 Special,
    // 7 PassThrough, 8 black, 9 UserJoint, 10 UnKnown, 11 Tapoff,
    // 12 SystemJoint, 13 FireBarrier, 14 Support; any other kind Straight1.
    COLORREF GetElementColor(int kind) const;

    // The prefix of a label kind's keys ("Branch" ...).
    static const wchar_t* LabelPrefix(int kind);
    // The key of a label kind's font ("DimensionFont" and "PositionFont" for
    // kinds 1 and 2, else the prefix and "Font").
    static std::wstring LabelFontKey(int kind);
    // The default colour of an element colour.
    static COLORREF DefaultElementColor(int colour);

    std::wstring m_strLanguageId;
    std::wstring m_strUserName;
    std::array<COLORREF, kElementColourCount> m_clrElement{};
    std::array<double, 3> m_fZoom{};
    std::array<double, 4> m_fMove{};
    int m_nJointDebord = 0;
    int m_nRealJoint = 0;
    int m_nBoxDebord = 0;
    int m_nSupport = 0;
    int m_bImpFrm = 0;
    int m_bImpBW = 0;
    int m_bAffBW = 0;
    int m_bBackBuffer = 0;
    int m_bPackaging = 0;
    std::array<int, kLabelKindCount> m_bLabelVisible{};
    std::array<int, kLabelKindCount> m_bLabelOpaque{};
    std::array<LOGFONT, kLabelKindCount> m_lfLabelFont{};
    std::array<COLORREF, kLabelKindCount> m_clrLabelFont{};
    std::array<COLORREF, kLabelKindCount> m_clrLabelBkGrd{};
    std::array<int, kLabelKindCount> m_nLabelFlags{};

private:
    void ReadColours();
    void ReadSteps();
    void ReadDesign();
    void ReadLabels();
    // A key read as text and converted as a decimal integer (0 for no number).
    int ReadDecimal(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) const;
};
