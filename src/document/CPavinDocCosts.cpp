// The design document's comparison of each run's cost with the cost of the
// same run built with the other kind of elbows.

#include "document/CPavinDoc.h"

#include "ranges/CRangeModelTraits.h"
#include "services/CLanguageUi.h"
#include "services/TextUtilities.h"
#include "platform/base/TextFormat.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CRun.h"

#include <cmath>
#include <string>

namespace {

// The four cost properties, in the order the summary lists them.
struct CostKey {
    const wchar_t* name;
    bool junction;
};
// Each straight key stands directly before the junction key with the same last letter. The summary
// relies on this when it weighs a junction cost against the straight entry just listed.
constexpr CostKey kCostKeys[] = {
    {L"COST_STD_C", false}, {L"COST_JCT_C", true}, {L"COST_STD_A", false}, {L"COST_JCT_A", true}};

constexpr unsigned kSummaryText = 30098;
constexpr unsigned kEntryText = 30099;
constexpr unsigned kRunText = 31011;
constexpr unsigned kStraightElbowsText = 2741;
constexpr unsigned kJunctionElbowsText = 2740;

// Rounds to the two decimals the summary prints, so 12.346 compares as 12.35 and amounts that look
// equal are equal.
double Cents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

std::wstring Elbows(const CRun& run)
{
    // An unset ELBOWS property means the default of the run's catalogue, so callers get a usable
    // kind either way.
    const std::wstring* elbows = run.GetProp(L"ELBOWS");
    if (!elbows || elbows->empty())
        return std::wstring(ModelTraitsOf(run.GetCatalog()).defaultElbows);
    return *elbows;
}

bool IsJunction(const std::wstring& elbows)
{
    // Any other text, an empty one included, counts as straight elbows.
    return elbows == L"ALL" || elbows == L"JCT";
}

// The percentage by which the alternative differs from the run's price.
int Margin(double cost, double price)
{
    // The cast drops the fraction: cost 90 against price 120 gives -25. The price must not be
    // zero, which the caller ensures by skipping prices of zero or less.
    const int margin = static_cast<int>((cost - price) * 100.0 / price);
    // Keeps a small difference from reading as none: 999.5 against 1000 is -0.05 percent, cut to 0
    // and returned as -1.
    if (margin == 0 && cost != price)
        return cost > price ? 1 : -1;
    return margin;
}

std::wstring Replace(std::wstring text, const std::wstring& mark, const std::wstring& value)
{
    // Stepping over the inserted value keeps a mark inside it from being replaced again, which
    // could otherwise go on forever.
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::wstring::npos; at += value.size())
        text.replace(at, mark.size(), value);
    return text;
}

} // namespace

// Mode 1 adds a copy of each suitable run with the other elbows, mode 0 stores the copies' prices
// on their runs and removes them, and any other mode shows the summary. Modes 1 and 0 belong
// together, with the pricing done in between. The result counts copies made, copies removed or
// entries listed.
int CPavinDoc::CompareRunCosts(int mode)
{
    int count = 0;
    if (mode == 1) {
        for (int n = GetRunCount(); n >= 1; --n) {
            CRun& run = *GetRun(n - 1);
            // Cleared before the checks below, so a run that gets no copy this time does not keep
            // old costs.
            for (const CostKey& key : kCostKeys)
                run.SetProp(key.name, L"");
            const std::wstring& catalog = run.GetCatalog();
            // Three characters are needed because the third one becomes the last letter of the
            // cost property's name.
            if (catalog.size() < 3 || run.m_nCatalogStatus == 0 || !ModelTraitsOf(catalog).comparesElbowCosts)
                continue;
            // A grown run count is the sign that CreateRunLike succeeded; the new run is then
            // taken from the end of the list.
            const int before = GetRunCount();
            CreateRunLike(n);
            if (GetRunCount() == before)
                continue;
            CRun& copy = *GetRun(GetRunCount() - 1);
            // The negative status both marks the copy and names its original: -3 is the copy of
            // run 3, counted from one. The originals must therefore keep their positions until
            // mode 0 has run.
            copy.m_nCatalogStatus = -n;
            copy.SetProp(L"ELBOWS", IsJunction(Elbows(run)) ? L"STD" : L"JCT");
            ++count;
        }
        return count;
    }
    if (mode == 0) {
        // Going backwards, a removal does not shift the runs still to be visited.
        for (int i = GetRunCount() - 1; i >= 0; --i) {
            CRun* copy = GetRun(i);
            if (copy->m_nCatalogStatus >= 0)
                continue;
            const int n = -copy->m_nCatalogStatus;
            if (CRun* run = n <= GetRunCount() ? GetRun(n - 1) : nullptr; run && run != copy) {
                const std::wstring& catalog = copy->GetCatalog();
                // A copy with straight elbows and a catalogue whose third character is "C" writes
                // COST_STD_C.
                const std::wstring name = std::wstring(L"COST_") + (IsJunction(Elbows(*copy)) ? L"JCT_" : L"STD_") +
                                          (catalog.size() > 2 ? catalog.substr(2, 1) : std::wstring());
                // A state other than 2 puts "-" in front, as in "-12.50", and the summary then
                // passes the cost over.
                const std::wstring value =
                    (copy->m_nState != 2 ? L"-" : L"") + qlm::FormatText(L"%.2f", copy->m_PriceLine.m_dSale);
                run->SetProp(name, value);
            }
            // The current run must not point at a copy about to be removed, so the first run takes
            // over, or none if the copy is itself the first.
            if (m_pCurrentRun == copy)
                SetCurrentRun(GetRun(0) != copy ? GetRun(0) : nullptr);
            RemoveRun(copy);
            ++count;
        }
        return count;
    }

    // The cost summary: the alternatives cheaper than their run.
    if (GetPriceLineCount() <= 1)
        ComputeTotals(true);
    std::wstring entries;
    for (int i = 0; i < GetRunCount(); ++i) {
        const CRun& run = *GetRun(i);
        const CPriceLine* line = GetPriceLine(i + 1);
        if (run.m_nCatalogStatus < 0 || !line)
            continue;
        const double price = Cents(line->m_dSaleCoef);
        if (price <= 0.0)
            continue;
        // The straight-through entry's cost while one is listed.
        double straightCost = 0.0;
        bool hasStraight = false;
        std::wstring straightEntry;
        std::size_t straightAt = std::wstring::npos;
        for (const CostKey& key : kCostKeys) {
            const std::wstring* text = run.GetProp(key.name);
            // An alternative that calculated with remarks ("-" in front) has
            // no price to compare.
            if (!text || text->empty() || text->front() == L'-')
                continue;
            // The stored cost comes from m_dSale, so the document's coefficient is applied before
            // it is compared with a price from m_dSaleCoef.
            const double cost = Cents(StrToDouble(*text) * m_fGlobalCoef);
            if (cost == 0.0)
                continue;
            // With price 100 and a straight entry at 90, a junction cost of 95 is dropped here,
            // while 85 goes on and replaces that entry. Equal costs keep the straight one.
            if (key.junction && hasStraight && straightCost <= cost) {
                hasStraight = false;
                continue;
            }
            const int margin = Margin(cost, price);
            if (margin >= 0) {
                if (!key.junction)
                    hasStraight = false;
                continue;
            }
            std::wstring entry = Replace(AfxLoadString(kEntryText), L"%4",
                                         AfxLoadString(key.junction ? kJunctionElbowsText : kStraightElbowsText));
            entry = Replace(entry, L"%1", qlm::FormatText(L"%.2f", price));
            entry = Replace(entry, L"%2", qlm::FormatText(L"%.2f", cost));
            // Filled in last, since the value brings its own percent sign, as in "-25 %", which a
            // later replacement could take for a mark.
            entry = Replace(entry, L"%3", qlm::FormatText(L"%+0d %%", margin));
            const std::wstring* name = run.GetProp(L"Name");
            entry = L"\n- " + AfxLoadString(kRunText) + L" " + (name ? *name : std::wstring()) + L": " + entry;
            if (key.junction && hasStraight) {
                // The junction elbows are cheaper still: they take the place
                // of the straight-through entry of the same variant.
                entries.replace(straightAt, straightEntry.size(), entry);
                hasStraight = false;
                // The replaced entry was already counted, so count stays as it is.
                continue;
            }
            if (!key.junction) {
                straightCost = cost;
                hasStraight = true;
                straightEntry = entry;
                // Taken before the entry is appended, so it is the offset of the entry's first
                // character.
                straightAt = entries.size();
            } else {
                hasStraight = false;
            }
            entries += entry;
            ++count;
        }
    }
    if (count > 0)
        theLanguageUi.MessageBox(AfxLoadString(kSummaryText) + L"\n" + entries, MB_OK | MB_ICONINFORMATION);
    return count;
}
