// A run of another variant (or range) taking the place of an existing run:
// the elements, lines, grid, labels and, within one range, the properties
// move over; what the new variant cannot hold goes back to its generic form.

#include "runs/CRun.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBomViewLink.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeCalcTraits.h"
#include "runs/CDev.h"
#include "runs/CRangeTables.h"
#include "runs/CRunBillOwner.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Whether a move between sister variants still resets the element.
bool ResetsInVariant(const CRangeCalcTraits& traits, const CDev& dev)
{
    // The same subtype number is looked up in a separate set for specials and for starts; other
    // element types are never reset between sister variants.
    const int subtype = dev.GetSubtype();
    return (dev.m_nType == CDev::typeSpecial && traits.variantResetSpecials.Has(subtype)) ||
           (dev.m_nType == CDev::typeStart && traits.variantResetStarts.Has(subtype));
}

} // namespace

// Needs the bill to be in this run already and the element to point to this run, since grid lines
// are exchanged along with the references.
void CRun::ResetTakenElement(CDev& dev)
{
    dev.m_nCode &= ~CDev::kJointMarkBits;
    dev.m_nBaseCode &= ~CDev::kJointMarkBits;
    const int type = dev.m_nType;
    // Placed pieces of these types become the part of kind 0 and keep their grid entry under the
    // new reference. Unplaced ones go on to the generic label below.
    if ((type == CDev::typeStraight || type == CDev::typeJoint || type == CDev::typeQuantity) && dev.IsPlaced()) {
        const std::wstring old = dev.m_strRef;
        dev.m_strRef = GetPartReference(0);
        m_pBill->ReplaceReference(old, dev.m_strRef);
        return;
    }
    if (type == CDev::typeElbow) {
        dev.SetProp(L"ELBOW_LENG", L"");
        dev.SetProp(L"ELBOW_ANGL", L"");
        dev.UpdateState(1);
    }
    if (type == CDev::typeStart || type == CDev::typeElbow || type == CDev::typeKit || type == CDev::typeSpecial) {
        const std::uint32_t subtype = type == CDev::typeStart ? 1u : 0u;
        // Only the top and the lowest byte are rewritten, and in both codes alike; the bits
        // between them stay. A start goes back to subtype 1, the others to 0.
        dev.m_nCode = (dev.m_nCode & ~(CDev::kTopByte | 0xFFu)) | subtype;
        dev.m_nBaseCode = (dev.m_nBaseCode & ~(CDev::kTopByte | 0xFFu)) | subtype;
        if (type == CDev::typeStart) {
            dev.UpdateState(1);
            for (const wchar_t* option : {L"ENTRAX", L"BARS", L"CAPOT", L"CLINQ", L"JRACC"})
                dev.SetProp(option, L"");
        }
    }
    // The label is asked for after the codes are reset, because it depends on the subtype. The new
    // line is added only if the old reference was really taken out of the bill, so an unbilled
    // element stays unbilled.
    const std::wstring old = dev.m_strRef;
    dev.m_strRef = GetDeviceLabel(type, dev.GetSubtype());
    if (m_pBill->RemoveReference(old, 1))
        AddGridLine(dev.m_strRef, 1);
}

// On entry self owns this run. With a document, ownership passes to it and self receives what
// ReplaceRun gives back; old is still read and emptied after that, so it must live until the end.
int CRun::TakeOverRun(CRun& old, std::unique_ptr<CRun>& self)
{
    const CRangeCalcTraits traits = CalcTraitsOf(m_strCatalog);
    const bool same = AreSisterVariants(m_strCatalog, old.m_strCatalog);
    if (same && !traits.refusedAccessories.empty()) {
        for (const wchar_t* code : traits.refusedAccessories)
            old.RemoveTapOffsByText(code);
    } else if (!same) {
        old.RemoveTapOffsByText(L"");
    }

    // Name, comment, state of the run and the grid.
    m_strComment = old.m_strComment;
    m_strName = old.m_strName;
    m_pCurrent = old.m_pCurrent;
    m_nModified = old.m_nModified;
    m_nOrientation = old.m_nOrientation;
    m_pDoc = old.m_pDoc;
    if (same)
        m_nFlags = old.m_nFlags;
    if (old.m_pStartMarker) {
        // Comes after the flags were copied from a sister variant, so that a run with a marker
        // ends with none.
        SetStartMarker(std::move(old.m_pStartMarker));
        // A run that is not started keeps its marker only with no flags.
        m_nFlags = 0;
    }
    // The bill has to move before the elements and lines do: their new references are written into
    // m_pBill.
    TakeBillFrom(old);
    if (m_pDoc) {
        self = m_pDoc->ReplaceRun(&old, std::move(self));
        m_pDoc->SetCurrentRun(this);
    }

    // Cleared in both runs before TakeOverProperties copies the old list; otherwise the old values
    // would come straight back.
    for (CRun* run : {&old, this}) {
        for (const wchar_t* name : {L"JT_ED_STEP", L"JS_STEP", L"OLDREFS", L"STOCK"})
            run->CObjWithProp::SetProp(name, L"");
        if (!same || !traits.keepsIndexGroups)
            run->CObjWithProp::SetProp(L"INDEXGRP", L"");
        if (!same)
            run->CObjWithProp::SetProp(L"SupportH", L"");
    }

    // The elements, then the linear-length lines.
    std::vector<std::unique_ptr<CDev>> moved = std::move(old.m_arrDevs);
    // The set is emptied together with the list, as its entries are pointers to elements that now
    // belong to this run.
    old.m_arrDevs.clear();
    old.m_elementSet.clear();
    for (auto& dev : moved) {
        dev->m_pRun = this;
        // The reference is taken before the pointer is moved into the list; afterwards dev is
        // null, while the element itself stays where it was.
        CDev& element = *dev;
        m_elementSet.insert(dev.get());
        m_arrDevs.push_back(std::move(dev));
        if (!same || ResetsInVariant(traits, element)) {
            ResetTakenElement(element);
        } else if (traits.clearsStartSpacings && element.m_nType == CDev::typeStart) {
            element.SetProp(L"ENTRAX", L"");
            element.SetProp(L"BARS", L"");
        } else if (traits.clearsElbowSizes && element.m_nType == CDev::typeElbow) {
            element.SetProp(L"ELBOW_LENG", L"");
            element.SetProp(L"ELBOW_ANGL", L"");
        }
    }
    // Counted afresh because the elements were pushed into the list directly, not through
    // AddElement.
    m_nTapOffCount = static_cast<int>(std::count_if(m_arrDevs.begin(), m_arrDevs.end(), [](const auto& dev) {
        return dev->m_nType == CDev::typeTapOff;
    }));
    old.m_nTapOffCount = 0;
    for (auto& line : old.m_arrLinear) {
        line->m_pRun = this;
        // The previous reference is kept because the bill finds the row to rename by it.
        const std::wstring previous = line->m_strRef;
        line->m_strRef = MakeLinearReference(*line);
        m_pBill->ReplaceReference(previous, line->m_strRef);
        m_arrLinear.push_back(std::move(line));
    }
    old.m_arrLinear.clear();
    old.m_pCurrent = nullptr;
    if (m_pDoc)
        if (CBomViewLink* bom = m_pDoc->GetBomView())
            bom->UpdateTotals(false, false);

    if (same)
        TakeOverProperties(old);

    // Labels of the old run now belong to this one.
    if (m_pDoc)
        for (auto& label : m_pDoc->GetLabels()) {
            // Owner and bound run are checked separately, as a label may refer to the old run
            // through either one.
            if (label->IsOwnedBy(&old))
                label->m_owner = this;
            if (label->m_pBoundRun == &old)
                label->m_pBoundRun = this;
        }
    return 1;
}

void CRun::TakeOverProperties(const CRun& old)
{
    const CRangeCalcTraits traits = CalcTraitsOf(m_strCatalog);
    // The copy comes first so that the adjustments below have the last word. Properties the old
    // run does not have keep their value here.
    for (int i = 0; i < old.GetPropCount(); ++i)
        CObjWithProp::SetProp(old.GetPropAt(i).m_strName, old.GetPropAt(i).m_strValue);
    if (!traits.mergedNeutral.empty())
        if (const std::wstring* neutral = GetProp(L"Neutral"); neutral && (*neutral == L"6" || *neutral == L"8"))
            SetProp(L"Neutral", std::wstring(traits.mergedNeutral));
    if (traits.clearsFirstExclusions) {
        SetProp(L"L1", L"");
        SetProp(L"L2", L"");
    }
    m_strCalibre = old.m_strCalibre;
    if (m_pTables && m_pTables->m_bHasRatings) {
        const long long wanted = qlm::TextToInt(old.m_strCalibre);
        const std::wstring* nearest = nullptr;
        long long best = LLONG_MAX;
        // Takes the listed rating nearest to the old one. The strict comparison keeps the earlier
        // row on a tie: for 100, with 80 listed before 120, it is 80. If no row is offered, the
        // old rating stays.
        for (const auto& [id, label] : m_pTables->m_arrRatings) {
            const int value = qlm::TextToInt(id);
            if (traits.unofferedRating != 0 && value == traits.unofferedRating)
                continue;
            const long long distance = std::llabs(value - wanted);
            if (distance < best) {
                best = distance;
                nearest = &id;
            }
        }
        if (nearest)
            m_strCalibre = *nearest;
        // Runs after the rating is settled, and only for a run without a start marker.
        if (!m_pStartMarker)
            ApplyHousingSize(nullptr, 1);
        if (m_pDoc)
            m_pDoc->RebuildRuns();
    }
    if (traits.takeOverKeptStraights)
        ApplyDefaultStraight(*traits.takeOverKeptStraights);
}
