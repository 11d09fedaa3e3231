// The element type page on JT runs of the sample catalogue at ratings the
// range's rules work with: the run's rating is in its rating list, so its
// pages show under their tabs and a variant chosen on the type page is
// committed to the element.

#include "RangePagesFixture.h"

#include "platform/base/Utf16.h"
#include "properties/CElementTypePage.h"

namespace qlm::test {
namespace {

TEST_F(RangePages, TheTypePageCommitsOnEveryJtRatingOfTheRules)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* calibre;
    };
    for (const Case& c : {Case{L"JTC", L"25"}, Case{L"JTA", L"20"}, Case{L"JTC", L"20"}, Case{L"JTA", L"25"}}) {
        SCOPED_TRACE(qlm::ToUtf8(std::wstring(c.catalog) + L" " + c.calibre));
        CDev& start = MakeStart(c.catalog, c.calibre, L"4", 0);
        // What reading the run from a file decides.
        run->m_nCatalogStatus = run->RunsKnownCatalog();
        EXPECT_EQ(run->m_nCatalogStatus, 1);
        CElementPage* page = Show(start, L"CElementTypePage");
        ASSERT_NE(page, nullptr);
        CPropDialog& window = *CPropDialog::Get();
        EXPECT_TRUE(window.GetTabCtrl().IsWindowVisible());
        EXPECT_EQ(window.GetCurrentPage(), page);
        CComboBox& variants = Combo(*page, CElementTypePage::kVariants);
        int feed = -1;
        for (int i = 0; i < variants.GetCount(); ++i)
            if (variants.GetItemData(i) == 1)
                feed = i;
        ASSERT_GE(feed, 0);
        ASSERT_TRUE(CHeadlessUser::SelectItem(variants, feed));
        host.PumpMessages();
        EXPECT_EQ(start.GetSubtype(), 1);
        window.DestroyWindow();
        CDevSelection::Clear();
    }
}

} // namespace
} // namespace qlm::test
