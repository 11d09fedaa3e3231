#pragma once
// Run elements with boxes for the tests of face markings, outlets and
// details: a plain run whose catalogue code and properties the test sets, a
// start element at the origin and joints along +z (entry port 5), and the
// facts a box reads of its element (phase order, run flags, options, scene)
// answered by the test.

#include "document/CBox.h"
#include "document/CBoxPositionCache.h"
#include "document/CScene3D.h"
#include "runs/CDev.h"
#include "runs/CElementFacts.h"
#include "runs/CRun.h"
#include "view/CDrawingState.h"

#include "support/RunBuilder.h"

#include <string>
#include <string_view>

namespace qlm::test {

class CFactsStandIn : public CElementFacts {
public:
    int PhaseOrder(const CBoxOwner&, int direction) const override { return direction == 0 ? order : orderBack; }
    std::uint32_t RunFlags(const CBoxOwner&) const override { return flags; }
    bool Option(const CBoxOwner&, std::wstring_view option) const override
    {
        return option == L"EH44" ? eh44 : option == L"ED31" ? ed31 : false;
    }
    const CScene3D* Scene(const CBoxOwner&) const override { return scene; }

    int order = 0;
    int orderBack = 0;
    std::uint32_t flags = 0;
    bool eh44 = false;
    bool ed31 = false;
    const CScene3D* scene = nullptr;
};

struct CMarkingRun {
    CRun run;
    CFactsStandIn facts;
    CScene3D scene;

    CMarkingRun()
    {
        CDrawingState::Get() = CDrawingState();
        CBoxPositionCache::Shared().Reset();
    }
    ~CMarkingRun()
    {
        CDrawingState::Get() = CDrawingState();
        CBoxPositionCache::Shared().Reset();
    }

    void Set(std::wstring catalog, std::wstring rating, std::wstring neutral)
    {
        run.SetCatalog(std::move(catalog));
        run.SetProp(L"Calibre", rating);
        run.SetProp(L"Neutral", neutral);
    }
    // A box of the element, axis-aligned (length along z, width along x,
    // height along y), its faces flagged for the scene.
    CBox& Box(CDev& element, int slot, const C3DPoint& centre, int length, int width, int height)
    {
        CBox& box = element.CreateBox(slot);
        box.Set(centre, length, width, height);
        scene.UpdateFaceFlags(box);
        return box;
    }
};

} // namespace qlm::test
