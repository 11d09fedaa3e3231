/*
 * Builds a document with one started run and grows it element by element. The constructor fixes
 * the view, adds the run and makes its start the head; Hang then joins a child to a parent with
 * its section, boxes, connection and length entry, and Line repeats Hang. The runs are handed to
 * the document, so the returned references must not outlive it.
 */
#include "support/EditingDoc.h"

#include "document/CBox.h"
#include "document/Ports.h"
#include "support/RunBuilder.h"

namespace qlm::test {

CEditingDoc::CEditingDoc(std::wstring catalog)
{
    doc.GetScene().SetRotation(0, 0, 0, false, false);
    start = &AddStartedRun(C3DPoint(), std::move(catalog));
    // The cast holds because AddStartedRun has just created the run with this type.
    run = static_cast<CTestRangeRun*>(start->m_pRun);
    doc.SetCurrentRun(run);
    doc.SetEditMode(1);
    MakeHead(*start);
}

CDev& CEditingDoc::AddStartedRun(const C3DPoint& origin, std::wstring catalog)
{
    auto owned = std::make_unique<CTestRangeRun>(&doc, std::move(catalog));
    // Taken before the pointer is moved into the document, which leaves `owned` empty.
    CTestRangeRun& added = *owned;
    doc.AddRun(std::move(owned));
    CDev& dev = AddStart(added);
    dev.m_ptPos = origin;
    dev.m_nEntryPort = 4;
    dev.m_nOrientation = 16;
    dev.m_bPortOpen = {0, 0, 0, 0, 1, 0};
    dev.m_nSection = {0, 200, 100};
    dev.m_nSectionOut = dev.m_nSection;
    dev.CreateBox(CDev::kBodySlot).Set(dev.m_ptPos, 100, 104, 204);
    doc.AddToScene(dev.GetBox(CDev::kBodySlot));
    added.SetCurrentElement(&dev);
    return dev;
}

CDev& CEditingDoc::Hang(CDev& parent, int port, int type, int length)
{
    CDev& dev = AddChild(parent, port, type, parent.m_pRun->GetDeviceLabel(type, 0));
    dev.m_nLength = dev.m_nDrawnLength = length;
    dev.m_nCode = dev.m_nBaseCode = 0;
    dev.DeriveSection();
    // Below typeKit, each port gets 1 except the one facing the parent; from typeKit on, all get
    // 0.
    for (int p = 0; p < CDev::kPorts; ++p)
        dev.m_bPortOpen[static_cast<std::size_t>(p)] = p == OppositePort(port) || type >= CDev::typeKit ? 0 : 1;
    if (type >= CDev::typeKit)
        dev.m_nSize = dev.m_pRun->GetElementSize(dev).m_nLength;
    dev.CreateBox(CDev::kBodySlot).m_nStyle = 0x100;
    dev.CreateBox(OppositePort(port)).m_nStyle = 0x100;
    // The parent may already have a box at this port, which is then kept.
    if (!parent.GetBox(port))
        parent.CreateBox(port).m_nStyle = 0x100;
    dev.PlaceAfterParent(length);
    dev.UpdateBoxes(0);
    // Added only if it is not in a list yet, so the body is not entered twice.
    if (!dev.GetBox(CDev::kBodySlot)->IsInList())
        doc.AddToScene(dev.GetBox(CDev::kBodySlot));
    CDev::ComputeConnection(parent, dev);
    dev.m_pRun->AddLinearLength(dev.m_strCalibre, length, dev.GetVariant());
    return dev;
}

// Each straight hangs on the one before it, at the same port number. A count of 0 returns `from`
// itself.
CDev& CEditingDoc::Line(CDev& from, int port, int count, int length)
{
    CDev* last = &from;
    for (int i = 0; i < count; ++i)
        last = &Hang(*last, port, CDev::typeStraight, length);
    return *last;
}

CPoint CEditingDoc::ViewOf(const C3DPoint& point) const { return doc.GetScene().Project(point); }

void CEditingDoc::MakeHead(CDev& element)
{
    // This is the element's own run, which need not be the document's current one.
    element.m_pRun->SetCurrentElement(&element);
    doc.MoveHeadTo(element.m_ptPos, static_cast<std::uint32_t>(element.GetPortMask()));
}

} // namespace qlm::test
