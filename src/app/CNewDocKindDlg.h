#pragma once
// The choice of the kind of new work (dialog 248): three large buttons,
// pricing by linear metre, pricing by reference and graphic design, each
// above its picture. Only the kinds allowed are offered, the dialog closing
// up around the buttons left; when only one kind is allowed the dialog ends
// at once with it, before it shows.
//
// Result: kLinear, kReference or kDesign; IDCANCEL when the user closed it.

#include "platform/framework/CDialog.h"
#include "platform/framework/CFont.h"

#include <string>

class CNewDocKindDlg : public CDialog {
public:
    static constexpr UINT IDD = 248;
    static constexpr int kLinear = 10;
    static constexpr int kReference = 20;
    static constexpr int kDesign = 30;
    // The buttons and their pictures.
    static constexpr int IDC_LINEAR = 1117;
    static constexpr int IDC_REFERENCE = 1119;
    static constexpr int IDC_DESIGN = 1118;
    static constexpr int IDC_LINEAR_PICTURE = 1216;
    static constexpr int IDC_REFERENCE_PICTURE = 1218;
    static constexpr int IDC_DESIGN_PICTURE = 1217;
    // The button texts (string table) and the caption (File New's prompt).
    static constexpr UINT IDS_LINEAR = 31000;
    static constexpr UINT IDS_REFERENCE = 32000;
    static constexpr UINT IDS_DESIGN = 30151;
    static constexpr UINT IDS_CAPTION = 57600;

    explicit CNewDocKindDlg(CWnd* parent = nullptr);

    // The kinds allowed; set before the dialog runs.
    bool m_bLinear = true;
    bool m_bRef = true;
    bool m_bDesign = true;
    std::wstring m_strCaption;
    CFont m_font;

    // The one kind left when only one is allowed, else 0.
    int OnlyKind() const;

protected:
    bool OnInitDialog() override;

private:
    // Hides the button and its picture.
    void HideKind(int button, int picture);
    // Moves the controls left by dx.
    void MoveLeft(std::initializer_list<int> ids, int dx);
    // Makes the dialog narrower by dx.
    void Narrow(int dx);
    CRect ItemRect(int id) const;
};
