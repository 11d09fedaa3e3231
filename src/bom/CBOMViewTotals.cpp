// The project total of the bill-of-materials view: every run grid's rows
// summed into the project grid, with per-reference prices and weights on the
// project's pseudo-run, rounded up to whole packages when asked.

#include "bom/CBOMView.h"

#include "bom/CBOMGrid.h"
#include "document/CDesignApp.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <string>

namespace {

// Prefix of the working properties kept on the pseudo-run while rows are summed. DeriveTotals
// reads them and blanks them again, so raw sums never mix with the final values stored under the
// plain keys.
const std::wstring kAccumulator = L"_T_";
constexpr const wchar_t* kSummedKeys[] = {L"PrixT", L"PrixV", L"PoidsT"};
constexpr const wchar_t* kTextKeys[] = {L"Comment", L"Designation"};
constexpr const wchar_t* kRunTotals[] = {L"PrixT", L"PrixV", L"PoidsT", L"TPoseT"};

// A property that is not there counts as 0, so the first row of a reference needs no special case.
double Number(const std::wstring* text) { return text ? qlm::ParseDoublePrefix(*text) : 0.0; }

} // namespace

// Rebuilds the project grid and its pseudo-run from nothing: both are emptied, the rows of the run
// grids go through AccumulateRow, and with details DeriveTotals turns the raw sums into final
// properties. Without details only the quantities per reference are gathered.
void CBOMView::UpdateTotals(bool details, bool skip)
{
    ShowItem(kPackagingNote, false);
    if (!details) {
        if (skip && m_nDetail == 0)
            return;
        for (UINT id : {kTotalPrice, kBaseDate, kBaseMoney})
            if (GetDlgItem(static_cast<int>(id)))
                SetDlgItemText(static_cast<int>(id), L"");
    }
    // Set before any row is read, because AccumulateRow decides from it whether to sum prices and
    // weights.
    m_nDetail = details ? 1 : 0;
    // Without details the rebuild is spared while another tab is showing; with details it runs
    // whichever tab is current.
    if (m_strip.GetCurSel() != 0 && !details)
        return;

    CBOMGrid& total = *m_grids.front();
    CRun& totalRun = *m_pTotalRun;
    // The marks are written once at the end, as after a calculation.
    const bool numbering = CBillOfMaterials::IsItemNumbering();
    if (numbering)
        total.NumberItems(-1);
    // Paired with the call near the end; a return added between the two would leave automatic
    // sizing deferred.
    total.DeferAutoSize(true);
    total.RemoveAllReferences();
    while (!totalRun.GetElements().empty())
        totalRun.DeleteElement(totalRun.GetElements().back().get());
    for (const wchar_t* key : kRunTotals)
        totalRun.SetProp(key, L"0");

    // One run in state 0 is enough to clear this, which hides the grid, shows the note and turns
    // packaging off. A tab without a run does not count against it, and the rows of a run in state
    // 0 are still added.
    bool allCalculated = true;
    for (int tab = 1; tab < GetTabCount(); ++tab) {
        const CBOMGrid& grid = *m_grids[static_cast<std::size_t>(tab)];
        CRun* run = grid.GetRun();
        if (run && run->m_nState == 0)
            allCalculated = false;
        if (run)
            for (int row = 1; row < grid.GetItemCount(); ++row)
                AccumulateRow(*run, row, grid);
    }
    if (details)
        DeriveTotals(allCalculated);
    if (numbering)
        total.NumberItems(-1);
    if (total.HasWindow() && m_strip.GetCurSel() == 0)
        total.ShowWindow(allCalculated ? SW_SHOW : SW_HIDE);
    ShowItem(kNotCalculatedNote, !allCalculated && m_strip.GetCurSel() == 0);
    total.NumberItems(1);
    total.DeferAutoSize(false);
    // The header above the grid shows the new totals at once: an edit in
    // the grid repaints the grid only.
    ShowPriceHeader();
}

// Adds one row of a run grid to the project. The run's properties are read under the full
// reference but stored under the bare one, so references that share a bare form end up in one sum.
void CBOMView::AccumulateRow(CRun& run, int row, const CBOMGrid& grid)
{
    const std::wstring reference = grid.GetCellText(row, CBOMGrid::kindRef).value_or(L"");
    const std::wstring bare = grid.GetCellText(row, CBOMGrid::kindBareRef).value_or(L"");
    const int quantity = qlm::ParseIntOrZero(grid.GetCellText(row, CBOMGrid::kindQuantity).value_or(L""));
    // A missing letter cell reads as a space, which sorts below 'a' and lets the row through,
    // while a cell that is present but empty rejects it. Only the last character decides: "A" is
    // counted, "Ab" is not.
    const std::wstring letters = grid.GetCellText(row, CBOMGrid::kindGroupLetter).value_or(L" ");
    // Dependent lines and summed special quantities stay out of the total.
    if (bare.empty() || quantity <= 0 || letters.empty() || letters.back() >= L'a')
        return;
    CBOMGrid& total = *m_grids.front();
    CRun& totalRun = *m_pTotalRun;
    total.AddReference(bare, quantity);
    if (m_nDetail == 0)
        return;
    // The package size is taken over only when the whole text is a positive number: "12" passes,
    // "12 pcs" does not, since the parse stops before the end. A later row with a valid size
    // replaces an earlier one.
    if (const std::wstring* pack = run.GetElementProp(reference, L"VOz2_Single_Qty")) {
        std::size_t used = 0;
        const long pieces = qlm::ParseLongPrefix(*pack, &used);
        if (used > 0 && used == pack->size() && pieces > 0)
            totalRun.SetPropByName(bare, L"Qte_Indiv", *pack);
    }
    for (const wchar_t* key : kSummedKeys) {
        // The running sum lives as text on the pseudo-run and is read back for the next row: 10
        // and then 5 leave "10.000000" and then "15.000000".
        const double sum = Number(totalRun.GetElementProp(bare, kAccumulator + key)) +
                           Number(run.GetElementProp(reference, key));
        totalRun.SetPropByName(bare, kAccumulator + key, qlm::FormatText(L"%f", sum));
    }
    // Texts are not joined: the last row that has the property wins, and a row without it leaves
    // the earlier text alone.
    for (const wchar_t* key : kTextKeys)
        if (const std::wstring* text = run.GetElementProp(reference, key))
            totalRun.SetPropByName(bare, kAccumulator + key, *text);
}

// Turns the working sums of AccumulateRow into unit and total values for each project row, then
// rounds quantities up to whole packages. Rounding waits until no run is in state 0.
void CBOMView::DeriveTotals(bool allCalculated)
{
    CBOMGrid& total = *m_grids.front();
    CRun& totalRun = *m_pTotalRun;
    const CDesignApp* app = CDesignApp::Get();
    const bool packaging = allCalculated && app && app->GetPackaging();
    for (int row = total.GetItemCount() - 1; row >= 1; --row) {
        // Reference and quantity are copied first because AddReference below changes the grid; the
        // rounding needs the quantity as it was before.
        const std::wstring reference = total.GetRow(row)->m_strRef;
        const int quantity = total.GetRow(row)->m_nQuantity;
        // Reads a working property and blanks it. The text is copied before the blanking, as the
        // pointer refers to the value being overwritten.
        auto take = [&](const wchar_t* key) {
            const std::wstring name = kAccumulator + key;
            const std::wstring* value = totalRun.GetElementProp(reference, name);
            const std::wstring text = value ? *value : std::wstring();
            totalRun.SetPropByName(reference, name, L"");
            return text;
        };
        const double price = qlm::ParseDoublePrefix(take(L"PrixT"));
        const double sale = qlm::ParseDoublePrefix(take(L"PrixV"));
        const double weight = qlm::ParseDoublePrefix(take(L"PoidsT"));
        const std::wstring comment = take(L"Comment");
        const std::wstring designation = take(L"Designation");
        // Keeps the unit values defined when the quantity is not positive.
        const double q = quantity > 0 ? quantity : 1;
        totalRun.SetPropByName(reference, L"PrixU", qlm::FormatText(L"%.2f", price / q));
        // Ratio of sale to cost over the summed rows: a cost of 100 sold for 150 gives "1.500".
        // Without a positive cost it is 1, which also avoids dividing by zero.
        totalRun.SetPropByName(reference, L"CoefVente", qlm::FormatText(L"%.3f", price > 0 ? sale / price : 1.0));
        totalRun.SetPropByName(reference, L"PoidsU", qlm::FormatText(L"%.3f", weight / q));
        totalRun.SetPropByName(reference, L"PrixT", qlm::FormatText(L"%.2f", price));
        totalRun.SetPropByName(reference, L"PrixV", qlm::FormatText(L"%.2f", sale));
        totalRun.SetPropByName(reference, L"PoidsT", qlm::FormatText(L"%.3f", weight));
        totalRun.SetPropByName(reference, L"Comment", comment);
        totalRun.SetPropByName(reference, L"Designation", designation);
        if (!packaging)
            continue;
        const int pieces = qlm::ParseIntOrZero(totalRun.GetElementProp(reference, L"Qte_Indiv")
                                                   ? *totalRun.GetElementProp(reference, L"Qte_Indiv")
                                                   : std::wstring());
        // Tops the quantity up to the next multiple of the package: 10 wanted in packages of 4
        // leaves a remainder of 2, so 4 - 2 = 2 are added to reach 12. The totals are blanked
        // because they were summed for 10; the unit values stay.
        if (pieces > 1 && quantity % pieces != 0) {
            total.AddReference(reference, pieces - quantity % pieces);
            for (const wchar_t* key : kSummedKeys)
                totalRun.SetPropByName(reference, key, L"");
        }
        ShowItem(kPackagingNote, m_strip.GetCurSel() == 0);
        m_nDetail = kTotalsWithDetails;
    }
}
