/*
 * Writes a bill's columns, rows, cell formats and framing to an archive and reads them back in the
 * same field order, so a change to Store needs its match in Load. Store takes the look from m_look
 * as one layout and pairs it by index with the bill's rows and columns. Load changes the bill
 * while it reads, first the columns, then the order of the rows, and gathers the look in a local
 * layout. That layout goes to m_look only near the end, when its indices name the final places.
 */
#include "bomdata/CBillRecord.h"

#include "bomdata/CBillLayout.h"
#include "bomdata/CBillLook.h"
#include "bomdata/CBillOfMaterials.h"
#include "bomdata/FontRecord.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Filed in place of the references of the first and last rows; Load recognises those rows by these
// exact texts, so existing records depend on them.
const std::wstring kTitleLine = L"#TitleLine#";
const std::wstring kEditLine = L"#EditLine#";

// The smallest filed column and row records.
constexpr std::uint64_t kMinColumnRecord = 14;
// Counting one byte for an empty text, a column has 13 more bytes of numbers and flags, a row 3
// (height and auto-size flag). The cells of a row are counted apart in Load.
constexpr std::uint64_t kMinRowRecord = 4;

// Gives a reference, to `none` itself when the index is outside, so `none` must outlive the
// result; a temporary would dangle in a caller that keeps it.
template <class T>
const T& At(const std::vector<T>& items, int index, const T& none)
{
    return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                        : none;
}

} // namespace

void CBillRecord::Store(CArchive& ar) const
{
    const CBillLayout layout = m_look.GetLayout();
    const std::vector<CBOMColumn>& columns = m_bill.Columns();
    std::vector<int> stored;
    // A negative sheet number keeps a column out of the file; its one-byte field would read -1
    // back as 255. The indices are kept because widths and cells are looked up by the bill's
    // column places, not the filed ones.
    for (int i = 0; i < m_bill.GetColumnCount(); ++i)
        if (columns[static_cast<std::size_t>(i)].m_nSheet >= 0)
            stored.push_back(i);
    ar << static_cast<std::uint16_t>(stored.size()) << static_cast<std::uint8_t>(m_bill.GetAutoSizeRows())
       << static_cast<std::uint8_t>(m_bill.GetAutoSizeColumns());
    WriteFontRecord(ar, layout.font);
    ar << static_cast<std::uint32_t>(layout.textColour);
    const std::optional<int> noWidth;
    for (int i : stored) {
        const CBOMColumn& c = columns[static_cast<std::size_t>(i)];
        ar << c.m_strTitle << c.m_nNumber << static_cast<std::uint16_t>(c.m_nKind)
           << static_cast<std::uint16_t>(c.m_nAlign) << static_cast<std::uint8_t>(c.m_bAutoSize)
           << static_cast<std::uint8_t>(c.m_nSheet) << static_cast<std::uint8_t>(c.m_nCsv)
           << static_cast<std::uint16_t>(c.m_nExportWidth)
           << static_cast<std::uint16_t>(At(layout.widths, i, noWidth).value_or(0));
    }
    const int rows = m_bill.RowCount();
    ar << static_cast<std::uint16_t>(rows);
    const CBillRowLook noRow;
    const CBillCellLook noCell;
    for (int r = 0; r < rows; ++r) {
        const CBOMRow& row = m_bill.Rows()[static_cast<std::size_t>(r)];
        const CBillRowLook& look = At(layout.rows, r, noRow);
        ar << (r == 0 ? kTitleLine : r + 1 == rows ? kEditLine : row.m_strRef);
        ar << static_cast<std::uint16_t>(look.height.value_or(0)) << static_cast<std::uint8_t>(row.m_bAutoSize);
        for (int i : stored)
            StoreCell(ar, At(look.cells, i, noCell));
    }
    // Written without a condition, while Load takes these fields by version: a record written here
    // must be read with version 512 or later to be consumed whole.
    const CBillFraming& framing = m_bill.Framing();
    ar << static_cast<std::int32_t>(framing.m_rcZoom.left) << static_cast<std::int32_t>(framing.m_rcZoom.top)
       << static_cast<std::int32_t>(framing.m_rcZoom.right) << static_cast<std::int32_t>(framing.m_rcZoom.bottom);
    for (std::int32_t angle : framing.m_nRotation)
        ar << angle;
}

void CBillRecord::StoreCell(CArchive& ar, const CBillCellLook& cell)
{
    // Each flag tells whether more follows: an absent cell is the byte 0, a cell that is not text
    // 1 0, and a text cell without its own colour or font 1 1 0 0.
    ar << static_cast<std::uint8_t>(cell.kind != CBillCellLook::kindNone ? 1 : 0);
    if (cell.kind == CBillCellLook::kindNone)
        return;
    const bool text = cell.kind == CBillCellLook::kindText;
    ar << static_cast<std::uint8_t>(text ? 1 : 0);
    if (!text)
        return;
    ar << static_cast<std::uint8_t>(cell.colour ? 1 : 0);
    if (cell.colour)
        ar << static_cast<std::uint32_t>(*cell.colour);
    ar << static_cast<std::uint8_t>(cell.font ? 1 : 0);
    if (cell.font)
        WriteFontRecord(ar, *cell.font);
}

void CBillRecord::LoadCell(CArchive& ar, bool wide, CBillCellLook& cell)
{
    std::uint8_t present = 0;
    ar >> present;
    if (!present)
        return;
    std::uint8_t text = 0;
    ar >> text;
    // A kind from an earlier record of the same row stays, but the reading below follows this
    // record's own flag, so its bytes are consumed in full either way.
    if (cell.kind == CBillCellLook::kindNone)
        cell.kind = text ? CBillCellLook::kindText : CBillCellLook::kindOther;
    if (!text)
        return;
    std::uint8_t flag = 0;
    ar >> flag;
    if (flag) {
        std::uint32_t colour = 0;
        ar >> colour;
        cell.colour = colour;
    }
    ar >> flag;
    if (flag)
        cell.font = ReadFontRecord(ar, wide);
}

void CBillRecord::LoadColumns(CArchive& ar, int count, CBillLayout& layout)
{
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
        // Columns 0 and 1 outlive DeleteColumnsFrom(2) and are only overwritten; later ones must
        // first be made in the bill.
        if (i >= 2) {
            // A kind with a title in the user's language shows that title.
            if (const std::wstring title = CBillOfMaterials::GetKindTitle(c.m_nKind); !title.empty())
                c.m_strTitle = title;
            if (!m_bill.InsertColumn(i - 1, c.m_nKind, c.m_strTitle))
                ThrowArchiveException(CArchiveException::badIndex);
        }
        m_bill.Columns()[static_cast<std::size_t>(i)] = c;
        if (static_cast<std::size_t>(i) >= layout.widths.size())
            layout.widths.resize(static_cast<std::size_t>(i) + 1);
        layout.widths[static_cast<std::size_t>(i)] = width;
    }
    m_bill.Columns()[1].m_nAlign = 0;
}

void CBillRecord::Load(CArchive& ar, std::uint16_t version, bool wide)
{
    m_bill.DeleteColumnsFrom(2);
    std::uint16_t count = 0;
    std::uint8_t autoRows = 0, autoCols = 0;
    ar >> count >> autoRows >> autoCols;
    // A record of fewer columns than the row-header and item-mark columns
    // leaves the missing ones as they are; its rows still hold a cell for
    // each of them.
    CheckCountFits(ar, count, kMinColumnRecord);
    m_bill.SetAutoSize(autoRows, autoCols);
    CBillLayout layout;
    layout.font = ReadFontRecord(ar, wide);
    std::uint32_t colour = 0;
    ar >> colour;
    layout.textColour = colour;
    LoadColumns(ar, count, layout);

    std::uint16_t rows = 0;
    ar >> rows;
    const int columns = m_bill.GetColumnCount();
    CheckCountFits(ar, rows, kMinRowRecord + static_cast<std::uint64_t>(columns));
    layout.rows.resize(static_cast<std::size_t>(m_bill.RowCount()));
    for (int k = 0; k < rows; ++k) {
        std::wstring text;
        ar >> text;
        const int last = m_bill.RowCount() - 1;
        // A reference for which FindRow gives a negative number falls to row 0; its fields are
        // still read, which keeps the archive in step.
        int v = text == kTitleLine ? 0 : text == kEditLine ? last : std::max(m_bill.FindRow(text), 0);
        // Only item rows take the filed order: the title and append rows keep
        // their places, also when a file lists fewer rows than the run adds.
        const bool itemRows = k >= 1 && k < last && v >= 1 && v < last;
        // With item rows A, B in the bill and B, A in the file: at k = 1, B is found at 2 and
        // swapped to 1; at k = 2, A is already in place.
        if (itemRows && v != k) {
            m_bill.SwapRows(k, v);
            v = k;
        }
        std::uint16_t height = 0;
        std::uint8_t autoSize = 0;
        ar >> height >> autoSize;
        m_bill.Rows()[static_cast<std::size_t>(v)].m_bAutoSize = autoSize;
        CBillRowLook& look = layout.rows[static_cast<std::size_t>(v)];
        look.height = height;
        look.cells.resize(static_cast<std::size_t>(columns));
        for (CBillCellLook& cell : look.cells)
            LoadCell(ar, wide, cell);
    }
    if (version >= 490) {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        ar >> left >> top >> right >> bottom;
        m_bill.Framing().m_rcZoom = CRect(left, top, right, bottom);
    }
    if (version >= 512)
        for (std::int32_t& angle : m_bill.Framing().m_nRotation)
            ar >> angle;
    m_look.ApplyLayout(layout);
    m_bill.NumberItems(1);
}
