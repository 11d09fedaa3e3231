#pragma once
// The lighting range guide (dialog 30743): a small decision diagram, texts
// in four columns with arrows down to one button per range ("JDP", "JBB",
// "JBA"). Pressing a button (or Enter on it) chooses that range.
//
// Used on its own as a modal dialog of the reference pricing form, or
// embedded as the last page of the lighting calculation wizard: there the
// "JDP" column is hidden, a range button posts OK to the wizard (which
// finishes) and Cancel posts Cancel to it (which goes back a page).

#include "app/COwnerDrawStatic.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CFont.h"

#include <array>
#include <string>
#include <vector>

class CBrush;

// The arrow of a column, drawn into a w + 1 by h + 1 box: the outline and
// the shading of its shaft, one vertical line per pixel column.
struct CGuideArrow {
    struct Shade {
        int x;
        int bottom; // the line runs from y 0 down to this row
        COLORREF colour;
    };
    std::vector<CPoint> outline;
    std::vector<Shade> shading;

    static CGuideArrow Make(int width, int height, COLORREF colour);
};

class CLightingGuideDlg : public CDialog {
public:
    static constexpr UINT IDD = 30743;
    static constexpr int IDC_HEADING = 1527;
    static constexpr int IDC_INTRO = 1501;
    static constexpr int IDC_QUESTION = 1503;
    static constexpr std::array<int, 5> kColumnTexts = {1505, 1509, 1511, 1512, 1515};
    static constexpr std::array<int, 4> kArrows = {1529, 1535, 1536, 1537};
    static constexpr int IDC_JDP = 1528;
    static constexpr int IDC_JBB = 1530;
    static constexpr int IDC_JBA = 1531;
    // The choice before creation that marks the embedded use.
    static constexpr int kEmbedded = 9;

    explicit CLightingGuideDlg(CWnd* parent = nullptr);

    // Range index in the reference configuration: 0 JDP, 1 JBA, 2 JBB, -1
    // none (9 before an embedded creation).
    int m_nChoice = -1;
    CBrush* m_pBrHeading = nullptr;
    CBrush* m_pBrStatic = nullptr;
    CBrush* m_pBrOther = nullptr;
    // Whether the JDP, JBB and JBA buttons are enabled.
    std::array<bool, 3> m_bEnable{true, true, true};

    // Creates the guide as a plain child window of the wizard.
    bool CreateEmbedded(CWnd* parent);
    bool IsEmbedded() const { return (GetStyle() & WS_CHILD) != 0; }
    // The range index of a button's caption ("JDP", "JBB", "JBA" in its
    // first three characters); -1 for any other.
    static int ChoiceOf(const std::wstring& caption);

    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

private:
    void ApplyColours();
    void LayOutEmbedded();

    std::array<COwnerDrawStatic, 4> m_arrows;
    CFont m_headingFont;
    std::wstring m_strCaption;
};
