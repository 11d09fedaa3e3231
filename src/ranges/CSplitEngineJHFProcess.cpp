// The JHF split engine's element pass: the final references of JHF parts
// (option letters packed, earth code), the elbow and junction joints of
// branch fittings and the side part of covered feed units.

#include "ranges/CSplitEngineJHF.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/Ports.h"
#include "ranges/CRunJHF.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/RemarkTexts.h"
#include "runs/SplitEngineHelpers.h"

#include <algorithm>
#include <cstddef>

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;
using split::Neighbour;

namespace {

constexpr int kJhfEntranceText = 30034;
constexpr int kSidePartKind = 13;
constexpr std::uint32_t kJhfCoverBit = 0x10000000u;

// Blanks after position 9 go; the rest moves left and blanks fill the end.
void PackOptions(std::wstring& reference)
{
    if (reference.size() <= 10)
        return;
    // The write index never runs ahead of the read index, so no character is lost before it is
    // read. An A at position 9 followed by two blanks and a W becomes AW with the W at position
    // 10, and the length of the text does not change.
    std::size_t to = 10;
    for (std::size_t i = 10; i < reference.size(); ++i)
        if (reference[i] != L' ')
            reference[to++] = reference[i];
    std::fill(reference.begin() + static_cast<std::ptrdiff_t>(to), reference.end(), L' ');
}

bool IsAngledElement(const CDev& element)
{
    const std::wstring* angle = element.GetProp(L"ELBOW_ANGL");
    return angle && !angle->empty() && qlm::TextToInt(*angle) != 90;
}

// The element takes the reference with its own bill-of-materials line.
void GiveReference(CRun& run, CDev& element, const std::wstring& reference)
{
    // The old line must be taken out before the element's text is overwritten, since that text is
    // what the bill is searched for. Elements outside the bill and generic ones have no line
    // removed.
    if (element.m_bInBom != 0 && !element.IsGeneric())
        run.GetBill().RemoveReference(element.m_strRef, 1);
    element.m_strRef = reference;
    element.m_bInBom = 1;
    run.AddGridLine(reference, 1);
}

} // namespace

void CSplitEngineJHF::ProcessElement(CDev& element, int /*index*/)
{
    if (IsAt(element.m_strRef, 0, L"JH0") || IsAt(element.m_strRef, 0, L"JHF")) {
        // The reference is finished first because the test for a branch fitting, and the joints
        // made from it, work on the element's new text.
        FinishReference(element);
        if (element.m_nType == CDev::typeBranch2 && IsAt(element.m_strRef, 0, L"JH0") &&
            IsAt(element.m_strRef, 5, L"PB"))
            AddBranchJoints(element);
    }
    // This condition does not depend on the reference, so a covered feed unit gets its side part
    // even when its reference begins differently.
    if (element.m_nType == CDev::typeStart && (element.m_nCode & CDev::kUpstreamBits) != 0 &&
        (element.m_nCode & kJhfCoverBit) != 0)
        m_run.AddSpecialDevices(kSidePartKind, 1, L" a/b/c=" + RemarkText(kJhfEntranceText));
}

void CSplitEngineJHF::FinishReference(CDev& element)
{
    // The finished reference is built in the engine's own text, and the
    // element's text changes only when it differs.
    const std::wstring& old = element.m_strRef;
    std::wstring& b = m_strFinished;
    // Only the first kLength characters are worked on; a longer tail is put back unchanged after
    // packing and earth code.
    b.assign(old, 0, qlm::ref::kLength);
    if (IsAngledElement(element)) {
        // The W goes to position 11 and is moved up by the packing below, which the A at position
        // 9 triggers. If position 10 is blank, the W ends up there.
        Put(b, 9, L'A');
        Put(b, 11, L'W');
    }
    if (At(b, 9) == L'A')
        PackOptions(b);
    const std::wstring* ground = m_run.CObjWithProp::GetProp(L"Ground");
    const int subtype = element.GetSubtype();
    const bool earthed = (element.m_nType == CDev::typeStart && (subtype == 2 || subtype == 3 || subtype == 5)) ||
                         (element.m_nType == CDev::typeSpecial && subtype == 3);
    // A property holding a single blank counts as no earth code.
    if (ground && *ground != L" " && earthed) {
        const std::wstring code = L"A" + *ground;
        // The code replaces up to two characters from the first blank, so a one-character value
        // such as 2 gives A2 in their place. It comes after the packing so that this blank follows
        // the packed options. With no blank left the code is appended, and the resize below cuts
        // what exceeds kLength.
        const std::size_t blank = b.find(L' ');
        if (blank == std::wstring::npos)
            b += code;
        else
            b.replace(blank, std::min<std::size_t>(2, b.size() - blank), code);
        if (b.size() > qlm::ref::kLength)
            b.resize(qlm::ref::kLength);
    }
    if (old.size() > qlm::ref::kLength)
        b.append(old, qlm::ref::kLength);
    if (b == old)
        return; // its line stays as it is
    // old refers to the element's own text, so the bill has to be updated before the assignment
    // below changes it.
    m_run.GetBill().RemoveReference(old, 1);
    element.m_strRef = b;
    m_run.AddGridLine(b, 1);
}

void CSplitEngineJHF::AddBranchJoints(CDev& fitting)
{
    const int direction = fitting.m_nEntryPort;
    if (direction < 0 || direction >= CDev::kPorts)
        return;
    // The bound ends the walk even if the neighbours form a ring of straight parts.
    const std::size_t limit = m_run.GetElements().size() + 1;
    // The fitting takes its variant from the first part beyond it that is not a straight length;
    // if the run ends first, its own variant stays.
    CDev* beyond = Neighbour(&fitting, direction);
    for (std::size_t step = 0; beyond && beyond->m_nType == CDev::typeStraight && step < limit; ++step)
        beyond = Neighbour(beyond, direction);
    if (beyond)
        split::SetVariant(fitting, beyond->GetVariant());

    const int opposite = OppositePort(direction);
    int j = -1;
    // The lowest port off the entry axis that has a neighbour is taken as the branch.
    for (int port = 0; port < CDev::kPorts; ++port) {
        if (port != direction && port != opposite && Neighbour(&fitting, port)) {
            j = port;
            break;
        }
    }
    if (j < 0)
        return;
    CDev* joint = Neighbour(&fitting, j);
    if (!joint || joint->m_nType != CDev::typeJoint || !joint->IsPlaced())
        return;
    // The joint is split so that work goes on with the piece SplitAt returns; without a piece
    // there is nothing to name.
    if (joint->m_nEntryPort != j)
        joint = joint->SplitAt(joint->m_nEntryPort, 0);
    if (!joint)
        return;

    std::wstring reference = qlm::ref::Blank();
    joint->ApplyCalibre(reference);
    m_run.FillRefPrefix(reference);
    Overlay(reference, 5, m_run.GetConnectionSide(fitting, opposite, j, 0) == 1 ? L"LC" : L"LB");
    Put(reference, 8, L'1');
    if (At(reference, 9) == L'A')
        PackOptions(reference);
    GiveReference(m_run, *joint, reference);

    // The elbow already has its own copy of the reference, so the same text is reworked for the
    // junction. Only positions 3 and 7 survive from it: with 1 at position 3 and rating 18 the
    // junction begins JH018FA.
    CDev* junction = joint->SplitAt(joint->m_nEntryPort, 0);
    if (!junction)
        return;
    Overlay(reference, 0, L"JH0");
    Overlay(reference, 4, m_nRating == 18 ? L"8FA" : L"6FA");
    Overlay(reference, 8, std::wstring(13, L' '));
    GiveReference(m_run, *junction, reference);
}
