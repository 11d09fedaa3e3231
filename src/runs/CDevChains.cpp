// Straight chains and references of an element: the variant of a straight
// section, the reference change with its bill-of-materials groups, the offset
// of a kit inside its kit length, the row that stands for a selection and the
// change of an element into a straight or a joint in place.

#include "runs/CDev.h"

#include "services/TextUtilities.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "runs/CDevSelection.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"
#include "runs/DevEditing.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsJointType(const CDev& dev) { return dev.m_nType == CDev::typeJoint || dev.m_nType == CDev::typeJoint2; }

// Both walks in SetVariant stop at such an element before changing it, so a start without a parent
// keeps its own variant.
bool IsLoneStart(const CDev& dev) { return dev.m_nType == CDev::typeStart && !dev.GetParent(); }

bool IsElbowOrKit(const CDev& dev) { return dev.m_nType == CDev::typeElbow || dev.m_nType == CDev::typeKit; }

// Looks at all ports, so a link on either side of the element counts.
bool IsLinked(const CDev& dev)
{
    return std::any_of(dev.m_pNeighbour.begin(), dev.m_pNeighbour.end(), [](const CDev* n) { return n != nullptr; });
}

// Moves one element to another straight variant, with its length between the
// run's linear-length lines.
void ChangeVariant(CDev& dev, int variant)
{
    // The length leaves the old variant's line first, while GetVariant() still reports the old
    // value. Once m_nCode is rewritten, the old line could no longer be found this way.
    if (dev.m_pRun)
        dev.m_pRun->AddLinearLength(dev.m_strCalibre, -dev.m_nLength, dev.GetVariant());
    // Variant 3 becomes 0x300 here, and the mask drops bits that fall outside the variant field.
    dev.m_nCode = (dev.m_nCode & ~CDev::kVariantBits) | ((static_cast<std::uint32_t>(variant) << 8) & CDev::kVariantBits);
    // The whole code word is copied, so any other difference between m_nCode and m_nBaseCode
    // disappears as well.
    dev.m_nBaseCode = dev.m_nCode;
    dev.UpdateState(1);
    if (CDev* parent = dev.GetParent())
        parent->UpdateState(1);
    if (dev.m_pRun)
        dev.m_pRun->AddLinearLength(dev.m_strCalibre, dev.m_nLength, variant);
}

} // namespace

// --- Variant of a straight section ---

void CDev::SetVariant(int variant)
{
    const int along = m_nEntryPort;
    const int back = OppositePort(along);
    ChangeVariant(*this, variant);
    // Without an entry port there is no axis to follow and no valid index into m_pNeighbour, so
    // only this element changes.
    if (along < 0)
        return;
    // An element entered through another axis keeps its variant, but the walk goes on past it.
    auto inLine = [along, back](const CDev& dev) { return dev.m_nEntryPort == along || dev.m_nEntryPort == back; };
    // Downstream, up to and including the joint that ends the section.
    if (!IsJointType(*this)) {
        // The same port index is followed from element to element, which keeps the walk on one
        // line.
        for (CDev* dev = m_pNeighbour[static_cast<std::size_t>(along)]; dev && !IsLoneStart(*dev);
             dev = dev->m_pNeighbour[static_cast<std::size_t>(along)]) {
            if (!inLine(*dev))
                continue;
            ChangeVariant(*dev, variant);
            // Tested after the change, so the closing joint takes the new variant too.
            if (IsJointType(*dev))
                break;
        }
    }
    // Upstream, up to the joint that ends the section before.
    for (CDev* dev = m_pNeighbour[static_cast<std::size_t>(back)]; dev && !IsLoneStart(*dev);
         dev = dev->m_pNeighbour[static_cast<std::size_t>(back)]) {
        // A joint entered in the same direction closes the previous section, so it is left
        // unchanged.
        if (IsJointType(*dev) && dev->m_nEntryPort == along)
            break;
        if (!inLine(*dev))
            continue;
        ChangeVariant(*dev, variant);
        // A joint that gets this far is entered from the opposite direction. It belongs to this
        // section, so it is changed before the walk ends.
        if (IsJointType(*dev))
            break;
    }
}

// --- Reference change ---

int CDev::SetRef(const std::wstring& reference)
{
    if (reference.empty())
        return 0;
    if (reference == m_strRef)
        return 1;
    std::wstring wanted = reference;
    CBillOfMaterials* bill = m_pRun ? &m_pRun->GetBill() : nullptr;
    const int group = CBillOfMaterials::GroupOf(m_strRef);
    // Groups are only worked out for an element counted in the bill whose old reference is a
    // joined one with a positive group number.
    if (bill && m_bInBom && group > 0 && CRun::IsJoinedReference(m_strRef)) {
        const int ownRow = bill->FindRow(m_strRef);
        // A missing row counts as quantity 0, which later leads to a fresh group number.
        const int quantity = ownRow < 0 ? 0 : qlm::TextToInt(bill->GetCellText(ownRow, CBillOfMaterials::kindQuantity).value_or(L""));
        // The suffix is cut so that the reference can be compared with the bare references of the
        // rows.
        if (const std::size_t suffix = wanted.find(CBillOfMaterials::kGroupSuffix); suffix != std::wstring::npos)
            wanted.erase(suffix);
        // Characters 15 and 16 of the old reference; a shorter reference gives an empty side.
        std::wstring side = m_strRef.size() >= 17 ? m_strRef.substr(15, 2) : std::wstring();
        // A filled INDEXGRP that reads as zero or less replaces the side, so the ER and EL test
        // below no longer prevents joining an existing group.
        if (const std::wstring* index = m_pRun->GetProp(L"INDEXGRP"); index && !index->empty() && qlm::TextToInt(*index) <= 0)
            side = L"0";
        int newGroup = 0;
        int highest = 0;
        // Row 0 is skipped, and the count is read again on each pass because rows can be removed
        // inside the loop.
        for (int i = 1; i < bill->GetItemCount(); ++i) {
            const std::wstring groupText = bill->GetCellText(i, CBillOfMaterials::kindGroupLetter).value_or(L"");
            int rowGroup = qlm::TextToInt(groupText);
            if (rowGroup <= 0)
                continue;
            // Taken before the sign is applied, so both halves of a group count toward the highest
            // number.
            highest = std::max(highest, rowGroup);
            // The sign tells the halves apart: a last character below 'a', such as 'B', makes
            // group 3 into -3, while 'b' leaves it at 3.
            if (!groupText.empty() && groupText.back() < L'a')
                rowGroup = -rowGroup;
            if (bill->GetCellText(i, CBillOfMaterials::kindBareRef).value_or(L"") == wanted) {
                // The element takes the opposite half of the matching row: -3 gives 3, and 3 gives
                // -3. If several rows match, the last one decides.
                if (side != L"ER" && side != L"EL")
                    newGroup = -rowGroup;
            } else if (rowGroup == group && quantity == 1) {
                const std::wstring other = bill->GetCellText(i, CBillOfMaterials::kindRef).value_or(L"");
                bill->RemoveReference(other, 1);
                // When the removed row disappears, the next one moves into its index, so the same
                // index is visited again.
                --i;
                // The element of that row leaves the run unless it is linked
                // into the tree, where deleting it would cut the run.
                const auto& elements = m_pRun->GetElements();
                // Only the last element with that reference is considered. The loop ends right
                // after it, so the vector is not indexed again once DeleteElement has changed it.
                for (std::size_t k = elements.size(); k-- > 0;) {
                    CDev* dev = elements[k].get();
                    if (dev->m_strRef != other)
                        continue;
                    if (dev != this && !IsLinked(*dev))
                        m_pRun->DeleteElement(dev);
                    break;
                }
            }
        }
        // No matching row was found. A single piece keeps its group number; otherwise, with 4 as
        // the highest number, the new group is 5.
        if (newGroup == 0)
            newGroup = quantity == 1 ? group : highest + 1;
        wanted += qlm::FormatText(L" \nGroup=%d!", newGroup);
    }
    // The old reference must leave the bill before m_strRef is overwritten; the new one is added
    // after that.
    if (bill && m_bInBom)
        bill->RemoveReference(m_strRef, 1);
    m_strRef = wanted;
    m_bModified = 1;
    if (m_pRun && m_bInBom)
        m_pRun->AddGridLine(m_strRef, 1);
    return 1;
}

// --- Kit offset ---

int CDev::ClampKitOffset(int& kitLength, int& margin, int& extra, int& offset)
{
    kitLength = margin = extra = offset = 0;
    const CRangeTables* tables = m_pRun ? m_pRun->GetRangeTables() : nullptr;
    if (m_nType != typeKit || !tables)
        return 0;
    const std::wstring key = m_strRef.substr(0, 22);
    const CDevHousingRow* row = nullptr;
    // Searched from the end, so the last matching row wins.
    for (auto it = tables->m_arrDevHousings.rbegin(); it != tables->m_arrDevHousings.rend() && !row; ++it)
        if (MatchWildcard(it->m_strPartRef, key))
            row = &*it;
    if (!row)
        return 0;
    // A negative length is an allowance added to the element's size: -40 with size 300 gives a kit
    // length of 340.
    const bool counted = row->m_nLength6 < 0;
    kitLength = counted ? m_nSize - row->m_nLength6 : row->m_nLength6;
    margin = row->m_nWidth6;
    extra = row->m_nHeight6;
    const std::wstring* stored = GetProp(L"KITCF");
    if (!stored || stored->empty())
        return 0;
    const std::wstring text = *stored;
    offset = qlm::TextToInt(text);
    // An odd size is rounded up to an even one so that the free space splits equally.
    const long long size = m_nSize + (m_nSize % 2 != 0 ? 1 : 0);
    // With kit length 600, size 301 and margin 20, this is (600 - 302) / 2 - 20 = 129, so the
    // offset may run from -129 to 129.
    long long half = (static_cast<long long>(kitLength) - size) / 2 - margin;
    // A kit whose length follows its size, or one whose margin uses up the free space, can only
    // sit at offset 0.
    if (counted || half < 0)
        half = 0;
    offset = static_cast<int>(std::clamp<long long>(offset, -half, half));
    // The texts are compared, so a value in range but written differently, such as "012", is also
    // rewritten. When nothing changes, the realignment and view refresh are skipped.
    if (qlm::FormatText(L"%d", offset) != text) {
        SetProp(L"KITCF", qlm::FormatText(L"%d", offset));
        RealignSubtree();
        if (CPavinDoc* doc = GetDocument())
            doc->UpdateAllViews(nullptr);
    }
    return 1;
}

// --- The row that stands for a selection ---

CDev* CDev::FindNonGenericNeighbour() const
{
    if (!m_pRun || m_pRun->m_nState == 0)
        return nullptr;
    CDev* candidate = nullptr;
    CDev* dev = const_cast<CDev*>(this);
    while (dev && dev->IsGeneric() && IsElbowOrKit(*dev))
        dev = DevEditing::FirstChild(*dev);
    if (dev && !dev->IsGeneric())
        candidate = dev;
    if (!candidate) {
        CDev* up = GetParent();
        while (up && up->IsGeneric() && IsElbowOrKit(*up))
            up = up->GetParent();
        // The upward search gives up at the root, at a generic element of another type or at a
        // joint.
        if (!up || up->IsGeneric() || up->m_nType == typeJoint)
            return nullptr;
        candidate = up;
    }
    if (candidate->m_nType != typeKit)
        return candidate;
    // A kit selected by its body stands for itself, provided m_nPlaced is at most 1.
    if (CDevSelection::Part() == CDevSelection::partBody && candidate->m_nPlaced <= 1)
        return candidate;
    CDev* ahead = candidate->m_nEntryPort >= 0 && candidate->m_nEntryPort < kPorts
                      ? candidate->m_pNeighbour[static_cast<std::size_t>(candidate->m_nEntryPort)]
                      : nullptr;
    if (!ahead)
        return candidate;
    // For the other parts of a kit, the element beyond its entry port takes precedence when it is
    // not generic.
    if (!ahead->IsGeneric())
        return ahead;
    if (ahead->m_nType != typeJoint)
        return candidate;
    // A generic joint lies ahead, so the kit's parent is used, unless it is missing, generic or
    // itself a joint.
    CDev* up = candidate->GetParent();
    if (!up || up->m_nType == typeJoint)
        return candidate;
    return up->IsGeneric() ? candidate : up;
}

// --- Type change in place ---

int CDev::ChangeType(int type)
{
    if (type != typeJoint)
        m_nPlaced = 1;
    const bool straight = type == typeStraight;
    const bool joint = type == typeJoint && (m_nType == typeStraight || m_nType == typeElbow);
    if (!straight && !joint)
        return 1;
    CPavinDoc* doc = GetDocument();
    // Parent, port and old type are read before anything changes, since the later steps depend on
    // the old state.
    const int parentPort = GetParentPort();
    CDev* parent = GetParent();
    const bool fromElbow = m_nType == typeElbow;
    m_bModified = 1;
    // Holding the pointer keeps this element alive while its type and reference change; it goes
    // back into the run with the new values.
    std::unique_ptr<CDev> self = m_pRun ? m_pRun->RemoveElement(this) : nullptr;
    m_nType = type;
    if (straight) {
        m_nCode &= ~0xFFu;
        m_nBaseCode &= ~0xFFu;
    } else if (fromElbow) {
        m_nPlaced = 0;
    }
    if (m_pRun)
        m_strRef = m_pRun->GetDeviceLabel(m_nType, GetSubtype());
    if (self)
        m_pRun->AddElement(std::move(self));
    const std::uint32_t parentLinkStyle = parentPort >= 0 && GetBox(parentPort) ? GetBox(parentPort)->m_nStyle : 0;
    if (straight) {
        m_nSize = 0;
        // Only the port toward the parent is closed.
        for (int port = 0; port < kPorts; ++port)
            m_bPortOpen[static_cast<std::size_t>(port)] = port == parentPort ? 0 : 1;
        if (HasBody() && parentPort >= 0 && GetBox(parentPort))
            m_pBox[kBodySlot]->m_nStyle = parentLinkStyle;
        // The links on the other ports leave the scene; the one toward the parent stays.
        for (int port = 0; port < kPorts; ++port)
            if (port != parentPort && GetBox(port) && doc)
                doc->RemoveFromScene(GetBox(port));
        UpdateBoxes(0);
        if (parent)
            ComputeConnection(*parent, *this);
        return 1;
    }
    const CDesignApp* app = CDesignApp::Get();
    if (HasBody())
        m_pBox[kBodySlot]->m_nStyle = app ? app->GetElementColor(9) : 0u;
    // Looked up after the type and reference are set, so the size is that of the joint.
    m_nSize = m_pRun ? m_pRun->GetElementSize(*this).m_nLength : 0;
    const int along = m_nEntryPort;
    for (int port = 0; port < kPorts; ++port)
        m_bPortOpen[static_cast<std::size_t>(port)] = !fromElbow && port == along ? 1 : 0;
    // A former elbow has no open port and gets no new link box; it is reconnected to its parent
    // and to the element ahead.
    if (fromElbow) {
        UpdateBoxes(0);
        if (parent)
            ComputeConnection(*parent, *this);
        if (along >= 0 && along < kPorts && m_pNeighbour[static_cast<std::size_t>(along)])
            ComputeConnection(*this, *m_pNeighbour[static_cast<std::size_t>(along)]);
        return 1;
    }
    if (along >= 0 && along < kPorts) {
        CBox& link = CreateBox(along);
        link.m_nStyle = parentLinkStyle;
        UpdateBoxes(0);
        // Ports 0 and 4 lie on x, 2 and 3 on y, the others on z.
        const int axis = along == 0 || along == 4 ? 0 : along == 2 || along == 3 ? 1 : 2;
        const int across[3] = {std::abs(m_nSection[0]), std::abs(m_nSection[1]), std::abs(m_nSection[2])};
        // The joint's size goes into the extent along the axis, and the section fills the other
        // two. For port 2 the height becomes m_nSize.
        link.Set(m_ptPos, axis == 2 ? m_nSize : across[2], axis == 0 ? m_nSize : across[0],
                 axis == 1 ? m_nSize : across[1]);
    }
    if (parent)
        ComputeConnection(*parent, *this);
    return 1;
}
