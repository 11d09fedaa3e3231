#pragma once
// The colours page of the options sheet: eleven entries of element kinds,
// each editing one of the application's element colours, with two samples
// of the chosen colour. A colour too close to the selection highlight is
// refused. The fire-barrier and support colours have no entry: they pass
// through, except that Default resets them; Default keeps the tap-off
// colour.

#include "services/CAppSettings.h"
#include "app/COwnerDrawStatic.h"
#include "app/CTranslatedPage.h"

#include <array>
#include <string>

class CPageColors : public CTranslatedPage {
public:
    static constexpr UINT IDD = 132;
    static constexpr int IDC_LIST = 1003;
    static constexpr int IDC_DEFAULT = 1023;
    static constexpr int IDC_CHOOSE = 156;
    static constexpr int IDC_SAMPLE1 = 1024;
    static constexpr int IDC_SAMPLE2 = 1025;
    static constexpr UINT IDS_TOO_CLOSE = 31482;
    static constexpr UINT IDS_TOO_CLOSE_CAPTION = 31483;
    static constexpr UINT IDS_TAPOFF = 32023;
    static constexpr int kEntryCount = 11;

    CPageColors();

    // The colour an entry of the list edits.
    static CAppSettings::ElementColour EntryColour(int entry);
    // The text of an entry from the element kinds of the catalogue.
    static std::wstring EntryText(int entry);
    // Whether a colour lies within 10 of the highlight colour in every
    // channel (and would not show as selected).
    static bool IsTooCloseToHighlight(COLORREF colour, COLORREF highlight);

    // The thirteen colours, in the order of CAppSettings::ElementColour.
    std::array<COLORREF, CAppSettings::kElementColourCount> m_clrColors{};
    int m_nCurrent = 0;
    COLORREF m_clrSample1 = 0;
    COLORREF m_clrSample2 = 0;

    void OnReset() override;

protected:
    bool OnInitDialog() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

private:
    void OnSelChange();
    void OnChooseColor();
    void ShowCurrentColour();
    void RepaintSamples();

    COwnerDrawStatic m_wndSample1;
    COwnerDrawStatic m_wndSample2;
};
