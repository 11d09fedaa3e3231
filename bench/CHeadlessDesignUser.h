#pragma once
// The program on the headless host with a new design, driven as a user
// does: the start-up's choice answered "design", the calculation-errors
// dialog closed, the run page's lists chosen from and clicks in the design
// view. The benchmarks that go through a whole design share it.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "document/C3DPoint.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CPropDialog.h"
#include "properties/CPropPage.h"
#include "properties/CRunCatalogPage.h"
#include "runs/CRun.h"
#include "view/CCalcErrorDlg.h"
#include "view/CPavinView.h"

#include "support/DataHome.h"

#include <stdexcept>
#include <string>

class CHeadlessDesignUser {
public:
    CHeadlessDesignUser()
    {
        m_app.SetProgramPath(qlm::test::CDataHome::ProgramPath());
        m_host.OnModal(CNewDocKindDlg::IDD, [](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
        m_host.OnModal(CCalcErrorDlg::IDD, [](CDialog& d) { d.EndDialog(IDCANCEL); });
    }
    ~CHeadlessDesignUser()
    {
        if (CPropDialog* window = CPropDialog::Get())
            window->DestroyWindow();
        if (m_app.m_pMainWnd && m_app.m_pMainWnd->HasWindow())
            m_app.m_pMainWnd->DestroyWindow();
        m_app.ExitInstance();
    }
    CHeadlessDesignUser(const CHeadlessDesignUser&) = delete;
    CHeadlessDesignUser& operator=(const CHeadlessDesignUser&) = delete;

    // The program started on a new design.
    void StartUp()
    {
        if (!m_app.InitInstance())
            throw std::runtime_error("the program did not start");
        CMDIChildWnd* child = m_app.GetMainFrame()->MDIGetActive();
        m_doc = child ? dynamic_cast<CPavinDoc*>(child->GetActiveDocument()) : nullptr;
        for (int i = 0; m_doc && !m_view && m_doc->GetView(i); ++i)
            m_view = dynamic_cast<CPavinView*>(m_doc->GetView(i));
        if (!m_view)
            throw std::runtime_error("no design view");
    }
    // The current run made a JT 2500 A run on its page, and its start
    // placed a little below the focus, as the first click of a run.
    void StartJta2500Run()
    {
        CPropDialog::Show();
        m_doc->GetCurrentRun()->NotifyPropWindow(CPropWindowLink::msgShow);
        Choose(CRunCatalogPage::kCatalog, L"JTA : JT busway");
        Choose(CRunCatalogPage::kRating, L"2500 A");
        const CPoint focus = At(m_doc->GetFocus());
        Click(CPoint(focus.x, focus.y + 120));
        CHeadlessUser::PressKey(*m_view, VK_RETURN);
    }
    // A click in the design view at the point of the design.
    void ClickAt(const C3DPoint& point) { Click(At(point)); }

    CHeadlessHost& Host() { return m_host; }
    CPavinDoc& Doc() { return *m_doc; }
    CPavinView& View() { return *m_view; }

private:
    CPoint At(const C3DPoint& point) const { return m_view->ToDevice(m_doc->GetScene().Project(point)); }
    void Click(CPoint point)
    {
        CHeadlessUser::MouseMessage(*m_view, WM_LBUTTONDOWN, point, MK_LBUTTON);
        CHeadlessUser::MouseMessage(*m_view, WM_LBUTTONUP, point, 0);
    }
    // Selects the entry that starts with `text` in the shown run page's list.
    void Choose(int control, const std::wstring& text)
    {
        CPropPage* page = CPropDialog::Get() ? CPropDialog::Get()->GetCurrentPage() : nullptr;
        auto* list = page ? dynamic_cast<CComboBox*>(page->GetDlgItem(control)) : nullptr;
        if (!list)
            throw std::runtime_error("no run page list");
        int index = -1;
        for (int i = 0; index < 0 && i < list->GetCount(); ++i)
            if (list->GetLBText(i).starts_with(text))
                index = i;
        if (index < 0 || !CHeadlessUser::SelectItem(*list, index))
            throw std::runtime_error("no such list entry");
        m_host.PumpMessages();
    }

    CHeadlessHost m_host;
    CQuillmarApp m_app;
    CPavinDoc* m_doc = nullptr;
    CPavinView* m_view = nullptr;
};
