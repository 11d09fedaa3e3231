#pragma once
// A run of the test range drawn as the design view draws it: a start, then
// `count - 1` elbows, the last an end piece; element i enters its parent at
// port(i) and is length(i) long, placed beyond its parent with its section,
// its boxes and its link boxes in the scene. The run becomes the document's
// current run.

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDev.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <memory>

namespace qlm::test {

template <class Port, class Length>
CTestRangeRun& AddDrawnRun(CPavinDoc& doc, int count, Port port, Length length)
{
    auto owned = std::make_unique<CTestRangeRun>(&doc);
    CTestRangeRun& run = *owned;
    doc.AddRun(std::move(owned));
    CDev* element = &AddStart(run);
    element->m_nEntryPort = 4;
    element->m_nOrientation = 16;
    element->m_nSection = {0, 120, 80};
    element->m_nSectionOut = element->m_nSection;
    element->CreateBox(CDev::kBodySlot).Set(element->m_ptPos, 100, 124, 84);
    doc.AddToScene(element->GetBox(CDev::kBodySlot));
    for (int i = 1; i < count; ++i) {
        const bool last = i == count - 1;
        const int entry = port(i);
        CDev& child = AddChild(*element, entry, last ? CDev::typeStart : CDev::typeElbow, L"X");
        if (last)
            child.m_nCode = child.m_nBaseCode = 1;
        child.m_nLength = child.m_nDrawnLength = length(i);
        child.m_ptPos = element->m_ptPos;
        child.DeriveSection();
        child.CreateBox(CDev::kBodySlot);
        child.CreateBox(OppositePort(entry));
        if (!element->GetBox(entry))
            element->CreateBox(entry);
        child.PlaceAfterParent(child.m_nLength);
        child.UpdateBoxes(1);
        if (!child.GetBox(CDev::kBodySlot)->IsInList())
            doc.AddToScene(child.GetBox(CDev::kBodySlot));
        CDev::ComputeConnection(*element, child);
        run.AddLinearLength(child.m_strCalibre, child.m_nLength, child.GetVariant());
        element = &child;
    }
    doc.SetCurrentRun(&run);
    return run;
}

} // namespace qlm::test
