// The exchange file's closing sections: the tap-off units with their outlet
// positions, and the upstream equipment blocks of the BIM variant.

#include "bom/CExchangeWriter.h"

#include "bom/ExchangeFormat.h"
#include "document/CBox.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CTapOffState.h"
#include "runs/TapOffPlacement.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <cmath>

using exchange_format::Padded;
using exchange_format::Real;

namespace {

// Turns the tap-off units and upstream equipment of a run into records placed by coordinates.
// Points are first moved into a device's own axes, then written with turn tokens chosen from
// packed code bits. Tap-off records go straight into m_out and depend on the export numbers the
// units hold at that moment. Equipment blocks gather in m_strEquipment instead, under the
// placeholder label st000, which LabelEquipment has to fill before WriteEquipmentSection copies
// the blocks into m_out.
constexpr int kUnsetDimension = -157869;

double Dot(const C3DPoint& a, const C3DPoint& b) { return a.m_x * b.m_x + a.m_y * b.m_y + a.m_z * b.m_z; }

std::wstring Coordinates(const C3DPoint& p)
{
    return L"X" + Real(p.m_x, 21, 5, true) + L"Y" + Real(p.m_y, 21, 5, true) + L"Z" + Real(p.m_z, 21, 5, true);
}

std::wstring AttrInt(int id, long long value) { return L"/" + Padded(id, 5) + L"@@" + Padded(value, 6); }
std::wstring AttrSigned(int id, long long value)
{
    return L"/" + Padded(id, 5) + L"@@" + exchange_format::Signed(value, 6);
}

// The shift comes before the mask, so the mask is given from bit 0: code 0x00300000 with low 20
// and mask 0xF gives 3.
int Bits(const CDev& element, int low, unsigned mask) { return static_cast<int>((element.m_nCode >> low) & mask); }

// The orientation code of a unit's outlet around its coordinates; empty
// when the outlet kind writes none.
std::wstring UnitPosition(int kind, bool face, bool mark, bool jhf, int jointOrientation, C3DPoint point)
{
    switch (kind) {
    case 1:
    case 2:
    case 128:
        return Coordinates(point) + (face ? L"R0090" : L"L0090");
    case 16:
        // JHF has its own turns for this kind; other ranges drop through to those of kinds 4 and
        // 8.
        if (jhf)
            return mark ? L"T0180" + Coordinates(point) + L"L0090D0090" : Coordinates(point) + L"R0090U0090";
        [[fallthrough]];
    case 4:
    case 8:
        return Coordinates(point) + (face ? L"R0090D0090" : L"L0090U0090");
    case 32:
        return (mark ? L"T0180" : L"") + Coordinates(point) + (face ? L"L0090" : L"R0090") + (mark ? L"T0180" : L"");
    case 64:
        if (jointOrientation == 64) {
            // The point is a by-value copy, so turning z over here leaves the caller's point as it
            // was.
            point.m_z = -point.m_z;
            return Coordinates(point) + L"R0090D0090";
        }
        return Coordinates(point) + L"L0090D0090";
    default:
        return {};
    }
}

} // namespace

C3DPoint CExchangeWriter::PointInDeviceAxes(const C3DPoint& point, const CDev& element)
{
    const CBox* body = element.GetBox(CDev::kBodySlot);
    const C3DPoint relative = point - element.m_ptPos;
    // Without a body there are no face normals to project on, so the offset is returned unrotated.
    if (!body)
        return relative;
    // The normals of the entry port and of connections 1 and 2 become x, y and z. With normals
    // (0,0,1), (1,0,0) and (0,1,0), an offset of (10,0,5) becomes (5,10,0).
    const C3DPoint axis0 = body->GetFaceNormal(element.m_nEntryPort);
    const C3DPoint axis1 = body->GetFaceNormal(body->ConnectionSide(1, 0));
    const C3DPoint axis2 = body->GetFaceNormal(body->ConnectionSide(2, 0));
    return {Dot(relative, axis0), Dot(relative, axis1), Dot(relative, axis2)};
}

int CExchangeWriter::WriteTapOffPositions()
{
    const bool jhf = m_nRange == CExchangeDeviceCoder::rangeJHF;
    std::size_t countAt = std::wstring::npos;
    int count = 0;
    const auto& elements = m_run.GetElements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        CDev* unit = it->get();
        // The placement call stands last because its outcome is read from the shared CTapOffState
        // just below; units of number 0 are dropped before it.
        if (unit->m_nType != CDev::typeTapOff || unit->m_nExportNumber == 0 || PlaceTapOffUnit(unit, 1) != 1)
            continue;
        const CTapOffState& state = CTapOffState::Get();
        const CDev* joint = state.LastTapOffJoint;
        if (!joint)
            continue;
        // The section head waits for the first unit that passes the tests, so a run without one
        // gets no section at all. Later text is only appended, which keeps countAt valid.
        if (countAt == std::wstring::npos) {
            m_out += L"\nnbtpf:";
            countAt = m_out.size();
            m_out += L"00000\n\n";
        }
        // One number packs two values: the kind in units of 256 and the face in bit 0. A value of
        // 8193 gives kind 32 with the face set.
        const int y = static_cast<int>(state.LastOutletSummary.m_y);
        const int kind = y / 256;
        const C3DPoint point = PointInDeviceAxes(state.LastOutletPoint, *joint);
        const std::wstring label = L"st" + Padded(unit->m_nExportNumber, 3);
        m_out += L"pos:" + label +
                 UnitPosition(kind, (y & 1) != 0, (joint->m_nCode & 0x1000u) != 0, jhf, joint->m_nOrientation, point) +
                 L"\n";
        const std::wstring* config = unit->GetProp(L"MTPF");
        const bool framed = config && (config->find(L"/Config=") != std::wstring::npos ||
                                       config->find(L"/Refs=") != std::wstring::npos);
        std::wstring ref = unit->m_strRef;
        for (wchar_t& c : ref)
            if (c == L'\r' || c == L'\n')
                c = L' ';
        if (framed) {
            // The reference is filled up with spaces to 256 characters when attribute 223 follows
            // it; longer references are kept whole.
            if (ref.size() < 256)
                ref.append(256 - ref.size(), L' ');
            std::wstring text = *config;
            for (wchar_t& c : text)
                if (c == L'\r' || c == L'\n')
                    c = L' ';
            m_out += L"dev:300000/" + Padded(214, 5) + L"@$" + ref + L"/" + Padded(223, 5) + L"@$" + text + L"\n";
        } else {
            m_out += L"dev:300000/" + Padded(214, 5) + L"@$" + ref + L"\n";
        }
        ++count;
        // Kind 32 takes a second pos/dev pair under the same label, so the count is of pairs and
        // not of units.
        if (kind == 32) {
            std::wstring second = L"pos:" + label;
            // The distance loses its fraction: x = -250.7 gives S0250. From -1 upwards the pos
            // line holds the label alone.
            if (point.m_x < -1)
                second += L"L-180S" + Padded(static_cast<long long>(-point.m_x), 4) + L"R-180";
            // The two characters at index 3 and 4 choose the device code, so a reference such as
            // ABC86X gives 430002.
            const bool eightySix = unit->m_strRef.size() > 4 && unit->m_strRef.compare(3, 2, L"86") == 0;
            m_out += second + L"\ndev:4300" + (eightySix ? L"02" : L"01") + L"\n";
            ++count;
        }
    }
    if (count > 0) {
        // The final count overwrites the five zeros reserved in the section head.
        m_out.replace(countAt, 5, Padded(count, 5));
        m_out += L"pos:end\n";
    }
    return count;
}

// Appends one equipment block and returns 1, or returns 0 with nothing changed when the document,
// a usable box or the body is missing. WriteBody uses the result to know that a label is still
// owed.
int CExchangeWriter::WriteExchangeGeometry(const CDev& element)
{
    const CPavinDoc* doc = m_run.GetDocument();
    if (!doc)
        return 0;
    const auto& boxes = doc->GetEquipmentBoxes();
    const CEquipmentBox* box = nullptr;
    // The search runs backwards, so the last box in the list wins if several belong to the
    // element.
    for (auto it = boxes.rbegin(); it != boxes.rend() && !box; ++it)
        if ((*it)->m_pOwner == static_cast<const CBoxOwner*>(&element))
            box = it->get();
    if (!box || box->m_nDims[0] == 0 || box->m_nDims[3] == kUnsetDimension || !element.HasBody())
        return 0;
    m_nEquipment = m_nEquipment == 0 ? 1 : m_nEquipment + 1;
    const auto& d = box->m_nDims;
    C3DPoint centre = box->GetOrigin();
    centre.m_y += d[2] / 2.0;
    C3DPoint point = PointInDeviceAxes(centre, element);
    const int subtype = element.GetSubtype();
    const int endKind = Bits(element, 20, 0xF);
    const bool parentless = element.GetParent() == nullptr;
    if ((subtype == 2 || subtype == 3 || subtype == 6) && endKind > 0) {
        if (const CBox* part = element.GetBox(7)) {
            // On JT, subtype 6 qualifies at end kind 3 alone, while subtypes 2 and 3 qualify at
            // any end kind above 0.
            const bool jt = m_nRange == CExchangeDeviceCoder::rangeJT && (subtype != 6 || endKind == 3);
            const bool jr = m_nRange == CExchangeDeviceCoder::rangeJR && subtype == 2;
            if (jt || jr) {
                // The point moves along the device's x axis by the smallest size of box 7,
                // forwards without a parent and backwards with one.
                const int smallest = std::min({part->GetLength(), part->GetWidth(), part->GetHeight()});
                point.m_x += parentless ? smallest : -smallest;
            }
        }
    }
    std::wstring turns;
    int direction = element.m_nEntryPort;
    int orientation = element.m_nOrientation;
    // An element without a parent is seen from its other end: the direction is reversed, and
    // orientations 16 and 64, and 32 and 128, change places.
    if (parentless) {
        turns = L"R0090U0090U0090R0090";
        direction = OppositePort(direction);
        orientation = orientation == 16 ? 64 : orientation == 64 ? 16 : orientation == 32 ? 128 : orientation == 128 ? 32 : orientation;
    }
    int side = 0;
    if (direction == 2) {
        turns += L"D0090";
        side = orientation == 32 ? 1 : orientation == 64 ? 2 : orientation == 128 ? 3 : 0;
    } else if (direction == 3) {
        turns += L"U0090";
        side = orientation == 32 ? 1 : orientation == 64 ? 0 : orientation == 128 ? 3 : 2;
    } else {
        turns += orientation == 32 ? L"R0090D0090L0090" : orientation == 64 ? L"R0090R0090D0090D0090"
                 : orientation == 128                  ? L"L0090D0090R0090"
                                                       : L"";
        side = direction == 0 ? 1 : direction == 1 ? 2 : direction == 4 ? 3 : 0;
    }
    const int m = static_cast<int>((box->m_nStyle >> 26) & 3u);
    // The side is compared with the style's side in quarter turns, modulo 4. Side 3 against 2
    // gives one R0090, side 1 against 2 gives L0090, equal sides give a half turn, and opposite
    // sides add nothing.
    if (side == m)
        turns += L"R0090R0090";
    else if (side == (m + 1) % 4)
        turns += L"R0090";
    else if (side == (m + 3) % 4)
        turns += L"L0090";
    turns += L"D0090";

    const int feed = Bits(element, 24, 3);
    const int mounting = Bits(element, 26, 3);
    int v = 0;
    std::wstring extra;
    if (m_nRange == CExchangeDeviceCoder::rangeJT) {
        if (subtype == 4) {
            v = feed == 1 || feed == 2 ? 1 : feed == 3 ? 2 : 0;
            // Halves are integer divisions. With d[3] = -100 and d[0] = 401, b is 100 and the
            // three attributes are written; at 0 or below they are left out together.
            const int b = d[3] + d[0] / 2;
            const int a = d[1] / 2 - d[4];
            const int c = mounting == 1 ? d[2] - d[5] : d[5];
            if (b > 0)
                extra = AttrInt(1065, b) + AttrInt(1066, a) + AttrInt(1067, c);
        } else if (subtype == 20 && feed == 2) {
            v = 1;
        }
    }
    // The label is not known yet, so st000 holds its place until WriteBody assigns one.
    m_strEquipment += L"\npos:st000" + Coordinates(point) + turns;
    m_strEquipment += L"\ndev:50" + Padded(feed == 2 ? 1 : 2, 2) + Padded(v, 2) + AttrInt(1087, d[0]) +
                      AttrInt(1076, d[1]) + AttrInt(1072, d[2]) + AttrSigned(1119, d[3]) + AttrSigned(1108, d[4]) +
                      AttrSigned(1104, d[5]) + AttrInt(1112, mounting) + extra;
    return 1;
}

void CExchangeWriter::LabelEquipment(int label)
{
    // Labels have three digits; a larger one would widen the token, so the placeholder is kept.
    if (label > 999)
        return;
    // The first remaining placeholder is taken, so blocks get their labels in the order they were
    // appended.
    const std::size_t at = m_strEquipment.find(L"st000");
    if (at != std::wstring::npos)
        m_strEquipment.replace(at, 5, L"st" + Padded(label, 3));
}

void CExchangeWriter::WriteEquipmentSection()
{
    if (m_strEquipment.empty())
        return;
    // Each block begins with its own line break, so none is needed after the count.
    m_out += L"\nnbconn:" + Padded(m_nEquipment, 5) + m_strEquipment + L"\n\npos:end\n";
}
