#include "runs/CLinearLengthTally.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <climits>

CLinearLengthTally::CLinearLengthTally(CRun& run, CBillOfMaterials& bill) : m_run(run), m_bill(bill) {}

CLinearLengthTally::~CLinearLengthTally() { Flush(); }

void CLinearLengthTally::Add(const std::wstring& rating, int length, int variant)
{
    if (length == 0)
        return;
    if (m_bDefer) {
        const int index = m_run.FindLinearLength(rating, variant);
        if (index >= 0) {
            CDev& line = *m_run.GetLinearLines()[static_cast<std::size_t>(index)];
            const long long total = static_cast<long long>(line.m_nLength) + length;
            const int clamped = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
            // A line that comes to 0 leaves the grid: that goes the usual way.
            if (clamped != 0) {
                line.m_nLength = clamped;
                if (std::find(m_stale.begin(), m_stale.end(), &line) == m_stale.end())
                    m_stale.push_back(&line);
                return;
            }
        }
    }
    Flush();
    const std::size_t before = m_run.GetLinearLines().size();
    m_run.AddLinearLength(rating, length, variant);
    // Making or removing a line added or renamed a grid row, which brought
    // the project totals up to date: later rows changes leave them alone
    // until the user asks for the details again.
    if (m_run.GetLinearLines().size() != before)
        CheckNames();
}

void CLinearLengthTally::BeforeLookUp(std::wstring_view reference)
{
    if (!m_bDefer || !MayBeLineName(reference))
        return;
    Flush();
    m_bDefer = false;
}

void CLinearLengthTally::Flush()
{
    for (CDev* line : m_stale) {
        const std::wstring old = line->m_strRef;
        line->m_strRef = m_run.MakeLinearReference(*line);
        line->m_bModified = 1;
        m_bill.ReplaceReference(old, line->m_strRef);
    }
    m_stale.clear();
}

void CLinearLengthTally::CheckNames()
{
    m_bDefer = false;
    if (m_bill.IsShown() || CBillOfMaterials::IsItemNumbering())
        return;
    // A name is the straight's label, " - " and the length: trimmed, it
    // begins with the label up to the dash, trimmed on the left, whatever
    // the length reads.
    m_prefixes.clear();
    for (const auto& line : m_run.GetLinearLines())
        m_prefixes.push_back(qlm::TrimLeft(m_run.GetDeviceLabel(CDev::typeStraight, line->GetVariant()) + L" -"));
    for (std::size_t i = 0; i < m_prefixes.size(); ++i)
        for (std::size_t j = 0; j < m_prefixes.size(); ++j)
            if (i != j && m_prefixes[i].starts_with(m_prefixes[j]))
                return;
    // Each line has a row of its own, and no other row could take a name.
    const CBillOfMaterials& bill = m_bill;
    std::vector<int> own;
    for (const auto& line : m_run.GetLinearLines()) {
        const int row = bill.FindRow(line->m_strRef);
        if (row < 0 || std::find(own.begin(), own.end(), row) != own.end())
            return;
        own.push_back(row);
    }
    std::size_t rows = 0;
    for (int row = 1; row < bill.GetItemCount(); ++row)
        if (MayBeLineName(bill.GetRow(row)->m_strRef))
            ++rows;
    m_bDefer = rows == own.size();
}

bool CLinearLengthTally::MayBeLineName(std::wstring_view reference) const
{
    const std::wstring_view trimmed = qlm::TrimmedView(reference);
    return std::any_of(m_prefixes.begin(), m_prefixes.end(),
                       [trimmed](const std::wstring& prefix) { return trimmed.starts_with(prefix); });
}
