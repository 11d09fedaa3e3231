// The reference form's results table as the headless host's recording
// surface receives it: which total rows close the table of a line and of a
// node, one line at a time and as the compiled bill of the node.

#include "RefWndFixture.h"

#include "platform/headless/CHeadlessWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qlm::test {
namespace {

// Checks which total rows are painted, by comparing the texts drawn on the recording surface with
// those the model returns. For each case TwoLines fills and computes a form, the case selects a
// node and the results tab, and DrawnTexts forces a fresh paint and collects its texts. The node's
// total must appear in every case, the line's total just when the table shows one line at a time.
class RefResultsPaintTest : public RefWndFixture {
protected:
    // Two computed JNA lines of the distribution family.
    CRefDlg& TwoLines()
    {
        CRefWnd& wnd = Reference();
        // Frame and child are both shown, since a hidden window gets no paint and nothing would be
        // recorded.
        frame->ShowWindow(SW_SHOW);
        wnd.ShowWindow(SW_SHOW);
        CRefDlg& form = wnd.Form();
        CRefLine line;
        line.m_nFamily = 2;
        line.m_nKind = kRefKindJNA;
        line.m_nRating = 160;
        line.m_nConductors = 1;
        line.m_nArrangement = 0;
        line.m_aCounters[0] = 1;
        line.m_aCounters[3] = 6;
        line.m_strLabel = L"Hall";
        form.Model().AppendLine(line);
        line.m_aCounters[3] = 2;
        line.m_strLabel = L"Store";
        form.Model().AppendLine(line);
        // Computed before the tree is built, so that the results table has items and amounts to
        // show.
        EXPECT_TRUE(form.ComputeLines(-1, 0));
        form.BuildTree(true);
        return form;
    }
    std::vector<std::wstring> DrawnTexts(CRefDlg& form)
    {
        CWnd* area = form.GetDlgItem(CRefDlg::IDC_RESULTS);
        auto* peer = dynamic_cast<CHeadlessWindow*>(area->GetPeer());
        // Earlier drawing is dropped first; otherwise a total row painted for a previous state
        // could satisfy the check.
        if (peer->Recording())
            peer->Recording()->ClearRecording();
        area->Invalidate();
        // Invalidate just marks the area as dirty; the paint itself happens while the messages are
        // pumped.
        host.PumpMessages();
        std::vector<std::wstring> texts;
        for (const CRecordedPrimitive& p : peer->Recording()->Primitives())
            if (p.kind == CRecordedPrimitive::Kind::Text)
                texts.push_back(p.text);
        return texts;
    }
    static bool Has(const std::vector<std::wstring>& texts, const std::wstring& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(RefResultsPaintTest, AGroupNodeEndsWithItsTotalOneLineAtATimeAndCompiled)
{
    struct Case {
        const char* name;
        int node;
        bool compiled;
        bool lineTotal;
    };
    const Case cases[] = {
        {"family, one line at a time", CRefFormModel::FamilyNode(2), false, true},
        {"family, compiled", CRefFormModel::FamilyNode(2), true, false},
        {"root, compiled", CRefFormModel::kNodeRoot, true, false},
        {"kind, compiled", CRefFormModel::KindNode(2, kRefKindJNA), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRefDlg& form = TwoLines();
        // The grouping flag chooses between the compiled bill and one line at a time; IsCompiled
        // confirms below that it took effect for the node.
        form.Model().m_nRefGrp = c.compiled ? 1 : 0;
        ASSERT_TRUE(form.SelectNode(c.node));
        ASSERT_EQ(form.SelectTab(2), 1);
        ASSERT_EQ(form.Model().IsCompiled(0), c.compiled);
        std::wstring nodeTitle;
        std::wstring nodeSum;
        std::wstring lineTitle;
        // Row -2 is the node's total and row -1 the line's; column 4 holds the title and column 5
        // the amount.
        form.Model().GetItemText(-2, 4, nodeTitle, 0);
        form.Model().GetItemText(-2, 5, nodeSum, 0);
        form.Model().GetItemText(-1, 4, lineTitle, 0);
        // An empty expected text could match any blank cell and prove nothing, so the case stops
        // here.
        ASSERT_FALSE(nodeTitle.empty());
        ASSERT_FALSE(nodeSum.empty());

        const std::vector<std::wstring> texts = DrawnTexts(form);
        EXPECT_TRUE(Has(texts, nodeTitle)) << "the node's total row";
        EXPECT_TRUE(Has(texts, nodeSum)) << "the node's amount";
        EXPECT_EQ(Has(texts, lineTitle), c.lineTotal) << "the line's total row";
        // Leaves the reference mode so that the next case can set up its form and its two lines
        // again.
        ASSERT_TRUE(frame->LeaveRefMode());
    }
}

} // namespace
} // namespace qlm::test
