/*
 * Offers the kinds of new work that the flags allow and ends with the code of the button pressed.
 * OnInitDialog first asks OnlyKind, and ends the dialog if there is nothing to choose. Otherwise
 * it sets the texts, takes out a disallowed kind by hiding, shifting and narrowing, and applies
 * the language font.
 */
#include "app/CNewDocKindDlg.h"

#include "services/CLanguageUi.h"
#include "platform/framework/CClientDC.h"
#include "platform/core/FrameworkText.h"

CNewDocKindDlg::CNewDocKindDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(IDC_LINEAR, [this] { EndDialog(kLinear); });
    MapCommand(IDC_REFERENCE, [this] { EndDialog(kReference); });
    MapCommand(IDC_DESIGN, [this] { EndDialog(kDesign); });
}

// Tests the flags in turn; with linear and reference both off the answer is design, without
// looking at m_bDesign.
int CNewDocKindDlg::OnlyKind() const
{
    if (!m_bLinear && !m_bRef)
        return kDesign;
    if (!m_bLinear && m_bRef && !m_bDesign)
        return kReference;
    if (m_bLinear && !m_bRef && !m_bDesign)
        return kLinear;
    return 0;
}

CRect CNewDocKindDlg::ItemRect(int id) const
{
    CRect rect;
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CNewDocKindDlg::HideKind(int button, int picture)
{
    for (int id : {button, picture})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
}

void CNewDocKindDlg::MoveLeft(std::initializer_list<int> ids, int dx)
{
    for (int id : ids) {
        CRect rect = ItemRect(id);
        rect.OffsetRect(-dx, 0);
        if (CWnd* item = GetDlgItem(id))
            item->MoveWindow(rect, false);
    }
}

void CNewDocKindDlg::Narrow(int dx)
{
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() - dx, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

bool CNewDocKindDlg::OnInitDialog()
{
    if (const int only = OnlyKind()) {
        EndDialog(only);
        return true;
    }
    CDialog::OnInitDialog();
    const std::wstring caption = AfxLoadString(IDS_CAPTION);
    // The caption is the part before the first line feed, or the whole text when there is none.
    SetWindowText(caption.substr(0, caption.find(L'\n')));
    SetDlgItemText(IDC_LINEAR, L"\n" + AfxLoadString(IDS_LINEAR) + L"\n");
    SetDlgItemText(IDC_REFERENCE, L"\n" + AfxLoadString(IDS_REFERENCE) + L"\n");
    SetDlgItemText(IDC_DESIGN, L"\n" + AfxLoadString(IDS_DESIGN) + L"\n");

    // OnlyKind has already ended the cases with fewer than two kinds, so at most one of the three
    // blocks below runs.
    if (!m_bLinear) {
        // The step between columns, taken before anything moves: with columns at 10, 110 and 210,
        // dx is 100, so reference lands at 10 and design at 110.
        const int dx = ItemRect(IDC_REFERENCE).left - ItemRect(IDC_LINEAR).left;
        HideKind(IDC_LINEAR, IDC_LINEAR_PICTURE);
        MoveLeft({IDC_REFERENCE, IDC_DESIGN, IDC_REFERENCE_PICTURE, IDC_DESIGN_PICTURE}, dx);
        Narrow(dx);
    }
    if (!m_bRef) {
        const int dx = ItemRect(IDC_DESIGN).left - ItemRect(IDC_REFERENCE).left;
        HideKind(IDC_REFERENCE, IDC_REFERENCE_PICTURE);
        MoveLeft({IDC_DESIGN, IDC_DESIGN_PICTURE}, dx);
        Narrow(dx);
    }
    if (!m_bDesign) {
        // The right side keeps the margin of the left side.
        HideKind(IDC_DESIGN, IDC_DESIGN_PICTURE);
        const CRect last = ItemRect(m_bRef ? IDC_REFERENCE : IDC_LINEAR);
        const int margin = ItemRect(IDC_LINEAR).left;
        CRect client;
        GetClientRect(&client);
        // With a client width of 320, the last button ending at 200 and a margin of 10, the dialog
        // loses 110 and its client becomes 210.
        Narrow(client.right - (last.right + margin));
    }

    if (theLanguageUi.m_bActive) {
        LOGFONT font = CLanguageUi::MakeLogFont(theLanguageUi.m_font);
        // CreatePointFontIndirect reads the height in tenths of a point, so this is 12 points.
        font.lfHeight = 120;
        CClientDC dc(this);
        if (m_font.CreatePointFontIndirect(&font, &dc)) {
            SetFont(&m_font, false);
            SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(&m_font), 0, true);
        }
        // The window manager draws the caption: the window keeps its text.
        m_strCaption = GetWindowText();
    }
    return true;
}
