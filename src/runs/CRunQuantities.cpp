// The run's bookkeeping of references: quantities that the grid's editor
// changes, the linear-length lines that sum the straight lengths, and the
// run-wide changes of references and properties.

#include "runs/CRun.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "runs/CDev.h"
#include "runs/CDevStateContext.h"
#include "runs/CHousingRow.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace {

bool IsFreeQuantity(const CDev& dev) { return dev.m_nType == CDev::typeQuantity && !dev.IsPlaced(); }

// What an unplaced quantity element stands for in the grid (its quantity, 1
// when it holds none).
int QuantityOf(const CDev& dev) { return dev.m_nBaseCode == 0 ? 1 : static_cast<int>(dev.m_nBaseCode); }

// Whether the text, blanks at both ends cut, is the (trimmed) wanted text:
// the blanks it begins with, the wanted text itself, and blanks alone after
// it. Most texts differ within the first characters after their leading
// blanks, and are left without looking at the rest.
bool TrimsTo(std::wstring_view text, std::wstring_view wanted)
{
    if (text.size() <= wanted.size())
        return text == wanted;
    std::size_t first = 0;
    while (first < text.size() && qlm::IsBlank(text[first]))
        ++first;
    if (text.size() - first < wanted.size())
        return false;
    // References that differ mostly differ at an end: those are tried first.
    if (!wanted.empty() && (text[first] != wanted.front() || text[first + wanted.size() - 1] != wanted.back()))
        return false;
    if (text.compare(first, wanted.size(), wanted) != 0)
        return false;
    for (std::size_t i = first + wanted.size(); i < text.size(); ++i)
        if (!qlm::IsBlank(text[i]))
            return false;
    return true;
}

} // namespace

// --- By reference ---

const void* CRun::GetElementPicture(std::wstring_view reference) const
{
    for (auto it = m_arrDevs.rbegin(); it != m_arrDevs.rend(); ++it)
        if ((*it)->m_strRef == reference)
            return (*it)->m_pPicture;
    for (const auto& line : m_arrLinear)
        if (line->m_strRef == reference)
            return line->m_pPicture;
    return nullptr;
}

int CRun::SetPropByName(std::wstring_view reference, const std::wstring& name, const std::wstring& value)
{
    int result = 1;
    for (const auto& dev : m_arrDevs)
        if (dev->m_strRef == reference)
            result &= dev->SetProp(name, value);
    for (const auto& line : m_arrLinear)
        if (line->m_strRef == reference)
            result &= line->SetProp(name, value);
    return result;
}

void CRun::ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference)
{
    for (std::size_t i = m_arrDevs.size(); i-- > 0;) {
        CDev& dev = *m_arrDevs[i];
        if (!dev.IsPlaced() || dev.m_strRef != oldReference)
            continue;
        m_pBill->RemoveReference(oldReference, 1);
        dev.SetProp(L"Ref", newReference);
        AddGridLine(newReference, 1);
    }
}

// --- Quantities ---

void CRun::AddGridLine(const std::wstring& reference, int n)
{
    ++m_nOwnGridLines;
    m_pBill->AddReference(reference, n);
    --m_nOwnGridLines;
}

void CRun::RemoveGridLine(const std::wstring& reference, int n)
{
    ++m_nOwnGridLines;
    m_pBill->RemoveReference(reference, n);
    --m_nOwnGridLines;
}

void CRun::SetQuantity(const std::wstring& reference, int n)
{
    if (m_nOwnGridLines > 0)
        return;
    const std::wstring_view wanted = qlm::TrimmedView(reference);
    // Below 1 only pieces held as counts can go (a deleted grid row asks for
    // 0): without an element counting pieces of the reference nothing
    // changes, and the elements need not be counted.
    if (n <= 0 && std::none_of(m_arrDevs.begin(), m_arrDevs.end(), [wanted](const std::unique_ptr<CDev>& dev) {
            return IsFreeQuantity(*dev) && TrimsTo(dev->m_strRef, wanted);
        }))
        return;
    int present = 0;
    for (const auto& dev : m_arrDevs) {
        if (!TrimsTo(dev->m_strRef, wanted))
            continue;
        if (dev->IsPlaced())
            ++present;
        else if (dev->m_nType == CDev::typeQuantity)
            present += QuantityOf(*dev);
    }
    for (const auto& line : m_arrLinear)
        if (line->IsPlaced() && TrimsTo(line->m_strRef, wanted))
            ++present;
    if (present == n)
        return;
    // The reference may be a grid row's own text, which the change of the
    // elements can move or delete: the change works on a copy.
    const std::wstring kept = reference;
    if (present > n)
        RemoveQuantity(kept, present - n);
    else
        AddQuantity(kept, n - present);
}

void CRun::RemoveQuantity(const std::wstring& reference, int n)
{
    const std::wstring wanted = qlm::Trim(reference);
    for (std::size_t i = m_arrDevs.size(); i-- > 0;) {
        CDev* dev = m_arrDevs[i].get();
        if (!IsFreeQuantity(*dev) || !TrimsTo(dev->m_strRef, wanted))
            continue;
        if (QuantityOf(*dev) > n)
            dev->m_nBaseCode = static_cast<std::uint32_t>(QuantityOf(*dev) - n);
        else
            DeleteElement(dev);
        return;
    }
}

void CRun::AddQuantity(const std::wstring& reference, int n)
{
    const std::wstring wanted = qlm::Trim(reference);
    const CDev* pattern = nullptr;
    for (auto it = m_arrDevs.rbegin(); it != m_arrDevs.rend(); ++it) {
        CDev& dev = **it;
        if (!TrimsTo(dev.m_strRef, wanted))
            continue;
        pattern = &dev;
        if (IsFreeQuantity(dev)) {
            dev.m_nBaseCode = static_cast<std::uint32_t>(QuantityOf(dev) + n);
            return;
        }
    }
    if (!pattern)
        for (auto it = m_arrLinear.rbegin(); it != m_arrLinear.rend() && !pattern; ++it)
            if (TrimsTo((*it)->m_strRef, wanted))
                pattern = it->get();
    auto quantity = std::make_unique<CDev>();
    quantity->m_nType = CDev::typeQuantity;
    quantity->m_strRef = reference;
    quantity->m_nPlaced = 0;
    quantity->m_nBaseCode = static_cast<std::uint32_t>(n);
    quantity->m_pRun = this;
    quantity->m_bModified = 1;
    if (pattern)
        for (int i = 0; i < pattern->GetPropCount(); ++i)
            quantity->CObjWithProp::SetProp(pattern->GetPropAt(i).m_strName, pattern->GetPropAt(i).m_strValue);
    AddElement(std::move(quantity));
}

// --- Linear-length lines ---

int CRun::FindLinearLength(std::wstring_view rating, int variant) const
{
    for (std::size_t i = m_arrLinear.size(); i-- > 0;)
        if (m_arrLinear[i]->m_strCalibre == rating && m_arrLinear[i]->GetVariant() == variant)
            return static_cast<int>(i);
    return -1;
}

void CRun::AddLinearLength(const std::wstring& rating, int length, int variant)
{
    if (length == 0)
        return;
    const int index = FindLinearLength(rating, variant);
    if (index < 0) {
        if (GetDeviceLabel(CDev::typeStraight, variant).find(L" #[") != std::wstring::npos)
            return;
        auto line = std::make_unique<CDev>();
        line->m_nType = CDev::typeLinear;
        line->m_nCode = line->m_nBaseCode = (static_cast<std::uint32_t>(variant) << 8) & CDev::kVariantBits;
        line->m_bModified = 1;
        line->m_nPlaced = 1;
        line->m_strCalibre = rating;
        line->m_nLength = length;
        CDev& added = AddLinearLine(std::move(line));
        added.m_strRef = MakeLinearReference(added);
        AddGridLine(added.m_strRef, 1);
        return;
    }
    CDev& line = *m_arrLinear[static_cast<std::size_t>(index)];
    // The name is made from the line's variant and length alone.
    const std::wstring old = std::move(line.m_strRef);
    const long long total = static_cast<long long>(line.m_nLength) + length;
    line.m_nLength = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
    line.m_strRef = MakeLinearReference(line);
    line.m_bModified = 1;
    m_pBill->ReplaceReference(old, line.m_strRef);
    if (line.m_nLength == 0) {
        m_pBill->RemoveReference(line.m_strRef, 1);
        m_arrLinear.erase(m_arrLinear.begin() + index);
    }
}

void CRun::ApplyDefaultStraight(int keepMask)
{
    const std::wstring* setting = GetProp(L"DroitParDefaut");
    if (!setting || setting->empty())
        return;
    const int variant = std::clamp(qlm::TextToInt(*setting), 0, 15);
    const std::uint32_t variantBits = static_cast<std::uint32_t>(variant) << 8;
    for (const auto& line : m_arrLinear)
        m_pBill->RemoveReference(line->m_strRef, 1);
    m_arrLinear.clear();
    auto kept = [keepMask](const CDev& dev) { return ((keepMask >> dev.GetVariant()) & 1) != 0; };
    CDev* start = NextPathElement(true, false);
    if (!start)
        return;
    start->m_strCalibre.clear();
    if (!kept(*start)) {
        start->m_nCode = (start->m_nCode & ~CDev::kVariantBits) | variantBits;
        start->m_nBaseCode = (start->m_nBaseCode & ~CDev::kVariantBits) | variantBits;
    }
    // A junction comes again before each branch that resumes from it; its
    // length counts once.
    std::unordered_set<const CDev*> counted{start};
    for (CDev* dev = NextPathElement(false, false); dev; dev = NextPathElement(false, false)) {
        if (!counted.insert(dev).second)
            continue;
        dev->m_strCalibre.clear();
        if (dev->GetVariant() != variant && !kept(*dev)) {
            dev->m_nCode = (dev->m_nCode & ~CDev::kVariantBits) | variantBits;
            dev->m_nBaseCode = (dev->m_nBaseCode & ~CDev::kVariantBits) | variantBits;
            dev->UpdateState(1);
            if (CDev* parent = dev->GetParent())
                parent->UpdateState(1);
        }
        AddLinearLength(dev->m_strCalibre, dev->m_nLength, dev->GetVariant());
    }
}

// --- Run-wide updates ---

void CRun::UpdateAll(int flag)
{
    // Neighbours ask the range about the same elements again: one context
    // for the sweep keeps its answers.
    CDevStateContext context(this, m_arrDevs.size());
    for (std::size_t i = m_arrDevs.size(); i-- > 0;) {
        CDev& dev = *m_arrDevs[i];
        if (CDevStateContext::IsSwept(dev))
            dev.UpdateState(flag, context);
    }
}

void CRun::RefreshOrigin()
{
    if (CDev* start = GetOrigin()) {
        start->RealignSubtree();
        // The check walks every element to find the units: a run without
        // any has nothing to place or remove.
        if (m_nTapOffCount > 0)
            ValidateTapOffUnits();
    }
}

void CRun::RefreshOrigin(CDevStateContext& paint)
{
    // 0 stands for "never painted so".
    if (++m_nPaintSweeps == 0)
        ++m_nPaintSweeps;
    paint.SetSweep(m_nPaintSweeps);
    CDev* start = GetOrigin();
    if (!start)
        return;
    start->RealignSubtree(&paint);
    if (m_nTapOffCount > 0) {
        // The check reads the units' colours: everything is painted first.
        for (std::size_t i = m_arrDevs.size(); i-- > 0;) {
            CDev& dev = *m_arrDevs[i];
            if (CDevStateContext::IsSwept(dev) && !paint.IsPainted(dev)) {
                dev.UpdateState(0, paint);
                paint.MarkPainted(dev);
            }
        }
        ValidateTapOffUnits();
    }
}

void CRun::ApplyHousingSize(CDev* element, int clear)
{
    if (!element)
        element = GetOrigin();
    if (!element)
        return;
    if (clear)
        SetProp(L"RAL", L"");
    const CHousingRow housing = GetHousing(L"");
    element->SetSection(housing.m_nWidth, housing.m_nHeight, clear);
}
