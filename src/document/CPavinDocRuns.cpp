// Run creation of the design document: a new run waiting for its start (its
// start marker and the marker's two boxes), the marker becoming the run's
// start element, a copy of a started run, and the scene rebuilt from every
// run.

#include "document/CPavinDoc.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBomViewLink.h"
#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/EditModes.h"
#include "document/LabelArchive.h"
#include "document/RunFileKeys.h"
#include "runs/CTapOffRemovalReport.h"
#include "runs/CDev.h"
#include "runs/CDevStateContext.h"
#include "runs/CHousingRow.h"
#include "runs/CRun.h"
#include "runs/DevFrame.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace {

// The two boxes of a start marker: the marker itself and the bar along its
// direction port.
// Status-bar text: the run still waits for its range.
constexpr unsigned kChooseRangeStatus = 31507;
constexpr int kMarkerBox = 0;
constexpr int kMarkerBar = 1;
constexpr int kBarLength = 950;
constexpr int kBarCentre = 525;

std::uint32_t EndingColour()
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetElementColor(5) : 0;
}

// The unit vector of a port (0 -x, 1 -z, 2 +y, 3 -y, 4 +x, 5 +z).
C3DPoint PortDirection(int port)
{
    switch (port) {
    case 0: return {-1, 0, 0};
    case 1: return {0, 0, -1};
    case 2: return {0, 1, 0};
    case 3: return {0, -1, 0};
    case 4: return {1, 0, 0};
    case 5: return {0, 0, 1};
    default: return {};
    }
}

// World extents of (along, width, height) by the marker's port and its run's
// orientation (an orientation outside the four counts as 16).
C3DPoint MarkerExtents(const CDev& marker, int along, int width, int height)
{
    C3DPoint extents;
    if (!DevFrame::WorldExtents(marker.m_nEntryPort, marker.m_nOrientation, along, width, height, extents))
        DevFrame::WorldExtents(marker.m_nEntryPort, 16, along, width, height, extents);
    return extents;
}

void SetBox(CBox& box, const C3DPoint& centre, const C3DPoint& extents)
{
    box.Set(centre, static_cast<int>(extents.m_z), static_cast<int>(extents.m_x), static_cast<int>(extents.m_y));
}

int Magnitude(int value) { return value < 0 ? (value == INT_MIN ? INT_MAX : -value) : value; }

} // namespace

void CPavinDoc::StoreRunFraming(CRun& run)
{
    CBillFraming& framing = run.GetBill().Framing();
    const int left = m_nCentreX - m_nExtentX / 2;
    const int top = m_nCentreY - m_nExtentY / 2;
    framing.m_rcZoom = CRect(left, top, left + m_nExtentX, top + m_nExtentY);
    for (std::size_t i = 0; i < 3; ++i)
        framing.m_nRotation[i] = m_scene.GetAngles()[i];
}

void CPavinDoc::NewRun()
{
    auto owned = std::make_unique<CRun>(this);
    CRun* run = owned.get();
    AddRun(std::move(owned));
    CRun* previous = m_pCurrentRun;
    m_pCurrentRun = run;
    run->m_nFlags = 0;
    run->m_nModified = 1;
    run->m_nOrientation = 16;
    AddBomTab(*run, *run->GetProp(L"Name"), 1);
    if (GetRunCount() > 1) {
        run->GetBill().CopyLayout(m_runs.front()->GetBill());
        run->GetBill().NumberItems(1);
        if (previous)
            StoreRunFraming(*previous);
    }
    auto owner = std::make_unique<CDev>();
    CDev& marker = *owner;
    marker.m_nType = CDev::typeStart;
    marker.m_nPlaced = 1;
    marker.m_pRun = run;
    marker.m_nOrientation = run->m_nOrientation;
    marker.m_strRef = run->GetDeviceLabel(CDev::typeStart, 0);
    marker.m_strCalibre.clear();
    marker.m_nLength = 0;
    marker.m_nDrawnLength = 0;
    marker.m_ptPos = m_ptFocus;
    marker.m_nEntryPort = 5;
    const CHousingRow housing = run->GetHousing(std::wstring());
    marker.m_nSection = {housing.m_nWidth, housing.m_nHeight, 0};
    run->SetCurrentElement(&marker);
    run->SetStartMarker(std::move(owner));

    const std::uint32_t colour = EndingColour();
    const CElementSize size = run->GetElementSize(marker);
    CBox& box = marker.CreateBox(kMarkerBox);
    box.m_nStyle = colour;
    box.Set(marker.m_ptPos, size.m_nLength, size.m_nWidth, size.m_nHeight);
    CBox& bar = marker.CreateBox(kMarkerBar);
    bar.m_nStyle = colour;
    bar.Set(marker.m_ptPos, 1000, housing.m_nWidth, housing.m_nHeight);
    PlaceRunEnds(*run);

    m_pCurrentRun = nullptr;
    SetCurrentRun(run);
    HintRangeChoice(*run);
}

void CPavinDoc::HintRangeChoice(const CRun& run)
{
    if (!run.GetCatalog().empty())
        return;
    if (CDesignApp* app = CDesignApp::Get())
        app->ShowStatusString(kChooseRangeStatus);
}

void CPavinDoc::PlaceRunEnds(CRun& run)
{
    CDev* marker = run.GetStartMarker();
    if (!marker)
        return;
    const CElementSize size = run.GetElementSize(*marker);
    const CHousingRow housing = run.GetHousing(std::wstring());
    CBox* box = marker->GetBox(kMarkerBox);
    CBox* bar = marker->GetBox(kMarkerBar);
    RemoveFromScene(box);
    RemoveFromScene(bar);

    const C3DPoint section = MarkerExtents(*marker, 0, housing.m_nWidth, housing.m_nHeight);
    marker->m_nSection = {static_cast<std::int32_t>(section.m_x), static_cast<std::int32_t>(section.m_y),
                          static_cast<std::int32_t>(section.m_z)};
    marker->m_nSectionOut = marker->m_nSection;
    if (box)
        SetBox(*box, marker->m_ptPos, MarkerExtents(*marker, size.m_nLength, size.m_nWidth, size.m_nHeight));
    if (bar)
        SetBox(*bar, marker->m_ptPos + PortDirection(marker->m_nEntryPort) * kBarCentre,
               MarkerExtents(*marker, kBarLength, Magnitude(housing.m_nWidth), Magnitude(housing.m_nHeight)));
    AddToScene(box);
    AddToScene(bar);
}

void CPavinDoc::FixRunStart(CRun& run)
{
    CDev* marker = run.GetStartMarker();
    if ((run.m_nFlags & CRun::kFlagStarted) != 0 || !marker)
        return;
    auto owned = std::make_unique<CDev>();
    CDev& start = *owned;
    start.m_nType = CDev::typeStart;
    start.m_nPlaced = 1;
    start.m_nOrientation = run.m_nOrientation;
    start.m_pRun = &run;
    start.m_strRef = run.GetDeviceLabel(CDev::typeStart, 0);
    start.m_strCalibre.clear();
    start.m_nLength = 0;
    start.m_nDrawnLength = 0;
    start.m_ptPos = marker->m_ptPos;
    start.m_nEntryPort = marker->m_nEntryPort;
    start.m_bPortOpen.fill(0);
    if (start.m_nEntryPort >= 0 && start.m_nEntryPort < CDev::kPorts)
        start.m_bPortOpen[static_cast<std::size_t>(start.m_nEntryPort)] = 1;
    start.m_nSection = marker->m_nSection;
    start.m_nSectionOut = marker->m_nSection;
    const std::uint32_t low = run.GetCatalog().empty() ? 0u : 1u;
    start.m_nCode = (start.m_nCode & ~0xFFu) | low;
    start.m_nBaseCode = (start.m_nBaseCode & ~0xFFu) | low;
    run.SetCurrentElement(&start);
    run.m_nFlags = CRun::kFlagStarted;
    run.m_nModified = 1;
    run.AddElement(std::move(owned));

    CBox& body = start.CreateBox(CBoxOwner::kBodySlot);
    body.m_nStyle = EndingColour();
    if (const CBox* box = marker->GetBox(kMarkerBox))
        body.Set(start.m_ptPos, box->GetLength(), box->GetWidth(), box->GetHeight());
    else
        body.Set(start.m_ptPos, 0, 0, 0);
    AddToScene(&body);
    // The marker's boxes leave the scene with it.
    run.SetStartMarker(nullptr);

    SetModifiedFlag(true);
    m_nEditMode = edit_mode::kExtend;
    m_nAllowedDirs = static_cast<std::uint32_t>(start.GetPortMask());
    CBomViewLink* bom = GetBomView();
    m_bSingleRunDisplay = bom && bom->FindGrid(nullptr) > 0 ? 1 : 0;
    RebuildRuns();
    if (bom)
        bom->UpdateTotals(false, false);
    UpdateAllViews(nullptr);
    HintRangeChoice(run);
}

int CPavinDoc::CreateRunLike(int index)
{
    CRun* source = index == 0 ? m_pCurrentRun : GetRun(index - 1);
    if (!source || (source->m_nFlags & CRun::kFlagStarted) == 0)
        return 0;
    const std::wstring* catalog = source->GetProp(L"Catalog");
    std::unique_ptr<CRun> owned = CreateRunForCatalog(catalog ? *catalog : std::wstring(), this);
    CRun& copy = *owned;
    AddRun(std::move(owned));
    const int position = FindRun(&copy);

    for (int i = 0; i < source->GetPropCount(); ++i)
        copy.SetProp(source->GetPropAt(i).m_strName, source->GetPropAt(i).m_strValue);
    for (const wchar_t* name : {L"Calibre", L"Comment"})
        if (const std::wstring* value = source->GetProp(name))
            copy.SetProp(name, *value);
    copy.m_nFlags = source->m_nFlags;
    copy.m_nModified = source->m_nModified;
    copy.m_nOrientation = source->m_nOrientation;
    copy.m_bCalcAllowed = source->m_bCalcAllowed;
    copy.m_nState = source->m_nState;
    CBillOfMaterials& bill = copy.GetBill();
    bill.CopyLayout(source->GetBill());

    for (const auto& line : source->GetLinearLines()) {
        CDev& added = copy.AddLinearLine(line->Clone(&copy));
        bill.AddReference(added.m_strRef, 1);
    }
    // The source's elements by list position, for relinking the copies.
    const auto& elements = source->GetElements();
    std::unordered_map<const CDev*, std::size_t> positions;
    positions.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        positions.emplace(elements[i].get(), i);
        std::unique_ptr<CDev> clone = elements[i]->Clone(&copy);
        CDev& added = *clone;
        copy.AddElement(std::move(clone));
        if (added.m_nType == CDev::typeQuantity)
            bill.AddReference(added.m_strRef, added.m_nBaseCode == 0 ? 1 : static_cast<int>(added.m_nBaseCode));
    }
    const auto& copies = copy.GetElements();
    // A neighbour or host the source list does not hold becomes none.
    auto copied = [&](const CDev* original) -> CDev* {
        if (!original)
            return nullptr;
        const auto found = positions.find(original);
        return found != positions.end() && found->second < copies.size() ? copies[found->second].get() : nullptr;
    };
    for (std::size_t i = 0; i < elements.size() && i < copies.size(); ++i) {
        CDev& to = *copies[i];
        const CDev& from = *elements[i];
        for (int port = 0; port < CDev::kPorts; ++port)
            to.m_pNeighbour[static_cast<std::size_t>(port)] = copied(from.m_pNeighbour[static_cast<std::size_t>(port)]);
        if (to.m_nType == CDev::typeTapOff)
            to.m_pHost = copied(from.m_pHost);
    }
    copy.SetCurrentElement(copied(source->GetCurrentElement()));

    if (index == 0) {
        CopyRunLabels(copy, *source);
        const CBillOfMaterials& from = source->GetBill();
        for (int row = 1; row < from.RowCount() && row < bill.RowCount(); ++row) {
            const CBOMRow* sourceRow = from.GetRow(row);
            const int at = sourceRow ? bill.FindRow(sourceRow->m_strRef) : -1;
            if (at > 0)
                bill.MoveRow(at, row);
        }
        AddBomTab(copy, *copy.GetProp(L"Name"), 1);
        StoreRunFraming(*source);
        SetCurrentRun(&copy);
    } else if (CBomViewLink* bom = GetBomView()) {
        bom->AttachGrid(copy);
    }
    return position;
}

bool CPavinDoc::IsShownOnRebuild(const CRun* run) const
{
    return !m_bSingleRunDisplay || m_nEditMode == edit_mode::kMoveRun || run == m_pCurrentRun;
}

bool CPavinDoc::RebuildLaysOut(const CRun* run) const
{
    return FindRun(run) >= 0 && IsShownOnRebuild(run);
}

void CPavinDoc::RebuildRuns()
{
    // A rebuild follows a read or an undo as often as an edit: the units
    // it finds misplaced go without a warning of their own.
    CTapOffQuietRemovals quiet;
    // Boxes enter and leave the scene several times while the runs are laid
    // out again; they are sorted into its list once, at the end.
    struct Batch {
        CScene3D& scene;
        explicit Batch(CScene3D& s) : scene(s) { scene.BeginBatch(); }
        ~Batch() { scene.EndBatch(); }
    } batch(m_scene);
    m_scene.Clear();
    for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it) {
        CRun* run = it->get();
        if (!IsShownOnRebuild(run))
            continue;
        // A run the calculation left unpainted is painted as it is laid out;
        // what its walk does not reach, in the walk over its elements here.
        std::optional<CDevStateContext> paint;
        if (run->PaintsOnRebuild()) {
            run->PaintOnRebuild(false);
            paint.emplace(run, run->GetElements().size());
            run->RefreshOrigin(*paint);
        } else {
            run->RefreshOrigin();
        }
        // Tap-off units stay in view even before their placement is checked.
        for (const auto& dev : run->GetElements()) {
            if (paint)
                paint->PaintIfLeft(*dev);
            if (dev->m_nType == CDev::typeTapOff && dev->IsPlaced())
                for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot)
                    if (CBox* box = dev->GetBox(slot); box && !box->IsInList()) {
                        box->UpdateProjection();
                        AddToScene(box);
                    }
        }
        if ((run->m_nFlags & CRun::kFlagStarted) == 0)
            if (CDev* marker = run->GetStartMarker())
                for (int slot : {kMarkerBox, kMarkerBar})
                    if (CBox* box = marker->GetBox(slot)) {
                        box->UpdateProjection();
                        AddToScene(box);
                    }
    }
}

void CPavinDoc::MoveRun(int from, int to)
{
    const int count = GetRunCount();
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    std::unique_ptr<CRun> moved = std::move(m_runs[static_cast<std::size_t>(from)]);
    m_runs.erase(m_runs.begin() + from);
    m_runs.insert(m_runs.begin() + to, std::move(moved));
}
