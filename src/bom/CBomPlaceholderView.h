#pragma once
// The lower view of a design window until the bill-of-materials view is
// built: it keeps the document's sheet tabs (the project tab 0 with its
// grid and pseudo-run, then one tab per run grid) so that the document's
// runs and their undo steps work, and shows the tab names along its top.

#include "bom/CBOMGrid.h"
#include "document/CBomViewLink.h"
#include "platform/framework/CView.h"

#include <memory>
#include <string>
#include <vector>

class CBomPlaceholderView : public CView, public CBomViewLink {
public:
    CBomPlaceholderView();
    ~CBomPlaceholderView() override;

    void AddGrid(CBOMGrid* grid, const std::wstring& text, int flag) override;
    int FindGrid(const CBOMGrid* grid) const override;
    void RemoveGrid(int tab) override;
    void RenameTab(int tab, const std::wstring& text) override;
    int SelectTab(int tab) override;
    void UpdateTotals(bool details, bool skip) override;
    int GetTotalsState() const override { return m_nTotalsState; }
    void SetTotalsState(int state) override { m_nTotalsState = state; }
    CBOMGrid* GetProjectGrid() override { return &m_project; }
    CRun* GetProjectRun() override;
    void SyncColumns(CBOMGrid& from) override;
    void RecordRunTab(int tab) override { m_nRunTab = tab; }

    struct Tab {
        CBOMGrid* grid;
        std::wstring text;
    };
    const std::vector<Tab>& GetTabs() const { return m_tabs; }
    int GetCurrentTab() const { return m_nCurrent; }
    int GetRunTab() const { return m_nRunTab; }

protected:
    void OnDraw(CDC* dc) override;

private:
    CBOMGrid m_project;
    std::unique_ptr<CRun> m_pProjectRun;
    std::vector<Tab> m_tabs;
    int m_nCurrent = 0;
    int m_nTotalsState = 0;
    int m_nRunTab = -1;
};
