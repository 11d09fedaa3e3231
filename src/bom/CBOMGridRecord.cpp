// The grid's record inside the run record of the ".run" file.

#include "bom/CBOMGrid.h"

#include "services/CLanguageUi.h"
#include "bom/CGridTextCell.h"
#include "bom/FontRecord.h"
#include "document/CPavinDoc.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/CArchive.h"
#include "runs/CRun.h"

#include <algorithm>

namespace {

// These stand in the file where an item row has its reference. Load finds the title and append
// rows by them, so changing either would break files already written.
const std::wstring kTitleLine = L"#TitleLine#";
const std::wstring kEditLine = L"#EditLine#";

// The smallest filed column and row records.
constexpr std::uint64_t kMinColumnRecord = 14;
// Two bytes of height, one of the automatic flag and at least one for the text; Load adds a byte
// for each column's cell.
constexpr std::uint64_t kMinRowRecord = 4;

} // namespace

// A grid without a run or document counts as the version of a newly created document, so Load then
// expects that version's fields.
std::uint16_t CBOMGrid::DocVersion() const
{
    const CPavinDoc* doc = m_pRun ? m_pRun->GetDocument() : nullptr;
    return doc ? doc->GetDocVersion() : CPavinDoc::kCreatedVersion;
}

// Tells Load how font records are laid out; without a document they are taken as wide.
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

// Writes the record in the exact order Load and ReadCell read it; there are no field names or
// lengths to resynchronise on, so a change here needs its match there.
void CBOMGrid::Store(CArchive& ar) const
{
    // Columns with a negative m_nSheet are left out. The list is made first because its size leads
    // the record and the rows repeat it: with column 3 of 0 to 4 left out, the count is 4 and each
    // row holds cells 0, 1, 2 and 4.
    std::vector<int> stored;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (Columns()[static_cast<std::size_t>(i)].m_nSheet >= 0)
            stored.push_back(i);
    ar << static_cast<std::uint16_t>(stored.size()) << static_cast<std::uint8_t>(m_pBill->GetAutoSizeRows())
       << static_cast<std::uint8_t>(m_pBill->GetAutoSizeColumns());
    WriteFontRecord(ar, theLanguageUi.m_bActive ? m_lfStored : GetGridLogFont());
    ar << static_cast<std::uint32_t>(GetGridTextColor());
    for (int i : stored) {
        const CBOMColumn& c = Columns()[static_cast<std::size_t>(i)];
        ar << c.m_strTitle << c.m_nNumber << static_cast<std::uint16_t>(c.m_nKind)
           << static_cast<std::uint16_t>(c.m_nAlign) << static_cast<std::uint8_t>(c.m_bAutoSize)
           << static_cast<std::uint8_t>(c.m_nSheet) << static_cast<std::uint8_t>(c.m_nCsv)
           << static_cast<std::uint16_t>(c.m_nExportWidth) << static_cast<std::uint16_t>(GetColWidth(i));
    }
    ar << static_cast<std::uint16_t>(Rows().size());
    for (int r = 0; r < RowCount(); ++r) {
        const CBOMRow& row = Rows()[static_cast<std::size_t>(r)];
        // Item rows are filed by reference rather than position, so Load can match them to the
        // run's rows in whatever order those stand.
        ar << (r == 0 ? kTitleLine : r + 1 == RowCount() ? kEditLine : row.m_strRef);
        ar << static_cast<std::uint16_t>(GetRowHeight(r)) << static_cast<std::uint8_t>(row.m_bAutoSize);
        for (int i : stored) {
            const CGridCell* cell = GetCell(r, i);
            // A missing cell takes one byte, 0, and a cell that isn't text two, 1 and 0. A text
            // cell without its own colour and font takes four: 1, 1, 0, 0. The text itself isn't
            // filed.
            ar << static_cast<std::uint8_t>(cell ? 1 : 0);
            if (!cell)
                continue;
            const bool text = cell->GetKind() == CGridCell::kindText;
            ar << static_cast<std::uint8_t>(text ? 1 : 0);
            if (!text)
                continue;
            const auto* textCell = static_cast<const CGridTextCell*>(cell);
            ar << static_cast<std::uint8_t>(textCell->HasTextColor() ? 1 : 0);
            if (textCell->HasTextColor())
                ar << static_cast<std::uint32_t>(textCell->GetTextColor());
            LOGFONT font;
            const bool ownFont = textCell->GetLogFont(&font);
            ar << static_cast<std::uint8_t>(ownFont ? 1 : 0);
            if (ownFont)
                WriteFontRecord(ar, font);
        }
    }
    const CBillFraming& framing = m_pBill->Framing();
    ar << static_cast<std::int32_t>(framing.m_rcZoom.left) << static_cast<std::int32_t>(framing.m_rcZoom.top)
       << static_cast<std::int32_t>(framing.m_rcZoom.right) << static_cast<std::int32_t>(framing.m_rcZoom.bottom);
    for (std::int32_t angle : framing.m_nRotation)
        ar << angle;
}

// The counterpart of the cell loop in Store: each early return stands where Store stops writing,
// so the archive is left at the next cell.
void CBOMGrid::ReadCell(CArchive& ar, int row, int column, bool wide)
{
    std::uint8_t present = 0;
    ar >> present;
    if (!present)
        return;
    std::uint8_t text = 0;
    ar >> text;
    // Makes the cell with an empty text if the grid lacks it, since colour and font below need
    // one.
    if (!GetCell(row, column))
        SetCellText(row, column, L"", AlignmentAt(row, column), false);
    if (!text)
        return;
    std::uint8_t flag = 0;
    ar >> flag;
    if (flag) {
        std::uint32_t colour = 0;
        ar >> colour;
        SetCellTextColor(row, column, colour);
    }
    ar >> flag;
    if (flag)
        SetCellLogFont(row, column, ReadFontRecord(ar, wide));
}

// Rebuilds the columns from the record, then fits the filed rows to those the grid already has. It
// adds no rows, so the run's rows have to be in place before.
void CBOMGrid::Load(CArchive& ar)
{
    const bool wide = WideRecords();
    // Back to the row-header and item-mark columns, so that the loop below inserts the others from
    // index 2 on.
    DeleteColumnsFrom(2);
    std::uint16_t count = 0;
    std::uint8_t autoRows = 0, autoCols = 0;
    ar >> count >> autoRows >> autoCols;
    // A record of fewer columns than the row-header and item-mark columns
    // leaves the missing ones as they are; its rows still hold a cell for
    // each of them.
    CheckCountFits(ar, count, kMinColumnRecord);
    m_pBill->SetAutoSize(autoRows, autoCols);
    ApplyLogFont(ReadFontRecord(ar, wide), true);
    std::uint32_t colour = 0;
    ar >> colour;
    SetGridTextColor(colour);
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
        // InsertColumn is given the column to insert after: for i = 2 it gets 1, and the new
        // column stands at index 2, where the filed record then replaces its settings.
        if (i >= 2)
            InsertColumn(i - 1, c.m_nKind, c.m_strTitle);
        Columns()[static_cast<std::size_t>(i)] = c;
        SetColWidth(i, width);
    }
    // The item-mark column takes alignment 0 whatever the file holds.
    Columns()[1].m_nAlign = 0;
    // Where a kind has a standard title, that title replaces the filed one; the other kinds keep
    // what was filed.
    for (int i = 2; i < count; ++i) {
        CBOMColumn& column = Columns()[static_cast<std::size_t>(i)];
        const std::wstring title = CBillOfMaterials::GetKindTitle(column.m_nKind);
        if (title.empty())
            continue;
        column.m_strTitle = title;
        SetCellText(0, i, title, 1, false);
    }

    std::uint16_t rows = 0;
    ar >> rows;
    // Checks the row count against the smallest possible rows: with 7 columns a row needs at least
    // 4 + 7 = 11 bytes.
    CheckCountFits(ar, rows, kMinRowRecord + static_cast<std::uint64_t>(GetColumnCount()));
    for (int k = 0; k < rows; ++k) {
        std::wstring text;
        ar >> text;
        // The markers lead to the first and last rows, other texts to the row with that reference;
        // a negative result from FindRow becomes 0.
        int v = text == kTitleLine ? 0 : text == kEditLine ? RowCount() - 1 : std::max(FindRow(text), 0);
        // Only item rows take the filed order: the title and append rows keep
        // their places, also when a file lists fewer rows than the run adds.
        const bool itemRows = k >= 1 && k < RowCount() - 1 && v >= 1 && v < RowCount() - 1;
        // Brings the rows into the filed order one place at a time. With R1, R2, R3 in the grid
        // and R3, R1, R2 filed, k = 1 swaps rows 1 and 3 to give R3, R2, R1, and k = 2 swaps rows
        // 2 and 3 to give R3, R1, R2.
        if (itemRows && v != k) {
            SwapRows(k, v);
            v = k;
        }
        std::uint16_t height = 0;
        std::uint8_t autoSize = 0;
        ar >> height >> autoSize;
        SetRowHeight(v, height);
        Rows()[static_cast<std::size_t>(v)].m_bAutoSize = autoSize;
        for (int c = 0; c < GetColumnCount(); ++c)
            ReadCell(ar, v, c, wide);
    }
    const std::uint16_t version = DocVersion();
    // Older records end sooner, and reading on would take bytes that belong to what follows.
    // Version 500, for example, has the zoom rectangle but no rotation angles.
    if (version >= 490) {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        ar >> left >> top >> right >> bottom;
        m_pBill->Framing().m_rcZoom = CRect(left, top, right, bottom);
    }
    if (version >= 512)
        for (std::int32_t& angle : m_pBill->Framing().m_nRotation)
            ar >> angle;
    UpdateScrollRanges();
    // Numbers the items last, once the swaps have settled their order.
    NumberItems(1);
}
