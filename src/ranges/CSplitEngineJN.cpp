// The JN split engine's set-up, its element pass and the hand-over of
// double elbows: the straight rows filed with the JN variant digits, the
// references rewritten in amperes, the double-elbow reference passed on to
// the last elbow it spans, and the legs that grow for it.

#include "ranges/CSplitEngineJN.h"

#include "services/TextUtilities.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "ranges/CRunJN.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRow.h"
#include "runs/RemarkTexts.h"
#include "runs/SplitEngineHelpers.h"

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Put;
using split::Neighbour;

namespace {

constexpr int kEndInKitText = 30025;
constexpr std::uint32_t kThirdByte = 0x00FF0000u;
// The value 100 in bits 16 to 23. PassOnValue writes it into every elbow a double elbow spans.
constexpr std::uint32_t kHandedOver = 100u << 16;
// CombineElbows stores the count and length under this same name, so the two texts must stay
// identical.
constexpr std::wstring_view kHandOver = L"EF20nbc";

int Number(const CDev& element, std::wstring_view name)
{
    const std::wstring* value = element.GetProp(name);
    return value ? qlm::TextToInt(*value) : 0;
}

} // namespace

CSplitEngineJN::CSplitEngineJN(CRunJN& run) : CSplitEngine(run), m_run(run)
{
    // The rating must be set before the rows are filed, because FileSplitRows reads it.
    m_nRating = run.Rating();
    FileSplitRows();
}

void CSplitEngineJN::FileSplitRows()
{
    const CRangeTables* tables = m_run.GetRangeTables();
    if (!tables)
        return;
    const std::vector<CDevTypeRow>& types = m_run.GetDevTypes();
    // Once a two-metre row was read, the rows after it that name no length
    // code of their own take the digit 4.
    bool noted = false;
    // The order of the table matters here, since noted carries over from one record to the next. A
    // record is filed once for each type it matches, as the inner loop does not stop at the first
    // match.
    for (const CSplitRow& record : tables->m_arrSplitRows) {
        const std::wstring& g = record.m_strPartRef;
        for (auto type = types.rbegin(); type != types.rend(); ++type) {
            if (type->Id() != 1)
                continue;
            // The type's reference borrows positions 8 and 9 from the row, and a 4 at position 7,
            // so that these places cannot prevent a match. A row too short to have them gives
            // blanks.
            std::wstring t = qlm::ref::Blank();
            qlm::ref::Overlay(t, 0, type->m_strPartRef);
            Put(t, 8, At(g, 8) == L'\0' ? L' ' : At(g, 8));
            Put(t, 9, At(g, 9) == L'\0' ? L' ' : At(g, 9));
            if (At(g, 7) == L'4')
                Put(t, 7, L'4');
            if (!MatchWildcard(g, t))
                continue;
            CSplitRow row;
            row.m_strPartRef = g;
            // Padding makes sure positions 4 and 10 exist for the digits written below; a longer
            // reference is not cut.
            if (row.m_strPartRef.size() < qlm::ref::kLength)
                row.m_strPartRef.resize(qlm::ref::kLength, L' ');
            row.m_strLeg[0] = record.m_strLeg[0];
            row.m_strLeg[1] = record.m_strLeg[1];
            // The digit at position 8 decides: 2 sets noted and, at rating 4, changes position 4
            // to 6. A 3 puts 6, 1 or 3 at position 10 for sub-id 2, 4 or another. Other rows get
            // the 4 only once noted is set.
            if (IsAt(t, 5, L"ED")) {
                if (At(g, 8) == L'2') {
                    if (m_nRating == 4)
                        Put(row.m_strPartRef, 4, L'6');
                    noted = true;
                } else if (At(g, 8) == L'3') {
                    const std::wstring& sub = type->m_strSubId;
                    Put(row.m_strPartRef, 10, sub == L"2" ? L'6' : sub == L"4" ? L'1' : L'3');
                } else if (noted) {
                    Put(row.m_strPartRef, 10, L'4');
                }
            }
            AddPartLegs(row, type->m_strSubId);
        }
    }
}

int CSplitEngineJN::ChooseEndLink(Chain& chain, int flag)
{
    if (chain.empty())
        return -1;
    return flag != 0 ? static_cast<int>(chain.size()) - 1 : 0;
}

int CSplitEngineJN::MergeLastParts(Chain& chain, int failed)
{
    if (chain.size() < 2)
        return 0;
    return MergeLinks(chain[chain.size() - 2].m_pDev, chain.back().m_pDev, L"", failed);
}

void CSplitEngineJN::ProcessElement(CDev& element, int /*index*/)
{
    CBillOfMaterials& bill = m_run.GetBill();
    // The element loses its bill line and shows a text instead. With m_bInBom at 0, the code below
    // may still rewrite that text but adds no line for it.
    if (element.m_nType == CDev::typeStart && element.GetSubtype() == 1) {
        bill.RemoveReference(element.m_strRef, 1);
        element.m_strRef = RemarkText(kEndInKitText);
        element.m_bInBom = 0;
    }
    if (element.m_nType == CDev::typeTapOff)
        return;
    // The expansion works on a copy because the bill still needs the old reference to find the
    // line to remove.
    std::wstring& reference = m_strExpanded;
    reference = element.m_strRef;
    if (!m_run.ExpandRatingCode(reference))
        return;
    if (element.m_bInBom == 0) {
        element.m_strRef = reference;
        return;
    }
    bill.RemoveReference(element.m_strRef, 1);
    element.m_strRef = reference;
    m_run.AddGridLine(reference, 1);
}

void CSplitEngineJN::PassOnValue(CSplitLink& link, const std::wstring& reference)
{
    CDev& first = *link.m_pDev;
    if (first.m_nType != CDev::typeElbow || reference.size() <= 8)
        return;
    const int n = Number(first, kHandOver);
    if (n == 0)
        return;
    CBillOfMaterials& bill = m_run.GetBill();
    CSplitLink* current = &link;
    // The count includes the first elbow, so a count of 3 moves on by two chains. m_nChain
    // advances with each step and stays on the last chain reached.
    for (int step = 1; step < n; ++step) {
        const std::size_t next = static_cast<std::size_t>(m_nChain) + 1;
        if (m_nChain < 0 || next >= m_Chains.size() || m_Chains[next].empty())
            break; // a count beyond the run's chains
        CDev& element = *current->m_pDev;
        // Every elbow left behind gives up its bill line, since the whole double elbow is one part
        // booked on the last elbow.
        bill.RemoveReference(element.m_strRef, 1);
        element.m_bInBom = 0;
        element.m_nCode = (element.m_nCode & ~kThirdByte) | kHandedOver;
        // The first elbow keeps its variant bits; those in between lose them.
        if (current != &link)
            element.m_nCode &= ~CDev::kVariantBits;
        ++m_nChain;
        BookChainLengths(m_Chains[next], 0);
        current = &m_Chains[next].back();
    }
    // No chain could be taken over, so the reference stays with the caller and nothing has
    // changed.
    if (current == &link)
        return;
    // The part's reference goes to the last elbow it spans; the first one
    // keeps no part of its own.
    CDev& last = *current->m_pDev;
    bill.RemoveReference(last.m_strRef, 1);
    last.m_strRef = reference;
    last.m_bInBom = 1;
    m_run.AddGridLine(reference, 1);
    const std::wstring* value = first.GetProp(kHandOver);
    // The added mark lets AddOptions recognise the pair: a first elbow with 3/900 leaves 3/900! on
    // the last one.
    last.SetProp(std::wstring(kHandOver), (value ? *value : std::wstring()) + L"!");
    last.m_nCode = (last.m_nCode & ~kThirdByte) | kHandedOver;
    // The caller's reference buffer: the first elbow's cut takes none.
    const_cast<std::wstring&>(reference).clear();
}

void CSplitEngineJN::AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index)
{
    CDev& element = *link.m_pDev;
    if (element.m_nType != CDev::typeElbow)
        return;
    if (!IsAt(row.m_strPartRef, 5, L"DF") && !IsAt(row.m_strPartRef, 5, L"EDF"))
        return;
    const std::wstring* value = element.GetProp(kHandOver);
    if (!value || value->empty())
        return;
    const int n = qlm::TextToInt(*value);
    const std::size_t slash = value->find(L'/');
    const int b = slash == std::wstring::npos ? -1 : qlm::TextToInt(std::wstring_view(*value).substr(slash + 1));
    const int c = qlm::TextToInt(row.m_strLeg[5]);
    // The part offers no more than the length already used, so there is nothing to grow.
    if (c <= b)
        return;
    if (index != 0) {
        // The unused length is added to the minimum: with minimum 400, used length 900 and row
        // maximum 1200, the maximum becomes 700.
        maximum = split::Clamp32(static_cast<long long>(minimum) - b + c);
        return;
    }
    // Back over the elbows the part spans, to its first elbow.
    CDev* reached = &element;
    for (int step = 1; reached && step < n; ++step) {
        const int port = reached->m_nEntryPort;
        reached = port >= 0 && port < CDev::kPorts ? Neighbour(reached, OppositePort(port)) : nullptr;
    }
    if (!reached || reached->m_nType != CDev::typeElbow)
        return;
    const std::wstring* own = reached->GetProp(kHandOver);
    // The elbow reached must carry the same text without the mark; otherwise it belongs to another
    // double elbow and the limits stay. A count of 1 needs no such proof.
    if (n != 1 && (!own || *own + L"!" != *value))
        return;
    // With minimum 400, a first elbow of length 300, used length 900 and row maximum 1200, this
    // gives 800 - 300 - 900 + 1200 = 800. Minimum and maximum both take it, so the leg has a
    // single permitted length.
    const int grown = split::Clamp32(2LL * minimum - reached->m_nLength - b + c);
    minimum = grown;
    maximum = grown;
}
