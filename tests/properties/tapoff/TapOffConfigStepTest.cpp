// The frame configurator button of the tap-off selection: the dialog steps
// aside, a cancelled configurator brings it back, a new frame ends the
// dialog with the choice, and an edited unit takes the frame, or stays as
// it was with the refusal shown when the frame does not fit. Also the
// references a frame brings into the bill of materials.

#include "TapOffRunFixture.h"

#include "properties/CTapOffConfigStep.h"
#include "properties/TapOffMove.h"
#include "properties/TapOffSeams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// Records the calls a frame configurator step makes on its selection dialog as one ordered list of
// texts, so a test can compare the whole sequence at once. The host also plays the configurator:
// on OK it leaves JSFRAME2 as the last choice, and the step goes on from there. Without editing,
// that choice is taken and the dialog ends. With editing, the selected unit on a real run is
// changed, so those tests also check its reference, configuration, box and grid lines. The last
// test leaves the step out and follows the references of a frame into the grid when its unit is
// placed and deleted.
class CRecordingSelection : public CTapOffConfigHost {
public:
    void ShowSelection(bool show) override { calls.push_back(show ? L"show" : L"hide"); }
    bool IsEditing() const override { return editing; }
    bool RunConfigurator(const std::wstring& configuration) override
    {
        calls.push_back(L"configure " + configuration);
        // The last choice changes on OK alone, so a cancelled configurator leaves the earlier
        // choice as it was.
        if (ok)
            CTapOffRun::Choose(L"JSFRAME2", 3, 100, frameLength, 100, L"/Config=FrameW:270");
        return ok;
    }
    void TakeChoice(int kindMask, const std::wstring& reference) override
    {
        calls.push_back(L"take " + std::to_wstring(kindMask) + L" " + reference);
    }
    void EndSelection(int result) override { calls.push_back(L"end " + std::to_wstring(result)); }

    bool editing = false;
    bool ok = true;
    int frameLength = 100;
    std::vector<std::wstring> calls;
};

using Calls = std::vector<std::wstring>;

TEST(TapOffConfigStep, ACancelledConfiguratorBringsTheSelectionBack)
{
    CTapOffRun r;
    CRecordingSelection host;
    host.ok = false;
    CTapOffConfigStep::Run(host);
    // The blank after "configure" ends the text because a fresh run passes an empty configuration.
    EXPECT_EQ(host.calls, (Calls{L"hide", L"configure ", L"show"}));
}

TEST(TapOffConfigStep, ANewFrameEndsTheSelectionWithTheChoice)
{
    CTapOffRun r;
    CRecordingSelection host;
    CTapOffConfigStep::Run(host);
    EXPECT_EQ(host.calls, (Calls{L"hide", L"configure ", L"take 3 JSFRAME2", L"end 1"}));
}

struct EditedFrame : ::testing::Test {
    CTapOffRun r;
    CDev* unit = nullptr;
    CDev* neighbour = nullptr;

    EditedFrame()
    {
        CTapOffRun::Choose(L"JSFRAME1", 3, 100, 100, 100, L"/Config=FrameW:210");
        unit = Put(13);
        neighbour = Put(15); // 1000 mm further
        // The edited unit is found through the selection, so it has to be set before the step
        // runs.
        CDevSelection::Set(unit, CDevSelection::partBody);
    }
    CDev* Put(int plug)
    {
        // A null unit asks for a new one and 1 means it was placed. On a refusal the null result
        // reaches the tests, which assert both units first because a fixture constructor cannot
        // use ASSERT.
        if (MoveTapOffUnit(&r.Piece(1), r.Outlet(1, plug), plug, nullptr, 0) != 1)
            return nullptr;
        return r.Units().back();
    }
};

TEST_F(EditedFrame, TheEditedUnitTakesTheFrameThatFits)
{
    ASSERT_TRUE(unit && neighbour);
    CRecordingSelection host;
    host.editing = true;
    CTapOffConfigStep::Run(host);
    // The configurator opens with the unit's own configuration. No "take" follows, since the frame
    // went straight to the unit.
    EXPECT_EQ(host.calls, (Calls{L"hide", L"configure /Config=FrameW:210", L"end 4"}));
    EXPECT_EQ(unit->m_strRef, L"JSFRAME2");
    EXPECT_EQ(tapoff::Mtpf(*unit), L"/Config=FrameW:270");
    EXPECT_EQ(r.GridQuantity(L"JSFRAME1"), 1);
    EXPECT_EQ(r.GridQuantity(L"JSFRAME2"), 1);
    EXPECT_EQ(CDevSelection::Element(), unit);
}

TEST_F(EditedFrame, AFrameThatDoesNotFitLeavesTheUnitAsItWasAndSaysWhy)
{
    ASSERT_TRUE(unit && neighbour);
    CRecordingSelection host;
    host.editing = true;
    // The box is centred on its outlet, so 2000 mm reaches 1000 mm each way, past the neighbour's
    // near edge at 1000 - 50 = 950 mm.
    host.frameLength = 2000; // reaches the neighbour
    CTapOffConfigStep::Run(host);
    // After the refusal the step ends as it does for a new frame, with the choice handed over.
    EXPECT_EQ(host.calls, (Calls{L"hide", L"configure /Config=FrameW:210", L"take 3 JSFRAME2", L"end 1"}));
    ASSERT_EQ(r.Units().size(), 2u) << "the unit is kept";
    EXPECT_EQ(unit->m_strRef, L"JSFRAME1");
    EXPECT_EQ(tapoff::Mtpf(*unit), L"/Config=FrameW:210");
    EXPECT_EQ(unit->GetBox(CDev::kBodySlot)->GetLength(), 100);
    EXPECT_TRUE(unit->GetBox(CDev::kBodySlot)->IsInList());
    EXPECT_EQ(r.GridQuantity(L"JSFRAME1"), 2);
    EXPECT_EQ(r.GridQuantity(L"JSFRAME2"), 0);
    ASSERT_EQ(r.host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(r.host.Prompts().MessageBoxes()[0].text, L"Too close to another unit.");
}

// The references of a frame, as the configurator expands them: here every
// "|"-separated item of the text after "=".
void ExpandForTest(const CDev* unit, CMtpfReferences& references)
{
    // For "/Refs=PLATE|PLATE|SOCKET" the "=" is at 5 and the first "|" at 11, so the first item is
    // the 5 characters from 6. The last item has no "|" after it and runs to the end. Text without
    // "=" gives no references, and a full array ends the loop.
    const std::wstring text = tapoff::Mtpf(*unit);
    std::size_t at = text.find(L'=');
    std::size_t n = 0;
    while (at != std::wstring::npos && n < references.size()) {
        const std::size_t next = text.find(L'|', at + 1);
        references[n++] = text.substr(at + 1, next == std::wstring::npos ? std::wstring::npos : next - at - 1);
        at = next;
    }
}

TEST(TapOffBomLines, AFrameBringsItsReferencesAndTakesThemAlong)
{
    CTapOffRun r;
    // The hook is shared by the whole program, so it is set before the unit is placed and cleared
    // at the end of the test.
    CTapOffSeams::ExpandReferences = ExpandForTest;
    CTapOffRun::Choose(L"JSFRAME1", 3, 100, 100, 100, L"/Refs=PLATE|PLATE|SOCKET");
    ASSERT_EQ(MoveTapOffUnit(&r.Piece(1), r.Outlet(1, 13), 13, nullptr, 0), 1);
    EXPECT_EQ(r.GridQuantity(L"JSFRAME1"), 1);
    // A reference named twice adds up in one grid line.
    EXPECT_EQ(r.GridQuantity(L"PLATE"), 2);
    EXPECT_EQ(r.GridQuantity(L"SOCKET"), 1);
    r.run->DeleteElement(r.Units().back());
    EXPECT_EQ(r.GridQuantity(L"JSFRAME1"), 0);
    EXPECT_EQ(r.GridQuantity(L"PLATE"), 0);
    EXPECT_EQ(r.GridQuantity(L"SOCKET"), 0);
    CTapOffSeams::ExpandReferences = nullptr;
}

} // namespace
