// A long seeded sequence of element tools and deletions at points of a run,
// with the run's invariants checked after every step: in-line elements have
// their neighbour straight ahead, links their two link boxes, the
// linear-length lines the summed catalogue lengths, the grid rows the counted
// elements and the scene exactly the elements' boxes.

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/TextNumber.h"
#include "platform/core/FrameworkIds.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;


// Walks the elements once, checking their links and collecting their boxes and lengths, then
// compares the collected data with the linear lines, the bill and the scene. The checks do not
// stop at a failure, so one bad step reports all that it broke, with the step's name in each
// message.
void ExpectInvariants(CPavinDoc& doc, CRun& run, const std::string& step)
{
    std::set<const CBox*> boxes;
    std::map<std::pair<std::wstring, int>, long long> sums;
    for (const auto& owned : run.GetElements()) {
        const CDev& dev = *owned;
        if (CElementType::IsInLineType(dev.m_nType)) {
            EXPECT_NE(dev.GetChildInLine(), nullptr) << step << ": in-line type " << dev.m_nType;
        }
        if (const CDev* parent = dev.GetParent()) {
            // Parent and child must agree: the child's entry port is the parent's port that holds
            // it. The link has one box on each side, the parent's in that port's slot and the
            // child's in the slot of the port leading back.
            EXPECT_EQ(parent->m_pNeighbour[static_cast<std::size_t>(dev.m_nEntryPort)], &dev) << step;
            EXPECT_NE(parent->GetBox(dev.m_nEntryPort), nullptr) << step << ": parent link box";
            EXPECT_NE(dev.GetBox(dev.GetParentPort()), nullptr) << step << ": child link box";
        }
        for (int port = 0; port < CDev::kPorts; ++port) {
            const CDev* child = dev.m_pNeighbour[static_cast<std::size_t>(port)];
            // The port leading back to the parent is skipped, as the neighbour there is no child.
            // A neighbour at another port must name this element as its parent.
            if (child && port != dev.GetParentPort()) {
                EXPECT_EQ(child->GetParent(), &dev) << step;
            }
        }
        // Lengths are added up per calibre and variant, the same key that the linear lines are
        // summed by below.
        sums[{dev.m_strCalibre, dev.GetVariant()}] += dev.m_nLength;
        for (int slot = 0; slot < CDev::kBoxSlots; ++slot)
            if (const CBox* box = dev.GetBox(slot))
                boxes.insert(box);
    }
    std::map<std::pair<std::wstring, int>, long long> lines;
    for (const auto& line : run.GetLinearLines())
        lines[{line->m_strCalibre, line->GetVariant()}] += line->m_nLength;
    // Elements without length have still made an entry in the sums, while the run is expected to
    // hold no line for them. Zero sums are erased before comparing, and erase hands back the next
    // iterator to go on with.
    for (auto it = sums.begin(); it != sums.end();)
        it = it->second == 0 ? sums.erase(it) : std::next(it);
    EXPECT_EQ(lines, sums) << step;

    const CBillOfMaterials& bill = run.GetBill();
    // Item rows run from 1 to the item count inclusive. A missing quantity is read as 0, so it
    // fails for a reference that the run does count.
    for (int row = 1; row <= bill.GetItemCount(); ++row) {
        const std::wstring reference = bill.GetCellText(row, CBillOfMaterials::kindRef).value_or(L"");
        const int quantity = qlm::TextToInt(bill.GetCellText(row, CBillOfMaterials::kindQuantity).value_or(L"0"));
        EXPECT_EQ(quantity, run.CountElements(reference)) << step << ": row " << std::string(reference.begin(), reference.end());
    }

    const std::vector<CBox*> listed = doc.GetScene().GetDisplayList().Boxes();
    // Comparing as sets finds both a box left in the scene after its element went and a box never
    // added, whatever the drawing order.
    EXPECT_EQ(std::set<const CBox*>(listed.begin(), listed.end()), boxes) << step;
}

TEST(EditingSequence, ToolsAtRandomPointsKeepTheRunWhole)
{
    CHeadlessHost host;
    CDesignTestApp app;
    CEditingDoc ed;
    CPavinDoc& doc = ed.doc;
    CRun& run = *ed.run;
    // The fixed seed makes a failing step come back on the next run. Adding or moving a draw
    // changes every step after it.
    std::mt19937 random(20261215);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The order matches the bits of the allowed directions: index 0 is +x with bit value 1, index
    // 3 is -y with bit value 8.
    const C3DPoint directions[4] = {C3DPoint(1, 0, 0), C3DPoint(-1, 0, 0), C3DPoint(0, 1, 0), C3DPoint(0, -1, 0)};

    // A point on a random element's body or on the link to its parent.
    auto somePoint = [&](bool onLink) {
        const auto& elements = run.GetElements();
        const CDev& dev = *elements[static_cast<std::size_t>(uniform(0, static_cast<int>(elements.size()) - 1))];
        const CDev* parent = dev.GetParent();
        if (!onLink || !parent)
            return ed.ViewOf(dev.m_ptPos);
        // The fraction stays between 0.05 and 0.95, away from both elements. On a link from x 0 to
        // 1000, a draw of 30 gives x 300.
        const double f = uniform(5, 95) / 100.0;
        return ed.ViewOf(parent->m_ptPos + (dev.m_ptPos - parent->m_ptPos) * f);
    };
    // Sets the tool's mode first and then allows the directions given by the current element's
    // ports. Without a current element the directions are not set here.
    auto prepare = [&](int mode) {
        doc.SetEditMode(mode);
        if (const CDev* current = run.GetCurrentElement())
            doc.SetAllowedDirections(static_cast<std::uint32_t>(current->GetPortMask()));
    };

    int done = 0;
    for (int step = 0; step < 400; ++step) {
        // Extensions are the commonest tool, the more so while the run is
        // short.
        const int draw = uniform(0, run.GetElements().size() < 6 ? 16 : 11);
        // Draws above 8 also mean extending. That is 4 of 12 draws on a longer run (0, 9, 10, 11)
        // and 9 of 17 while it has fewer than six elements.
        const int tool = draw > 8 ? 0 : draw;
        int result = 0;
        std::string name;
        switch (tool) {
        case 0: {
            prepare(1);
            // A direction the head allows when it has one in the view.
            int index = uniform(0, 3);
            // Searches on from the random index, wrapping round. With index 3 and only +x allowed,
            // the second try gives (3 + 1) % 4 = 0. If no direction is allowed, the random one
            // stays and the tool has to cope with it.
            for (int i = 0; i < 4; ++i)
                if ((doc.GetAllowedDirections() & (1u << ((index + i) % 4))) != 0) {
                    index = (index + i) % 4;
                    break;
                }
            const CPoint point = ed.ViewOf(doc.GetFocus() + directions[index] * uniform(200, 3000));
            result = doc.ExtendRunAt(point.x, point.y);
            name = "extend";
            break;
        }
        case 1:
        case 2:
        case 3: {
            prepare(tool == 1 ? 2 : tool == 2 ? 5 : 6);
            const CPoint point = somePoint(true);
            result = tool == 1   ? doc.InsertType8At(point.x, point.y)
                     : tool == 2 ? doc.InsertType7At(point.x, point.y)
                                 : doc.InsertType9At(point.x, point.y);
            name = "insert " + std::to_string(tool);
            break;
        }
        case 4: {
            prepare(0);
            const CPoint point = somePoint(true);
            // The elbow may be left pending, so the tools drawn next also meet a run in that
            // state.
            result = doc.InsertType11At(point.x, point.y);
            name = "branch";
            break;
        }
        case 5: {
            prepare(3);
            const CPoint point = ed.ViewOf(doc.GetFocus() + directions[uniform(0, 3)] * 1000);
            result = doc.TurnToward(point.x, point.y);
            name = "turn";
            break;
        }
        case 6:
        case 7: {
            prepare(tool == 6 ? 3 : 4);
            const CPoint point = somePoint(false);
            result = tool == 6 ? doc.MakeHeadAt(point.x, point.y) : doc.MakeRunStartAt(point.x, point.y);
            name = tool == 6 ? "head" : "end";
            break;
        }
        default: {
            prepare(0);
            const CPoint point = somePoint(uniform(0, 1) == 1);
            // A hit can come back without a selected element, so both are checked. The answer is
            // given only when a deletion follows that can use it.
            if (doc.SelectAt(point.x, point.y, 0) && CDevSelection::Element()) {
                host.Prompts().AnswerMessageBox(IDOK);
                result = doc.DeleteSelection();
            }
            name = "delete";
            break;
        }
        }
        done += result != 0 ? 1 : 0;
        ExpectInvariants(doc, run, "step " + std::to_string(step) + " " + name);
        // Later steps would build on a broken run and hide the cause, so the sequence ends at the
        // first step that fails.
        if (HasFailure())
            break;
    }
    // The selection outlives the document, which is local to this test, so it is cleared before
    // the elements go.
    CDevSelection::Clear();
    // Most steps did something.
    EXPECT_GT(done, 60);
}

} // namespace
