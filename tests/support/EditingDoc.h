#pragma once
// A design document for the tests of the element editing: one started run of
// the test range (Calibre "25", housing 100 x 200) whose start element sits
// at the origin facing +x, with its boxes in the scene, and a builder that
// hangs elements with their bodies and link boxes as the element tools make
// them. Elements get catalogue and drawn lengths equal, and their catalogue
// length joins the run's linear-length line.
//
// The scene looks straight down the z axis (angles 0, 0, 0): a view point is
// the world point's x and y, and the depth is z (nearer the viewer as it
// grows), so that distances toward the mouse along x and y are exact.

#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "support/TestRange.h"

#include "platform/core/Types.h"

#include <string>

namespace qlm::test {

class CEditingDoc {
public:
    explicit CEditingDoc(std::wstring catalog = L"JTA");

    // Another started run of the test range whose start element sits at the
    // point facing +x; its start element. The current run stays.
    CDev& AddStartedRun(const C3DPoint& origin, std::wstring catalog = L"JTA");
    // A new element of the type at the parent's port, `length` beyond it.
    CDev& Hang(CDev& parent, int port, int type, int length);
    // A line of straights from the element along the port; the last one.
    CDev& Line(CDev& from, int port, int count, int length);
    // The view point of a world point, as a mouse there gives it.
    CPoint ViewOf(const C3DPoint& point) const;
    // Makes the element the head of its run, as the document's tools leave
    // it: current element, focus, allowed directions.
    void MakeHead(CDev& element);

    CPavinDoc doc;
    CTestRangeRun* run = nullptr;
    CDev* start = nullptr;
};

} // namespace qlm::test
