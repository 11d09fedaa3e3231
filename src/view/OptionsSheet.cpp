#include "view/OptionsSheet.h"

#include "services/CLanguageUi.h"
#include "app/COptionPages.h"
#include "app/COwnerTabCtrl.h"
#include "app/CQuillmarApp.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/framework/WindowStyles.h"
#include "view/CChildFrame.h"

namespace {

// The sheet's caption.
constexpr UINT kCaption = 31480;

// The sheet: without Apply; while the language system draws its own texts
// the tab strip's labels are drawn in the language font.
class COptionsSheet : public CPropertySheet {
public:
    COptionsSheet() : CPropertySheet(kCaption) { m_dwFlags |= PSH_NOAPPLYNOW; }

protected:
    bool OnInitDialog() override
    {
        const bool result = CPropertySheet::OnInitDialog();
        if (theLanguageUi.m_bActive)
            if (CTabCtrl* tabs = GetTabControl()) {
                tabs->ModifyStyle(0, TCS_OWNERDRAWFIXED);
                SubclassDlgItem(AFX_IDC_TAB_CONTROL, &m_tabs);
            }
        return result;
    }

private:
    COwnerTabCtrl m_tabs;
};

} // namespace

int ShowOptionsSheet(CChildFrame* frame, int mode)
{
    auto* app = dynamic_cast<CQuillmarApp*>(AfxGetApp());
    if (!app)
        return 0;
    COptionPages pages(*app, frame != nullptr, mode == 1);
    COptionsSheet sheet;
    if (pages.ShowIn(sheet) == IDOK && frame)
        if (auto* doc = dynamic_cast<CPavinDoc*>(frame->GetActiveDocument())) {
            // The new joint and box sizes, colours and switches show at once.
            doc->RefreshElementStates();
            doc->RebuildRuns();
            doc->UpdateAllViews(nullptr);
            doc->SetModifiedFlag();
        }
    return pages.CatalogueNamesChanged() ? 1 : 0;
}
