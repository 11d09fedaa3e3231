#include "bom/CBOMGrid.h"

#include "app/CLanguageUi.h"
#include "document/CBomViewLink.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "platform/framework/FrameworkText.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr UINT kKindTitles[18] = {31446, 31456, 31457, 31515, 31532, 31516, 31517, 31533, 31535,
                                  31536, 31518, 31519, 31458, 31459, 61451, 61453, 61455, 31538};
constexpr const wchar_t* kKindNames[21] = {L"Ref",    L"Qte",         L"PrixU",      L"PrixT",  L"Remise",
                                           L"CoefVente", L"PrixV",    L"PrixVU",     L"RemiseGlob",
                                           L"CoefGlob", L"TPoseU",    L"TPoseT",     L"Comment", L"Dessin",
                                           L"Designation", L"PoidsU", L"PoidsT",     L"PrixVR", L"ENumber",
                                           L"?",      L"Sans"};
constexpr UINT kMarkTitle = 31462;

} // namespace

CBOMGrid::CBOMGrid() : CGridControl(2, 3, 1, 2)
{
    m_columns.resize(3);
    m_columns[0] = {L"", 0, kindNone, 1, m_bAutoSizeCols, 0, 0, 0};
    m_columns[1] = {AfxLoadString(kMarkTitle), 1, kindNone, 0, m_bAutoSizeCols, 1, 0, 40};
    m_columns[2] = {GetKindTitle(kindRef), 2, kindRef, 0, m_bAutoSizeCols, 1, 1, 200};
    for (std::uint16_t i = 0; i < 2; ++i)
        m_rows.push_back(CBOMRow{L"", 0, i, m_bAutoSizeRows});

    if (m_menu.LoadMenu(kContextMenu)) {
        theLanguageUi.MakeMenuOwnerDrawn(&m_menu, true);
        SetContextMenu(&m_menu);
    }
    MapEditingCommands();
    SetCellText(0, 0, L"", 1, false);
    SetCellText(0, 1, m_columns[1].m_strTitle, 1, false);
    SetCellText(0, 2, m_columns[2].m_strTitle, 1, false);
    SetCellText(1, 0, L"*", 1, false);
    SetCellText(1, 1, m_strName + L".1", m_columns[1].m_nAlign, false);
    SetCellText(1, 2, L"", 0, false);
    AutoSizeAllColumns();
    SetEditable(true);
    if (HasWindow())
        Invalidate();
    GetGridLogFont(&m_lfStored);
    ApplyLogFont(m_lfStored, true);
}

CBOMGrid::~CBOMGrid()
{
    if (m_pView)
        m_pView->ForgetGrid(this);
    SetContextMenu(nullptr);
}

void CBOMGrid::SetName(const std::wstring& name)
{
    m_strName = name;
    NumberItems(1);
    if (HasWindow())
        Invalidate();
}

CBOMGrid* CBOMGrid::GetTotalGrid() const
{
    return m_pView ? m_pView->GetProjectGrid() : nullptr;
}

bool CBOMGrid::IsTotalGrid() const
{
    return m_bTotal || (m_pView && GetTotalGrid() == this);
}

CBOMColumn* CBOMGrid::GetColumn(int column)
{
    return column >= 0 && column < GetColumnCount() ? &m_columns[static_cast<std::size_t>(column)] : nullptr;
}

const CBOMColumn* CBOMGrid::GetColumn(int column) const
{
    return column >= 0 && column < GetColumnCount() ? &m_columns[static_cast<std::size_t>(column)] : nullptr;
}

CBOMRow* CBOMGrid::GetRow(int row)
{
    if (row < 0 || row >= RowCount())
        return nullptr;
    ForgetRowIndex();
    return &m_rows[static_cast<std::size_t>(row)];
}

const CBOMRow* CBOMGrid::GetRow(int row) const
{
    return row >= 0 && row < RowCount() ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
}

std::wstring CBOMGrid::GetKindName(int kind) { return kind >= 0 && kind <= 20 ? kKindNames[kind] : L"?"; }

std::wstring CBOMGrid::GetKindTitle(int kind)
{
    return kind >= 0 && kind < 18 ? AfxLoadString(kKindTitles[kind]) : std::wstring();
}

int CBOMGrid::GroupOf(std::wstring_view reference)
{
    // The suffix's line feed is rare in a reference: each one found is
    // checked for the text round it, the first that fits is the suffix.
    std::size_t at = std::wstring_view::npos;
    for (std::size_t feed = reference.find(L'\n'); feed != std::wstring_view::npos;
         feed = reference.find(L'\n', feed + 1))
        if (feed >= 1 && reference.compare(feed - 1, kGroupSuffix.size(), kGroupSuffix) == 0) {
            at = feed - 1;
            break;
        }
    if (at == std::wstring_view::npos || at == 0)
        return 0;
    const long group = qlm::ParseLongPrefix(reference.substr(at + kGroupSuffix.size()));
    // A number past the int range is a plain line too, never a small group.
    return static_cast<int>(std::clamp<long>(group, INT_MIN, INT_MAX));
}

wchar_t CBOMGrid::SuffixLetterOf(std::wstring_view reference)
{
    if (GroupOf(reference) <= 0)
        return L' ';
    const wchar_t last = reference.back();
    return last == L'!' || last > L'9' ? last : L' ';
}

bool CBOMGrid::IsDependentLine(std::wstring_view reference) { return SuffixLetterOf(reference) >= L'a'; }

std::wstring CBOMGrid::BareReference(std::wstring_view reference)
{
    return std::wstring(reference.substr(0, reference.find(kGroupSuffix)));
}

std::size_t CBOMGrid::ReferenceHash::operator()(std::wstring_view text) const
{
    // Each step multiplies by an odd constant, which loses nothing; the
    // bucket count, a prime, then brings the high bits into play.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    constexpr std::size_t kPerWord = sizeof(std::uint64_t) / sizeof(wchar_t);
    std::uint64_t hash = text.size();
    std::size_t at = 0;
    for (; at + kPerWord <= text.size(); at += kPerWord) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        hash = (hash ^ word) * kMultiplier;
    }
    for (; at < text.size(); ++at)
        hash = (hash ^ static_cast<std::uint64_t>(text[at])) * kMultiplier;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

int CBOMGrid::FindRow(std::wstring_view reference) const
{
    // The trim reads both ends of the text, mostly two lines that are not
    // in the cache: the far one is asked for at once.
    if (reference.size() > 1)
        __builtin_prefetch(reference.data() + reference.size() - 1);
    std::wstring_view key = qlm::TrimmedView(reference);
    if (IsTotalGrid())
        key = key.substr(0, key.find(kGroupSuffix));
    if (!m_bRowIndexValid)
        BuildRowIndex();
    const auto found = m_rowIndex.find(key);
    if (found == m_rowIndex.end())
        return -1;
    m_lastFound = found;
    m_bLastFound = true;
    return found->second;
}

void CBOMGrid::BuildRowIndex() const
{
    m_bLastFound = false;
    m_rowIndex.clear();
    m_bRowIndexUnique = true;
    for (int row = 1; row < RowCount() - 1; ++row)
        if (!m_rowIndex.emplace(qlm::Trim(m_rows[static_cast<std::size_t>(row)].m_strRef), row).second)
            m_bRowIndexUnique = false;
    m_bRowIndexValid = true;
}

void CBOMGrid::RenameInRowIndex(int row, const std::wstring& oldReference)
{
    if (!m_bRowIndexValid || !m_bRowIndexUnique || row < 1 || row > RowCount() - 2) {
        ForgetRowIndex();
        return;
    }
    // The index is unique: the old reference named this row alone. Its
    // entry takes the new reference (the entry and its text are reused).
    // A rename follows the look-up of the old reference, whose entry is
    // then at hand.
    const std::wstring_view renamed = qlm::TrimmedView(m_rows[static_cast<std::size_t>(row)].m_strRef);
    const std::wstring_view oldKey = qlm::TrimmedView(oldReference);
    const RowIndex::const_iterator old =
        m_bLastFound && m_lastFound->first == oldKey ? m_lastFound : m_rowIndex.find(oldKey);
    m_bLastFound = false;
    if (old == m_rowIndex.end()) {
        if (!m_rowIndex.emplace(std::wstring(renamed), row).second)
            ForgetRowIndex();
        return;
    }
    auto entry = m_rowIndex.extract(old);
    entry.key().assign(renamed);
    entry.mapped() = row;
    const auto inserted = m_rowIndex.insert(std::move(entry));
    if (!inserted.inserted) {
        // Another row holds the new reference too: the first of the two wins.
        inserted.position->second = std::min(inserted.position->second, row);
        m_bRowIndexUnique = false;
    }
}

void CBOMGrid::EraseFromRowIndex(int row)
{
    if (!m_bRowIndexValid || !m_bRowIndexUnique || row < 1 || row > RowCount() - 2) {
        ForgetRowIndex();
        return;
    }
    m_bLastFound = false;
    // The index is unique: the row's reference names this row alone, and
    // the rows below it each move up by one.
    const auto found = m_rowIndex.find(qlm::TrimmedView(m_rows[static_cast<std::size_t>(row)].m_strRef));
    if (found == m_rowIndex.end() || found->second != row) {
        ForgetRowIndex();
        return;
    }
    m_rowIndex.erase(found);
    for (auto& entry : m_rowIndex)
        if (entry.second > row)
            --entry.second;
}

void CBOMGrid::MoveInRowIndex(int from, int to)
{
    const int last = RowCount() - 2;
    if (!m_bRowIndexValid || !m_bRowIndexUnique || from < 1 || from > last || to < 1 || to > last) {
        ForgetRowIndex();
        return;
    }
    // The rows between the two places each move by one towards `from`.
    const int low = std::min(from, to), high = std::max(from, to);
    const int shift = from < to ? -1 : 1;
    for (auto& entry : m_rowIndex)
        if (entry.second == from)
            entry.second = to;
        else if (entry.second >= low && entry.second <= high)
            entry.second += shift;
}

void CBOMGrid::SwapInRowIndex(int k, int v)
{
    const int last = RowCount() - 2;
    if (!m_bRowIndexValid || !m_bRowIndexUnique || k < 1 || k > last || v < 1 || v > last) {
        ForgetRowIndex();
        return;
    }
    m_bLastFound = false;
    m_rowIndex[qlm::Trim(m_rows[static_cast<std::size_t>(k)].m_strRef)] = k;
    m_rowIndex[qlm::Trim(m_rows[static_cast<std::size_t>(v)].m_strRef)] = v;
}

double CBOMGrid::SpecialQuantity(const std::wstring& reference) const
{
    double sum = 0.0;
    if (m_pRun)
        for (const auto& dev : m_pRun->GetElements())
            if (dev->m_strRef == reference)
                if (const std::wstring* special = dev->GetProp(L"SPECIALQTY"))
                    sum += qlm::ParseDoublePrefix(*special);
    return sum;
}

std::optional<std::wstring> CBOMGrid::GetCellText(int row, int kind) const
{
    if (row < 0 || row >= RowCount() - 1)
        return std::nullopt;
    const CBOMRow& r = m_rows[static_cast<std::size_t>(row)];
    switch (kind) {
    case kindRef:
        return r.m_strRef;
    case kindQuantity:
        if (SuffixLetterOf(r.m_strRef) == L'c') {
            const double sum = SpecialQuantity(r.m_strRef);
            return sum > 0.0 ? qlm::FormatText(L"%.3f", sum * 0.001) : std::wstring();
        }
        return qlm::FormatText(L"%d", r.m_nQuantity);
    case kindPicture:
        return std::nullopt;
    case kindGroup:
        return qlm::FormatText(L"%d", GroupOf(r.m_strRef));
    case kindBareRef:
        return BareReference(r.m_strRef);
    case kindMark:
        return GetCellString(row, 1);
    case kindGroupLetter:
        return qlm::FormatText(L"%d%c", GroupOf(r.m_strRef), SuffixLetterOf(r.m_strRef));
    default:
        break;
    }
    if (r.m_strRef.empty())
        return std::wstring();
    const std::wstring* value = m_pRun ? m_pRun->GetElementProp(r.m_strRef, GetKindName(kind)) : nullptr;
    return value ? std::optional<std::wstring>(*value) : std::nullopt;
}

void CBOMGrid::RefreshTotalsFirst()
{
    if (!m_pView || IsTotalGrid() || !GetTotalGrid())
        return;
    m_pView->UpdateTotals(false, true);
}

void CBOMGrid::MarkModified()
{
    if (!IsTotalGrid() && m_pRun && m_pRun->GetDocument())
        m_pRun->GetDocument()->SetModifiedFlag(true);
}

int CBOMGrid::AddReference(const std::wstring& reference, int quantity)
{
    if (quantity < 1)
        return 0;
    RefreshTotalsFirst();
    const int found = FindRow(reference);
    if (found >= 0) {
        CBOMRow& row = m_rows[static_cast<std::size_t>(found)];
        // Past 65535 pieces the quantity stays at the most a row can hold.
        row.m_nQuantity = static_cast<std::uint16_t>(std::min(row.m_nQuantity + quantity, 0xFFFF));
        WriteBackQuantity(row);
        UpdateQuantityCells(found);
    } else {
        const int index = RowCount() - 1;
        CBOMRow appended = m_rows.back();
        appended.m_nNumber = static_cast<std::uint16_t>(RowCount());
        m_rows.push_back(std::move(appended));
        InsertRowAfter(GetRowCount() - 1);
        const int last = RowCount() - 1;
        SetCellText(last, 0, L"*", 1, false);
        SetCellText(last, 1, m_strName + L".?", m_columns[1].m_nAlign, true);
        if (m_rows.back().m_bAutoSize && !m_bDeferAutoSize)
            AutoSizeRow(last);

        CBOMRow& row = m_rows[static_cast<std::size_t>(index)];
        row.m_strRef = reference;
        row.m_nQuantity = static_cast<std::uint16_t>(std::min(quantity, 0xFFFF));
        row.m_nNumber = static_cast<std::uint16_t>(index);
        row.m_bAutoSize = m_bAutoSizeRows;
        // An addition may rehash the look-up, which moves its entries.
        m_bLastFound = false;
        if (m_bRowIndexValid && !m_rowIndex.emplace(qlm::Trim(reference), index).second)
            m_bRowIndexUnique = false;
        SetCellText(index, 0, L"", 0, false);
        WriteBackQuantity(row);
        UpdateRow(index);
        if (m_columns[1].m_bAutoSize && !m_bDeferAutoSize)
            AutoSizeColumn(1);
    }
    NumberItems(2);
    if (HasWindow())
        Invalidate();
    return 1;
}

void CBOMGrid::WriteBackQuantity(const CBOMRow& row)
{
    // The run's quantity elements follow the row; a run whose elements were
    // changed first already matches it, and nothing changes.
    if (m_pRun)
        m_pRun->SetQuantity(row.m_strRef, row.m_nQuantity);
}

int CBOMGrid::RemoveReference(const std::wstring& reference, int quantity)
{
    const int found = FindRow(reference);
    if (found < 0)
        return 0;
    // A reference that begins with a character other than a blank is not
    // blank: only the others are trimmed to tell.
    const bool blank = reference.empty() || (qlm::IsBlank(reference.front()) && qlm::TrimmedView(reference).empty());
    if (blank)
        quantity = m_rows[static_cast<std::size_t>(found)].m_nQuantity + 1;
    if (quantity < 1)
        return 0;
    RefreshTotalsFirst();
    CBOMRow& row = m_rows[static_cast<std::size_t>(found)];
    row.m_nQuantity = static_cast<std::uint16_t>(row.m_nQuantity - std::min<int>(quantity, row.m_nQuantity));
    if (row.m_nQuantity == 0)
        return DeleteRow(found);
    UpdateQuantityCells(found);
    if (HasWindow())
        Invalidate();
    return 1;
}

int CBOMGrid::RemoveAllReferences()
{
    int result = 1;
    for (int row = RowCount() - 2; row >= 1; --row) {
        const CBOMRow& record = m_rows[static_cast<std::size_t>(row)];
        if (!RemoveReference(record.m_strRef, record.m_nQuantity))
            result = 0;
    }
    MarkModified();
    return result;
}

int CBOMGrid::ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference)
{
    const int found = FindRow(oldReference);
    if (found < 0)
        return 0;
    RefreshTotalsFirst();
    const std::wstring oldRowReference = m_rows[static_cast<std::size_t>(found)].m_strRef;
    m_rows[static_cast<std::size_t>(found)].m_strRef = newReference;
    RenameInRowIndex(found, oldRowReference);
    UpdateRow(found);
    if (HasWindow())
        Invalidate();
    MarkModified();
    return 1;
}

int CBOMGrid::DeleteRow(int row)
{
    // The title row is never deleted, nor the append row.
    if (row < 1 || row >= RowCount() - 1)
        return 0;
    const CBOMRow& record = m_rows[static_cast<std::size_t>(row)];
    if (record.m_nQuantity != 0 && m_pRun && m_pRun->CountElements(record.m_strRef) != 0)
        return 0;
    if (m_pRun) {
        const std::wstring reference = record.m_strRef;
        m_pRun->SetQuantity(reference, 0);
    }
    DeleteGridRow(row);
    EraseFromRowIndex(row);
    m_rows.erase(m_rows.begin() + row);
    for (std::size_t i = static_cast<std::size_t>(row); i < m_rows.size(); ++i) {
        m_rows[i].m_nNumber = static_cast<std::uint16_t>(i);
        if (m_rows[i].m_bAutoSize && !m_bDeferAutoSize)
            AutoSizeRow(static_cast<int>(i));
    }
    NumberItems(2);
    if (HasWindow())
        Invalidate();
    return 1;
}

int CBOMGrid::MoveRow(int from, int to)
{
    if (from <= 0 || from >= RowCount() || to <= 0 || to >= RowCount())
        return 0;
    if (from == to)
        return 1;
    CBOMRow kept = std::move(m_rows[static_cast<std::size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(kept));
    MoveInRowIndex(from, to);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].m_nNumber = static_cast<std::uint16_t>(i);
    return 1;
}

void CBOMGrid::InsertRowAfter(int row)
{
    if (!InsertGridRow(row))
        return;
    for (int column = 2; column < GetColumnCount(); ++column)
        SetCellText(row + 1, column, L"", m_columns[static_cast<std::size_t>(column)].m_nAlign, false);
}

void CBOMGrid::SwapRows(int k, int v)
{
    std::swap(m_rows[static_cast<std::size_t>(k)], m_rows[static_cast<std::size_t>(v)]);
    std::swap(m_rows[static_cast<std::size_t>(k)].m_nNumber, m_rows[static_cast<std::size_t>(v)].m_nNumber);
    SwapInRowIndex(k, v);
}
