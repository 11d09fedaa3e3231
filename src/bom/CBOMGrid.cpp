#include "bom/CBOMGrid.h"

#include "bom/FontRecord.h"
#include "document/CPavinDoc.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/CArchive.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/FrameworkText.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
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
const std::wstring kTitleLine = L"#TitleLine#";
const std::wstring kEditLine = L"#EditLine#";

// The smallest filed column, row and cell records.
constexpr std::uint64_t kMinColumnRecord = 14;
constexpr std::uint64_t kMinRowRecord = 4;

} // namespace

CBOMGrid::CBOMGrid()
{
    m_lfGrid.lfHeight = 16;
    m_lfGrid.lfWeight = 700;
    m_lfGrid.SetFaceName(L"System");
    m_lfStored = m_lfGrid;
    m_columns.resize(3);
    m_columns[0] = {L"", 0, kindNone, 1, m_bAutoSizeCols, 0, 0, 0, kDefaultColumnWidth};
    m_columns[1] = {AfxLoadString(kMarkTitle), 1, kindNone, 0, m_bAutoSizeCols, 1, 0, 40, kDefaultColumnWidth};
    m_columns[2] = {GetKindTitle(kindRef), 2, kindRef, 0, m_bAutoSizeCols, 1, 1, 200, kDefaultColumnWidth};
    for (std::uint16_t i = 0; i < 2; ++i) {
        CBOMRow row;
        row.m_nNumber = i;
        row.m_bAutoSize = m_bAutoSizeRows;
        row.m_nHeight = kDefaultRowHeight;
        row.m_cells.resize(m_columns.size());
        m_rows.push_back(std::move(row));
    }
}

void CBOMGrid::SetName(const std::wstring& name)
{
    m_strName = name;
    NumberItems(1);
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
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    ForgetRowIndex();
    return &m_rows[static_cast<std::size_t>(row)];
}

const CBOMRow* CBOMGrid::GetRow(int row) const
{
    return row >= 0 && row < GetRowCount() ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
}

std::wstring CBOMGrid::GetKindName(int kind) { return kind >= 0 && kind <= 20 ? kKindNames[kind] : L"?"; }

std::wstring CBOMGrid::GetKindTitle(int kind)
{
    return kind >= 0 && kind < 18 ? AfxLoadString(kKindTitles[kind]) : std::wstring();
}

int CBOMGrid::GroupOf(std::wstring_view reference)
{
    const std::size_t at = reference.find(kGroupSuffix);
    if (at == std::wstring_view::npos || at == 0)
        return 0;
    return static_cast<int>(qlm::ParseLongPrefix(reference.substr(at + kGroupSuffix.size())));
}

wchar_t CBOMGrid::SuffixLetterOf(std::wstring_view reference)
{
    if (GroupOf(reference) <= 0)
        return L' ';
    const wchar_t last = reference.back();
    return last == L'!' || last > L'9' ? last : L' ';
}

std::wstring CBOMGrid::BareReference(std::wstring_view reference)
{
    return std::wstring(reference.substr(0, reference.find(kGroupSuffix)));
}

int CBOMGrid::FindRow(std::wstring_view reference) const
{
    std::wstring key = qlm::Trim(reference);
    if (m_bTotal)
        key = BareReference(key);
    if (!m_bRowIndexValid)
        BuildRowIndex();
    const auto found = m_rowIndex.find(key);
    return found == m_rowIndex.end() ? -1 : found->second;
}

void CBOMGrid::BuildRowIndex() const
{
    m_rowIndex.clear();
    m_bRowIndexUnique = true;
    for (int row = 1; row < GetRowCount() - 1; ++row)
        if (!m_rowIndex.emplace(qlm::Trim(m_rows[static_cast<std::size_t>(row)].m_strRef), row).second)
            m_bRowIndexUnique = false;
    m_bRowIndexValid = true;
}

void CBOMGrid::SwapInRowIndex(int k, int v)
{
    const int last = GetRowCount() - 2;
    if (!m_bRowIndexValid || !m_bRowIndexUnique || k < 1 || k > last || v < 1 || v > last) {
        ForgetRowIndex();
        return;
    }
    m_rowIndex[qlm::Trim(m_rows[static_cast<std::size_t>(k)].m_strRef)] = k;
    m_rowIndex[qlm::Trim(m_rows[static_cast<std::size_t>(v)].m_strRef)] = v;
}

std::optional<std::wstring> CBOMGrid::GetCellText(int row, int kind) const
{
    if (row < 0 || row >= GetRowCount() - 1)
        return std::nullopt;
    const CBOMRow& r = m_rows[static_cast<std::size_t>(row)];
    switch (kind) {
    case kindRef:
        return r.m_strRef;
    case kindQuantity:
        if (SuffixLetterOf(r.m_strRef) == L'c') {
            double sum = 0.0;
            if (m_pRun)
                for (const auto& dev : m_pRun->GetElements())
                    if (dev->m_strRef == r.m_strRef)
                        if (const std::wstring* special = dev->GetProp(L"SPECIALQTY"))
                            sum += qlm::ParseDoublePrefix(*special);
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
        return std::wstring();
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

CBOMCell CBOMGrid::NewCell(int row, int column) const
{
    CBOMCell cell;
    const bool appendRow = row == GetRowCount() - 1;
    cell.m_bText = row == 0 || appendRow || m_columns[static_cast<std::size_t>(column)].m_nKind != kindPicture;
    return cell;
}

void CBOMGrid::AppendRow()
{
    CBOMRow row = m_rows.back();
    row.m_nNumber = static_cast<std::uint16_t>(m_rows.size());
    row.m_nHeight = kDefaultRowHeight;
    row.m_cells.assign(m_columns.size(), CBOMCell());
    m_rows.push_back(std::move(row));
}

int CBOMGrid::AddReference(const std::wstring& reference, int quantity)
{
    if (quantity < 1)
        return 0;
    const int found = FindRow(reference);
    if (found >= 0) {
        CBOMRow& row = m_rows[static_cast<std::size_t>(found)];
        row.m_nQuantity = static_cast<std::uint16_t>(row.m_nQuantity + quantity);
        WriteBackQuantity(row);
        return 1;
    }
    AppendRow();
    const int index = GetRowCount() - 2;
    CBOMRow& row = m_rows[static_cast<std::size_t>(index)];
    row.m_strRef = reference;
    if (m_bRowIndexValid && !m_rowIndex.emplace(qlm::Trim(reference), index).second)
        m_bRowIndexUnique = false;
    row.m_nQuantity = static_cast<std::uint16_t>(quantity);
    row.m_nNumber = static_cast<std::uint16_t>(index);
    row.m_bAutoSize = m_bAutoSizeRows;
    for (int column = 0; column < GetColumnCount(); ++column)
        if (m_columns[static_cast<std::size_t>(column)].m_nKind == kindPicture && column >= 2)
            row.m_cells[static_cast<std::size_t>(column)].m_bText = false;
    WriteBackQuantity(row);
    return 1;
}

void CBOMGrid::WriteBackQuantity(const CBOMRow& row)
{
    // The run's quantity elements follow the row; a run whose elements were
    // changed first already matches it, and nothing changes.
    if (m_pRun && !m_bTotal) {
        const std::wstring reference = row.m_strRef;
        m_pRun->SetQuantity(reference, row.m_nQuantity);
    }
}

int CBOMGrid::RemoveReference(const std::wstring& reference, int quantity)
{
    const int found = FindRow(reference);
    if (found < 0)
        return 0;
    CBOMRow& row = m_rows[static_cast<std::size_t>(found)];
    if (qlm::Trim(reference).empty())
        quantity = row.m_nQuantity + 1;
    if (quantity < 1)
        return 0;
    row.m_nQuantity = static_cast<std::uint16_t>(row.m_nQuantity - std::min<int>(quantity, row.m_nQuantity));
    return row.m_nQuantity == 0 ? DeleteRow(found) : 1;
}

int CBOMGrid::ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference)
{
    const int found = FindRow(oldReference);
    if (found < 0)
        return 0;
    m_rows[static_cast<std::size_t>(found)].m_strRef = newReference;
    ForgetRowIndex();
    if (!m_bTotal && m_pRun && m_pRun->GetDocument())
        m_pRun->GetDocument()->SetModifiedFlag(true);
    return 1;
}

int CBOMGrid::DeleteRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return 0;
    const CBOMRow& record = m_rows[static_cast<std::size_t>(row)];
    if (record.m_nQuantity != 0 && m_pRun && m_pRun->CountElements(record.m_strRef) != 0)
        return 0;
    m_rows.erase(m_rows.begin() + row);
    ForgetRowIndex();
    for (std::size_t i = static_cast<std::size_t>(row); i < m_rows.size(); ++i)
        m_rows[i].m_nNumber = static_cast<std::uint16_t>(i);
    return 1;
}

int CBOMGrid::MoveRow(int from, int to)
{
    if (from <= 0 || from >= GetRowCount() || to <= 0 || to >= GetRowCount())
        return 0;
    if (from == to)
        return 1;
    CBOMRow kept = std::move(m_rows[static_cast<std::size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(kept));
    ForgetRowIndex();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].m_nNumber = static_cast<std::uint16_t>(i);
    return 1;
}

int CBOMGrid::InsertColumn(int after, int kind, const std::wstring& title)
{
    if (after < 1 || after >= GetColumnCount())
        return 0;
    const auto at = static_cast<std::size_t>(after + 1);
    CBOMColumn column{title, static_cast<std::uint16_t>(at), kind, 0, m_bAutoSizeCols, 1, 1, 200, kDefaultColumnWidth};
    if (kind == kindPicture)
        column.m_nSheet = column.m_nCsv = 0;
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(at), column);
    for (std::size_t i = at + 1; i < m_columns.size(); ++i)
        m_columns[i].m_nNumber = static_cast<std::uint16_t>(i);
    for (int row = 0; row < GetRowCount(); ++row) {
        auto& cells = m_rows[static_cast<std::size_t>(row)].m_cells;
        cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), NewCell(row, static_cast<int>(at)));
    }
    return 1;
}

int CBOMGrid::DeleteColumn(int column)
{
    if (column < 2 || column >= GetColumnCount())
        return 0;
    m_columns.erase(m_columns.begin() + column);
    for (std::size_t i = static_cast<std::size_t>(column); i < m_columns.size(); ++i)
        m_columns[i].m_nNumber = static_cast<std::uint16_t>(i);
    for (CBOMRow& row : m_rows)
        row.m_cells.erase(row.m_cells.begin() + column);
    if (!m_bTotal && m_pRun && m_pRun->GetDocument())
        m_pRun->GetDocument()->SetModifiedFlag(true);
    return 1;
}

void CBOMGrid::NumberItems(int mode)
{
    if (mode < 0)
        s_bItemNumbering = !s_bItemNumbering;
}

void CBOMGrid::CopyLayout(const CBOMGrid& other)
{
    while (GetColumnCount() > 2)
        DeleteColumn(GetColumnCount() - 1);
    m_bAutoSizeRows = other.m_bAutoSizeRows;
    m_bAutoSizeCols = other.m_bAutoSizeCols;
    m_lfStored = other.m_lfStored;
    m_lfGrid = other.m_lfGrid;
    m_clrText = other.m_clrText;
    for (int i = 2; i < other.GetColumnCount(); ++i) {
        const CBOMColumn& source = other.m_columns[static_cast<std::size_t>(i)];
        if (source.m_nSheet < 0)
            continue;
        InsertColumn(GetColumnCount() - 1, source.m_nKind, source.m_strTitle);
        m_columns.back() = source;
        m_columns.back().m_nNumber = static_cast<std::uint16_t>(GetColumnCount() - 1);
    }
    for (int row = 0; row < std::min(GetRowCount(), other.GetRowCount()); ++row) {
        CBOMRow& mine = m_rows[static_cast<std::size_t>(row)];
        const CBOMRow& theirs = other.m_rows[static_cast<std::size_t>(row)];
        mine.m_nHeight = theirs.m_nHeight;
        mine.m_bAutoSize = theirs.m_bAutoSize;
        for (std::size_t c = 0; c < std::min(mine.m_cells.size(), theirs.m_cells.size()); ++c) {
            const CBOMCell& source = theirs.m_cells[c];
            CBOMCell& cell = mine.m_cells[c];
            if (!source.m_bExists)
                continue;
            cell.m_bExists = true;
            if (source.m_bText && source.m_bOwnColour) {
                cell.m_bOwnColour = true;
                cell.m_clrText = source.m_clrText;
            }
            if (source.m_bText && source.m_bOwnFont) {
                cell.m_bOwnFont = true;
                cell.m_lfFont = source.m_lfFont;
            }
        }
    }
}

void CBOMGrid::ApplyLogFont(const LOGFONT& font, bool /*useLanguageFont*/)
{
    m_lfStored = font;
    m_lfGrid = font;
}

// --- The record ---

std::uint16_t CBOMGrid::DocVersion() const
{
    const CPavinDoc* doc = m_pRun ? m_pRun->GetDocument() : nullptr;
    return doc ? doc->GetDocVersion() : CPavinDoc::kCreatedVersion;
}

bool CBOMGrid::WideRecords() const
{
    const CPavinDoc* doc = m_pRun ? m_pRun->GetDocument() : nullptr;
    return !doc || doc->m_nWideRecords != 0;
}

void CBOMGrid::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CBOMGrid::Store(CArchive& ar) const
{
    std::vector<std::size_t> stored;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].m_nSheet >= 0)
            stored.push_back(i);
    ar << static_cast<std::uint16_t>(stored.size()) << static_cast<std::uint8_t>(m_bAutoSizeRows)
       << static_cast<std::uint8_t>(m_bAutoSizeCols);
    WriteFontRecord(ar, m_lfStored);
    ar << static_cast<std::uint32_t>(m_clrText);
    for (std::size_t i : stored) {
        const CBOMColumn& c = m_columns[i];
        ar << c.m_strTitle << c.m_nNumber << static_cast<std::uint16_t>(c.m_nKind)
           << static_cast<std::uint16_t>(c.m_nAlign) << static_cast<std::uint8_t>(c.m_bAutoSize)
           << static_cast<std::uint8_t>(c.m_nSheet) << static_cast<std::uint8_t>(c.m_nCsv)
           << static_cast<std::uint16_t>(c.m_nExportWidth) << static_cast<std::uint16_t>(c.m_nWidth);
    }
    ar << static_cast<std::uint16_t>(m_rows.size());
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const CBOMRow& row = m_rows[r];
        ar << (r == 0 ? kTitleLine : r + 1 == m_rows.size() ? kEditLine : row.m_strRef);
        ar << static_cast<std::uint16_t>(row.m_nHeight) << static_cast<std::uint8_t>(row.m_bAutoSize);
        for (std::size_t i : stored) {
            const CBOMCell& cell = row.m_cells[i];
            ar << static_cast<std::uint8_t>(cell.m_bExists ? 1 : 0);
            if (!cell.m_bExists)
                continue;
            ar << static_cast<std::uint8_t>(cell.m_bText ? 1 : 0);
            if (!cell.m_bText)
                continue;
            ar << static_cast<std::uint8_t>(cell.m_bOwnColour ? 1 : 0);
            if (cell.m_bOwnColour)
                ar << static_cast<std::uint32_t>(cell.m_clrText);
            ar << static_cast<std::uint8_t>(cell.m_bOwnFont ? 1 : 0);
            if (cell.m_bOwnFont)
                WriteFontRecord(ar, cell.m_lfFont);
        }
    }
    ar << static_cast<std::int32_t>(m_rcZoom.left) << static_cast<std::int32_t>(m_rcZoom.top)
       << static_cast<std::int32_t>(m_rcZoom.right) << static_cast<std::int32_t>(m_rcZoom.bottom);
    for (std::int32_t angle : m_nRotation)
        ar << angle;
}

void CBOMGrid::ReadCell(CArchive& ar, CBOMCell& cell, bool wide)
{
    std::uint8_t present = 0;
    ar >> present;
    if (!present)
        return;
    std::uint8_t text = 0;
    ar >> text;
    if (!cell.m_bExists) {
        cell = CBOMCell();
        cell.m_bExists = true;
    }
    if (!text)
        return;
    std::uint8_t flag = 0;
    ar >> flag;
    if (flag) {
        std::uint32_t colour = 0;
        ar >> colour;
        cell.m_bOwnColour = true;
        cell.m_clrText = colour;
    }
    ar >> flag;
    if (flag) {
        cell.m_bOwnFont = true;
        cell.m_lfFont = ReadFontRecord(ar, wide);
    }
}

void CBOMGrid::Load(CArchive& ar)
{
    const bool wide = WideRecords();
    while (GetColumnCount() > 2)
        DeleteColumn(GetColumnCount() - 1);
    std::uint16_t count = 0;
    std::uint8_t autoRows = 0, autoCols = 0;
    ar >> count >> autoRows >> autoCols;
    // The row-header and item-mark columns are always filed.
    if (count < 2)
        ThrowArchiveException(CArchiveException::badFormat);
    CheckCountFits(ar, count, kMinColumnRecord);
    m_bAutoSizeRows = autoRows;
    m_bAutoSizeCols = autoCols;
    ApplyLogFont(ReadFontRecord(ar, wide), true);
    std::uint32_t colour = 0;
    ar >> colour;
    m_clrText = colour;
    for (int i = 0; i < count; ++i) {
        CBOMColumn c;
        std::uint16_t kind = 0, align = 0, exportWidth = 0, width = 0;
        std::uint8_t autoSize = 0, sheet = 0, csv = 0;
        ar >> c.m_strTitle >> c.m_nNumber >> kind >> align >> autoSize >> sheet >> csv >> exportWidth >> width;
        c.m_nKind = kind;
        c.m_nAlign = align;
        c.m_bAutoSize = autoSize;
        c.m_nSheet = sheet;
        c.m_nCsv = csv;
        c.m_nExportWidth = exportWidth;
        c.m_nWidth = width;
        if (i >= 2)
            InsertColumn(i - 1, c.m_nKind, c.m_strTitle);
        m_columns[static_cast<std::size_t>(i)] = c;
    }
    m_columns[1].m_nAlign = 0;
    for (int i = 2; i < count; ++i) {
        const std::wstring title = GetKindTitle(m_columns[static_cast<std::size_t>(i)].m_nKind);
        if (!title.empty())
            m_columns[static_cast<std::size_t>(i)].m_strTitle = title;
    }

    std::uint16_t rows = 0;
    ar >> rows;
    CheckCountFits(ar, rows, kMinRowRecord + count);
    for (int k = 0; k < rows; ++k) {
        std::wstring text;
        ar >> text;
        int v = text == kTitleLine ? 0 : text == kEditLine ? GetRowCount() - 1 : std::max(FindRow(text), 0);
        // Only item rows take the filed order: the title and append rows keep
        // their places, also when a file lists fewer rows than the run adds.
        const bool itemRows = k >= 1 && k < GetRowCount() - 1 && v >= 1 && v < GetRowCount() - 1;
        if (itemRows && v != k) {
            std::swap(m_rows[static_cast<std::size_t>(k)], m_rows[static_cast<std::size_t>(v)]);
            std::swap(m_rows[static_cast<std::size_t>(k)].m_nNumber, m_rows[static_cast<std::size_t>(v)].m_nNumber);
            SwapInRowIndex(k, v);
            v = k;
        }
        CBOMRow& row = m_rows[static_cast<std::size_t>(v)];
        std::uint16_t height = 0;
        std::uint8_t autoSize = 0;
        ar >> height >> autoSize;
        row.m_nHeight = height;
        row.m_bAutoSize = autoSize;
        for (CBOMCell& cell : row.m_cells)
            ReadCell(ar, cell, wide);
    }
    const std::uint16_t version = DocVersion();
    if (version >= 490) {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        ar >> left >> top >> right >> bottom;
        m_rcZoom = CRect(left, top, right, bottom);
    }
    if (version >= 512)
        for (std::int32_t& angle : m_nRotation)
            ar >> angle;
    NumberItems(1);
}
