/*
 * Builds the tables of a small range in code, and the run class that computes with them. One
 * constant table set is made on first use and given to each run by its constructor; a test that
 * needs other tables changes a copy from MakeTestRangeTables. Each Compute sets up a new split
 * engine from m_engineRows, so counters and settings of an earlier engine do not carry over.
 */
#include "support/TestRange.h"

#include "runs/CDev.h"

namespace qlm::test {

std::shared_ptr<CRangeTables> MakeTestRangeTables()
{
    auto tables = std::make_shared<CRangeTables>();
    tables->m_arrDevTypes = {
        {L"0", L"0", L"FEED", L""},          {L"0", L"1", L"FEED-1", L""},       {L"0", L"104", L"FEED-BOX", L""},   {L"1", L"0", L"STRAIGHT-A", L""},
        {L"1", L"1", L"STRAIGHT-B", L""},    {L"1", L"2", L"STRAIGHT-C", L""},   {L"1", L"3", L"STRAIGHT-D", L""},
        {L"2", L"0", L"ELBOW", L""},         {L"3", L"0", L"TEE", L""},          {L"4", L"0", L"CROSS", L""},
        {L"7", L"0", L"KIT", L""},           {L"7", L"1", L"KIT-SIDE", L""},     {L"8", L"0", L"SPECIAL", L""},
        {L"8", L"7", L"PHASE-SWAP", L""},    {L"64", L"0", L"JOINT", L""},       {L"32", L"0", L"JOINT-2", L""},
        {L"80", L"0", L"", L"??L?"},         {L"80", L"1", L"", L"??E?"},        {L"80", L"2", L"", L"??K?"},
        {L"80", L"3", L"", L"??X?"}};
    tables->m_bHasRatings = true;
    tables->m_arrRatings = {{L"25", L"250 A"}, {L"40", L"400 A"}};
    tables->m_bHasNeutrals = true;
    tables->m_arrNeutrals = {{L"4", L"3P+N"}, {L"5", L"3P+2N"}};
    tables->m_bHasIpOptions = true;
    tables->m_arrIpOptions = {{L"A0", L"IP55"}};
    tables->m_arrHousings = {{L"25", 100, 200, 30, 40, 50},      {L"40", 120, 220, 0, 0, 0},
                             {L"JTA3BB10", 300, 310, 0, 0, 0},   {L"JTA3BB7", 400, 410, 0, 0, 0},
                             {L"TBL", 600, 1200, 2000, 0, 0}};
    tables->m_arrDevHousings = {{L"??K*", 1000, 50, 7, 0, 0, 0, 0, 0, 0}};
    // A new chain-end part code needs a row here, and either a case in
    // CTestSplitEngine::MakeReference or a PART property that produces it. Codes ending in M hold
    // a range, the others a fixed length per leg.
    tables->m_arrSplitRows = {{L"??L*", {L"100-4000", L"", L"", L"", L"", L""}},
                              {L"??E*", {L"300-600", L"", L"", L"", L"", L""}},
                              // The chain ends of the split engine.
                              {L"?????FA???????????????", {L"300", L"", L"", L"", L"", L""}},
                              {L"?????FM???????????????", {L"300-1500", L"", L"", L"", L"", L""}},
                              {L"?????EA???????????????", {L"300", L"", L"", L"", L"", L""}},
                              {L"?????CA???????????????", {L"400", L"400", L"", L"", L"", L""}},
                              {L"?????CM???????????????", {L"150-1200", L"150-1200", L"", L"", L"", L""}},
                              {L"?????TA???????????????", {L"500", L"500", L"500", L"", L"", L""}},
                              {L"?????KA???????????????", {L"200", L"200", L"", L"", L"", L""}},
                              {L"?????LA???????????????", {L"400", L"400", L"", L"", L"", L""}}};
    tables->m_arrLinearFormulas = {{L"1", L"0", L"", L"??L?? M"},
                                   {L"1", L"1", L"", L"??B?? M 2"},
                                   {L"0", L"0", L"", L"??F?? 1"}};
    tables->m_arrDerating = {{1.0, 35.0}, {0.9, 40.0}};
    return tables;
}

std::shared_ptr<const CRangeTables> TestRangeTables()
{
    static const std::shared_ptr<const CRangeTables> tables = MakeTestRangeTables();
    return tables;
}

CTestRangeRun::CTestRangeRun(CPavinDoc* document, std::wstring catalog) : CRun(document)
{
    SetCatalog(std::move(catalog));
    SetRangeTables(TestRangeTables());
    SetProp(L"Calibre", L"25");
    SetProp(L"Neutral", L"4");
    // Cleared after the setters, so a new run starts unmodified whatever they did to the flag.
    m_nModified = 0;
    m_bCalcAllowed = 1;
}

int CTestRangeRun::Compute(int mode)
{
    CRun::Compute(-1);
    auto engine = std::make_unique<CTestSplitEngine>(*this, m_engineRows);
    // Set before the hook runs, so that a test's hook can turn recording back on.
    engine->m_bRecordCuts = false;
    if (m_configureEngine)
        m_configureEngine(*engine);
    ++m_nEngines;
    SetEngine(std::move(engine));
    return CRun::Compute(mode);
}

int CTestRangeRun::ElementOption(std::wstring_view option, CDev& element, int n)
{
    if (!m_bJtOptions)
        return 0;
    // Walks from placed joints and subtype 0 kits to the element that holds the option. In runs
    // linked by AddChild the parent sits opposite the entry port, so the neighbour at the entry
    // port is the next element along, not the parent. With no neighbour there, the joint or kit
    // itself is the owner.
    CDev* owner = &element;
    while ((owner->m_nType == CDev::typeJoint && owner->IsPlaced()) ||
           (owner->m_nType == CDev::typeKit && owner->GetSubtype() == 0)) {
        CDev* next = owner->m_pNeighbour[static_cast<std::size_t>(owner->m_nEntryPort)];
        if (!next)
            break;
        owner = next;
    }
    const std::wstring name(option);
    // A negative n asks, and zero or more sets. After n = 1 the property is "1" and a query
    // answers 1; after n = 0 it is set empty and a query answers 0. An absent property or "0" also
    // reads as 0.
    if (n < 0) {
        const std::wstring* value = owner->GetProp(name);
        return value && !value->empty() && *value != L"0" ? 1 : 0;
    }
    owner->SetProp(name, n == 0 ? L"" : L"1");
    return 1;
}

} // namespace qlm::test
