/*
 * Holds the structural half of the bill: making it, changing its rows and columns, and reading the
 * group suffix of a reference. A column change runs in a fixed order: the vector, the column
 * numbers, the sheet's cells, then the listener, which so finds a finished bill. The row
 * operations here change just the vector, the numbers and the look-up; telling the sheet and the
 * listener is left to callers such as DeleteRow. The suffix readers build on GroupOf, whose
 * positive result makes the last character worth reading as a letter.
 */
#include "bomdata/CBillOfMaterials.h"

#include "bomdata/CBillListener.h"
#include "bomdata/CBomColumnKinds.h"

#include "platform/base/NumberText.h"
#include "platform/base/TrimmedView.h"
#include "platform/core/FrameworkText.h"
#include "services/CLanguageUi.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

constexpr UINT kMarkTitle = 31462;

} // namespace

CBillOfMaterials::CBillOfMaterials()
{
    constexpr int autoSize = 1;
    m_columns.resize(3);
    m_columns[0] = {L"", 0, kindNone, 1, autoSize, 0, 0, 0};
    m_columns[1] = {AfxLoadString(kMarkTitle), 1, kindNone, 0, autoSize, 1, 0, 40};
    m_columns[2] = {GetKindTitle(kindRef), 2, kindRef, 0, autoSize, 1, 1, 200};
    for (std::uint16_t i = 0; i < 2; ++i)
        m_rows.push_back(CBOMRow{L"", 0, i, autoSize});
    m_cells.LayOutNew();
    // Set here because ApplyFont leaves m_storedFont alone when no language font is active.
    m_storedFont = m_sheet.GetFont();
    ApplyFont(m_storedFont, true);
}

// Runs while the members still exist, so the listener can read the bill during BillGone.
CBillOfMaterials::~CBillOfMaterials() { LetViewGo(); }

void CBillOfMaterials::LetViewGo()
{
    // The pointer is cleared before the call, so a second LetViewGo, or one from within BillGone,
    // does nothing.
    if (CBillListener* listener = std::exchange(m_pListener, nullptr))
        listener->BillGone();
}

CBOMColumn* CBillOfMaterials::GetColumn(int column)
{
    return column >= 0 && column < GetColumnCount() ? &m_columns[static_cast<std::size_t>(column)] : nullptr;
}

const CBOMColumn* CBillOfMaterials::GetColumn(int column) const
{
    return column >= 0 && column < GetColumnCount() ? &m_columns[static_cast<std::size_t>(column)] : nullptr;
}

CBOMRow* CBillOfMaterials::GetRow(int row)
{
    if (row < 0 || row >= RowCount())
        return nullptr;
    // The caller may change the reference through the pointer without a further call, so the
    // look-up is dropped beforehand. The const overload keeps it.
    ForgetIndex();
    return &m_rows[static_cast<std::size_t>(row)];
}

const CBOMRow* CBillOfMaterials::GetRow(int row) const
{
    return row >= 0 && row < RowCount() ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
}

std::wstring CBillOfMaterials::GetKindName(int kind)
{
    const CBomColumnKind* row = CBomColumnKinds::Find(kind);
    return row ? std::wstring(row->name) : std::wstring(L"?");
}

std::wstring CBillOfMaterials::GetKindTitle(int kind)
{
    const CBomColumnKind* row = CBomColumnKinds::Find(kind);
    return row && row->titleId != 0 ? AfxLoadString(row->titleId) : std::wstring();
}

int CBillOfMaterials::GroupOf(std::wstring_view reference)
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
    // A suffix with no text before it names no reference and counts as no group.
    if (at == std::wstring_view::npos || at == 0)
        return 0;
    // In "ABC \nGroup=12b" the line feed is at 4, so at is 3; the suffix is 8 characters long, the
    // number is read from 11 on and gives 12.
    const long group = qlm::ParseLongPrefix(reference.substr(at + kGroupSuffix.size()));
    // A number past the int range is a plain line too, never a small group.
    return static_cast<int>(std::clamp<long>(group, INT_MIN, INT_MAX));
}

wchar_t CBillOfMaterials::SuffixLetterOf(std::wstring_view reference)
{
    if (GroupOf(reference) <= 0)
        return L' ';
    // "Group=12b" gives "b", while "Group=12" ends in a digit and gives a blank. The group above 0
    // guarantees that the text is not empty.
    const wchar_t last = reference.back();
    return last == L'!' || last > L'9' ? last : L' ';
}

// The blank, "!" and the capitals all sort below "a", so a line lettered "A" is not dependent.
bool CBillOfMaterials::IsDependentLine(std::wstring_view reference) { return SuffixLetterOf(reference) >= L'a'; }

// Cuts at the first suffix whatever number follows it, even where GroupOf gives 0; without a
// suffix the whole text comes back.
std::wstring CBillOfMaterials::BareReference(std::wstring_view reference)
{
    return std::wstring(reference.substr(0, reference.find(kGroupSuffix)));
}

int CBillOfMaterials::FindRow(std::wstring_view reference, bool project) const
{
    // The trim reads both ends of the text, mostly two lines that are not
    // in the cache: the far one is asked for at once.
    if (reference.size() > 1)
        __builtin_prefetch(reference.data() + reference.size() - 1);
    std::wstring_view key = qlm::TrimmedView(reference);
    if (project)
        key = key.substr(0, key.find(kGroupSuffix));
    return m_index.Find(key);
}

void CBillOfMaterials::EraseRow(int row)
{
    // The look-up is built over m_rows, so it is told while the row is still in place. There is no
    // range check: the caller passes an existing row, as DeleteRow does.
    m_index.Erase(row);
    m_rows.erase(m_rows.begin() + row);
    for (std::size_t i = static_cast<std::size_t>(row); i < m_rows.size(); ++i)
        m_rows[i].m_nNumber = static_cast<std::uint16_t>(i);
}

int CBillOfMaterials::MoveRow(int from, int to)
{
    if (from <= 0 || from >= RowCount() || to <= 0 || to >= RowCount())
        return 0;
    if (from == to)
        return 1;
    CBOMRow kept = std::move(m_rows[static_cast<std::size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    // The target counts after the removal, so the row ends exactly at `to`: moving 1 to 3 in T A B
    // C + gives T B C A +.
    m_rows.insert(m_rows.begin() + to, std::move(kept));
    m_index.Move(from, to);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].m_nNumber = static_cast<std::uint16_t>(i);
    return 1;
}

int CBillOfMaterials::InsertColumn(int after, int kind, const std::wstring& title)
{
    // The lowest place for a new column is index 2, which keeps the row header and the item marks
    // in front.
    if (after < 1 || after >= GetColumnCount())
        return 0;
    const auto at = static_cast<std::size_t>(after + 1);
    CBOMColumn column{title, static_cast<std::uint16_t>(at), kind, 0, m_bAutoSizeCols, 1, 1, 200};
    if (kind == kindPicture)
        column.m_nSheet = column.m_nCsv = 0;
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(at), column);
    NumberColumnsFrom(static_cast<int>(at) + 1);
    m_cells.ColumnInserted(static_cast<int>(at));
    if (m_pListener)
        m_pListener->ColumnInserted(static_cast<int>(at));
    return 1;
}

int CBillOfMaterials::DeleteColumn(int column)
{
    if (column < 2 || column >= GetColumnCount())
        return 0;
    m_columns.erase(m_columns.begin() + column);
    NumberColumnsFrom(column);
    m_cells.ColumnErased(column);
    if (m_pListener)
        m_pListener->ColumnErased(column);
    return 1;
}

void CBillOfMaterials::DeleteColumnsFrom(int first)
{
    // Goes from the end, so no column that stays needs a new number; the limit of 2 protects the
    // first two columns even for a smaller `first`.
    while (GetColumnCount() > std::max(first, 2))
        DeleteColumn(GetColumnCount() - 1);
}

void CBillOfMaterials::NumberColumnsFrom(int first)
{
    for (auto i = static_cast<std::size_t>(first); i < m_columns.size(); ++i)
        m_columns[i].m_nNumber = static_cast<std::uint16_t>(i);
}

void CBillOfMaterials::SwapRows(int k, int v)
{
    std::swap(m_rows[static_cast<std::size_t>(k)], m_rows[static_cast<std::size_t>(v)]);
    // The first swap carried the numbers along with the rows; this one puts them back to their
    // places.
    std::swap(m_rows[static_cast<std::size_t>(k)].m_nNumber, m_rows[static_cast<std::size_t>(v)].m_nNumber);
    m_index.Swap(k, v);
}

void CBillOfMaterials::ApplyFont(const LOGFONT& font, bool useLanguageFont)
{
    LOGFONT shown = font;
    if (theLanguageUi.m_bActive) {
        m_storedFont = font;
        if (useLanguageFont)
            shown = CLanguageUi::MakeLogFont(theLanguageUi.m_font);
    }
    m_sheet.SetFont(shown);
}
