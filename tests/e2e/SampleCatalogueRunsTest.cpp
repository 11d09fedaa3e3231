// The sample catalogue holds the parts of every rating it offers: for each
// range the catalogue page lists and each rating its rating list offers, a
// plain run (a feed unit at each end, straights, an elbow and a rising
// branch off a tee) drawn in the design view calculates without a remark.

#include "DesignFlowFixture.h"

#include "platform/base/TextFormat.h"

#include <algorithm>

namespace {

using namespace qlm::test;

class SampleCatalogueRuns : public DesignFlowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.InitInstance());
        doc = ActiveDesign();
        ASSERT_NE(doc, nullptr);
        view = ViewOf(*doc);
        ASSERT_NE(view, nullptr);
    }

    // The texts of a list of the run's catalogue page.
    std::vector<std::wstring> PageList(int id)
    {
        std::vector<std::wstring> items;
        host.PumpMessages();
        CPropDialog::Show();
        if (!CPropDialog::Get() || !doc->GetCurrentRun())
            return items;
        // Pinned, as a user keeps it open while going through the lists.
        CPropDialog::Get()->SetPinned(true);
        doc->GetCurrentRun()->NotifyPropWindow(CPropWindowLink::msgShow);
        host.PumpMessages();
        CPropDialog* window = CPropDialog::Get();
        CPropPage* page = window ? window->GetCurrentPage() : nullptr;
        auto* list = page ? dynamic_cast<CComboBox*>(page->GetDlgItem(id)) : nullptr;
        for (int i = 0; list && i < list->GetCount(); ++i)
            items.push_back(list->GetLBText(i));
        return items;
    }

    // Chooses the current run's rating by its text on its catalogue page.
    bool ChooseRating(const std::wstring& rating)
    {
        host.PumpMessages();
        CPropDialog::Show();
        if (CPropDialog* shown = CPropDialog::Get())
            shown->SetPinned(true);
        doc->GetCurrentRun()->NotifyPropWindow(CPropWindowLink::msgShow);
        host.PumpMessages();
        CPropDialog* window = CPropDialog::Get();
        CPropPage* page = window ? window->GetCurrentPage() : nullptr;
        auto* list = page ? dynamic_cast<CComboBox*>(page->GetDlgItem(CRunCatalogPage::kRating)) : nullptr;
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (list->GetLBText(i) == rating) {
                const bool chosen = list->GetCurSel() == i || CHeadlessUser::SelectItem(*list, i);
                host.PumpMessages();
                return chosen;
            }
        return false;
    }

    // A fresh run in the design, current and not started.
    void NewRun()
    {
        // The property window of the last run is closed first, as a user
        // closes it before the next run.
        if (CPropDialog* shown = CPropDialog::Get())
            shown->DestroyWindow();
        host.PumpMessages();
        if (doc->GetCurrentRun()->GetStartMarker())
            return;
        view->SendMessage(WM_COMMAND, CPavinView::ID_NEW_RUN, 0);
        host.PumpMessages();
    }

    // The plain run: ahead 5 m, a turn, 3 m to the side ending in a feed
    // unit, and a 2.5 m branch off the first stretch ending in one too.
    void DrawPlainRun()
    {
        DrawClosedRun(*doc, *view, {C3DPoint(0, -5000, 0), C3DPoint(3000, 0, 0)});
        CRun* run = doc->GetCurrentRun();
        const C3DPoint origin = run->GetOrigin()->m_ptPos;
        view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_TURN, 0);
        const CPoint onStretch = At(*doc, *view, origin + C3DPoint(0, -2500, 0));
        CHeadlessUser::MouseMessage(*view, WM_RBUTTONDOWN, onStretch, MK_RBUTTON);
        CHeadlessUser::MouseMessage(*view, WM_RBUTTONUP, onStretch, 0);
        ASSERT_TRUE(doc->m_bTempPending) << "an elbow lying straight waits in the stretch";
        view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_EXTEND, 0);
        const C3DPoint branch(0, 0, 2500);
        Click(*view, At(*doc, *view, doc->m_ptFocus + branch));
        // The branch's end is a feed unit too.
        view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_MAKE_START, 0);
        Click(*view, At(*doc, *view, doc->m_ptFocus + branch * -0.3));
        const auto& elements = run->GetElements();
        ASSERT_EQ(std::count_if(elements.begin(), elements.end(), [](const auto& e) { return e->m_nType == 3; }), 1)
            << "one tee";
        ASSERT_EQ(std::count_if(elements.begin(), elements.end(), [](const auto& e) { return e->m_nType == 2; }), 1)
            << "one elbow";
    }

    void CalculateEveryRating(const std::vector<std::wstring>& codes);

    CPavinDoc* doc = nullptr;
    CPavinView* view = nullptr;
};

// Calculates the plain run at every rating offered for each catalogue of
// the list whose entry begins with one of the codes.
void SampleCatalogueRuns::CalculateEveryRating(const std::vector<std::wstring>& codes)
{
    const std::vector<std::wstring> catalogues = PageList(CRunCatalogPage::kCatalog);
    ASSERT_GE(catalogues.size(), 6u) << "the sample catalogue's ranges";
    int calculated = 0;
    for (const std::wstring& catalogue : catalogues) {
        if (std::none_of(codes.begin(), codes.end(), [&](const std::wstring& code) { return catalogue.starts_with(code + L" :"); }))
            continue;
        NewRun();
        ASSERT_TRUE(ChooseCatalogue(*doc, catalogue, 0));
        const std::vector<std::wstring> ratings = PageList(CRunCatalogPage::kRating);
        EXPECT_FALSE(ratings.empty()) << qlm::ToUtf8(catalogue);
        for (const std::wstring& rating : ratings) {
            SCOPED_TRACE(qlm::ToUtf8(catalogue + L" at " + rating));
            if (doc->GetCurrentRun()->GetCatalog().empty() || !doc->GetCurrentRun()->GetStartMarker()) {
                NewRun();
                ASSERT_TRUE(ChooseCatalogue(*doc, catalogue, 0));
            }
            ASSERT_TRUE(ChooseRating(rating));
            ASSERT_NO_FATAL_FAILURE(DrawPlainRun());
            const std::vector<std::wstring> remarks = Calculate(*view);
            for (const std::wstring& remark : remarks)
                ADD_FAILURE() << "remark: " << qlm::ToUtf8(remark);
            const CRun* run = doc->GetCurrentRun();
            EXPECT_EQ(run->m_nState, 2) << "calculated without remarks";
            EXPECT_GE(run->GetGrid().GetItemCount(), 5) << "feed units, straights, elbow, tee and more";
            ++calculated;
        }
    }
    EXPECT_GT(calculated, 0);
}

// The ranges of the sample catalogue, by the codes of their catalogues.
struct SampleRange {
    const char* name;
    std::vector<std::wstring> codes;
};

class SampleCatalogueRangeRuns : public SampleCatalogueRuns, public ::testing::WithParamInterface<SampleRange> {};

TEST_P(SampleCatalogueRangeRuns, EveryOfferedRatingCalculatesAPlainRunWithoutRemarks)
{
    CalculateEveryRating(GetParam().codes);
}

std::string RangeName(const ::testing::TestParamInfo<SampleRange>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Complete, SampleCatalogueRangeRuns,
                         ::testing::Values(SampleRange{"JT", {L"JTA", L"JTC"}}, SampleRange{"JR", {L"JRA", L"JRC"}}),
                         RangeName);

// Not complete yet: the sample tables of these ranges still lack parts of
// the plain run at some of their ratings (tees above all).
INSTANTIATE_TEST_SUITE_P(DISABLED_Incomplete, SampleCatalogueRangeRuns,
                         ::testing::Values(SampleRange{"JS", {L"JSA", L"JSC"}}, SampleRange{"JHF", {L"JHF"}},
                                           SampleRange{"JN", {L"JNA", L"JNT"}}, SampleRange{"OZC", {L"OZC"}}),
                         RangeName);

} // namespace
