/*
 * Answers the split engine's replaceable operations in short, predictable ways, so that results
 * follow from the rows and element types. MakeReference writes a part code into the reference, and
 * MakeParams later reads the made-to-measure mark back from that text. OnPassStart clears the
 * recorded cuts and the per-pass counters, so they describe the latest pass.
 */
#include "support/TestSplitEngine.h"

#include "platform/base/TextFormat.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

namespace qlm::test {

std::vector<CTestLegRow> TestStraightRows()
{
    auto row = [](const wchar_t* ref, const wchar_t* leg1, const wchar_t* leg2) {
        return CSplitRow{ref, {leg1, leg2, L"", L"", L"", L""}};
    };
    // The last reference is split into two literals because a question mark pair followed by an
    // exclamation mark is a trigraph in older C++ standards.
    return {
        {row(L"?????L1000", L"1000", L"0"), L"0"},   {row(L"?????L3000", L"3000", L"0"), L"0"},
        {row(L"?????L2000", L"1000", L"1000"), L"0"}, {row(L"?????LV", L"300-2999", L"0"), L"0"},
        {row(L"?????B3000", L"3000", L"0"), L"1"},   {row(L"?????" L"!!V", L"100-2999", L"0"), L"1"},
    };
}

CTestSplitEngine::CTestSplitEngine(CRun& run, const std::vector<CTestLegRow>& rows) : CSplitEngine(run)
{
    for (const auto& [row, kind] : rows)
        AddPartLegs(row, kind);
}

CDev* CTestSplitEngine::VisitElement(CDev& /*element*/)
{
    ++m_nVisits;
    return nullptr;
}

void CTestSplitEngine::ProcessElement(CDev& element, int /*index*/)
{
    ++m_nProcessed;
    if (element.m_nType == CDev::typeElbow)
        ++m_nSupports;
}

std::wstring CTestSplitEngine::MakeReference(CSplitLink& link, int madeToMeasure)
{
    const CDev& element = *link.m_pDev;
    std::wstring reference(22, L' ');
    GetRun().FillRefPrefix(reference);
    const bool made = madeToMeasure >= 1;
    std::wstring code = L"XX";
    // Subtype 1 is tested before made, so an end piece stays "EA" even when made to measure.
    switch (element.m_nType) {
    case CDev::typeStart: code = element.GetSubtype() == 1 ? L"EA" : made ? L"FM" : L"FA"; break;
    case CDev::typeElbow: code = made ? L"CM" : L"CA"; break;
    case 3: code = L"TA"; break;
    case CDev::typeKit: code = L"KA"; break;
    case CDev::typeSpecial: code = element.GetSubtype() == 7 ? L"__" : L"XX"; break;
    default: break;
    }
    // Other lengths are ignored, which keeps the two-character replacement below from shifting the
    // rest of the reference.
    if (const std::wstring* part = element.GetProp(L"PART"); part && part->size() == 2)
        code = *part;
    reference.replace(5, 2, code);
    return reference;
}

std::wstring CTestSplitEngine::MakeParams(CSplitLink& /*link*/, CSplitCut& cut, const std::wstring& reference)
{
    // Index 6 is the second character of the part code: "JTA25FM" with a cut of 450 gives "
    // x=450", while "JTA25FA" gives nothing.
    if (reference.size() > 6 && reference[6] == L'M')
        return qlm::FormatText(L" x=%d", cut.m_nLength);
    return {};
}

int CTestSplitEngine::MergeLastParts(Chain& /*chain*/, int /*failed*/)
{
    return m_nMergeAnswer >= 0 ? m_nMergeAnswer : 1;
}

int CTestSplitEngine::ChooseEndLink(Chain& chain, int flag)
{
    // In a chain of four links a nonzero flag gives 3 and zero gives 0; an empty chain with a
    // nonzero flag gives -1.
    return flag != 0 ? static_cast<int>(chain.size()) - 1 : 0;
}

void CTestSplitEngine::AddOptions(CSplitLink& /*link*/, CSplitRow& /*row*/, int& /*minimum*/, int& /*maximum*/,
                                  int /*index*/)
{
    ++m_nOptions;
}

void CTestSplitEngine::ApplyCuts()
{
    // Copied before the base class runs, so the record holds the cuts as they stood on entry.
    if (m_bRecordCuts)
        m_appliedCuts.push_back(m_Cuts);
    CSplitEngine::ApplyCuts();
}

void CTestSplitEngine::OnPassStart()
{
    // m_nPassStarts is not reset, so it counts passes over the engine's whole life.
    m_appliedCuts.clear();
    m_nVisits = 0;
    m_nProcessed = 0;
    m_nOptions = 0;
    ++m_nPassStarts;
}

} // namespace qlm::test
