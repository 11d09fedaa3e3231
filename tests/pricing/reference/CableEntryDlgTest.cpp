// The cable entry dialog of a JDP line: the offered entry types, the range
// lists and what OK returns.

#include "app/CQuillmarApp.h"
#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/reference/CCableEntryDlg.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The members are built in declared order and destroyed in reverse, so the host outlives the
// application. The row starts as zeros, and a test offers an entry type by setting its cell. The
// dialog gets the row as a plain pointer, so it must stay valid until DoModal returns.
class CableEntryDlgTest : public ::testing::Test {
protected:
    bool Shown(CDialog& d, int id) { return d.GetDlgItem(id)->GetPeer()->IsVisible(); }
    CHeadlessHost host;
    CQuillmarApp app;
    std::array<int, 56> row{};
};

TEST_F(CableEntryDlgTest, OnlyTheOfferedTypesShowAndNoEntryReturnsType36)
{
    row[10] = 1;
    row[44] = 1;
    std::array<bool, 5> shown{};
    // The handler is registered first because DoModal runs it while the dialog is open.
    host.OnNextModal([&](CDialog& d) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            shown[i] = Shown(d, CCableEntryDlg::kRadios[i]);
        // This choice has no list of its own: list 1451 disappears and the type becomes 36, while
        // the range keeps the 1 it was given.
        CHeadlessUser::ClickDlgItem(d, 1337);
        EXPECT_FALSE(Shown(d, 1451));
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    CCableEntryDlg dialog;
    dialog.m_nType = 2;
    dialog.m_nRange = 1;
    dialog.m_pRow = row.data();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_EQ(dialog.m_nType, 36);
    EXPECT_EQ(dialog.m_nRange, 1);
}

TEST_F(CableEntryDlgTest, ChoosingARangeChecksItsType)
{
    row.fill(1);
    host.OnNextModal([&](CDialog& d) {
        EXPECT_TRUE(Shown(d, 1450)) << "type 1 shows its list at the start";
        CHeadlessUser::ClickDlgItem(d, 1334);
        EXPECT_TRUE(Shown(d, 1452));
        EXPECT_FALSE(Shown(d, 1450));
        CHeadlessUser::ClickDlgItem(d, 1332); // type 1 hides every list
        EXPECT_FALSE(Shown(d, 1452));
        // Type 1 has just hidden this list, so it is shown by hand to prove that a selection alone
        // moves the check mark.
        d.GetDlgItem(1452)->ShowWindow(SW_SHOW);
        CHeadlessUser::SelectItem(*d.GetDlgItem(1452), 2); // 13...17 mm
        EXPECT_EQ(d.IsDlgButtonChecked(1334), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(1332), static_cast<UINT>(BST_UNCHECKED));
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    CCableEntryDlg dialog;
    dialog.m_nType = 1;
    dialog.m_pRow = row.data();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nType, 3);
    // The range counts from 1, so list index 2 returns 3.
    EXPECT_EQ(dialog.m_nRange, 3);
}

} // namespace
