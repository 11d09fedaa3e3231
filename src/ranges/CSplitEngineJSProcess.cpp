// The JS split engine's element pass: the end pieces, feed units and SPK
// kits counted, the capital references rewritten to the current in amperes
// with their made-to-measure sizes, and riser pieces too close to an elbow
// reported.

#include "ranges/CSplitEngineJS.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJS.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CSplitRow.h"
#include "runs/RemarkTexts.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <utility>

using qlm::ref::At;
using qlm::ref::IsAt;

namespace {

constexpr int kJsEndInKitText = 30025;
constexpr int kRemarkNearElbow = 15;

// The variant forms the reference rewriting tells apart: variant 3 turns
// "ET4A" into "CM4A", and its subtype 0 (a riser kit) takes "CM4AF".
constexpr int kOtherForm = 0;
constexpr int kVariantThreeForm = 1;
constexpr int kRiserForm = 2;

int RewriteForm(const CDev& element)
{
    if (((element.m_nBaseCode >> 8) & 0xF) != 3)
        return kOtherForm;
    return (element.m_nBaseCode & 0xFF) == 0 ? kRiserForm : kVariantThreeForm;
}

// Replaces the first occurrence; false when there is none.
bool ReplaceFirst(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    const std::size_t at = text.find(from);
    if (at == std::wstring::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

// The number after the key, and whether the key is there.
int ParamValue(const std::wstring& text, std::wstring_view key, bool& found)
{
    return qlm::ref::Param(text, key, &found);
}

// Inserts ",Y<letter>=<u - o>" after the number of "X<letter>=" when the
// text also holds "<LETTER>=".
void AddOffsetComplement(std::wstring& text, wchar_t letter)
{
    const std::wstring xKey{L'X', letter, L'='};
    const std::wstring key{static_cast<wchar_t>(letter - L'a' + L'A'), L'='};
    const std::size_t xAt = text.find(xKey);
    if (xAt == std::wstring::npos)
        return;
    // The capital key of its own, not the end of "Xa=".
    std::size_t at = text.find(key);
    while (at != std::wstring::npos && at > 0 && (text[at - 1] == L'X' || text[at - 1] == L'Y'))
        at = text.find(key, at + 1);
    if (at == std::wstring::npos)
        return;
    const int o = qlm::TextToInt(std::wstring_view(text).substr(xAt + 3));
    const int u = qlm::TextToInt(std::wstring_view(text).substr(at + 2));
    std::size_t end = xAt + 3;
    if (end < text.size() && (text[end] == L'-' || text[end] == L'+'))
        ++end;
    while (end < text.size() && text[end] >= L'0' && text[end] <= L'9')
        ++end;
    text.insert(end, qlm::FormatText(L",Y%c=%d", letter, split::Clamp32(static_cast<long long>(u) - o)));
}

// The catalogue's parameter names in one walk over the text: "l=" and
// "a=" become "A=", "b=" "B=", "c=" "C="; then the offsets "x=a", "x=b",
// "x=c" become "Xa=", "Xb=", "Xc=" and an offset without its leg, "x=",
// becomes "Xa=". No renamed name forms another name to rename.
void NameParameters(std::wstring& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i + 1] != L'=')
            continue;
        if (text[i] == L'l' || text[i] == L'a')
            text[i] = L'A';
        else if (text[i] == L'b')
            text[i] = L'B';
        else if (text[i] == L'c')
            text[i] = L'C';
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'x' || text[i + 1] != L'=')
            continue;
        const wchar_t leg = i + 2 < text.size() ? text[i + 2] : L'\0';
        text[i] = L'X';
        if (leg == L'a' || leg == L'b' || leg == L'c') {
            text[i + 1] = leg;
            text[i + 2] = L'=';
        } else {
            text.insert(i + 1, 1, L'a');
        }
        i += 2;
    }
}

} // namespace

void CSplitEngineJS::ProcessElement(CDev& element, int /*index*/)
{
    Count(element);
    if (m_bCapital && element.m_nType != CDev::typeTapOff)
        RewriteReference(element);
    if (m_bCapital && element.m_nType == CDev::typeStart && element.GetSubtype() == 9 &&
        element.m_strRef.find(L"AB4") != std::wstring::npos) {
        if (AddAccessories(30, 1, L""))
            element.SetProp(L"POS1", L"07" + m_run.GetPartReference(30));
    }
    if (element.m_nType == CDev::typeKit && element.m_nPlaced == 2)
        CheckAbsorbedPiece(element);
    if (element.m_nType == CDev::typeBranch2)
        m_nEnds -= 1;
    else if (element.m_nType == CDev::typeBranch3)
        m_nEnds -= 2;
}

void CSplitEngineJS::Count(CDev& element)
{
    const int subtype = element.GetSubtype();
    if (element.m_nType == CDev::typeStart) {
        if (subtype == 0) {
            ++m_nEnds;
        } else if (subtype == 1) {
            ++m_nEnds;
            if (m_bCapital) {
                m_run.GetBill().RemoveReference(element.m_strRef, 1);
                element.m_strRef = RemarkText(kJsEndInKitText);
                element.m_bInBom = 0;
                --m_nFeeds;
            }
        } else if (m_bCapital && (subtype == 2 || subtype == 3 || subtype == 5 || subtype == 8 || subtype == 9)) {
            ++m_nFeeds;
        }
    } else if (m_bCapital && element.m_nType == CDev::typeSpecial && subtype == 3) {
        m_nFeeds += 2;
        --m_nEnds;
    }
    m_nSpk += m_run.JointNeedsSpk(element);
}

void CSplitEngineJS::RewriteReference(CDev& element)
{
    using namespace std::string_view_literals;
    // A reference without a rating code to expand stays as it is; the riser
    // rewriting below touches no character of the code, so the test can
    // read the element's own text.
    if (!m_run.HasRatingCode(element.m_strRef))
        return;
    const int form = RewriteForm(element);
    CBillOfMaterials& bill = m_run.GetBill();
    if (const std::wstring* known = KnownRewrite(element.m_strRef, element.m_nType, form)) {
        bill.RemoveReference(element.m_strRef, 1);
        element.m_strRef = *known;
        m_run.AddGridLine(element.m_strRef, 1);
        return;
    }
    // Room for the current in amperes and the parameter names, which
    // lengthen the text, so that the rewriting reallocates nothing.
    std::wstring r;
    r.reserve(element.m_strRef.size() + 32);
    r = element.m_strRef;
    if (element.m_nType == CDev::typeKit && form == kRiserForm && IsAt(r, 5, L"ET4AF"))
        r.replace(5, 2, L"CM");
    m_run.ExpandRatingCode(r);
    bill.RemoveReference(element.m_strRef, 1);
    const std::size_t p = IsAt(r, 3, L"1000") ? 7 : 6;
    bool readSide = false;
    if (At(r, p) == L'D')
        RewriteDims(element, r, p, readSide);
    if (r.find(L"ET4A"sv) != std::wstring::npos)
        ReplaceFirst(r, L"ET4A"sv, form != kOtherForm ? L"CM4A"sv : L"ET43A"sv);
    if (element.m_nType == CDev::typeElbow && r.find(L",x="sv) != std::wstring::npos) {
        ReplaceFirst(r, L"41A "sv, L"41F "sv);
        ReplaceFirst(r, L"42A "sv, L"42F "sv);
        ReplaceFirst(r, L"43A "sv, L"43F "sv);
    }
    if (m_run.IsJsc() && m_nRating < 800 &&
        (qlm::StartsWith(r, L"JSC800ET4AF") || qlm::StartsWith(r, L"JSC800CM4AF")))
        r.replace(0, 6, L"JSC630");
    // Parameter names of the catalogue: "A=", "B=", "C=" and the offsets
    // "Xa=", "Xb=", "Xc=" (a reference without parameters has none).
    if (r.find(L'=') != std::wstring::npos) {
        NameParameters(r);
        for (const wchar_t letter : {L'a', L'b', L'c'})
            AddOffsetComplement(r, letter);
    }
    if (!readSide)
        m_rewrites[element.m_strRef].push_back({element.m_nType, form, r});
    element.m_strRef = std::move(r);
    m_run.AddGridLine(element.m_strRef, 1);
}

const std::wstring* CSplitEngineJS::KnownRewrite(const std::wstring& reference, int type, int form) const
{
    const auto found = m_rewrites.find(reference);
    if (found == m_rewrites.end())
        return nullptr;
    for (const CRewrite& rewrite : found->second)
        if (rewrite.m_nType == type && rewrite.m_nForm == form)
            return &rewrite.m_strRef;
    return nullptr;
}

void CSplitEngineJS::RewriteDims(CDev& element, std::wstring& r, std::size_t p, bool& readSide) const
{
    using namespace std::string_view_literals;
    bool found = false;
    const int a = ParamValue(r, L"a=", found);
    const int b = ParamValue(r, L"b=", found);
    const int c = ParamValue(r, L"c=", found);
    std::wstring key = r;
    if (!ReplaceFirst(key, L"1000D"sv, L"99D"sv))
        ReplaceFirst(key, L"0D"sv, L"D"sv);
    key.resize(qlm::ref::kLength, L' ');
    const CSplitRow* row = m_run.LookUpSplitRow(key);
    int low = -1;
    int high = -1;
    if (row)
        CRun::ParseRange(row->m_strLeg[0], low, high);
    const int t = low == 200 && At(r, p + 2) == L'C' ? 165 : low;
    std::wstring z;
    bool step43 = true;
    if (At(r, p + 1) == L'L') {
        if (ReplaceFirst(r, L"4B "sv, L"43B"sv)) {
            // the "43A" step follows
        } else if (a == t && t == b) {
            if (const std::size_t at = r.find(L"4A "sv); at != std::wstring::npos) {
                r.erase(at + 3);
                z = L"401";
            }
            step43 = false;
        } else if (a <= 0) {
            step43 = false;
        } else if (m_bFamilyA) {
            if (r.find(L"DLC"sv) != std::wstring::npos) {
                const int parent = element.GetParentPort();
                int port = -1;
                for (int q = 0; q < CDev::kPorts && port < 0; ++q)
                    if (q != parent && element.m_pNeighbour[static_cast<std::size_t>(q)])
                        port = q;
                const int side = port >= 0 ? m_run.GetConnectionSide(element, port, -1, 0) : 0;
                readSide = true;
                ReplaceFirst(r, L"DLC"sv, side == 1 ? L"DLL"sv : L"DLR"sv);
            }
            if (a == low) {
                z = L"41A";
            } else if (b == low) {
                z = L"42A";
            } else if (ReplaceFirst(r, L"DLL"sv, L"DLR"sv)) {
                if (a != b)
                    ReplaceFirst(r, qlm::FormatText(L"a=%d,b=%d", a, b), qlm::FormatText(L"a=%d,b=%d", b, a));
                bool offset = false;
                const int f = ParamValue(r, L"x=a", offset);
                if (offset) {
                    ReplaceFirst(r, qlm::FormatText(L"x=a%d", f), qlm::FormatText(L"x=b%d", a - f));
                } else {
                    const int g = ParamValue(r, L"x=b", offset);
                    if (offset)
                        ReplaceFirst(r, qlm::FormatText(L"x=b%d", g), qlm::FormatText(L"x=a%d", b - g));
                }
            }
        }
    } else {
        const int u = low == 250 && r.find(L"DM"sv) != std::wstring::npos ? 200 : low;
        if (a == low && c == u)
            z = L"41A";
    }
    if (step43 && a > 0 && (!m_bFamilyA || z.empty()))
        z = L"43A";
    if (!z.empty())
        ReplaceFirst(r, L"4A "sv, z);
    else if (At(r, p + 1) != L'T' && At(r, p + 1) != L'X')
        ReplaceFirst(r, L"40 "sv, L"401"sv);
}

void CSplitEngineJS::CheckAbsorbedPiece(CDev& piece)
{
    const int limit = m_bCapital ? 300 : 450;
    const CDev* next = split::Neighbour(&piece, piece.m_nEntryPort);
    int c = next && next->m_nType == CDev::typeElbow ? next->m_nLength : 0;
    const CDev* before = piece.GetParent();
    if (before && before->m_nType == CDev::typeElbow && piece.m_nLength > 0 && piece.m_nLength < limit)
        c = piece.m_nLength;
    if (c <= 0 || c >= limit)
        return;
    AddRemark(&piece, kRemarkNearElbow, L"CF", limit - c, 1);
    const std::uint32_t unknown = split::UnknownColour();
    split::SetBoxStyle(piece, CDev::kBodySlot, unknown);
    split::SetBoxStyle(piece, CDev::kBodySlot + 1, unknown);
}
