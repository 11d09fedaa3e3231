// The sample catalogue holds the parts of every rating it offers: for each
// range the catalogue page lists and each rating its rating list offers, a
// plain run (a feed unit at each end, straights, an elbow and, where the
// range makes tees, a branch off a tee ending in a feed unit too) drawn in
// the design view calculates without a remark.

#include "DesignFlowFixture.h"

#include "platform/base/TextFormat.h"

#include <algorithm>

namespace {

using namespace qlm::test;

// The tee of the plain run, as the range makes it: a branch rising out of
// the run's plane, a branch in the run's plane, or no tee at all.
enum class Tee { Rising, InPlane, None };

// The ranges of the sample catalogue, by the codes of their catalogues, with
// the tee they make and the length of the run's stretches (a range whose
// straights come in standard lengths only is drawn with stretches that its
// fittings' legs make up).
struct SampleRange {
    const char* name;
    std::vector<std::wstring> codes;
    Tee tee = Tee::Rising;
    double stretch = 2500;
    // Drawn in the x-z plane: its stretches along x and z, the elbow
    // turning between them (a range whose elbows and feed units refuse
    // the y directions).
    bool flat = false;
};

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

    // The plain run: ahead two stretches, a turn, one stretch to the side
    // ending in a feed unit, and a branch of one stretch off the tee
    // between the first two, ending in one too.
    void DrawPlainRun(const SampleRange& range)
    {
        const double stretch = range.stretch;
        if (range.flat)
            DrawClosedRun(*doc, *view, {C3DPoint(2 * stretch, 0, 0), C3DPoint(0, 0, stretch + 500)},
                          C3DPoint(stretch, 0, 0));
        else
            DrawClosedRun(*doc, *view, {C3DPoint(0, -2 * stretch, 0), C3DPoint(stretch + 500, 0, 0)});
        CRun* run = doc->GetCurrentRun();
        const auto count = [run](int type) {
            const auto& elements = run->GetElements();
            return std::count_if(elements.begin(), elements.end(), [type](const auto& e) { return e->m_nType == type; });
        };
        ASSERT_EQ(count(2), 1) << "one elbow";
        if (range.tee == Tee::None)
            return;
        const C3DPoint origin = run->GetOrigin()->m_ptPos;
        view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_TURN, 0);
        const CPoint onStretch = At(*doc, *view, origin + C3DPoint(0, -stretch, 0));
        CHeadlessUser::MouseMessage(*view, WM_RBUTTONDOWN, onStretch, MK_RBUTTON);
        CHeadlessUser::MouseMessage(*view, WM_RBUTTONUP, onStretch, 0);
        ASSERT_TRUE(doc->HasPendingElement()) << "an elbow lying straight waits in the stretch";
        view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_EXTEND, 0);
        // In the plane the branch leaves on the side away from the turn.
        const C3DPoint branch = range.tee == Tee::Rising ? C3DPoint(0, 0, stretch) : C3DPoint(-stretch, 0, 0);
        Click(*view, At(*doc, *view, doc->GetFocus() + branch));
        view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_MAKE_START, 0);
        Click(*view, At(*doc, *view, doc->GetFocus() + branch * -0.3));
        ASSERT_EQ(count(3), 1) << "one tee";
        ASSERT_EQ(count(2), 1) << "one elbow";
    }

    void CalculateEveryRating(const SampleRange& range);

    CPavinDoc* doc = nullptr;
    CPavinView* view = nullptr;
};

// Calculates the range's plain run at every rating offered for each
// catalogue of the list whose entry begins with one of the range's codes.
void SampleCatalogueRuns::CalculateEveryRating(const SampleRange& range)
{
    const std::vector<std::wstring>& codes = range.codes;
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
            ASSERT_NO_FATAL_FAILURE(DrawPlainRun(range));
            const std::vector<std::wstring> remarks = Calculate(*view);
            for (const std::wstring& remark : remarks)
                ADD_FAILURE() << "remark: " << qlm::ToUtf8(remark);
            const CRun* run = doc->GetCurrentRun();
            EXPECT_EQ(run->m_nState, 2) << "calculated without remarks";
            EXPECT_GE(run->GetBill().GetItemCount(), range.tee == Tee::None ? 3 : 5)
                << "feed units, straights, elbow, tee and more";
            ++calculated;
        }
    }
    EXPECT_GT(calculated, 0);
}

class SampleCatalogueRangeRuns : public SampleCatalogueRuns, public ::testing::WithParamInterface<SampleRange> {};

TEST_P(SampleCatalogueRangeRuns, EveryOfferedRatingCalculatesAPlainRunWithoutRemarks)
{
    CalculateEveryRating(GetParam());
}

std::string RangeName(const ::testing::TestParamInfo<SampleRange>& info) { return info.param.name; }

// Each range with the tee it makes: JS rising mains make tees in the plane
// of the run only, and not in copper. The JHF straights come in 3000 and
// 5000 mm only, with a made-to-measure piece at a chain's end: its stretches
// of 4000 mm are what those parts and the fittings' legs make up (2500 or
// 3500 mm leave a piece that none makes). JN and the OZ busway make no tee
// and refuse elbows and feed units along the y axis: their runs lie in the
// x-z plane.
INSTANTIATE_TEST_SUITE_P(SampleCatalogue, SampleCatalogueRangeRuns,
                         ::testing::Values(SampleRange{"JT", {L"JTA", L"JTC"}}, SampleRange{"JR", {L"JRA", L"JRC"}},
                                           SampleRange{"JSA", {L"JSA"}, Tee::InPlane},
                                           SampleRange{"JSC", {L"JSC"}, Tee::None},
                                           SampleRange{"JHF", {L"JHF"}, Tee::Rising, 4000},
                                           SampleRange{"JN", {L"JNA", L"JNT"}, Tee::None, 2500, true},
                                           SampleRange{"OZC", {L"OZC"}, Tee::None, 2500, true}),
                         RangeName);

} // namespace
