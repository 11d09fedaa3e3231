/*
 * Runs a view's print or preview as a source of pages for the host. Print lets the view prepare
 * the job and hands it to the print services, which call back for the range, the start, the pages
 * and the end. Each callback that needs the view looks it up again through View, so a view that
 * has lost its window ends the job instead of being drawn.
 */
#include "platform/framework/CPrintJob.h"

#include "platform/framework/CDC.h"
#include "platform/core/CDocument.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CPrintServices.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"

CPrintJob::CPrintJob(CView& view, CPrintInfo info) : m_view(view.GetRef()), m_info(std::move(info)) {}

CView* CPrintJob::View() const
{
    auto* view = dynamic_cast<CView*>(m_view.Get());
    return view && view->HasWindow() ? view : nullptr;
}

bool CPrintJob::Print(CView& view, bool preview, bool direct)
{
    CPrintInfo info;
    info.m_bPreview = preview;
    info.m_bDirect = direct;
    if (CWinApp* app = AfxGetApp())
        info.m_settings = app->m_printSettings;
    if (!view.OnPreparePrinting(&info))
        return false;
    CPrintServices& printing = AfxGetHost().Printing();
    // The preview takes ownership of its job, while a print uses one on the stack that lasts only
    // for the call.
    if (preview)
        return printing.Preview(info.m_settings, std::make_unique<CPrintJob>(view, info), view.GetTopLevelParent());
    CPrintJob job(view, info);
    return printing.Print(info.m_settings, job);
}

bool CPrintJob::PrepareSettings(CPrintInfo& info)
{
    if (info.m_bPreview || info.m_bDirect)
        return true;
    CWinApp* app = AfxGetApp();
    CWnd* owner = app ? app->m_pMainWnd : nullptr;
    const std::optional<CPrintSettings> chosen =
        AfxGetHost().Printing().PrintDialog(info.m_settings, info.GetMinPage(), info.GetMaxPage(), owner);
    if (!chosen)
        return false;
    info.m_settings = *chosen;
    if (app) {
        // The printer and paper stay chosen for the next job.
        CPrintSettings kept = *chosen;
        // Page range, copies and output file belong to this one job; carried over, they would
        // silently limit or redirect the next.
        kept.pageRange = false;
        kept.copies = 1;
        kept.outputFile.clear();
        app->m_printSettings = kept;
    }
    return true;
}

std::wstring CPrintJob::GetTitle() const
{
    CView* view = View();
    CDocument* doc = view ? view->GetDocument() : nullptr;
    return doc ? doc->GetTitle() : std::wstring();
}

void CPrintJob::GetPageRange(UINT& minPage, UINT& maxPage) const
{
    // The host gets the range already narrowed to the user's choice, and PrintPage checks against
    // the same limits.
    minPage = m_info.GetFromPage();
    maxPage = m_info.GetToPage();
}

void CPrintJob::BeginPrinting(CDC& dc)
{
    m_info.m_bContinuePrinting = true;
    if (CView* view = View())
        view->OnBeginPrinting(&dc, &m_info);
}

bool CPrintJob::PrintPage(CDC& dc, UINT page)
{
    CView* view = View();
    if (!view || page < m_info.GetFromPage() || page > m_info.GetToPage())
        return false;
    m_info.m_nCurPage = page;
    m_info.m_rectDraw = dc.GetSurfaceRect();
    // Set anew for each page so that OnPrepareDC can clear it to say the page does not exist;
    // nothing is drawn then. The page number and area are filled in first because the view
    // receives them in the same call.
    m_info.m_bContinuePrinting = true;
    view->OnPrepareDC(&dc, &m_info);
    if (!m_info.m_bContinuePrinting)
        return false;
    view->OnPrint(&dc, &m_info);
    return true;
}

void CPrintJob::EndPrinting(CDC& dc)
{
    if (CView* view = View())
        view->OnEndPrinting(&dc, &m_info);
}
