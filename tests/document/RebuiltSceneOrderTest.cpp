// The display list a calculated run leaves behind, pinned box by box: which
// element and slot each node belongs to, whether it is the box's second node,
// and the face flags the scene gave it. The rebuild after a calculation and
// a rotation's resort must keep this order exactly, however they get there.

#include "document/CBox.h"
#include "document/CDepthCompare.h"
#include "document/CDisplayList.h"
#include "document/CPavinDoc.h"
#include "document/CScene3D.h"
#include "document/Ports.h"
#include "runs/CDev.h"

#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/DrawnRun.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// Holds a document with one drawn run and turns its display list into text that can be compared
// with a pinned string. The application is pointed at the recording context in the constructor,
// before a test body calls Compute.
struct RebuiltSceneOrder : testing::Test {
    CDesignTestApp app;
    RecordingContext engine;
    CPavinDoc doc;
    // Null until a test adds its run through Build or AddDrawnRun; Describe reads it without a
    // check, so the run must come first.
    CTestRangeRun* run = nullptr;

    RebuiltSceneOrder() { app.m_pDbfContext = &engine.Context(); }

    // A start, straights turning between +x, +y and +z (with a tee and a
    // second branch), and an end piece; each placed beyond its parent with
    // its section, its boxes and its link boxes in the scene.
    void Build()
    {
        // Eight entries plus the start make nine elements, numbered 0 to 8 in the pinned lists;
        // the higher numbers, 9 to 27, come from what is placed along them. The port callback is
        // asked from 1, hence i - 1. Lengths step by 410 and wrap at 5: i = 3 gives 3930, i = 4
        // gives 4340 and i = 5 is back at 2700. Changing a port or a length changes the pinned
        // lists.
        static constexpr int kPorts[] = {4, 2, 4, 5, 4, 2, 2, 4};
        run = &AddDrawnRun(
            doc, static_cast<int>(std::size(kPorts)) + 1, [](int i) { return kPorts[i - 1]; },
            [](int i) { return 2700 + (i % 5) * 410; });
    }

    // "element.slot[+]:faces" per node, rear-most first; + marks a box's
    // second node.
    std::string Describe()
    {
        std::string text;
        CScene3D& scene = doc.GetScene();
        // The first call, with 10, starts the walk, and each call with -1 goes one node on until
        // null ends it. The position is kept in the scene, so nothing else may iterate it during
        // the loop.
        for (CBox* box = scene.Iterate(10); box; box = scene.Iterate(-1)) {
            // Stays -1 when the box's owner is not an element of this run, so a foreign box shows
            // up in the text as a mismatch instead of being skipped.
            int element = -1;
            const auto& elements = run->GetElements();
            // The owner is found by comparing addresses. The cast to CBoxOwner is needed because a
            // base part can lie at a different address than the whole element, and both sides must
            // point to the same part.
            for (std::size_t i = 0; i < elements.size(); ++i)
                if (static_cast<const CBoxOwner*>(elements[i].get()) == box->m_pOwner)
                    element = static_cast<int>(i);
            // Wide enough for the longest node: two ints of up to 11 characters, eight hex digits,
            // the four signs and the closing zero make 35.
            char node[48];
            // Only the face bits are printed, padded to six hex digits, so other bits in the flags
            // cannot upset the comparison. Slot 6 of element 1 with faces 300202 reads
            // "1.6:300202". None of the pinned lists contains a +, so a box gaining a second node
            // would fail the tests.
            std::snprintf(node, sizeof node, "%d.%d%s:%06x ", element, box->GetSlot(),
                          (box->m_nStyle & CBox::kSecondNodeStyle) ? "+" : "",
                          static_cast<unsigned>(box->m_nFaceFlags & CBox::kFaceNibbles));
            text += node;
        }
        // Each node ends with a blank, the last one too, which is why the pinned strings end with
        // one.
        return text;
    }
};

// Pins the list straight after a calculation and then checks that a rebuild without any change
// gives the same text, faces included.
TEST_F(RebuiltSceneOrder, CalculatedRunKeepsItsDrawingOrder)
{
    Build();
    run->Compute(0);
    // Checked before the walk, and fatal, because a list with broken links would make the text
    // below meaningless.
    ASSERT_TRUE(doc.GetScene().GetDisplayList().IsConsistent());
    const std::string calculated = Describe();
    EXPECT_EQ(calculated,
              "1.6:300202 1.0:300302 10.4:300302 10.6:300303 10.0:300302 9.4:300302 9.6:300303 9.0:300302 "
              "0.4:300302 0.6:300303 1.2:300203 11.3:300203 11.6:300303 11.2:300203 12.3:300203 12.6:300303 "
              "12.2:300203 2.3:300203 3.6:200302 3.0:300302 15.4:300302 15.6:300303 15.0:300302 14.4:300302 "
              "14.6:300303 14.0:300302 13.4:300302 13.6:300303 13.0:300302 2.4:300302 2.6:300303 3.5:200303 "
              "16.1:200303 16.6:300303 16.5:200303 17.1:200303 17.6:300303 17.5:200303 18.1:200303 18.6:300303 "
              "18.5:200303 4.1:200303 5.6:300202 5.0:300302 20.4:300302 20.6:300303 20.0:300302 19.4:300302 "
              "19.6:300303 19.0:300302 4.4:300302 4.6:300303 5.2:300203 21.3:300203 21.6:300303 21.2:300203 "
              "22.3:300203 22.6:300303 22.2:300203 6.3:300203 6.6:300203 6.2:300203 23.3:300203 23.6:300303 "
              "23.2:300203 24.3:300203 24.6:300303 24.2:300203 7.3:300203 8.6:300303 8.0:300302 27.4:300302 "
              "27.6:300303 27.0:300302 26.4:300302 26.6:300303 26.0:300302 25.4:300302 25.6:300303 25.0:300302 "
              "7.4:300302 7.6:300303 ");
    // Rebuilding again changes nothing.
    doc.RebuildRuns();
    // Compared with the text taken after the calculation, not with the literal, so this check
    // tells a rebuild that differs apart from a calculation that differs.
    EXPECT_EQ(Describe(), calculated);
}

// Takes the scene through three rotations and pins two lists for each: the one the resort leaves
// and the one a rebuild at the same angles leaves. The two may differ, because where the depth
// order does not settle the place of two boxes, the order in which they are put in does.
TEST_F(RebuiltSceneOrder, ResortAfterRotationsKeepsItsDrawingOrder)
{
    Build();
    run->Compute(0);
    // The three angles go to SetRotation in this order. The strings are the expected text before
    // and after RebuildRuns.
    struct Turn {
        int a, b, c;
        const char* resorted;
        const char* rebuilt;
    };
    // In the first turn the resorted list begins 7.6, 7.4, 25.0, 25.6, which is the end of the
    // calculated list read backwards, while the rebuilt list begins with 0.6. The faces follow the
    // view and not the way the list was made: 7.6 has 322000 in both, against 300303 before the
    // turn. In the last turn both lists are the same.
    const Turn turns[] = {
        {20, 10, 0,
         "7.6:322000 7.4:323000 25.0:323000 25.6:333000 25.4:323000 26.0:323000 26.6:333000 26.4:323000 "
         "27.0:323000 27.6:333000 27.4:323000 8.0:323000 8.6:333000 7.3:332000 24.2:332000 24.6:333000 "
         "24.3:332000 23.2:332000 23.6:333000 23.3:332000 6.2:332000 6.6:332000 6.3:332000 22.2:332000 "
         "22.6:333000 22.3:332000 21.2:332000 21.6:333000 21.3:332000 5.2:332000 2.6:322000 2.4:323000 "
         "13.0:323000 13.6:333000 13.4:323000 14.0:323000 14.6:333000 14.4:323000 15.0:323000 15.6:333000 "
         "15.4:323000 3.0:323000 3.6:233000 3.5:233000 16.1:233000 16.6:333000 16.5:233000 17.1:233000 "
         "17.6:333000 17.5:233000 18.1:233000 18.6:333000 18.5:233000 4.1:233000 4.6:323000 4.4:323000 "
         "19.0:323000 19.6:333000 19.4:323000 20.0:323000 20.6:333000 20.4:323000 5.0:323000 5.6:333000 "
         "2.3:332000 12.2:332000 12.6:333000 12.3:332000 11.2:332000 11.6:333000 11.3:332000 1.2:332000 "
         "0.6:333000 0.4:323000 9.0:323000 9.6:333000 9.4:323000 10.0:323000 10.6:333000 10.4:323000 "
         "1.0:323000 1.6:333000 ",
         "0.6:333000 0.4:323000 9.0:323000 9.6:333000 9.4:323000 10.0:323000 10.6:333000 10.4:323000 "
         "1.0:323000 2.6:322000 2.3:332000 12.2:332000 12.6:333000 12.3:332000 11.2:332000 11.6:333000 "
         "11.3:332000 1.2:332000 1.6:333000 2.4:323000 13.0:323000 13.6:333000 13.4:323000 14.0:323000 "
         "14.6:333000 14.4:323000 15.0:323000 15.6:333000 15.4:323000 3.0:323000 3.6:233000 3.5:233000 "
         "16.1:233000 16.6:333000 16.5:233000 17.1:233000 17.6:333000 17.5:233000 18.1:233000 18.6:333000 "
         "18.5:233000 4.1:233000 4.6:323000 4.4:323000 19.0:323000 19.6:333000 19.4:323000 20.0:323000 "
         "20.6:333000 20.4:323000 5.0:323000 7.6:322000 7.3:332000 24.2:332000 24.6:333000 24.3:332000 "
         "23.2:332000 23.6:333000 23.3:332000 6.2:332000 6.6:332000 6.3:332000 22.2:332000 22.6:333000 "
         "22.3:332000 21.2:332000 21.6:333000 21.3:332000 5.2:332000 5.6:333000 7.4:323000 25.0:323000 "
         "25.6:333000 25.4:323000 26.0:323000 26.6:333000 26.4:323000 27.0:323000 27.6:333000 27.4:323000 "
         "8.0:323000 8.6:333000 "},
        {-60, 100, 30,
         "8.6:000333 8.0:000332 27.4:000332 27.6:000333 27.0:000332 26.4:000332 26.6:000333 26.0:000332 "
         "25.4:000332 25.6:000333 25.0:000332 5.6:000232 5.0:000332 5.2:000233 21.3:000233 21.6:000333 "
         "21.2:000233 22.3:000233 22.6:000333 22.2:000233 6.3:000233 6.6:000233 6.2:000233 23.3:000233 "
         "23.6:000333 23.2:000233 24.3:000233 24.6:000333 7.4:000332 24.2:000233 7.3:000233 7.6:000333 "
         "20.4:000332 20.6:000333 20.0:000332 19.4:000332 19.6:000333 19.0:000332 4.4:000332 4.6:000323 "
         "4.1:000323 18.5:000323 18.6:000333 18.1:000323 17.5:000323 17.6:000333 17.1:000323 16.5:000323 "
         "16.6:000333 16.1:000323 3.5:000323 3.6:000332 3.0:000332 15.4:000332 15.6:000333 15.0:000332 "
         "14.4:000332 14.6:000333 14.0:000332 13.4:000332 13.6:000333 13.0:000332 1.6:000232 1.2:000233 "
         "11.3:000233 1.0:000332 11.6:000333 11.2:000233 12.3:000233 12.6:000333 2.4:000332 12.2:000233 "
         "2.3:000233 2.6:000333 10.4:000332 10.6:000333 10.0:000332 9.4:000332 9.6:000333 9.0:000332 "
         "0.4:000332 0.6:000333 ",
         "1.6:000232 1.0:000332 10.4:000332 10.6:000333 10.0:000332 9.4:000332 9.6:000333 9.0:000332 "
         "0.4:000332 0.6:000333 1.2:000233 11.3:000233 11.6:000333 11.2:000233 12.3:000233 12.6:000333 "
         "12.2:000233 2.3:000233 5.6:000232 5.0:000332 20.4:000332 20.6:000333 20.0:000332 19.4:000332 "
         "19.6:000333 19.0:000332 4.4:000332 4.6:000323 4.1:000323 18.5:000323 18.6:000333 18.1:000323 "
         "17.5:000323 17.6:000333 17.1:000323 16.5:000323 16.6:000333 16.1:000323 3.5:000323 3.6:000332 "
         "3.0:000332 15.4:000332 15.6:000333 15.0:000332 14.4:000332 14.6:000333 14.0:000332 13.4:000332 "
         "13.6:000333 13.0:000332 2.4:000332 2.6:000333 5.2:000233 21.3:000233 21.6:000333 21.2:000233 "
         "22.3:000233 22.6:000333 22.2:000233 6.3:000233 6.6:000233 6.2:000233 23.3:000233 23.6:000333 "
         "23.2:000233 24.3:000233 24.6:000333 24.2:000233 7.3:000233 8.6:000333 8.0:000332 27.4:000332 "
         "27.6:000333 27.0:000332 26.4:000332 26.6:000333 26.0:000332 25.4:000332 25.6:000333 25.0:000332 "
         "7.4:000332 7.6:000333 "},
        {180, 0, 45,
         "8.6:000030 8.0:000030 27.4:000030 27.6:000030 27.0:000030 26.4:000030 26.6:000030 26.0:000030 "
         "25.4:000030 25.6:000030 25.0:000030 7.4:000030 7.6:000030 7.3:000030 24.2:000030 24.6:000030 "
         "24.3:000030 23.2:000030 23.6:000030 23.3:000030 6.2:000030 6.6:000030 6.3:000030 22.2:000030 "
         "22.6:000030 22.3:000030 21.2:000030 21.6:000030 21.3:000030 5.2:000030 5.6:000030 5.0:000030 "
         "20.4:000030 20.6:000030 20.0:000030 19.4:000030 19.6:000030 19.0:000030 4.4:000030 4.6:000020 "
         "4.1:000020 18.5:000020 18.6:000030 18.1:000020 17.5:000020 17.6:000030 17.1:000020 16.5:000020 "
         "16.6:000030 16.1:000020 3.5:000020 3.6:000030 3.0:000030 15.4:000030 15.6:000030 15.0:000030 "
         "14.4:000030 14.6:000030 14.0:000030 13.4:000030 13.6:000030 13.0:000030 2.4:000030 2.6:000030 "
         "2.3:000030 12.2:000030 12.6:000030 12.3:000030 11.2:000030 11.6:000030 11.3:000030 1.2:000030 "
         "1.6:000030 1.0:000030 10.4:000030 10.6:000030 10.0:000030 9.4:000030 9.6:000030 9.0:000030 "
         "0.4:000030 0.6:000030 ",
         "8.6:000030 8.0:000030 27.4:000030 27.6:000030 27.0:000030 26.4:000030 26.6:000030 26.0:000030 "
         "25.4:000030 25.6:000030 25.0:000030 7.4:000030 7.6:000030 7.3:000030 24.2:000030 24.6:000030 "
         "24.3:000030 23.2:000030 23.6:000030 23.3:000030 6.2:000030 6.6:000030 6.3:000030 22.2:000030 "
         "22.6:000030 22.3:000030 21.2:000030 21.6:000030 21.3:000030 5.2:000030 5.6:000030 5.0:000030 "
         "20.4:000030 20.6:000030 20.0:000030 19.4:000030 19.6:000030 19.0:000030 4.4:000030 4.6:000020 "
         "4.1:000020 18.5:000020 18.6:000030 18.1:000020 17.5:000020 17.6:000030 17.1:000020 16.5:000020 "
         "16.6:000030 16.1:000020 3.5:000020 3.6:000030 3.0:000030 15.4:000030 15.6:000030 15.0:000030 "
         "14.4:000030 14.6:000030 14.0:000030 13.4:000030 13.6:000030 13.0:000030 2.4:000030 2.6:000030 "
         "2.3:000030 12.2:000030 12.6:000030 12.3:000030 11.2:000030 11.6:000030 11.3:000030 1.2:000030 "
         "1.6:000030 1.0:000030 10.4:000030 10.6:000030 10.0:000030 9.4:000030 9.6:000030 9.0:000030 "
         "0.4:000030 0.6:000030 "},
    };
    // The turns build on each other: each resort starts from the list that the rebuild of the turn
    // before left. Reordering or dropping a turn can therefore change the lists expected after it.
    for (const Turn& turn : turns) {
        // Describe reads the list right after this call, so the resort has to be finished when
        // SetRotation returns.
        doc.GetScene().SetRotation(turn.a, turn.b, turn.c, true, false);
        ASSERT_TRUE(doc.GetScene().GetDisplayList().IsConsistent());
        EXPECT_EQ(Describe(), turn.resorted) << turn.a << "/" << turn.b << "/" << turn.c;
        // Builds the list anew at the angles just set, without setting them again, so the rotation
        // has to survive the rebuild.
        doc.RebuildRuns();
        EXPECT_EQ(Describe(), turn.rebuilt) << "rebuilt " << turn.a << "/" << turn.b << "/" << turn.c;
    }
}

// Compares two ways of inserting into a display list, so that the quicker one can be changed
// without changing what is drawn. No order is pinned here: the general compare supplies the
// expected result for each view.
TEST_F(RebuiltSceneOrder, DirectDepthOrderListsAsTheGeneralCompareDoes)
{
    // A longer run, turning in all three directions, at several views: the
    // list built with the scene's depth order called directly (candidates
    // that miss on screen passed over, the new box's slot asked once) holds
    // the same nodes in the same order as one built through the general
    // compare, which asks every candidate.
    static constexpr int kPorts[] = {4, 2, 5, 4, 2, 4, 5, 2};
    // The remainder repeats the eight ports over the longer run and keeps the index inside the
    // table. Lengths run from 1900 at multiples of 7 up to 1900 + 6 * 530 = 5080, and as 7 and 8
    // share no factor, ports and lengths pair up differently from one round to the next.
    run = &AddDrawnRun(
        doc, 40, [](int i) { return kPorts[i % std::size(kPorts)]; }, [](int i) { return 1900 + (i % 7) * 530; });
    run->Compute(0);
    CScene3D& scene = doc.GetScene();
    // Starts with no rotation and goes on with mixed and negative angles, so boxes cover each
    // other in different ways on screen.
    const int views[][3] = {{0, 0, 0}, {20, 10, 0}, {-60, 100, 30}, {180, 0, 45}, {-30, -45, 0}};
    for (const auto& view : views) {
        scene.SetRotation(view[0], view[1], view[2], true, false);
        // A copy taken after the rotation, so both lists below are fed from the same fixed
        // sequence.
        const std::vector<CBox*> boxes = scene.GetDisplayList().Boxes();
        // Guards against an empty or tiny scene, for which the two lists would agree without
        // proving anything.
        ASSERT_GT(boxes.size(), 300u);
        // Both lists start empty for each view and are separate from the scene's own list, which
        // only supplies the boxes.
        CDisplayList general, direct;
        // Made anew after each SetRotation, so it cannot carry anything over from the view before.
        const CDepthCompare depth(scene);
        // Wraps the scene's depth comparison in the general callable type. The type of the second
        // argument to Insert is what separates the two paths, so passing depth to both calls would
        // compare the direct path with itself.
        const CDisplayList::Compare compare = [&](const CBox& a, const CBox& b, int flagsA, int flagsB) {
            return scene.CompareDepth(a, b, flagsA, flagsB);
        };
        // Front-most first, as a resort feeds them, so that many nodes move.
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
            general.Insert(*it, compare);
            direct.Insert(*it, depth);
        }
        ASSERT_TRUE(direct.IsConsistent());
        // The lists hold pointers to the same boxes, so equality means the very same boxes in the
        // same order, not just similar ones.
        EXPECT_EQ(direct.Boxes(), general.Boxes()) << view[0] << "/" << view[1] << "/" << view[2];
        // The flags belong to the nodes of each list and do not show in Boxes, so both lists are
        // walked from Head by node index until kNone. Two lists with equal boxes could still
        // differ here.
        std::vector<int> generalFlags, directFlags;
        for (int n = general.Head(); n != CDisplayList::kNone; n = general.Next(n))
            generalFlags.push_back(general.FlagsAt(n));
        for (int n = direct.Head(); n != CDisplayList::kNone; n = direct.Next(n))
            directFlags.push_back(direct.FlagsAt(n));
        EXPECT_EQ(directFlags, generalFlags);
    }
}

} // namespace
