// The canvas of the comparison: the summary of all solutions (a table of
// their totals under a stacked bar chart of material and labour) and the
// detail of one solution (one row per cost item, in sections).

#include "pricing/reference/CComparisonDlg.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/core/FrameworkText.h"
#include "pricing/reference/ComparisonText.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Draws one cell: filled, framed in black, with its text inset a little.
class CCellPainter {
public:
    // The header brush is borrowed and must outlive the painter; the white and frame brushes
    // belong to it.
    CCellPainter(CDC* dc, CBrush* header) : m_dc(dc), m_header(header), m_white(kWhite), m_frame(kBlack) {}

    void Cell(const CRect& rect, bool headerCell, const std::wstring& text, unsigned format,
              COLORREF colour = kBlack)
    {
        // Fill, frame and text are painted in this order, as the fill would cover the other two.
        m_dc->FillRect(rect, headerCell ? m_header : &m_white);
        m_dc->FrameRect(rect, &m_frame);
        Text(rect, text, format, colour);
    }
    void Text(const CRect& rect, const std::wstring& text, unsigned format, COLORREF colour = kBlack)
    {
        if (text.empty())
            return;
        CRect inner(rect.left + 3, rect.top + 1, rect.right - 3, rect.bottom - 1);
        m_dc->SetTextColor(colour);
        // DrawText centres vertically only in single-line mode, so cells without word wrap get
        // both flags, while wrapped headings start at the top of the cell.
        if ((format & DT_WORDBREAK) == 0)
            format |= DT_SINGLELINE | DT_VCENTER;
        // DT_NOPREFIX makes an '&' in a label appear as itself instead of underlining the next
        // letter.
        m_dc->DrawText(text, &inner, format | DT_NOPREFIX);
    }

private:
    CDC* m_dc;
    CBrush* m_header;
    CBrush m_white;
    CBrush m_frame;
};

} // namespace

// The texts come in column order and DrawSolution places them by position, so a change of order
// here needs the same change in its edges and headings.
std::array<std::wstring, 7> CComparisonDlg::EntryTexts(const CComparisonData::Entry& entry,
                                                       const CComparisonAmounts& amounts) const
{
    // The low half of the code can hold any 16-bit number and GetItem does not check its argument,
    // hence the clamp. Label and price may come from different items: high half 205 with low half
    // 7 shows the label of item 5 with the unit, price and time of item 7.
    const CComparisonData::Item& item = m_data.GetItem(std::clamp(entry.Priced(), 1, CComparisonData::kItems));
    // Takes 64 bits, as the amounts of an entry are not yet cut to the 32 bits that FormatAmount
    // accepts.
    auto money = [this](std::int64_t value) { return FormatComparisonAmount(value, m_chDecimal, false, true); };
    return {ItemLabel(entry.LabelItem()),
            ComparisonQuantityText(entry.quantity, m_chDecimal) + L"  " + item.unit,
            FormatAmount(item.price, true, true),
            money(amounts.material),
            FormatAmount(item.time, false, true),
            money(amounts.labourTime),
            money(amounts.labour)};
}

void CComparisonDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id != IDC_CANVAS || !item || !item->pDC) {
        CDialog::OnDrawItem(id, item);
        return;
    }
    if (const CFont* font = GetFont())
        item->pDC->SelectObject(const_cast<CFont*>(font));
    PaintCanvas(item->pDC, item->rcItem);
}

void CComparisonDlg::PaintCanvas(CDC* dc, const CRect& canvas)
{
    if (!dc)
        return;
    CBrush fallback(RGB(229, 229, 229));
    CBrush* back = m_pBackBrush ? m_pBackBrush : &fallback;
    dc->SetBkMode(TRANSPARENT);
    // Cleared for either view: the detail covers only the top of the canvas
    // and would otherwise leave the chart showing below it.
    CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(NULL_PEN));
    CBrush* oldBrush = dc->SelectObject(back);
    // With the null pen no border is drawn and GDI leaves out the right and bottom edge, so the
    // rectangle is one pixel larger on each side to fill the whole canvas.
    dc->Rectangle(canvas.left - 1, canvas.top - 1, canvas.right + 1, canvas.bottom + 1);
    // The old objects go back before the function ends, since the fallback brush is destroyed
    // there and must not still be selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    if (m_nView < 0)
        DrawSummary(dc, canvas);
    else
        DrawSolution(dc, canvas);
}

void CComparisonDlg::DrawSummary(CDC* dc, const CRect& canvas)
{
    const std::vector<int>& solutions = m_data.SolutionList();
    // The layout is a grid of a tenth of the width by an eighteenth of the height. On a canvas
    // 1000 wide, three solutions give a table of 2 * 100 + 3 * 100 = 500, centred with 250 on
    // either side.
    const int w = canvas.Width() / 10;
    const int h = canvas.Height() / 18;
    const int h15 = h * 3 / 2;
    const int columns = static_cast<int>(solutions.size());
    const int tableWidth = 2 * w + columns * w;
    const int left = canvas.left + (canvas.Width() - tableWidth) / 2;
    // The six rows below add up to 8 * h: at h = 40 they are 80 + 3 * 40 + 2 * 60 = 320. The table
    // thus ends about five pixels above the bottom edge; a change of row heights must be matched
    // here.
    const int top = canvas.bottom - 8 * h - 5;
    CBrush fallback(RGB(192, 214, 252));
    CCellPainter cells(dc, m_pHeaderBrush ? m_pHeaderBrush : &fallback);

    // Stays null while there is no reference solution; the percentage row then passes 0 as the
    // reference total.
    const CComparisonData::Solution* reference =
        m_data.ReferenceSolution() >= 0 ? &m_data.GetSolution(m_data.ReferenceSolution()) : nullptr;
    struct Row {
        UINT label;
        int height;
        COLORREF colour;
    };
    // The position in this array selects the case of the switch below, so rows and cases must be
    // reordered together. Label 0 leaves the corner cell empty.
    const Row rows[] = {{0, 2 * h, kBlack},         {31539, h, kBlack},   {32168, h, kLabourColour},
                        {32167, h, kMaterialColour}, {31538, h15, kBlack}, {32175, h15, kBlack}};
    int y = top;
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const Row& row = rows[r];
        const CRect label(left, y, left + 2 * w, y + row.height);
        cells.Cell(label, true, row.label != 0 ? AfxLoadString(row.label) : std::wstring(), DT_LEFT, row.colour);
        for (int c = 0; c < columns; ++c) {
            const int index = solutions[static_cast<std::size_t>(c)];
            const CComparisonData::Solution& solution = m_data.GetSolution(index);
            const CRect cell(left + (2 + c) * w, y, left + (3 + c) * w, y + row.height);
            switch (r) {
            case 0: cells.Cell(cell, true, SolutionName(index, true), DT_CENTER | DT_WORDBREAK); break;
            case 1: cells.Cell(cell, false, FormatAmount(solution.labourTime, false, true), DT_RIGHT); break;
            case 2: cells.Cell(cell, false, FormatAmount(solution.labour, false, true), DT_RIGHT, kLabourColour); break;
            case 3:
                cells.Cell(cell, false, FormatAmount(solution.material, false, true), DT_RIGHT, kMaterialColour);
                break;
            case 4: cells.Cell(cell, false, FormatAmount(solution.Total(), false, true), DT_RIGHT); break;
            default:
                cells.Cell(cell, false, ComparisonPercentText(solution.Total(), reference ? reference->Total() : 0),
                           DT_CENTER);
                break;
            }
        }
        y += row.height;
    }
    // The chart gets the same left edge and column width as the table, which puts each bar above
    // the column of its solution.
    if (columns > 0)
        DrawChart(dc, CRect(left + 2 * w, canvas.top + h, left + tableWidth, top - h / 2), left, w);
}

void CComparisonDlg::DrawChart(CDC* dc, const CRect& area, int left, int unit)
{
    const std::vector<int>& solutions = m_data.SolutionList();
    const CComparisonScale scale = ComparisonChartScale(m_data.LargestTotal());
    const int height = std::max(area.Height(), 1);
    // Maps an amount to a pixel row, growing upwards from the bottom edge: with a scale top of
    // 200000 and a height of 400, 50000 lies 100 pixels above it. The product is formed in 64
    // bits, and the height and scale top are held at 1 or more to avoid a division by zero.
    auto yOf = [&](std::int64_t value) {
        return area.bottom - static_cast<int>(value * height / std::max<std::int64_t>(scale.top, 1));
    };
    CPen black(PS_SOLID, 1, kBlack);
    CPen* oldPen = dc->SelectObject(&black);
    dc->SetTextColor(kBlack);
    // One grid line per step, from 0 to the scale top; the loop ends only because the step is
    // positive.
    for (std::int64_t value = 0; value <= scale.top; value += scale.step) {
        const int y = yOf(value);
        dc->MoveTo(area.left, y);
        dc->LineTo(area.right, y);
        wchar_t text[32];
        // Amounts are in hundredths, so 150000 is labelled "1500".
        std::swprintf(text, 32, L"%lld", static_cast<long long>(value / 100));
        // The rectangle reaches equally far above and below the line, so vertical centring sets
        // the number level with it.
        CRect label(left, y - unit, area.left - 4, y + unit);
        dc->DrawText(text, &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (int x : {area.left, area.right}) {
        dc->MoveTo(x, yOf(scale.top));
        dc->LineTo(x, area.bottom);
    }
    dc->SelectObject(oldPen);
    CBrush material(kMaterialColour);
    CBrush labour(kLabourColour);
    for (std::size_t c = 0; c < solutions.size(); ++c) {
        const CComparisonData::Solution& solution = m_data.GetSolution(solutions[c]);
        const int x = area.left + static_cast<int>(c) * unit;
        // A negative amount is drawn as zero, which keeps the bar from running below the axis.
        const int materialTop = yOf(std::max(solution.material, 0));
        // Labour is stacked on material: with 30000 and 20000 its block runs from 30000 to 50000.
        // The sum is taken in 64 bits, as two large 32-bit amounts could overflow.
        const int labourTop = yOf(std::max<std::int64_t>(solution.material, 0) + std::max(solution.labour, 0));
        // The bar takes the middle three fifths of its column: with a unit of 100, from x + 20 to
        // x + 80.
        dc->FillRect(CRect(x + unit / 5, materialTop, x + unit * 4 / 5, area.bottom), &material);
        dc->FillRect(CRect(x + unit / 5, labourTop, x + unit * 4 / 5, materialTop), &labour);
    }
}

void CComparisonDlg::DrawSolution(CDC* dc, const CRect& canvas)
{
    if (m_nView < 0 || m_nView >= CComparisonData::kSolutions)
        return;
    const CComparisonData::Solution& solution = m_data.GetSolution(m_nView);
    const int w = canvas.Width() / 12;
    const int h = canvas.Height() / 18;
    const int x0 = canvas.left;
    CBrush fallback(RGB(192, 214, 252));
    CCellPainter cells(dc, m_pHeaderBrush ? m_pHeaderBrush : &fallback);
    // Positions are in column widths and may be fractions, as the footer uses: 3.5 at a width of
    // 80 is 280 pixels from the left.
    auto span = [&](double from, double to, int top, int bottom) {
        return CRect(x0 + static_cast<int>(from * w), top, x0 + static_cast<int>(to * w), bottom);
    };

    // The heading, two rows high.
    int y = canvas.top;
    cells.Cell(span(0, 6, y, y + 2 * h), true, L"", DT_LEFT);
    cells.Cell(span(6, 7, y, y + 2 * h), true, AfxLoadString(31456), DT_CENTER | DT_WORDBREAK);
    // Two groups of two columns: material at 7 to 9 and labour time at 9 to 11, each holding the
    // value per unit and then the amount.
    for (double from : {7.0, 9.0}) {
        cells.Cell(span(from, from + 2, y, y + h), true, AfxLoadString(from == 7.0 ? 32167 : 31539), DT_CENTER);
        cells.Cell(span(from, from + 1, y + h, y + 2 * h), true, AfxLoadString(32169), DT_CENTER);
        cells.Cell(span(from + 1, from + 2, y + h, y + 2 * h), true, AfxLoadString(32170), DT_CENTER);
    }
    cells.Cell(span(11, 12, y, y + 2 * h), true, AfxLoadString(32168), DT_CENTER | DT_WORDBREAK);
    y += 2 * h;

    CPen black(PS_SOLID, 1, kBlack);
    // Draws a full-width heading, redraws the column lines across it and moves y down, so it has
    // to run before the cells of the entry it introduces.
    auto section = [&](const std::wstring& text) {
        cells.Cell(span(0, 12, y, y + h), true, text, DT_LEFT);
        CPen* oldPen = dc->SelectObject(&black);
        for (int x : {6, 7, 9, 11}) {
            dc->MoveTo(x0 + x * w, y);
            dc->LineTo(x0 + x * w, y + h);
        }
        dc->SelectObject(oldPen);
        y += h;
    };
    std::int64_t sum = 0;
    bool tapOffShown = false;
    bool lampShown = false;
    for (std::size_t i = 0; i < solution.entries.size(); ++i) {
        const CComparisonData::Entry& entry = solution.entries[i];
        // A zero code ends the list, and entries after it are not shown.
        if (entry.code == 0)
            break;
        const int flagged = entry.Flagged();
        // The group comes from the flagged number: 112 belongs to the tap-offs, 203 to the
        // luminaires. Each of these headings appears once, before the first entry of its group, so
        // entries need to arrive grouped; the step heading appears only when the very first entry
        // is in neither group.
        if (flagged > 100 && flagged < 200 && !tapOffShown) {
            section(AfxLoadString(32172));
            tapOffShown = true;
        } else if (flagged > 200 && !lampShown) {
            section(AfxLoadString(32200));
            lampShown = true;
        } else if (i == 0 && flagged <= 100) {
            section(ComparisonStepHeading(AfxLoadString(32171), solution.step, m_chDecimal));
        }
        // Worked out anew with the function the totals are defined by, using the current rate; the
        // footer sum adds labour and material but not time.
        const CComparisonAmounts amounts = m_data.EntryAmounts(entry, m_nLabourRate);
        sum += amounts.labour + amounts.material;
        const std::array<std::wstring, 7> texts = EntryTexts(entry, amounts);
        // Eight edges bound seven cells; the label takes the first six widths and the other texts
        // one each.
        static constexpr std::array<double, 8> kEdges = {0, 6, 7, 8, 9, 10, 11, 12};
        for (std::size_t cell = 0; cell < texts.size(); ++cell)
            cells.Cell(span(kEdges[cell], kEdges[cell + 1], y, y + h), false, texts[cell],
                       cell == 0 ? DT_LEFT : DT_RIGHT);
        y += h;
    }

    // The footer: the cost per metre and the amount.
    const int bottom = y + h * 3 / 2;
    cells.Cell(span(0, 2, y, bottom), true, AfxLoadString(32174), DT_LEFT);
    // Whole-number division that drops the remainder: 123456 hundredths over 40 metres give 3086,
    // that is 30.86. A length of 0 shows a dash instead of dividing.
    cells.Cell(span(2, 3, y, bottom), false,
               m_nLength > 0 ? FormatComparisonAmount(sum / m_nLength, m_chDecimal, false, true) : L"-     ", DT_RIGHT);
    cells.Cell(span(3.5, 5.5, y, bottom), true, AfxLoadString(31538), DT_LEFT);
    cells.Cell(span(5.5, 6.5, y, bottom), false, FormatComparisonAmount(sum, m_chDecimal, false, true), DT_RIGHT);
}
