// The part references of JR chain ends: connection and adapter units,
// straights, elbows alone or combined with the elbows that end the next
// chains, tees, specials and joints.

#include "ranges/CSplitEngineJR.h"

#include "platform/base/TextUtil.h"
#include "ranges/CRunJR.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <array>

using qlm::ref::At;
using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

// Both fillers are laid over from position 0 and reach past the type code at 5 and the character
// at 8. They have to go in after those are written, or the later writes would show through the
// filler.
constexpr std::wstring_view kNoRating = L"ZZZZZZZZZZZ";
constexpr std::wstring_view kJrNoNeutral = L"ZZZZZZZZZZZZZZZZ";

bool IsRightAngle(const CDev& elbow)
{
    // A missing or empty angle counts as 90 degrees, so only an elbow that states another number
    // is kept out of combined parts.
    const std::wstring* angle = elbow.GetProp(L"ELBOW_ANGL");
    return !angle || angle->empty() || qlm::TextToInt(*angle) == 90;
}

// The rating in amperes of the run (1200 A of JRA and 1300 A of JRC count
// 50 more).
int JrAmperes(const CRunJR& run)
{
    // The rating is held in hundreds: 12 gives 1250 on a JRA run but 1200 on a JRC one. The result
    // serves only as the figure in remarks.
    const int rating = run.Rating();
    const bool plus = (run.IsJra() && rating == 12) || (run.GetCatalog() == L"JRC" && rating == 13);
    return rating * 100 + (plus ? 50 : 0);
}

} // namespace

// Works in layers on one blank buffer: calibre first, then the run's general element reference,
// then the characters that depend on the element type, and last the made-to-measure variant. Each
// layer overwrites positions filled by the one before, so their order matters. The caller gets a
// copy, which leaves the member free for the next part.
std::wstring CSplitEngineJR::MakeReference(CSplitLink& link, int madeToMeasure)
{
    CDev& element = *link.m_pDev;
    // Blanked in place: the buffer keeps its storage from part to part.
    m_strBuffer.assign(qlm::ref::kLength, L' ');
    std::wstring& buffer = m_strBuffer;
    // Any result but 0 skips the whole build, including the remarks; the made-to-measure step
    // below still runs on what the buffer then holds.
    if (UseElementReference(link, buffer) == 0) {
        element.ApplyCalibre(buffer);
        JR().BuildElementReference(element, buffer, Basis());
        const bool alternate = (element.m_nJRFlags & kJRAlternateHousing) != 0;
        switch (element.m_nType) {
        case CDev::typeStart:
            MakeStartReference(element, buffer);
            break;
        case CDev::typeStraight:
            Overlay(buffer, 5, L"##");
            break;
        case CDev::typeElbow:
            MakeElbowReference(link, buffer);
            break;
        case CDev::typeBranch2: {
            // The side on which the branch leaves, seen from the parent port, picks the tee: 1 or
            // 2 gives TD, 3 or 4 gives TC. Any other side gets a marker text and a remark in place
            // of a usable reference.
            const int side = m_pRun->GetConnectionSide(element, element.GetParentPort(), link.m_nBranchPort, 0);
            if (side == 1 || side == 2) {
                Overlay(buffer, 5, L"TD");
                Put(buffer, 8, L'A');
            } else if (side == 3 || side == 4) {
                Overlay(buffer, 5, L"TC");
                Put(buffer, 8, L'A');
            } else {
                Overlay(buffer, 0, L"ZARBI");
                AddRemark(&element, 1, L"", 0, 0);
            }
            if (alternate)
                AddRemark(&element, 8, L"", 0, 0);
            break;
        }
        case CDev::typeBranch3:
        case CDev::typeBranch4:
        case CDev::typeBranch5:
            AddRemark(&element, 1, L"", 0, 0);
            break;
        case CDev::typeSpecial: {
            const int subtype = element.GetSubtype();
            const int neutral = JR().Conductors();
            // Subtype 7 needs a run of four or five conductors. With three, for example, the
            // reference becomes the filler and the remark carries the neutral text and the count.
            if (subtype == 7 && neutral != 4 && neutral != 5) {
                Overlay(buffer, 0, kJrNoNeutral);
                AddRemark(&element, 4, JR().RunText(L"Neutral"), neutral, 0);
            } else if (subtype == 15 && JR().IsBig()) {
                Overlay(buffer, 0, kJrNoNeutral);
                AddRemark(&element, 3, L"", JrAmperes(JR()), 0);
            }
            if (subtype != 0 && subtype != 15 && alternate)
                AddRemark(&element, 8, L"", 0, 0);
            break;
        }
        case CDev::typeJoint:
            Overlay(buffer, 5, L"__");
            break;
        default:
            break;
        }
    }
    if (madeToMeasure != 0) {
        // Only references still carrying A at 8 change. LP, LC and FP take C, while FC and the T
        // codes take B. Combined elbows start with Z or C at 5 and so stay as they are.
        const wchar_t five = At(buffer, 5);
        if ((five == L'L' || five == L'F') && At(buffer, 8) == L'A') {
            Put(buffer, 8, L'C');
            if (qlm::ref::IsAt(buffer, 5, L"FC"))
                Put(buffer, 8, L'B');
        } else if (five == L'T' && At(buffer, 8) == L'A') {
            Put(buffer, 8, L'B');
        }
    }
    return buffer;
}

void CSplitEngineJR::MakeStartReference(CDev& element, std::wstring& buffer)
{
    const int subtype = element.GetSubtype();
    // The form is the four bits of the code from bit 20 up, a value from 0 to 15; only 0 and 3 are
    // treated specially here.
    const int form = static_cast<int>((element.m_nCode >> 20) & 0xF);
    if (subtype == 2 || subtype == 3 || subtype == 6) {
        if (form == 0) {
            Overlay(buffer, 0, kNoRating);
            AddRemark(&element, 2, L"", 0, 0);
        } else if (form == 3 && subtype != 3) {
            const std::array<int, 4> spacing = JR().GetBarSpacing(element, L'A');
            int length = 0;
            int width = 0;
            int thickness = 0;
            JR().GetBarLayout(length, width, thickness, &element, true);
            // The leading 0LL makes the sum 64 bits wide, so large spacings cannot overflow an
            // int. Above 1100 the digit at 8 goes up by one, 3 to 4 for example; a 9 or a
            // character that is no digit stays.
            if (0LL + spacing[0] + spacing[1] + spacing[2] + spacing[3] + width > 1100) {
                const wchar_t digit = At(buffer, 8);
                if (digit >= L'0' && digit < L'9')
                    Put(buffer, 8, static_cast<wchar_t>(digit + 1));
            }
        }
    } else if (subtype == 7) {
        const std::wstring neutral = JR().RunText(L"Neutral");
        const int n = JR().Conductors();
        const std::wstring* chosen = element.GetProp(L"JRACC");
        // Three conductors, or a 4PE neutral whatever the count, give 3. Four give 4, and five
        // give 4 unless JRACC asks for 5. Other counts keep 0.
        wchar_t digit = L'0';
        if (n == 3 || neutral == L"4PE")
            digit = L'3';
        else if (n == 4)
            digit = L'4';
        else if (n == 5)
            digit = chosen && qlm::TextToInt(*chosen) == 5 ? L'5' : L'4';
        Put(buffer, 8, digit);
        // A stored choice that differs from the digit used is emptied, so the element does not
        // keep a value its reference contradicts. With five conductors and JRACC at 3, the digit
        // is 4 and JRACC is cleared.
        if (chosen && !chosen->empty() && *chosen != std::wstring(1, digit))
            element.SetProp(L"JRACC", std::wstring());
        if (JR().IsBig()) {
            Overlay(buffer, 0, kNoRating);
            AddRemark(&element, 3, L"", JrAmperes(JR()), 0);
        }
    }
    if ((element.m_nJRFlags & kJRAlternateHousing) != 0)
        AddRemark(&element, 8, L"", 0, 0);
    // Tested last, because this filler replaces whatever the subtype steps have put in the buffer.
    if (element.GetPhaseOrder(0) > 1) {
        Overlay(buffer, 0, kNoRating);
        AddRemark(&element, 7, L"", 0, 0);
    }
}

// Writes the sides of the elbows as the digits of one number, tries the longest combination first
// and drops the last digit each time it does not fit, down to the single elbow.
void CSplitEngineJR::MakeElbowReference(CSplitLink& link, std::wstring& buffer)
{
    CDev& elbow = *link.m_pDev;
    const int side = ElbowSide(elbow);
    int code = side;
    // The elbows that end the next chains, when each is the far end of a
    // chain of two links and all are right-angled.
    // At most three elbows make one part.
    std::array<const CDev*, 3> elbows{&elbow};
    std::size_t count = 1;
    if (IsRightAngle(elbow) && (elbow.m_nJRFlags & kJRAlternateHousing) == 0) {
        for (std::size_t k = static_cast<std::size_t>(m_nChain) + 1; k < m_Chains.size() && count < elbows.size();
             ++k) {
            const Chain& next = m_Chains[k];
            // The chain must begin at the elbow accepted last, so the elbows follow each other
            // without a gap. The first chain that fails ends the search.
            if (next.size() != 2 || next.front().m_pDev != elbows[count - 1])
                break;
            const CDev& far = *next.back().m_pDev;
            if (far.m_nType != CDev::typeElbow || !IsRightAngle(far))
                break;
            // Sides 1, 3 and 2 build up as 1, 13 and 132, so dividing by 10 later removes the last
            // elbow added.
            code = code * 10 + ElbowSide(far);
            elbows[count++] = &far;
        }
    }
    // Kept in a member: its storage serves every elbow of the pass.
    m_strElbowPrefix.assign(buffer);
    const std::wstring& prefix = m_strElbowPrefix;
    for (;;) {
        // Each try starts again from the saved prefix and a cleared pending count. Otherwise a
        // rejected code 31 would leave its CP and its pending link behind for the single elbow.
        buffer = prefix;
        link.m_nPending = 0;
        switch (code) {
        case 1:
        case 2: Overlay(buffer, 5, L"LP"), Overlay(buffer, 8, L"A  "); break;
        case 3:
        case 4: Overlay(buffer, 5, L"LC"), Overlay(buffer, 8, L"A  "); break;
        case 12:
        case 21: Overlay(buffer, 5, L"ZP"), Overlay(buffer, 8, L"   "); break;
        case 13:
        case 24: Overlay(buffer, 5, L"CP"), Overlay(buffer, 8, L"2  "); break;
        case 14:
        case 23: Overlay(buffer, 5, L"CP"), Overlay(buffer, 8, L"1  "); break;
        case 31:
        case 42: Overlay(buffer, 5, L"CP"), Overlay(buffer, 8, L"1  "), link.m_nPending = 1; break;
        case 32:
        case 41: Overlay(buffer, 5, L"CP"), Overlay(buffer, 8, L"2  "), link.m_nPending = 1; break;
        case 34:
        case 43: Overlay(buffer, 5, L"ZC"), Overlay(buffer, 8, L"   "); break;
        default: Overlay(buffer, 5, L"  "); break;
        }
        if (code < 10)
            break;
        // No case above has three digits, so such a code is shortened before any lookup: 132 goes
        // on as 13.
        if (code >= 100) {
            code /= 10;
            continue;
        }
        // A combined part: the first elbow's leg must reach the part's
        // first leg, the second elbow's length lie within its second.
        const CSplitRow row = m_pRun->FindSplitRow(buffer);
        int low1 = -1;
        int high1 = -1;
        int low2 = -1;
        int high2 = -1;
        CRun::ParseRange(row.m_strLeg[0], low1, high1);
        CRun::ParseRange(row.m_strLeg[1], low2, high2);
        const int first = elbows[0]->m_nLength;
        const int second = count > 1 ? elbows[1]->m_nLength : 0;
        // Without a matching row the code is shortened with no remark; only a part that exists but
        // does not fit the lengths is reported.
        if (row.m_strPartRef.empty()) {
            code /= 10;
            continue;
        }
        if (first < low1) {
            AddRemark(&elbow, 11, buffer, low1, high1);
            code /= 10;
            continue;
        }
        // The second length has both limits checked, the first only its lower one. If code 13
        // fails here, the remark names the range and the next round uses code 1, which gives LP
        // with A at 8.
        if (second < low2 || second > high2) {
            AddRemark(&elbow, 11, buffer, low2, high2);
            code /= 10;
            continue;
        }
        break;
    }
    // Alternate housing turns LP into FP and LC into FC. It must follow the loop, since each round
    // rewrites the type code.
    if (code < 10 && (elbow.m_nJRFlags & kJRAlternateHousing) != 0)
        Put(buffer, 5, L'F');
}
