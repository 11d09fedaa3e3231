// The page kind table: each kind a run or an element names makes the page
// of its class and dialog, with the entry's flag, mode and mark and the
// run's preferred lengths.
#include "PropWindowFixture.h"

#include "properties/CAdapterPage.h"
#include "properties/CBarsPage.h"
#include "properties/CCoverPage.h"
#include "properties/CElbowPage.h"
#include "properties/CElementTypePage.h"
#include "properties/CFeedPage.h"
#include "properties/CFlexPage.h"
#include "properties/CGroupPage.h"
#include "properties/CJointPage.h"
#include "properties/CLengthPage.h"
#include "properties/CMountingPage.h"
#include "properties/COptionPage.h"
#include "properties/CPhasePage.h"
#include "properties/CRiserPage.h"
#include "properties/CRunCatalogPage.h"
#include "properties/CRunIpPage.h"
#include "properties/CRunLengthsPage.h"
#include "properties/CRunNamePage.h"
#include "properties/CRunSupportsPage.h"
#include "properties/CRunThermalPage.h"
#include "properties/CVariantPage.h"
#include "properties/PageKindTable.h"

namespace {

using namespace qlm::test;
using PageKindTable = PropWindowFixture;

// Gives each page class a function of the same signature, so the table below can hold the class
// test as a plain function pointer. Casting the address yields null for another class, where
// casting the reference would throw.
template <class Page> bool Is(const CPropPage& page) { return dynamic_cast<const Page*>(&page) != nullptr; }

TEST_F(PageKindTable, EveryKindMakesThePageOfItsClassAndDialogForTheRun)
{
    // One line for each kind. The class name does double duty: null also says that the page must
    // not be an element page, which the loop checks by a cast to CElementPage.
    const struct {
        PageKind kind;
        bool (*isClass)(const CPropPage&);
        int dialog;
        const wchar_t* className; // the element pages' name; null for a run page
    } cases[] = {
        {PageKind::RunName, &Is<CRunNamePage>, 161, nullptr},
        {PageKind::RunCatalog, &Is<CRunCatalogPage>, 162, nullptr},
        {PageKind::RunIp, &Is<CRunIpPage>, 163, nullptr},
        {PageKind::RunThermal, &Is<CRunThermalPage>, 164, nullptr},
        {PageKind::RunLengths, &Is<CRunLengthsPage>, 30730, nullptr},
        {PageKind::RunSupports, &Is<CRunSupportsPage>, 205, nullptr},
        {PageKind::Length, &Is<CLengthPage>, 170, L"CLengthPage"},
        {PageKind::Joint, &Is<CJointPage>, 172, L"CJointPage"},
        {PageKind::ElementType, &Is<CElementTypePage>, 188, L"CElementTypePage"},
        {PageKind::Elbow, &Is<CElbowPage>, 194, L"CElbowPage"},
        {PageKind::Group, &Is<CGroupPage>, 204, L"CGroupPage"},
        {PageKind::Feed, &Is<CFeedPage>, 30737, L"CFeedPage"},
        {PageKind::Phase, &Is<CPhasePage>, 30748, L"CPhasePage"},
        {PageKind::Variant, &Is<CVariantPage>, 191, L"CVariantPage"},
        {PageKind::Riser, &Is<CRiserPage>, 203, L"CRiserPage"},
        {PageKind::Cover, &Is<CCoverPage>, 30742, L"CCoverPage"},
        {PageKind::Flex, &Is<CFlexPage>, 30747, L"CFlexPage"},
        {PageKind::Mounting, &Is<CMountingPage>, 30749, L"CMountingPage"},
        {PageKind::Adapter, &Is<CAdapterPage>, 30752, L"CAdapterPage"},
        {PageKind::Bars, &Is<CBarsPage>, 30753, L"CBarsPage"},
        {PageKind::Option, &Is<COptionPage>, 30755, L"COptionPage"},
    };
    CPagedRun& run = AddRun();
    for (const auto& c : cases) {
        // Adds the kind's number to a failure message, since every line runs through the same
        // expectations.
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Names only the kind, so the flag, mode and mark keep their defaults.
        const std::unique_ptr<CPropPage> page = qlm::props::MakePage({c.kind}, &run);
        // Has to stop the test here, because the page is dereferenced right after.
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(c.isClass(*page));
        EXPECT_EQ(page->DialogId(), c.dialog);
        EXPECT_EQ(page->Run(), &run);
        const auto* element = dynamic_cast<const CElementPage*>(page.get());
        EXPECT_EQ(element != nullptr, c.className != nullptr);
        // The expectation above lets the test go on after a mismatch, so both pointers are checked
        // again before the names are compared.
        if (element && c.className) {
            EXPECT_EQ(element->ClassName(), c.className);
        }
    }
    // 99 is cast to the enumeration without being one of its kinds; the table answers with no page
    // instead of a default one.
    EXPECT_EQ(qlm::props::MakePage({static_cast<PageKind>(99)}, &run), nullptr) << "a value that is no kind";
}

TEST_F(PageKindTable, ThePageTakesTheEntrysFlagModeAndMarkAndTheRunsLengths)
{
    // Two preferred lengths are filled and two left at zero; the lengths page at the end has to
    // show all four in this order.
    CPagedRun& run = AddRun(L"JTA", {5000, 3000, 0, 0});
    // Both values are tried, so a page that kept a fixed flag would fail one of the rounds.
    for (const int flag : {1, 0}) {
        auto page = qlm::props::MakePage({PageKind::Cover, flag}, &run);
        ASSERT_NE(dynamic_cast<CCoverPage*>(page.get()), nullptr);
        EXPECT_EQ(dynamic_cast<CCoverPage&>(*page).m_nFlag, flag);
    }

    // The entry reads kind, flag, mode, mark: the elbow gets mode 1 and mark 1 with the flag at 0.
    auto elbow = qlm::props::MakePage({PageKind::Elbow, 0, 1, 1}, &run);
    EXPECT_EQ(elbow->m_nMode, 1);
    EXPECT_EQ(dynamic_cast<CElementPage&>(*elbow).m_nMark, 1);
    // Stops after the mode, so the mark must come out as 0. Mode 6 also shows that the number is
    // passed on as it is and not reduced to on or off.
    auto length = qlm::props::MakePage({PageKind::Length, 0, 6}, &run);
    EXPECT_EQ(length->m_nMode, 6);
    EXPECT_EQ(dynamic_cast<CElementPage&>(*length).m_nMark, 0);

    auto lengths = qlm::props::MakePage({PageKind::RunLengths}, &run);
    // The cast to a reference throws if the page is of another class, which fails the test without
    // a separate check.
    EXPECT_EQ(dynamic_cast<CRunLengthsPage&>(*lengths).Lengths(), (std::array<int, 4>{5000, 3000, 0, 0}));
}

} // namespace
