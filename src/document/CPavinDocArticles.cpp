// The design document's article data: the refresh that looks every
// bill-of-materials reference up in the article table and keeps the article
// columns on the elements as "VOz2_" properties.

#include "document/CPavinDoc.h"

#include "services/TextUtilities.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/CArticleLines.h"
#include "document/CArticleRecords.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "platform/base/TextFormat.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// The elements and linear-length lines of a run by reference (elements in
// list order, then lines), and the one whose properties the run answers
// for a reference (its last element, else its first line): looked up once
// per refresh instead of a walk over the run per column.
struct RunIndex {
    // LookUpItem keeps pointers into these vectors, so an index has to outlive the items made from
    // it and must not be filled further in the meantime.
    std::unordered_map<std::wstring, std::vector<CDev*>> carriers;
    std::unordered_map<std::wstring, const CDev*> source;

    explicit RunIndex(const CRun& run)
    {
        for (const auto& dev : run.GetElements()) {
            carriers[dev->m_strRef].push_back(dev.get());
            source[dev->m_strRef] = dev.get();
        }
        for (const auto& line : run.GetLinearLines()) {
            carriers[line->m_strRef].push_back(line.get());
            // Unlike the plain assignment for elements, emplace leaves an existing entry alone, so
            // a line never displaces an element or an earlier line of the same reference.
            source.emplace(line->m_strRef, line.get());
        }
    }
};

// One reference of a run's grid to store the article columns on.
struct LookUpItem {
    std::wstring reference;
    // The text the article records are searched by: a cleaned reference or, with formula set, the
    // price formula itself.
    std::wstring lookUp;
    CRun* run = nullptr;
    bool formula = false;
    // Null when no element or line of the run bears the reference; the item is then looked up but
    // stored nowhere.
    const std::vector<CDev*>* carriers = nullptr;
};

// Long "JH0" references name their article without their finishing letters.
std::wstring ShortenJh0(std::wstring lookUp)
{
    // The length test keeps the indexes below in range and makes each resize a cut. With ten
    // characters, "JH012AC45X" becomes "JH012AC45" and "JH012BC45X" becomes "JH012BC4", while
    // "JH012BA45X" stays whole.
    if (lookUp.size() > 9 && lookUp.starts_with(L"JH0")) {
        if (lookUp[5] == L'A' && lookUp[6] >= L'A' && lookUp[6] <= L'L')
            lookUp.resize(9);
        else if (lookUp[5] == L'B' && lookUp[6] == L'C')
            lookUp.resize(8);
    }
    return lookUp;
}

std::wstring LookUpOf(const RunIndex& index, const std::wstring& reference)
{
    const auto source = index.source.find(reference);
    // A filled NEEDREF property takes precedence over the reference itself; a missing or empty one
    // falls back to it.
    const std::wstring* needed = source != index.source.end() ? source->second->GetProp(L"NEEDREF") : nullptr;
    std::wstring lookUp = needed && !needed->empty() ? *needed : reference;
    lookUp = qlm::TrimLeft(lookUp);
    if (const std::size_t blank = lookUp.find(L' '); blank != std::wstring::npos)
        lookUp.resize(blank);
    // Shortening comes after the cut at the first blank, so its length test counts the reference
    // alone and no text behind it.
    return ShortenJh0(lookUp);
}

// Adds a reference to the list once.
class ReferenceList {
public:
    void Add(const std::wstring& reference)
    {
        if (!reference.empty() && m_seen.insert(reference).second)
            m_list.push_back(reference);
    }
    // Moves the list out, which leaves the collector spent: m_seen still holds the old references
    // and would refuse them if they were added again.
    std::vector<std::wstring> Take() { return std::move(m_list); }

private:
    std::vector<std::wstring> m_list;
    std::unordered_set<std::wstring> m_seen;
};

// The references the article table is asked for, each once, in the order
// the items meet them.
std::vector<std::wstring> ReferencesToLookUp(const std::vector<LookUpItem>& items)
{
    ReferenceList list;
    for (const LookUpItem& item : items) {
        // A joined reference holds two articles: characters 0 to 11, then up to six from position
        // 13. The character at position 12 belongs to neither, and a text of 13 characters or
        // fewer gives the first part only.
        if (CRun::IsJoinedReference(item.lookUp)) {
            list.Add(item.lookUp.substr(0, 12));
            if (item.lookUp.size() > 13)
                list.Add(item.lookUp.substr(13, 6));
        } else if (item.lookUp != item.reference && item.lookUp.find_first_of(L"+-*/") != std::wstring::npos) {
            for (const std::wstring& term : qlm::Split(item.lookUp, L' '))
                list.Add(term);
        } else {
            list.Add(item.lookUp);
        }
    }
    return list.Take();
}

} // namespace

// Works in a fixed order: add the copies with the other elbows, compute what needs it, store the
// article columns, total the prices, then let CompareRunCosts read the copies' prices and remove
// them. The copies have to exist throughout the steps between, since their prices depend on the
// same article data.
void CPavinDoc::RefreshArticleData(CArticleLines& articles)
{
    CompareRunCosts(1);

    // Indexed by position in m_runs, so it is sized after the copies were added and relies on that
    // list keeping its order until the closing CompareRunCosts call.
    std::vector<bool> calculatedHere(m_runs.size(), false);
    std::vector<LookUpItem> items;
    // Held by pointer so that each index stays at its address while this vector grows; the items
    // point into them until the columns are stored.
    std::vector<std::unique_ptr<RunIndex>> indexes;
    for (std::size_t n = m_runs.size(); n-- > 0;) {
        CRun& run = *m_runs[n];
        // A negative catalogue status marks a copy made by CompareRunCosts, which is computed here
        // whatever its state.
        if (run.m_nState == 0 || run.m_nCatalogStatus < 0) {
            calculatedHere[n] = true;
            run.Compute(0);
        }
        run.m_PriceLine.m_dTotal = run.m_PriceLine.m_dSale = run.m_PriceLine.m_dWeight = run.m_PriceLine.m_dTime = 0.0;
        run.RemoveCatalogProps();
        // The index holds raw pointers to the run's elements, so it is built after Compute, which
        // may change them.
        indexes.push_back(std::make_unique<RunIndex>(run));
        const RunIndex& index = *indexes.back();
        const CBillOfMaterials& bill = run.GetBill();
        // Row 0 is left out on purpose: the loop ends at row 1.
        for (int row = bill.GetItemCount() - 1; row >= 1; --row) {
            const std::wstring reference = bill.GetRow(row)->m_strRef;
            if (reference.empty())
                continue;
            const auto carriers = index.carriers.find(reference);
            LookUpItem item{reference, LookUpOf(index, reference), &run, false,
                            carriers != index.carriers.end() ? &carriers->second : nullptr};
            // The formula text replaces the reference as the search key, and the same text is
            // given to AddFormula below, so both steps must use it unchanged.
            if (const std::optional<std::wstring> formula = run.GetPriceFormula(reference)) {
                item.lookUp = *formula;
                item.formula = true;
            }
            items.push_back(std::move(item));
        }
    }

    std::vector<std::wstring> list = ReferencesToLookUp(items);
    if (!list.empty() && articles.LookUpArticles(list)) {
        CArticleRecords records;
        while (const std::wstring* line = articles.NextLine())
            records.AddLine(*line);
        // Formulas wait until the answer lines are read in, so that Find sees the table's records
        // before a formula is added.
        for (const LookUpItem& item : items)
            if (item.formula && !records.Find(item.lookUp))
                records.AddFormula(item.lookUp, item.run->GetRefFormula(item.reference));
        for (const LookUpItem& item : items) {
            // Tested on the bill's own reference, because lookUp may by now be a NEEDREF value or
            // a formula.
            const bool joined = CRun::IsJoinedReference(item.reference) != 0;
            if (!item.carriers)
                continue;
            for (const auto& [name, value] :
                 records.StoredColumns(item.lookUp, joined, joined ? CRun::JoinedRefLength(item.reference) : -1))
                for (CDev* carrier : *item.carriers)
                    carrier->SetProp(name, value);
        }
    }

    bool totalsDone = false;
    for (std::size_t n = m_runs.size(); n-- > 0;) {
        CRun& run = *m_runs[n];
        if (calculatedHere[n]) {
            // The totals cover the whole document, so one call serves all marked runs; it comes
            // after the article columns are stored.
            if (!totalsDone) {
                ComputeTotals(true);
                totalsDone = true;
            }
            // Copies are not reset, as CompareRunCosts still reads their m_nState.
            if (run.m_nCatalogStatus >= 0)
                run.ResetRun(0);
            if (const CPriceLine* line = GetPriceLine(static_cast<int>(n) + 1))
                run.m_PriceLine = *line;
        } else if (run.ComputeWeight() == 0.0) {
            run.GetBill().NumberItems(1);
        }
    }
    // Has to follow the loop above, which gives the copies the m_dSale that is written to their
    // original runs here.
    CompareRunCosts(0);

    std::wstring baseDate, baseMoney;
    if (CDesignApp* app = CDesignApp::Get(); app && app->GetPriceListBase(baseDate, baseMoney)) {
        SetDocProp(L"BaseDate", baseDate);
        SetDocProp(L"BaseMoney", baseMoney);
    }
    if (CBomViewLink* bom = GetBomView())
        bom->UpdateTotals(true, false);
    ShowPriceCoefDlg();
}
