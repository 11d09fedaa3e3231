/*
 * Carries out the plan of a CMessageBoxDlg on real controls and ends the modal loop with the
 * button pressed. OnInitDialog reads the created layout, measures the message, lets the box
 * compute the setup, then places the controls and resizes the window. Yes and No end the dialog
 * directly, while OK goes through OnOK so that the input text is kept.
 */
#include "app/CMessageBoxWnd.h"

#include "platform/framework/CClientDC.h"
#include "platform/framework/CStatic.h"

#include <algorithm>

CMessageBoxWnd::CMessageBoxWnd(CMessageBoxDlg& box) : CDialog(CMessageBoxDlg::IDD), m_box(box)
{
    MapCommand(IDYES, [this] { EndDialog(IDYES); });
    MapCommand(IDNO, [this] { EndDialog(IDNO); });
}

// Gives the rectangle in client coordinates, the ones MoveWindow takes for a child; a missing item
// gives an empty one.
CRect CMessageBoxWnd::ItemRect(int id) const
{
    CRect rect;
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CMessageBoxWnd::PlaceItem(int id, const CRect& rect, bool shown)
{
    if (CWnd* item = GetDlgItem(id)) {
        item->MoveWindow(rect, false);
        item->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

CSize CMessageBoxWnd::MeasureMessage()
{
    CClientDC dc(this);
    TEXTMETRIC metrics;
    const int lineHeight = dc.GetTextMetrics(&metrics) ? metrics.tmHeight : 0;
    CSize extent;
    for (const std::wstring& line : m_box.MessageLines()) {
        const CSize size = dc.GetTextExtent(line);
        extent.cx = std::max(extent.cx, size.cx);
        // A blank line still takes up a row, so it counts with the font's line height.
        extent.cy += line.empty() ? lineHeight : size.cy;
    }
    return extent;
}

bool CMessageBoxWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(CMessageBoxDlg::IDC_MESSAGE, m_box.m_strText);
    SetWindowText(m_box.m_strCaption);

    // All rectangles are read before the first PlaceItem, as InitDialog works from the sizes as
    // created.
    CMessageBoxDlg::CLayout created;
    CRect client;
    GetClientRect(&client);
    created.dialog = client.Size();
    created.ok = ItemRect(IDOK);
    created.yes = ItemRect(IDYES);
    created.no = ItemRect(IDNO);
    created.cancel = ItemRect(IDCANCEL);
    created.message = ItemRect(CMessageBoxDlg::IDC_MESSAGE);
    created.edit = ItemRect(CMessageBoxDlg::IDC_EDIT);
    const CMessageBoxDlg::CSetup setup = m_box.InitDialog(created, MeasureMessage());
    const CMessageBoxDlg::CLayout& layout = setup.layout;

    PlaceItem(IDOK, layout.ok, setup.okShown);
    PlaceItem(IDYES, layout.yes, setup.yesShown);
    PlaceItem(IDNO, layout.no, setup.noShown);
    PlaceItem(IDCANCEL, layout.cancel, setup.cancelShown);
    PlaceItem(CMessageBoxDlg::IDC_MESSAGE, layout.message, true);
    PlaceItem(CMessageBoxDlg::IDC_EDIT, layout.edit, setup.editShown);
    if (setup.editShown)
        SetDlgItemText(CMessageBoxDlg::IDC_EDIT, m_box.m_strEdit);
    if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(CMessageBoxDlg::IDC_ICON)))
        icon->SetIcon(static_cast<UINT>(setup.icon));

    // The window keeps its frame around the new client size.
    CRect window;
    GetWindowRect(&window);
    // A window 416 wide with a client width of 400 and a new client width of 280 becomes 296.
    SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + layout.dialog.cx,
                 window.Height() - client.Height() + layout.dialog.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centring depends on the final size, so it follows the resize.
    CenterWindow();

    SetDefID(static_cast<UINT>(setup.defaultButton));
    if (setup.focus != 0)
        GotoDlgCtrl(GetDlgItem(setup.focus));
    return setup.result;
}

void CMessageBoxWnd::OnOK()
{
    // The box answers IDYES when OK is hidden, so the default id 1 means Yes in a Yes/No box.
    CWnd* ok = GetDlgItem(IDOK);
    EndDialog(m_box.OnOK(GetDlgItemText(CMessageBoxDlg::IDC_EDIT), ok && ok->IsWindowVisible()));
}
