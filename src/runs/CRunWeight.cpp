// The weight of a calculated run: the mass of every bill-of-materials row
// from the article table, kept on the elements as "VOz2_Weight", and the
// run's total after its support count in "SUPP".

#include "runs/CRun.h"

#include "ranges/CRangeModelTraits.h"
#include "services/CDbfField.h"
#include "services/DbfOpen.h"
#include "services/TextUtilities.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "runs/CDev.h"
#include "runs/ElementPrefetch.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// The message the engine shows when the article table gave no table.
constexpr long kNoTableMessage = 60709;
// How many elements ahead the walks over a run ask for an element's
// reference object, and for its characters.
constexpr std::size_t kWeightObjectAhead = 16;
constexpr std::size_t kWeightTextAhead = 8;

// The elements and linear-length lines of each grid row's reference,
// elements first in list order.
using ReferenceIndex = std::unordered_map<std::wstring, std::vector<CDev*>>;

ReferenceIndex IndexReferences(const CRun& run, const CBillOfMaterials& bill)
{
    ReferenceIndex index;
    for (int row = 1; row < bill.GetItemCount(); ++row)
        index.try_emplace(bill.GetRow(row)->m_strRef);
    auto add = [&index](CDev* dev) {
        if (const auto found = index.find(dev->m_strRef); found != index.end())
            found->second.push_back(dev);
    };
    const auto& elements = run.GetElements();
    const std::size_t count = elements.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kWeightObjectAhead < count)
            qlm::PrefetchReference(*elements[i + kWeightObjectAhead]);
        if (i + kWeightTextAhead < count)
            qlm::PrefetchReferenceText(*elements[i + kWeightTextAhead]);
        add(elements[i].get());
    }
    for (const auto& line : run.GetLinearLines())
        add(line.get());
    return index;
}

// The article table, positioned and ordered by reference; null (the engine
// has said why) when it cannot be used.
qlm::CDbfTable* OpenArticles(qlm::CDbfContext& context, const std::wstring& folder)
{
    context.SetErrorCode(0);
    qlm::CDbfTable* table = OpenTableChecked(context, qlm::JoinPath(folder, L"ARTICLE.DBU"));
    if (!table) {
        qlm::CDbfContext::ReportDefault(&context, qlm::dbf::kErrNoField, kNoTableMessage);
        return nullptr;
    }
    table->Top();
    table->OpenIndex(qlm::JoinPath(folder, L"ARTICLE.CDX"));
    table->TagSelect(table->Tag("TAG_REF"));
    return table;
}

// What the element's SetProp does with a name that is none of its own
// fields, without comparing the name with each of those: the document is
// marked modified, the value set in the property list, the element marked.
void SetListProp(CDev& dev, const std::wstring& name, const std::wstring& value)
{
    if (CPavinDoc* doc = dev.GetDocument())
        doc->SetModifiedFlag(true);
    dev.CObjWithProp::SetProp(name, value);
    dev.m_bModified = 1;
}

// What SetListProp reads of an element: its property list, its run and
// its modified mark.
[[gnu::always_inline]] inline void PrefetchListProp(const CDev& dev)
{
    __builtin_prefetch(static_cast<const CObjWithProp*>(&dev));
    __builtin_prefetch(&dev.m_pRun);
    __builtin_prefetch(&dev.m_bModified);
}

} // namespace

double CRun::ComputeWeight()
{
    const std::wstring* supports = GetProp(L"SUPP");
    const int count = supports ? qlm::TextToInt(*supports) : 0;
    SetProp(L"SUPP", qlm::FormatText(L"%d", count));

    if (m_nCatalogStatus < 0 || m_strCatalog.size() < 3 || !ModelTraitsOf(m_strCatalog).weightFromArticles)
        return 0.0;
    CDesignApp* app = CDesignApp::Get();
    qlm::CDbfContext* context = app ? app->GetDbfContext() : nullptr;
    if (!context)
        return 0.0;
    qlm::CDbfTable* table = OpenArticles(*context, app->GetArticleDir());
    if (!table)
        return 0.0;
    CDbfField reference(table, "REFERENCE");
    CDbfField mass(table, "MASSE");
    if (context->ErrorCode() < 0) {
        context->Close(table);
        return 0.0;
    }

    const CBillOfMaterials& bill = *m_pBill;
    const ReferenceIndex index = IndexReferences(*this, bill);
    const std::wstring weightKey = L"VOz2_Weight";
    double total = 0.0;
    for (int row = bill.GetItemCount() - 1; row >= 1; --row) {
        const std::wstring name = bill.GetRow(row)->m_strRef;
        if (name.empty())
            continue;
        const auto found = index.find(name);
        const CDev* first = found != index.end() && !found->second.empty() ? found->second.front() : nullptr;
        const std::wstring* needed = first ? first->GetProp(L"NEEDREF") : nullptr;
        const std::wstring lookUp = needed && !needed->empty() ? *needed : name;

        std::wstring text;
        if (CBillOfMaterials::SuffixLetterOf(name) < L'a') {
            const int grams = GetRefMass(lookUp, table, &reference, &mass);
            if (grams >= 0)
                text = qlm::FormatText(L"%d", grams);
        }
        if (found != index.end()) {
            const std::vector<CDev*>& pieces = found->second;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (i + kWeightTextAhead < pieces.size())
                    PrefetchListProp(*pieces[i + kWeightTextAhead]);
                SetListProp(*pieces[i], weightKey, text);
            }
        }
        if (first)
            if (const std::wstring* weight = first->GetProp(L"PoidsT"))
                total += StrToDouble(*weight);
    }
    context->Close(table);

    const double whole = std::trunc(total);
    const long long shown = std::isfinite(whole) ? static_cast<long long>(std::clamp(whole, -9.0e15, 9.0e15)) : 0;
    SetProp(L"SUPP", qlm::FormatText(L"%d/%d", count, shown));
    m_pBill->NumberItems(0);
    return total;
}
