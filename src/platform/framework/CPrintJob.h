#pragma once
// A view's print job: the framework's print and preview commands. The view
// chooses its pages (OnPreparePrinting), the user the printer (print
// dialog), and the host then asks for the pages one by one; each is drawn by
// the view (OnPrepareDC, OnPrint) on the printer's context. A preview draws
// the same pages on the preview's context.

#include "platform/framework/CPageSource.h"
#include "platform/framework/CPrintInfo.h"
#include "platform/framework/CWnd.h"

class CView;

class CPrintJob : public CPageSource {
public:
    CPrintJob(CView& view, CPrintInfo info);

    // Prints the view (or shows its preview), starting from the
    // application's print settings; a direct print shows no print dialog.
    // False when the view or the user cancelled, or the host could not
    // print.
    static bool Print(CView& view, bool preview, bool direct = false);
    // The print dialog for the job (not for a preview or a direct print):
    // info's settings become those the user chose; false when cancelled.
    static bool PrepareSettings(CPrintInfo& info);

    const CPrintInfo& GetInfo() const { return m_info; }

    std::wstring GetTitle() const override;
    void GetPageRange(UINT& minPage, UINT& maxPage) const override;
    void BeginPrinting(CDC& dc) override;
    bool PrintPage(CDC& dc, UINT page) override;
    void EndPrinting(CDC& dc) override;

private:
    CView* View() const;

    CWndRef m_view;
    CPrintInfo m_info;
};
