/*
 * Lets the user set a document's global price coefficient directly, as a percentage off, or
 * through a wished total. The coefficient and percentage fields rewrite each other while one is
 * typed in. OnApply turns a changed total into a coefficient, stores the coefficient in the
 * document, recomputes, and refreshes the fields and then the views. m_bUpdating stops the two
 * tied fields from answering each other, and m_bBusy keeps the dialog open while a field's message
 * or the cost summary takes the activation.
 */
#include "app/CPriceCoefDlg.h"

#include "app/LanguageWindows.h"
#include "services/TextUtilities.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DataExchange.h"
#include "bomdata/CBillOfMaterials.h"
#include "runs/CRun.h"

#include <cmath>
#include <optional>

CPriceCoefDlg::CPriceCoefDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapControl(BN_CLICKED, IDC_APPLY, [this] { OnApply(); });
    MapControl(BN_CLICKED, IDC_COST_SUMMARY, [this] { OnCostSummary(); });
    MapControl(EN_CHANGE, IDC_PERCENT, [this] { OnCoefFromPercent(); });
    // Leaving a field recomputes it from the other one, which rounds it to what both can show: a
    // typed 0.8756 gives 12.4 percent and becomes 0.876 on leaving.
    MapControl(EN_KILLFOCUS, IDC_COEF, [this] { OnCoefFromPercent(); });
    MapControl(EN_CHANGE, IDC_COEF, [this] { OnPercentFromCoef(); });
    MapControl(EN_KILLFOCUS, IDC_PERCENT, [this] { OnPercentFromCoef(); });
}

std::unique_ptr<CPriceCoefDlg> CPriceCoefDlg::MakeFor(CPavinDoc& doc)
{
    auto dialog = std::make_unique<CPriceCoefDlg>();
    dialog->m_pDoc = &doc;
    return dialog;
}

void CPriceCoefDlg::Show()
{
    std::optional<CRect> last;
    // A window already open is destroyed and built anew, so that OnInitDialog reads the document
    // again; its position is taken first.
    if (HasWindow()) {
        CRect rect;
        GetWindowRect(&rect);
        last = rect;
        DestroyWindow();
    }
    CWinApp* app = AfxGetApp();
    if (!Create(IDD, app ? app->m_pMainWnd : nullptr))
        return;
    if (last)
        SetWindowPos(nullptr, last->left, last->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(SW_SHOW);
}

void CPriceCoefDlg::Close()
{
    if (HasWindow())
        DestroyWindow();
}

void CPriceCoefDlg::DoDataExchange(CDataExchange* pDX)
{
    // A refused field brings up a message box, which deactivates the dialog; without the flag
    // OnActivate would close it.
    m_bBusy = 1;
    // A refused field ends the exchange by a throw: the flag must not stay.
    struct BusyReset {
        int& flag;
        ~BusyReset() { flag = 0; }
    } reset{m_bBusy};
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COEF, m_fCoef);
    DDX_Text(pDX, IDC_WEIGHT, m_strWeight);
    DDX_Text(pDX, IDC_TOTAL, m_strTotal);
    DDX_Text(pDX, IDC_TIME, m_strTime);
    DDX_Text(pDX, IDC_PERCENT, m_fPercent);
    if (!pDX->m_bSaveAndValidate && m_pDoc) {
        // These writes come last because the exchanges above can trigger the tied fields' change
        // handlers. The document's coefficient has the final word: 0.875 shows as 0.875 and 12.5.
        const double coef = m_pDoc->GetGlobalCoef();
        WriteTied(IDC_COEF, qlm::FormatText(L"%.3f", coef));
        WriteTied(IDC_PERCENT, qlm::FormatText(L"%.1f", (1.0 - coef) * 100.0));
    }
}

bool CPriceCoefDlg::OnInitDialog()
{
    if (m_pDoc)
        SetWindowText(GetWindowText() + L"  [" + m_pDoc->GetTitle() + L"]");
    if (m_pDoc)
        m_fCoef = m_pDoc->GetGlobalCoef();
    CDialog::OnInitDialog();
    if (m_pDoc) {
        const std::wstring* date = m_pDoc->GetDocProp(L"BaseDate");
        const std::wstring* money = m_pDoc->GetDocProp(L"BaseMoney");
        SetDlgItemText(IDC_BASE_DATE, date ? *date : L"");
        SetDlgItemText(IDC_BASE_MONEY, money ? *money : L"");
    }
    // With no last total, OnApply cannot take the text in the total field for a wish and just
    // fills the fields.
    m_strLastTotal.clear();
    OnApply();
    // The price list's fields keep the dialog's own font.
    CWnd* date = GetDlgItem(IDC_BASE_DATE);
    CWnd* money = GetDlgItem(IDC_BASE_MONEY);
    const CFont* font = date ? date->GetFont() : nullptr;
    ApplyLanguageFont(this, &m_strCaption);
    if (font) {
        date->SetFont(font);
        if (money)
            money->SetFont(font);
    }
    if (auto* info = dynamic_cast<CButton*>(GetDlgItem(IDC_COST_SUMMARY)))
        info->SetBitmap(kInfoBitmap);
    const int entries = m_pDoc ? m_pDoc->CompareRunCosts(2) : 0;
    if (CWnd* info = GetDlgItem(IDC_COST_SUMMARY))
        info->ShowWindow(entries != 0 ? SW_SHOW : SW_HIDE);
    return true;
}

void CPriceCoefDlg::OnOK()
{
    // The base class is not called, so Enter applies the values and leaves the dialog open.
    OnApply();
}

void CPriceCoefDlg::OnCancel()
{
    DestroyWindow();
}

void CPriceCoefDlg::WriteTied(int id, const std::wstring& text)
{
    // Setting the text sends a change notice at once; unguarded, the field being typed in would be
    // recomputed from the other's rounded text and overwritten.
    m_bUpdating = 1;
    SetDlgItemText(id, text);
    m_bUpdating = 0;
}

void CPriceCoefDlg::OnCoefFromPercent()
{
    if (m_bUpdating || !GetDlgItem(IDC_PERCENT))
        return;
    const double percent = StrToDouble(GetDlgItemText(IDC_PERCENT));
    WriteTied(IDC_COEF, qlm::FormatText(L"%.3f", (100.0 - percent) * 0.01));
}

void CPriceCoefDlg::OnPercentFromCoef()
{
    if (m_bUpdating || !GetDlgItem(IDC_COEF))
        return;
    const double coef = StrToDouble(GetDlgItemText(IDC_COEF));
    WriteTied(IDC_PERCENT, qlm::FormatText(L"%.1f", (1.0 - coef) * 100.0));
}

void CPriceCoefDlg::SpreadTotal(CPavinDoc& doc, double target)
{
    CPriceLine* project = doc.GetPriceLineForEdit(0);
    if (!project || project->m_dSaleCoef == 0.0)
        return;
    const bool whole = std::floor(target) == target;
    double rest = target;
    const int runs = doc.GetPriceLineCount() - 1;
    if (runs > 1) {
        const double ratio = target / project->m_dSaleCoef;
        for (int i = runs; i >= 2; --i) {
            CPriceLine& line = *doc.GetPriceLineForEdit(i);
            double share = ratio * line.m_dSaleCoef;
            if (whole)
                share = std::floor(share);
            line.m_dSaleCoef = share;
            rest -= share;
        }
    }
    if (runs >= 1)
        doc.GetPriceLineForEdit(1)->m_dSaleCoef = rest;
    project->m_dSaleCoef = target;
}

void CPriceCoefDlg::OnApply()
{
    if (!m_pDoc)
        return;
    CPavinDoc& doc = *m_pDoc;
    doc.ComputeTotals(true);
    const double target = StrToDouble(GetDlgItemText(IDC_TOTAL));
    const CPriceLine* project = doc.GetPriceLine(0);
    // The total counts as a wish only if it differs from the one last shown, so applying again
    // without editing it leaves the coefficient alone.
    const bool targetTaken = !m_strLastTotal.empty() && target > 0.0 && target != StrToDouble(m_strLastTotal) &&
                             project && project->m_dSale > 0.0;
    if (targetTaken) {
        SetDlgItemText(IDC_COEF, qlm::FormatText(L"%.3f", target / project->m_dSale));
        OnPercentFromCoef();
    }
    // A coefficient that is not a number keeps the last one read.
    UpdateData(true);
    doc.SetGlobalCoef(m_fCoef);
    doc.ComputeTotals(true);

    CBomViewLink* bom = doc.GetBomView();
    const CDesignApp* app = CDesignApp::Get();
    const bool packagedDetails =
        app && app->GetPackaging() && bom && bom->GetTotalsState() == CBomViewLink::kTotalsWithDetails;
    // The coefficient text has three decimals and may miss the target: 2000 out of 3000 gives
    // 0.667, which makes 2001. The lines are then adjusted to the wished total.
    if (targetTaken && !packagedDetails)
        SpreadTotal(doc, target);

    if (const CPriceLine* line = doc.GetPriceLine(0)) {
        m_strTotal = qlm::FormatText(L"%.2f", line->m_dSaleCoef);
        m_strWeight = qlm::FormatText(L"%.3f", line->m_dWeight);
        m_strTime = qlm::FormatText(L"%.2f", line->m_dTime);
    }
    UpdateData(false);

    if (CRun* run = doc.GetCurrentRun())
        run->GetBill().NumberItems(1);
    if (bom)
        bom->UpdateTotals(true, false);
    doc.UpdateAllViews(nullptr);
    m_strLastTotal = GetDlgItemText(IDC_TOTAL);
}

void CPriceCoefDlg::OnActivate(UINT state, CWnd* other, bool minimized)
{
    CDialog::OnActivate(state, other, minimized);
    // Posted, so that the window is not destroyed in the middle of its own activation message.
    if (state == WA_INACTIVE && !m_bBusy)
        PostMessage(WM_CLOSE);
}

void CPriceCoefDlg::OnCostSummary()
{
    if (!m_pDoc)
        return;
    // The summary's box takes the activation: the popup stays open.
    m_bBusy = 1;
    m_pDoc->CompareRunCosts(3);
    m_bBusy = 0;
}
