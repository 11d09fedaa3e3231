/*
 * Finds the outlet a tap-off unit belongs on, builds its box there and keeps its bill-of-materials
 * lines in step. LocateUnit gets the joint from FindTapOffLength and the outlet from the joint's
 * box; PlaceTapOffUnit records the result in CTapOffState and, outside test mode, updates the
 * scene and the lines. The counting functions call it in test mode, so they see only units whose
 * box is already in the scene. The next call overwrites LastTapOffJoint, so it must be read
 * straight away.
 */
#include "runs/TapOffPlacement.h"

#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CTapOffState.h"
#include "runs/MtpfConfigText.h"
#include "runs/TapOffUnit.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <cmath>

using namespace tapoff;

namespace {

constexpr int kTapOffColourKind = 11;
// A chain longer than any tree a file may hold is damaged.
constexpr int kMaxWalk = CDev::kMaxTreeDepth;

bool ValidPlug(int plug) { return plug >= 10 && plug <= 29; }

// The box extent that lies along the axis of a face: faces 0 and 4 belong
// to the width, 1 and 5 to the length, 2 and 3 to the height.
enum class Extent { width, length, height };
Extent ExtentOfFace(int face)
{
    if (face == 0 || face == 4)
        return Extent::width;
    if (face == 1 || face == 5)
        return Extent::length;
    return Extent::height;
}

// Builds the unit's box on the outlet point: f0 carries the outlet, f1 and
// f2 are the faces of the other two axes.
void ShapeBox(CBox& box, const C3DPoint& outlet, int packedFaces, const CTapOffDims& dims)
{
    // Three hex digits, lowest first: 0x210 gives faces 0, 1 and 2. They must lie on three
    // different axes, or one extent below is overwritten and another stays 0.
    const int faces[3] = {packedFaces % 16, (packedFaces / 16) % 16, (packedFaces / 256) % 16};
    // Half the size puts the near side of the box on the outlet and the offset adds a gap: size
    // 100 and offset 5 put the centre 55 out.
    C3DPoint centre = outlet + box.GetFaceNormal(faces[0]) * (dims.size[0] / 2.0 + dims.offset[0]);
    // On the two side axes an offset of 0 leaves the box centred on the outlet. Any other value is
    // how far the box reaches past it towards that face: size 80 and offset 30 move the centre by
    // -10, so the edge lies at -10 + 40 = 30.
    for (int k = 1; k < 3; ++k)
        if (dims.offset[static_cast<std::size_t>(k)] != 0)
            centre = centre + box.GetFaceNormal(faces[k]) * (dims.offset[static_cast<std::size_t>(k)] -
                                                             dims.size[static_cast<std::size_t>(k)] / 2.0);
    int extent[3] = {0, 0, 0}; // width, length, height
    for (int k = 0; k < 3; ++k)
        extent[static_cast<int>(ExtentOfFace(faces[k]))] = dims.size[static_cast<std::size_t>(k)];
    box.Set(centre, extent[1], extent[0], extent[2]);
}

bool SameGeometry(const CBox& a, const CBox& b)
{
    const C3DPoint d = a.GetOrigin() - b.GetOrigin();
    return d.m_x == 0 && d.m_y == 0 && d.m_z == 0 && a.GetLength() == b.GetLength() &&
           a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() && a.Axes() == b.Axes();
}

std::uint32_t TapOffColour()
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetElementColor(kTapOffColourKind) : 0;
}

// The colour suffix "G" of the references that take it: kept or appended on
// a run whose "RAL" is 7035, removed on any other.
void ApplyColourSuffix(CDev& unit, int kind)
{
    std::wstring& ref = unit.m_strRef;
    const bool takesColour = (kind == 4 && ref.find(L"JTB0630SE") != std::wstring::npos) ||
                             (kind == 16 && (ref.find(L"SD9502") != std::wstring::npos ||
                                             ref.find(L"JHB0630SE") != std::wstring::npos));
    if (!takesColour)
        return;
    // Without a run or a RAL text this is false, so a trailing G is taken off.
    const bool grey = RunText(unit, L"RAL") == L"7035";
    const bool ends = !ref.empty() && ref.back() == L'G';
    if (grey && !ends)
        ref += L'G';
    else if (!grey && ends)
        ref.pop_back();
}

CMtpfReferences ExpandedReferences(const CDev& unit)
{
    CMtpfReferences references;
    ExpandMtpfReferences(&unit, references);
    return references;
}

} // namespace

namespace tapoff {

COutletFix LocateUnit(const CDev& unit, int request)
{
    // Filled step by step: an early return leaves the joint or box found so far, which
    // PlaceTapOffUnit still records.
    COutletFix fix;
    if (!unit.m_pRun || unit.m_pRun->m_nState == 0)
        return fix;
    fix.joint = FindTapOffLength(&unit);
    if (!fix.joint)
        return fix;
    fix.box = fix.joint->GetBox(OppositePort(WalkPort(unit)));
    if (!fix.box)
        return fix;
    const int plug = PlugIndex(unit);
    fix.summary = fix.box->GetAnchorPoint(plug, request);
    const int outlet = plug % 10;
    // The division drops the low 8 bits of y: 0x0401 gives 4, which accepts a unit that has bit 4
    // in its mask.
    const int outletKinds = static_cast<int>(fix.summary.m_y) / 256;
    // x is the number of outlets on the face: with x = 3, plugs 10 to 12 pass and 13 fails.
    if (static_cast<int>(fix.summary.m_x) <= outlet || (KindMask(unit) & outletKinds) == 0 || fix.summary.m_z < 0)
        return fix;
    fix.point = fix.box->GetAnchorPoint(outlet, request);
    const int shift = DeltaPlug(unit);
    if (shift != 0 && (KindMask(unit) & kKindShifts) != 0 && fix.joint->GetVariant() == 4)
        fix.point = fix.point + fix.box->GetFaceNormal(fix.joint->m_nEntryPort) * static_cast<double>(shift);
    fix.placeable = true;
    return fix;
}

} // namespace tapoff

CDev* FindTapOffLength(const CDev* unit)
{
    if (!IsUnit(unit) || !ValidPlug(PlugIndex(*unit)))
        return nullptr;
    int counter = Ordinal(*unit);
    const int walk = WalkPort(*unit);
    // The packed port can be as high as 15, but the walk below uses only ports 0 to 5.
    if (counter <= 0 || walk > 5)
        return nullptr;
    const int variant = Variant(*unit);
    int steps = 0;
    // The anchor itself is the first candidate. Joints that are unplaced or of another variant do
    // not use up the ordinal: with ordinal 2, the second matching joint is returned.
    for (CDev* element = unit->m_pHost; element && steps < kMaxWalk;
         element = element->m_pNeighbour[static_cast<std::size_t>(walk)], ++steps)
        if (element->m_nType == CDev::typeJoint && element->IsPlaced() && element->GetVariant() == variant &&
            --counter == 0)
            return element;
    return nullptr;
}

int PlaceTapOffUnit(CDev* unit, int test)
{
    if (!IsUnit(unit))
        return 0;
    CTapOffState& state = CTapOffState::Get();
    // Cleared first so that a unit without a joint cannot seem to stand on the previous unit's;
    // the outlet summary and point keep their old values instead.
    state.LastTapOffJoint = nullptr;
    const COutletFix fix = LocateUnit(*unit, test);
    if (fix.joint)
        state.LastTapOffJoint = fix.joint;
    if (fix.box)
        state.LastOutletSummary = fix.summary;
    if (fix.placeable)
        state.LastOutletPoint = fix.point;

    CBox* body = unit->GetBox(CDev::kBodySlot);
    if (test != 0)
        return fix.placeable && body && body->IsInList() ? 1 : 0;

    CPavinDoc* doc = unit->GetDocument();
    if (fix.placeable) {
        unit->m_nEntryPort = fix.joint->m_nEntryPort;
        unit->m_nOrientation = fix.joint->m_nOrientation;
        CBox shaped;
        ShapeBox(shaped, fix.point, static_cast<int>(fix.summary.m_z), GetDims(*unit));
        // A box that keeps its place keeps its place in the depth order too.
        const bool unchanged = body && body->IsInList() && SameGeometry(*body, shaped);
        if (!unchanged) {
            if (body && doc)
                doc->RemoveFromScene(body);
            if (!body) {
                body = &unit->CreateBox(CDev::kBodySlot);
                body->m_nStyle = TapOffColour();
            }
            body->Set(shaped.GetOrigin(), shaped.GetLength(), shaped.GetWidth(), shaped.GetHeight());
            if (doc)
                doc->AddToScene(body);
        }
        unit->m_ptPos = body->GetOrigin();
        UpdateTapOffBomLines(unit, 1);
        return 1;
    }
    if (body && doc)
        doc->RemoveFromScene(body);
    UpdateTapOffBomLines(unit, 0);
    CRun* run = unit->m_pRun;
    if (run && run->m_nState == 2) {
        state.CountRemovedUnit();
        // The unit is gone after this, so a caller that gets -1 must not use its pointer again.
        DeleteUnit(*unit);
        return -1;
    }
    return 0;
}

void UpdateTapOffBomLines(CDev* unit, int add)
{
    if (!IsUnit(unit) || !unit->m_pRun || unit->m_pRun->IsDestroying())
        return;
    CRun& run = *unit->m_pRun;
    const int kind = KindMask(*unit) & kKindLowBits;
    std::wstring& ref = unit->m_strRef;
    if (add == 0) {
        if (unit->m_bInBom == 0)
            return;
        run.RemoveGridLine(ref, 1);
        for (const std::wstring& extra : ExpandedReferences(*unit)) {
            if (extra.empty())
                break;
            run.RemoveGridLine(extra, 1);
        }
        unit->m_bInBom = 0;
        return;
    }
    // The last character of these references names the face: plugs 10 to 19 take 1, 20 to 29 take
    // 2.
    if (kind == 32 && !ref.empty()) {
        const wchar_t wanted = PlugIndex(*unit) < 20 ? L'1' : L'2';
        if (ref.back() != wanted) {
            if (unit->m_bInBom != 0)
                run.RemoveGridLine(ref, 1);
            ref.back() = wanted;
            // The extra references are still counted from before, so only the main line is
            // swapped.
            if (unit->m_bInBom != 0) {
                run.AddGridLine(ref, 1);
                return;
            }
        }
    }
    if (unit->m_bInBom != 0)
        return;
    // The suffix is settled before the line is added, because a later removal looks for the
    // reference as it is stored in the unit.
    ApplyColourSuffix(*unit, kind);
    run.AddGridLine(ref, 1);
    for (const std::wstring& extra : ExpandedReferences(*unit)) {
        if (extra.empty())
            break;
        run.AddGridLine(extra, 1);
    }
    unit->m_bInBom = 1;
}

int CountTapOffsOnLength(CDev* joint, int number)
{
    if (!joint || joint->m_nType != CDev::typeJoint || !joint->m_pRun)
        return 0;
    int numbered = 0;
    const auto& elements = joint->m_pRun->GetElements();
    for (std::size_t i = elements.size(); i-- > 0;) {
        CDev* unit = elements[i].get();
        // The call sets LastTapOffJoint for this very unit, so the comparison has to come second.
        if (PlaceTapOffUnit(unit, 1) == 1 && CTapOffState::Get().LastTapOffJoint == joint) {
            unit->m_nExportNumber = number;
            ++numbered;
        }
    }
    return numbered;
}

int CountTapOffUnits(const CRun& run)
{
    int count = 0;
    for (const auto& element : run.GetElements())
        if (PlaceTapOffUnit(element.get(), 1) == 1)
            ++count;
    return count;
}
