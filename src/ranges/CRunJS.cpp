/*
 * Sets up a run of the JS range and starts its calculation. Both constructors go through Init,
 * which turns the variant letter into two flags, picks pages and preferred lengths from them, sets
 * the catalogue code and builds the row filters for the tables from that code. The four table sets
 * are statics shared by the runs, so runs of one catalogue code use one set. Compute resets the
 * run before it installs a new split engine. The rating helpers read Calibre from the properties
 * on request.
 */
#include "ranges/CRunJS.h"

#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeLoadSpec.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CSplitEngineJS.h"
#include "ranges/RangeTableLoader.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"

namespace {

// The variant letter as the class takes it: "A", "a", "C", else "c".
wchar_t Letter(std::wstring_view variant)
{
    const wchar_t letter = variant.empty() ? L'c' : variant.front();
    return letter == L'A' || letter == L'a' || letter == L'C' ? letter : L'c';
}

CRangeTableSet& JsSetFor(bool capital, bool familyA)
{
    // The index is 0 or 2 for the case plus 0 or 1 for the family: "Jsa" gives 2 + 0 = 2.
    static CRangeTableSet sets[4]; // JSA, JSC, Jsa, Jsc
    return sets[(capital ? 0 : 2) + (familyA ? 0 : 1)];
}

// Every filtered table keeps the rows of the family ("JS?" capital, "Js?"
// small, compared case-sensitively) and of the catalogue code.
CRangeLoadSpec JsLoadSpec(const std::wstring& catalog)
{
    const std::string code = qlm::Narrow(catalog);
    // For "Jsa" this gives RUN = 'Js?' .OR. RUN = 'Jsa'; the second letter of the code carries the
    // case.
    const std::string run = "RUN = 'J" + code.substr(1, 1) + "?' .OR. RUN = '" + code + "'";
    CRangeLoadSpec spec;
    spec.tableCode = catalog;
    spec.splitFilter = run;
    spec.ratingFilter = run;
    spec.optionTables = {{L"_L_NEUTRAL", {{run, "ID", CRangeLoadSpec::OptionList::Neutral}}}};
    spec.blankEmptyOptionId = true;
    spec.housingFilter = run;
    spec.deviceFilter = [run](const std::wstring& kind) {
        // The brackets keep the ID test applied to both RUN alternatives, since .AND. binds
        // tighter than .OR.; the filter text is captured by value because the lambda outlives this
        // function.
        return "ID = '" + qlm::Narrow(kind) + "' .AND. (" + run + ")";
    };
    return spec;
}

} // namespace

CRunJS::CRunJS() { Init(L"A"); }

CRunJS::CRunJS(std::wstring_view variant, CPavinDoc* document) : CRun(document) { Init(variant); }

void CRunJS::Init(std::wstring_view variant)
{
    const wchar_t letter = Letter(variant);
    m_bCapital = letter == L'A' || letter == L'C' ? 1 : 0;
    m_bFamilyA = letter == L'A' || letter == L'a' ? 1 : 0;

    m_runPages.push_back({PageKind::RunIp});
    if (m_bFamilyA)
        m_preferredLengths = {5000, 3000, 0, 0};
    else if (letter == L'C')
        m_preferredLengths = {3000, 0, 0, 0};
    if (m_bFamilyA || letter == L'C')
        m_runPages.push_back({PageKind::RunLengths});
    m_runPages.push_back({PageKind::RunSupports});
    m_elementPages[7] = CPageEntry{PageKind::Riser};
    m_elementPages[8] = CPageEntry{PageKind::Mounting};
    m_elementPages[9] = CPageEntry{PageKind::Option};

    // The code must be set before the load specification reads it back through GetCatalog.
    SetCatalog(std::wstring(m_bCapital ? L"JS" : L"Js") + letter);
    const CRangeLoadSpec spec = JsLoadSpec(GetCatalog());
    SetRangeTables(JsSetFor(m_bCapital != 0, m_bFamilyA != 0).Acquire(
        [&](CRangeTables& tables) { LoadRangeTables(CDesignApp::Get(), spec, tables); }));

    SetProp(L"Neutral", L"4");
    SetProp(L"IP", L" ");
    SetProp(L"Treatment", L" ");
    SetProp(L"DroitParDefaut", L"1");
    SetProp(L"COTE_NEUTRE", L"2");
    // Cleared after the property defaults are written, so a fresh run starts out unmodified.
    m_nModified = 0;
    m_bCalcAllowed = 1;
}

int CRunJS::Compute(int mode)
{
    if (mode < 0)
        return CRun::Compute(mode);
    CRun::Compute(-1);
    SetEngine(std::make_unique<CSplitEngineJS>(*this));
    return CRun::Compute(mode);
}

const CRangeTableSet& CRunJS::TableSet(std::wstring_view variant)
{
    // Normalised as in Init, so an unknown letter reaches the "Jsc" set here too; this look-up
    // does not itself load the tables.
    const wchar_t letter = Letter(variant);
    return JsSetFor(letter == L'A' || letter == L'C', letter == L'A' || letter == L'a');
}

int CRunJS::Rating() const { return RunNumber(L"Calibre"); }

int CRunJS::RunNumber(std::wstring_view name) const
{
    const std::wstring* value = GetProp(name);
    return value ? qlm::TextToInt(*value) : 0;
}

int CRunJS::ElementRating(const CDev& element) const
{
    // Any text on the element wins; the run's Calibre counts only when that text is empty.
    return element.m_strCalibre.empty() ? Rating() : qlm::TextToInt(element.m_strCalibre);
}
