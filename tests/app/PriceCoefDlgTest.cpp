#include "app/CPriceCoefDlg.h"
#include "document/CPavinDoc.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/PriceCoefPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace qlm::test;

// A document whose runs have the given sale prices, with its two views.
struct Project {
    CPavinDoc doc;
    DesignViews views;

    explicit Project(const std::vector<double>& sales, float coef = 1.0f)
    {
        views.Attach(doc);
        doc.SetGlobalCoef(coef);
        for (double sale : sales) {
            auto run = std::make_unique<CRun>(&doc);
            run->m_PriceLine.m_dSale = sale;
            run->m_PriceLine.m_dTotal = sale;
            run->m_PriceLine.m_dWeight = 1.5;
            // The pointer is taken before the run is moved into the document, because the
            // unique_ptr is empty afterwards and the run still has to be made current.
            CRun* raw = run.get();
            doc.AddRun(std::move(run));
            doc.SetCurrentRun(raw);
        }
    }
    // Closes the window while the document and its views still exist; the destructor also runs
    // when a failed assertion leaves a test early.
    ~Project() { doc.ClosePriceCoefDlg(); }

    CPriceCoefDlg& Open()
    {
        doc.ShowPriceCoefDlg();
        return PriceCoefDlgOf(doc);
    }
    // Needs an open window. Typing alone changes nothing in the document until the apply button is
    // clicked.
    CPriceCoefDlg& ApplyTarget(const wchar_t* target)
    {
        CPriceCoefDlg& dlg = PriceCoefDlgOf(doc);
        CHeadlessUser::TypeDlgItem(dlg, CPriceCoefDlg::IDC_TOTAL, target);
        CHeadlessUser::ClickDlgItem(dlg, CPriceCoefDlg::IDC_APPLY);
        return dlg;
    }
    double RunTotal(int i) const { return doc.GetPriceLine(i)->m_dSaleCoef; }
};

struct PriceCoefFixture : testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
};

TEST_F(PriceCoefFixture, ATargetTotalDerivesTheCoefficientAndTheRunsAddUpToIt)
{
    Project p({100.0, 200.0, 300.0});
    p.Open();
    // The sales add up to 600, so the coefficient is 1200 / 600 = 2.000. The percentage counts as
    // a reduction, 100 * (1 - 2) = -100.0, so a raised price shows a negative one.
    CPriceCoefDlg& dlg = p.ApplyTarget(L"1200");
    EXPECT_EQ(dlg.GetDlgItemText(CPriceCoefDlg::IDC_COEF), L"2.000");
    EXPECT_EQ(dlg.GetDlgItemText(CPriceCoefDlg::IDC_PERCENT), L"-100.0");
    EXPECT_FLOAT_EQ(p.doc.GetGlobalCoef(), 2.0f);
    EXPECT_DOUBLE_EQ(p.RunTotal(3), 600.0);
    EXPECT_DOUBLE_EQ(p.RunTotal(2), 400.0);
    EXPECT_DOUBLE_EQ(p.RunTotal(1), 200.0);
    EXPECT_DOUBLE_EQ(p.RunTotal(0), 1200.0);
    EXPECT_EQ(dlg.GetDlgItemText(CPriceCoefDlg::IDC_TOTAL), L"1200.00");
}

TEST_F(PriceCoefFixture, WholeTargetsGiveWholeSharesFractionalOnesKeepTheirFractions)
{
    struct Case {
        std::vector<double> sales;
        const wchar_t* target;
        double value;
        bool whole;
    };
    const Case cases[] = {
        {{100.0, 200.0, 300.0}, L"1000", 1000.0, true},
        {{100.0, 200.0, 300.0}, L"1000.55", 1000.55, false},
        {{37.0, 81.0, 5.0, 12.0}, L"777", 777.0, true},
        // One run takes the whole target.
        {{250.0}, L"333.33", 333.33, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.value);
        Project p(c.sales);
        p.Open();
        p.ApplyTarget(c.target);
        const CPavinDoc& doc = p.doc;
        auto RunTotal = [&p](int i) { return p.RunTotal(i); };
        double sum = 0.0;
        bool fractions = false;
        for (int i = 1; i <= doc.GetRunCount(); ++i) {
            sum += RunTotal(i);
            // Casting to a whole number and back changes just the values with a fraction, as
            // 333.33 to 333. Run 1 counts in the sum but is not examined for fractions.
            if (i >= 2 && RunTotal(i) != static_cast<double>(static_cast<long long>(RunTotal(i))))
                fractions = true;
        }
        // The shares are added as doubles, so the sum may miss the target by a rounding error but
        // not by a cent.
        EXPECT_NEAR(sum, c.value, 1e-9);
        EXPECT_DOUBLE_EQ(RunTotal(0), c.value);
        if (c.whole) {
            EXPECT_FALSE(fractions);
        } else if (doc.GetRunCount() > 1) {
            // A single run has no share from run 2 on, so a fraction can only be expected with
            // more runs.
            EXPECT_TRUE(fractions);
        }
    }
}

TEST_F(PriceCoefFixture, TheSameTotalTwiceAppliesTheTypedCoefficientTheSecondTime)
{
    Project p({100.0, 300.0});
    CPriceCoefDlg& dlg = p.Open();
    p.ApplyTarget(L"800");
    EXPECT_FLOAT_EQ(p.doc.GetGlobalCoef(), 2.0f);
    // The total edit now shows 800.00: typing 800 again derives nothing, and
    // the coefficient edit is used as it stands.
    CHeadlessUser::TypeDlgItem(dlg, CPriceCoefDlg::IDC_COEF, L"1.5");
    p.ApplyTarget(L"800");
    EXPECT_FLOAT_EQ(p.doc.GetGlobalCoef(), 1.5f);
    // 400 * 1.5 = 600: the typed coefficient counts, not the 800 in the total edit.
    EXPECT_DOUBLE_EQ(p.RunTotal(0), 600.0);
}

TEST_F(PriceCoefFixture, AProjectWithoutPricesTakesNoTarget)
{
    Project p({0.0, 0.0});
    p.Open();
    // With sales of 0 there is no coefficient that could reach 500, and deriving one would divide
    // by zero; the old 1.0 has to stay.
    p.ApplyTarget(L"500");
    EXPECT_FLOAT_EQ(p.doc.GetGlobalCoef(), 1.0f);
    EXPECT_DOUBLE_EQ(p.RunTotal(0), 0.0);
    EXPECT_DOUBLE_EQ(p.RunTotal(1), 0.0);
}

TEST_F(PriceCoefFixture, ACoefficientThatIsNotANumberKeepsTheLastOne)
{
    Project p({100.0}, 1.25f);
    CPriceCoefDlg& dlg = p.Open();
    CHeadlessUser::TypeDlgItem(dlg, CPriceCoefDlg::IDC_COEF, L"abc");
    // The Enter key, the focus staying in the coefficient edit.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The user is told once, and the edit is then set back to the coefficient still in force.
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_FLOAT_EQ(p.doc.GetGlobalCoef(), 1.25f);
    EXPECT_EQ(dlg.GetDlgItemText(CPriceCoefDlg::IDC_COEF), L"1.250");
}

TEST_F(PriceCoefFixture, LosingTheActivationClosesTheWindow)
{
    Project p({100.0});
    CPriceCoefDlg& dlg = p.Open();
    ASSERT_TRUE(dlg.HasWindow());
    dlg.SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    // Lets messages that are still queued run before the check, so a close that was only posted
    // has taken place.
    host.PumpMessages();
    EXPECT_FALSE(dlg.HasWindow());
}

} // namespace
