#pragma once
// A calculated run for the tap-off tests, built by hand: a start element at
// the origin and placed joints along +z (entry port 5), one per piece of
// `pieceLength`, then a straight. Each joint's rear box (slot 1) is the box
// of the piece that ends at the joint, so its outlets are the range's (the
// run's neutral side is 0). The process-wide tap-off items are reset
// before and after each test.

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CBoxPositionCache.h"
#include "document/CPavinDoc.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CTapOffRemovalReport.h"
#include "runs/CTapOffState.h"
#include "runs/TapOffPlacement.h"
#include "runs/TapOffUnit.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "view/CDrawingState.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <memory>
#include <string>
#include <vector>

namespace qlm::test {

struct CTapOffRunSpec {
    std::wstring catalog = L"JSB";
    std::wstring rating = L"25";
    int variant = 2;
    int pieceLength = 5000;
    int pieces = 2;
};

class CTapOffRun {
public:
    explicit CTapOffRun(const CTapOffRunSpec& spec = {})
    {
        CTapOffState::Reset();
        CDrawingState::Get() = CDrawingState();
        CBoxPositionCache::Shared().Reset();
        app.m_strings[30158] = L"Too close to another unit.";
        app.m_strings[30159] = L"Too close to a joint.";
        app.m_strings[30165] = L"Not in a joint's zone.";
        app.m_strings[30161] = L"%1 tap-off units were removed.";
        doc.GetScene().SetRotation(0, 0, 0, false, false);
        auto owned = std::make_unique<CTestRangeRun>(&doc, spec.catalog);
        run = owned.get();
        doc.AddRun(std::move(owned));
        doc.SetCurrentRun(run);
        run->SetProp(L"Calibre", spec.rating);
        run->SetProp(L"Neutral", L"4");
        run->SetProp(L"COTE_NEUTRE", L"0");
        run->m_nState = 2;
        start = &AddStart(*run);
        start->m_nEntryPort = 5;
        CDev* previous = start;
        for (int k = 0; k <= spec.pieces; ++k) {
            CDev& joint = AddChild(*previous, 5, CDev::typeJoint);
            joint.m_nCode = static_cast<std::uint32_t>(spec.variant) << 8;
            joint.m_ptPos = C3DPoint(0, 0, static_cast<double>(k) * spec.pieceLength);
            if (k > 0) {
                joint.m_nLength = joint.m_nDrawnLength = spec.pieceLength;
                CBox& box = joint.CreateBox(1);
                box.Set(C3DPoint(0, 0, joint.m_ptPos.m_z - 25), 50, 200, 100);
            }
            joints.push_back(&joint);
            previous = &joint;
        }
        AddChild(*previous, 5, CDev::typeStraight);
    }
    ~CTapOffRun()
    {
        CDevSelection::Clear();
        CTapOffState::Reset();
        CBoxPositionCache::Shared().Reset();
    }

    // The box of piece k (1 for the first), whose outlets the units take.
    CBox& Piece(int k) const { return *joints[static_cast<std::size_t>(k)]->GetBox(1); }
    // The outlet point of a plug index on piece k, as the placement reads it.
    C3DPoint Outlet(int k, int plug) const
    {
        Piece(k).GetAnchorPoint(plug, 0);
        return Piece(k).GetAnchorPoint(plug % 10, 0);
    }
    // The number of outlets on the face of the plug index on piece k.
    int OutletCount(int k, int plug) const { return static_cast<int>(Piece(k).GetAnchorPoint(plug, 0).m_x); }

    // The last choice: a reference of the kind mask with a box of sizes
    // (f0, f1, f2).
    static void Choose(const std::wstring& ref, int kindMask, int size0 = 100, int size1 = 100, int size2 = 100,
                       const std::wstring& type = L"")
    {
        CTapOffRow& row = CTapOffState::Get().LastTapOffChoice;
        row = CTapOffRow();
        row.m_nKind = 1;
        row.m_strRef = ref;
        row.m_nKindMask = kindMask;
        row.m_strType = type;
        CTapOffDims dims;
        dims.size = {size0, size1, size2};
        row.SetDims(dims);
    }

    std::vector<CDev*> Units() const
    {
        std::vector<CDev*> units;
        for (const auto& element : run->GetElements())
            if (element->m_nType == CDev::typeTapOff)
                units.push_back(element.get());
        return units;
    }
    // The run's bill quantity of the reference; 0 without a row.
    int GridQuantity(const std::wstring& ref) const
    {
        const CBillOfMaterials& bill = run->GetBill();
        const int row = bill.FindRow(ref);
        return row < 0 ? 0 : bill.GetRow(row)->m_nQuantity;
    }

    CHeadlessHost host;
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun* run = nullptr;
    CDev* start = nullptr;
    std::vector<CDev*> joints;
};

} // namespace qlm::test
