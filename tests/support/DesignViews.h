#pragma once
// Recording stand-ins for the two views of a design document: the design
// view (first) and the bill-of-materials view (second), with its tabs, its
// project grid and its project pseudo-run. Attach() puts both into a
// document's view list in that order. Declare them after the document so
// that they go first, as a frame's views do.

#include "bomdata/CBillOfMaterials.h"
#include "document/CBomViewLink.h"
#include "document/CDesignViewLink.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CView.h"
#include "runs/CRun.h"

#include <memory>
#include <string>
#include <vector>

namespace qlm::test {

class CDesignViewStandIn : public CView, public CDesignViewLink {
public:
    CDesignViewStandIn()
    {
        // This request arrives as a command and not as a virtual call, yet it goes to the same
        // log, so its place among the other calls shows.
        MapCommand(CPavinDoc::kSelectModeCommand, [this] { m_log.push_back(L"select mode"); });
    }
    void SetModeCursor(int mode) override { m_log.push_back(L"cursor " + std::to_wstring(mode)); }
    void ShowModePrompt(int mode) override { m_log.push_back(L"prompt " + std::to_wstring(mode)); }
    void SetViewPreset(int preset) override { m_log.push_back(L"preset " + std::to_wstring(preset)); }
    void ZoomToRect(const CRect& rect) override
    {
        m_log.push_back(L"zoom " + std::to_wstring(rect.left) + L" " + std::to_wstring(rect.top) + L" " +
                        std::to_wstring(rect.right) + L" " + std::to_wstring(rect.bottom));
    }
    void ZoomAll() override { m_log.push_back(L"zoom all"); }
    void SetHighlightCircle(CPoint centre, int radius, bool erase) override
    {
        // Centre (10, 20) with radius 5 and erase set gives "circle 10 20 5 erase".
        m_log.push_back(L"circle " + std::to_wstring(centre.x) + L" " + std::to_wstring(centre.y) + L" " +
                        std::to_wstring(radius) + (erase ? L" erase" : L""));
    }

    std::vector<std::wstring> m_log;
};

class CBomViewStandIn : public CView, public CBomViewLink {
public:
    CBomViewStandIn()
    {
        m_project.SetProject(true);
        m_tabs.push_back({nullptr, L"Project"});
    }
    // m_project refers into the run that this object owns, which a copy could not take over.
    CBomViewStandIn(const CBomViewStandIn&) = delete;
    CBomViewStandIn& operator=(const CBomViewStandIn&) = delete;

    void AddGrid(CRun& run, const std::wstring& text, int /*flag*/) override
    {
        // The new tab becomes the current one: the first run added after construction gets index
        // 1.
        m_tabs.push_back({&run, text});
        m_nCurrent = static_cast<int>(m_tabs.size()) - 1;
    }
    int FindGrid(const CRun* run) const override
    {
        // Null asks for the current tab, not for the project's. The search starts at 1 because tab
        // 0 has no run; an unknown run gives -1.
        if (!run)
            return m_nCurrent;
        for (std::size_t i = 1; i < m_tabs.size(); ++i)
            if (m_tabs[i].run == run)
                return static_cast<int>(i);
        return -1;
    }
    // Later tabs move down by one while m_nCurrent keeps its number. The index must be valid.
    void RemoveGrid(int tab) override { m_tabs.erase(m_tabs.begin() + tab); }
    void RenameTab(int tab, const std::wstring& text) override
    {
        m_tabs[static_cast<std::size_t>(tab)].text = text;
    }
    int SelectTab(int tab) override
    {
        // An index out of range leaves the current tab as it was and returns 0.
        if (tab < 0 || tab >= static_cast<int>(m_tabs.size()))
            return 0;
        m_nCurrent = tab;
        return 1;
    }
    void UpdateTotals(bool details, bool /*skip*/) override
    {
        ++m_nTotalsUpdates;
        // An update without details leaves the earlier state standing; only SetTotalsState can
        // take it back.
        if (details)
            m_nTotalsState = kTotalsWithDetails;
    }
    int GetTotalsState() const override { return m_nTotalsState; }
    void SetTotalsState(int state) override { m_nTotalsState = state; }
    bool HasProjectGrid() const override { return true; }
    CBillOfMaterials& GetProjectBill() override { return m_project; }
    bool IsProjectGridShown() const override { return false; }
    CRun* GetProjectRun() override
    {
        // The run exists before the view is attached, so it gets its document on demand. While the
        // view has none, the cast gives null and the next call tries again.
        if (!m_pProjectRun->GetDocument())
            m_pProjectRun->SetDocument(dynamic_cast<CPavinDoc*>(GetDocument()));
        return m_pProjectRun.get();
    }
    void SyncColumns(const CRun& /*from*/) override { ++m_nSyncs; }
    void RecordRunTab(int tab) override { m_nRunTab = tab; }
    void SelectGridRow(const CRun* run, int row) override
    {
        m_pSelectedRun = run;
        m_nSelectedRow = row;
    }

    // A tab: the run whose bill it shows (null for the project's).
    struct Tab {
        const CRun* run;
        std::wstring text;
    };
    // The run that stands for the project, and its bill.
    std::unique_ptr<CRun> m_pProjectRun = std::make_unique<CRun>();
    // Must stay declared after m_pProjectRun: members are initialised in this order, and the
    // reference is taken from that run.
    CBillOfMaterials& m_project = m_pProjectRun->GetBill();
    std::vector<Tab> m_tabs;
    int m_nCurrent = 0;
    int m_nTotalsState = 0;
    int m_nTotalsUpdates = 0;
    int m_nSyncs = 0;
    // -2 is neither a tab index nor FindGrid's -1, so it shows that no call has come yet.
    int m_nRunTab = -2;
    const CRun* m_pSelectedRun = nullptr;
    int m_nSelectedRow = -2;
};

// The document is given the addresses of both members, so this object must stay in place while it
// is attached.
struct DesignViews {
    CDesignViewStandIn design;
    CBomViewStandIn bom;

    void Attach(CPavinDoc& doc)
    {
        // In the MFC manner, a document with this flag set deletes itself when its last view goes;
        // here the document belongs to the test and outlives the views.
        doc.m_bAutoDelete = false;
        doc.AddView(&design);
        doc.AddView(&bom);
    }
};

} // namespace qlm::test
