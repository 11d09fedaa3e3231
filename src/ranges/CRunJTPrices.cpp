// JT pricing expressions, made-to-measure parameters, the lengths of joined
// references and unit masses.

#include "ranges/CRunJT.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/LinearWeights.h"
#include "ranges/ReferenceText.h"
#include "runs/CSplitRow.h"
#include "runs/RunSeams.h"

#include <algorithm>

using qlm::ref::At;
using qlm::ref::Param;

namespace {

// The rating code above a rating in catalogue JTA; null for the last.
const wchar_t* NextRating(int rating)
{
    // The codes have two characters because GetPriceFormula writes them one by one. A rating
    // without a case, such as 13 or 63, gives null and leaves the formula unchanged.
    switch (rating) {
    case 8: return L"10";
    case 10: return L"13";
    case 12: return L"16";
    case 16: return L"20";
    case 20: return L"25";
    case 25: return L"32";
    case 32: return L"40";
    case 40: return L"50";
    case 50: return L"63";
    default: return nullptr;
    }
}

// A reference split at the parameters: the reference part and the
// parameter text (from the last blank before the first "=").
struct SplitReference {
    std::wstring reference;
    std::wstring params;
};

SplitReference SplitParams(const std::wstring& text)
{
    // Without "=" the whole text is the reference; with "=" but no blank before it, the whole text
    // is parameters. "X Y l=500,m=3" splits into "X Y" and "l=500,m=3".
    const std::size_t equals = text.find(L'=');
    if (equals == std::wstring::npos)
        return {text, {}};
    const std::size_t blank = text.rfind(L' ', equals);
    if (blank == std::wstring::npos)
        return {{}, qlm::Trim(text)};
    return {text.substr(0, blank), qlm::Trim(std::wstring_view(text).substr(blank))};
}

// The split-table key of a made-to-measure JT reference: its first five
// characters, five from position 7, then blanks; empty when the reference
// is none.
std::wstring MadeToMeasureKey(const std::wstring& reference)
{
    if (reference.size() <= 9 || !qlm::StartsWith(reference, L"JT") || (reference[2] != L'A' && reference[2] != L'C'))
        return {};
    // Positions 5 and 6, the last two of four rating digits, are left out, so "JTA1000ED41"
    // becomes "JTA10ED41" padded with blanks. From here on, key position i stands for reference
    // position i + 2 when i is 5 or more.
    std::wstring key = reference.substr(0, 5) + std::wstring(qlm::ref::Mid(reference, 7, 5));
    key.resize(qlm::ref::kLength, L' ');
    // Codes starting with "F" share the table rows of other codes: "FT" is looked up as "ET", "FC"
    // as "LC" and "FP" as "LP".
    if (key[5] == L'F') {
        if (key[6] == L'T')
            key[5] = L'E';
        else if (key[6] == L'C' || key[6] == L'P')
            key[5] = L'L';
    }
    return key;
}

// The range of one leg. Single() is also true while both ends are still -1, so a caller that needs
// a real leg must test low as well. Max() counts such a leg as 0.
struct JtLeg {
    int low = -1;
    int high = -1;
    bool Single() const { return low == high; }
    int Max() const { return std::max(high, 0); }
};

JtLeg JtReadLeg(const CSplitRow& row, std::size_t i)
{
    JtLeg leg;
    CRun::ParseRange(row.m_strLeg[i], leg.low, leg.high);
    return leg;
}

// The length the parameters give: "l=", else "a=" + "b=" + "c=".
int ParamsLength(std::wstring_view text)
{
    // "b=" counts only after "a=", and "c=" only after "b=". "a=300,b=400,c=200" gives 900, while
    // "b=400" alone gives 0.
    bool found = false;
    const int l = Param(text, L"l=", &found);
    if (found)
        return l;
    int length = 0;
    if (int a = Param(text, L"a=", &found); found) {
        length = a;
        if (int b = Param(text, L"b=", &found); found) {
            length += b;
            length += Param(text, L"c=");
        }
    }
    return length;
}

bool JtIsOneOf(std::wstring_view code, std::initializer_list<std::wstring_view> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The weight per metre of a reference's range and current (the four
// characters from 3) for the conductor code of a neutral digit.
int WeightPerMetre(std::wstring_view reference, wchar_t neutral)
{
    return GetWeightPerMetre(qlm::ref::Mid(reference, 0, 3), qlm::TextToInt(qlm::ref::Mid(reference, 3, 4)),
                             qlm::ref::ConductorCode(neutral));
}

// The split-table key of a reference for its mass: the made-to-measure key
// of the reference without a trailing "G", with the straight and elbow
// codes read as their plain forms.
std::wstring MassKey(const std::wstring& reference)
{
    // The "G" must go before the key is built, or it could end up among the five characters copied
    // from position 7.
    std::wstring bare = qlm::TrimRight(reference);
    if (!bare.empty() && bare.back() == L'G')
        bare.pop_back();
    std::wstring key = MadeToMeasureKey(bare);
    // MadeToMeasureKey has already turned "FT", "FC" and "FP" into their "E" and "L" forms, so
    // these tests cover them too.
    if (!key.empty() && key[5] == L'E') {
        if (key[6] == L'D')
            key[10] = L' ';
        else if (key[6] == L'H')
            key[9] = L'0';
        else if (key[6] == L'L')
            key[9] = L' ';
    } else if (!key.empty() && key[5] == L'L' && key[8] == L'E') {
        key[8] = L'D';
    }
    return key;
}

// What a made-to-measure elbow adds to its legs: the bend of an "ER" part
// from its "p=" .. "s=" or "j=", "k=", "m=" values, the offset of an "EL"
// part; 0 for other codes.
int BendLength(std::wstring_view code, std::wstring_view key, std::wstring_view params, int conductor)
{
    // Works on integers throughout and divides by the conductor code, so the caller must rule out
    // a code of 0 first.
    if (code == L"ER") {
        int bend = 0;
        if (key[8] == L'7') {
            bend = std::clamp(Param(params, L"p=") + Param(params, L"q=") + Param(params, L"r=") + Param(params, L"s="),
                              480, 2400);
        } else {
            // With "j=" and "m=" both given, k counts twice: once whole and once as two halves
            // that add up to k even when it is odd. For j=k=m=115 the sum is 115 + 172 + 173 =
            // 460, and with conductor code 4 the result is 200 + 115 = 315.
            const int k = Param(params, L"k=");
            bend = k;
            bool found = false;
            if (const int j = Param(params, L"j=", &found); found)
                bend += k / 2 + j;
            if (const int m = Param(params, L"m=", &found); found)
                bend += k - k / 2 + m;
            bend = std::clamp(bend, 240, 750);
        }
        return 200 + bend / conductor;
    }
    if (code == L"EL") {
        // The sum is held between 480 and 2400 before the division; digits other than 5 use a
        // fixed length.
        if (key[8] == L'5')
            return std::clamp(2 * Param(params, L"e=") + Param(params, L"n="), 480, 2400) / conductor + 200;
        return 1830;
    }
    return 0;
}

} // namespace

std::optional<std::wstring> CRunJT::GetPriceFormula(const std::wstring& reference) const
{
    std::optional<std::wstring> formula = CRun::GetPriceFormula(reference);
    const wchar_t* next = IsJta() ? NextRating(Rating()) : nullptr;
    if (!formula || !next)
        return formula;
    std::wstring& text = *formula;
    // Each "JT0" in the formula has the two characters after it overwritten with the next rating.
    // With rating 25 they become "32"; the "JT0" itself stays.
    for (std::size_t at = text.find(L"JT0"); at != std::wstring::npos; at = text.find(L"JT0", at + 3)) {
        qlm::ref::Put(text, at + 3, next[0]);
        qlm::ref::Put(text, at + 4, next[1]);
    }
    return formula;
}

const std::wstring* CRunJT::GetRefFormula(const std::wstring& reference)
{
    // Calls the base class directly, so the text keeps its own rating and skips the rewriting in
    // CRunJT::GetPriceFormula.
    std::optional<std::wstring> formula = CRun::GetPriceFormula(reference);
    if (!formula)
        return nullptr;
    // The member keeps the text alive for the returned pointer; the next successful call replaces
    // it.
    m_strRefFormula = std::move(*formula);
    return &m_strRefFormula;
}

std::wstring CRunJT::GetMadeToMeasureParams(const std::wstring& reference)
{
    const SplitReference parts = SplitParams(reference);
    const std::wstring key = MadeToMeasureKey(parts.reference);
    if (key.empty())
        return {};
    const CSplitRow row = FindSplitRow(key);
    const JtLeg a = JtReadLeg(row, 0);
    const JtLeg b = JtReadLeg(row, 1);
    const JtLeg c = JtReadLeg(row, 2);
    std::wstring text;
    // Parameters can be proposed only when the table leaves no choice: the first leg must be one
    // fixed positive length. A leg with a real range leads to an empty text, since the length is
    // then open.
    if (a.low > 0 && a.Single()) {
        if (b.low <= 0) {
            if (key[5] == L'E') {
                if (key[6] == L'R' && key[8] == L'1') {
                    // An "ER" part also needs its bend values, preset to 115; "m=" is left out
                    // when the neutral digit in the key is 3.
                    text = qlm::FormatText(L"a=%d,j=115,k=115", a.low);
                    if (key[7] != L'3')
                        text += L",m=115";
                } else if (key[6] == L'L' && key[8] == L'5') {
                    text = qlm::FormatText(L"a=%d", a.low);
                } else {
                    text = qlm::FormatText(L"l=%d", a.low);
                }
            }
        } else if (b.Single()) {
            text = qlm::FormatText(L"a=%d,b=%d", a.low, b.low);
            // A third leg must be fixed as well. Without one, two legs are enough only for codes
            // starting with "L"; for others the text is cleared.
            if (c.low > 0)
                text = c.Single() ? text + qlm::FormatText(L",c=%d", c.low) : std::wstring();
            else if (key[5] != L'L')
                text.clear();
        }
    }
    // The caller's own parameters are added only to a proposal that exists; alone they give an
    // empty result.
    if (!text.empty() && !parts.params.empty())
        text += L"," + parts.params;
    return text;
}

int JoinedRefLengthJT(std::wstring_view reference)
{
    // The result -1 means that this is no joined JT reference, which GetRefMass uses to tell it
    // from a joined one whose length is 0.
    if (!CRun::IsJoinedReference(reference) || At(reference, 1) != L'T')
        return -1;
    const std::wstring_view code = qlm::ref::Mid(reference, 16, 2);
    int length = ParamsLength(reference);
    const wchar_t digit = At(reference, 18);
    if (code == L"ER") {
        if (digit == L'7') {
            length += Param(reference, L"p=");
        } else {
            const int j = Param(reference, L"j=");
            const int k = Param(reference, L"k=");
            const int m = Param(reference, L"m=");
            // The bend enters as an average over the values: j=k=m=115 gives 460 / 4 = 115, and
            // without "m=" it is (115 + 57 + 115) / 3 = 95.
            length += m >= 1 ? (m + 2 * k + j) / 4 : (k + k / 2 + j) / 3;
        }
        length += 200;
    } else if (code == L"EL") {
        if (digit == L'1' || digit == L'2')
            length += 2050;
        else if (digit == L'5')
            length += Param(reference, L"e=") + 350;
        else
            length += 2090;
    }
    return length;
}

int CRunJT::GetRefMass(const std::wstring& reference, qlm::CDbfTable* table, CDbfField* keyField,
                       CDbfField* massField)
{
    if (m_nState == 0)
        return -1;
    // A joined reference is weighed by length alone. The base class is asked for the first 12
    // characters as a mass per metre; below 1, the weight table is used with the neutral at
    // position 8.
    if (const int joinedLength = JoinedRefLengthJT(reference); joinedLength >= 0) {
        int perMetre = CRun::GetRefMass(reference.substr(0, 12), table, keyField, massField);
        if (perMetre < 1)
            perMetre = WeightPerMetre(reference, At(reference, 8));
        if (perMetre < 1)
            return -1;
        return static_cast<int>(perMetre * 0.001 * joinedLength);
    }

    // The mass of the plain article comes first because it is both the early exit for an unknown
    // article and the answer for fixed parts further down.
    const int article = CRun::GetRefMass(reference.substr(0, reference.find(L' ')), table, keyField, massField);
    if (article < 0)
        return article;
    std::wstring code;
    const std::size_t letter = reference.find_first_not_of(L"0123456789", 3);
    // The two-letter code must follow two to four digits after the three-character range: in
    // "JTA1000ED41" it starts at 7 and is "ED". Elsewhere the code stays empty.
    if (letter != std::wstring::npos && letter >= 5 && letter <= 7)
        code = reference.substr(letter, 2);

    const SplitReference parts = SplitParams(reference);
    const std::wstring key = MassKey(parts.reference);
    const CSplitRow row = key.empty() ? CSplitRow() : FindSplitRow(key);
    // No row means that the part is not made to measure. Only the listed codes then keep the
    // article mass; the others report -1.
    if (row.m_strPartRef.empty()) {
        const std::wstring_view range = qlm::ref::Mid(reference, 0, 3);
        const bool kept = code == L"YA" ||
                          (range == L"JSB" && JtIsOneOf(code, {L"DC", L"SD", L"SE", L"SF", L"SG", L"SM", L"SN"})) ||
                          (range == L"JTB" && JtIsOneOf(code, {L"CB", L"DC", L"HF", L"SD", L"SE"})) ||
                          (range == L"JH0" && JtIsOneOf(code, {L"SD", L"SE"})) || (range == L"JHB" && code == L"SE");
        return kept ? article : -1;
    }

    // The third leg counts only for codes starting with C, T or Z.
    const bool third = key[5] == L'C' || key[5] == L'T' || key[5] == L'Z';
    const JtLeg a = JtReadLeg(row, 0);
    const JtLeg b = JtReadLeg(row, 1);
    const JtLeg c = JtReadLeg(row, 2);
    int length = a.Max() + b.Max() + (third ? c.Max() : 0);
    // Parts of these codes with fixed legs need no calculation, as the article mass already fits
    // them.
    if (a.Single() && b.Single() && (!third || c.Single()) &&
        JtIsOneOf(code, {L"HC", L"DB", L"TP", L"TN", L"AJ", L"SL", L"PL", L"RL", L"GK", L"QL", L"ES"}))
        return article;
    // The sum of the longest legs is the upper limit. With legs up to 1000 and 800, a given length
    // of 1500 is used, but 1900 leaves 1800 in place.
    if (const int given = ParamsLength(parts.params); given > 0 && given < length)
        length = given;
    const int conductor = qlm::ref::ConductorCode(key[7]);
    const int weight = WeightPerMetre(reference, key[7]);
    // This check must stay before BendLength, which divides by the conductor code.
    if (weight == 0 || conductor == 0)
        return -1;
    length += BendLength(code, key, parts.params, conductor);
    // The product is formed in 64 bits so that it cannot overflow before the division: 9000 per
    // metre over 1500 gives 13500.
    int mass = static_cast<int>(static_cast<long long>(weight) * length / 1000);
    // Parts other than "ER" and "EL" also carry the mass of part kind 10 of this run; if its
    // lookup fails or gives 0, nothing is added.
    if (code != L"ER" && code != L"EL") {
        const std::wstring end = qlm::Trim(GetPartReference(10));
        if (const int endMass = end.empty() ? -1 : CRun::GetRefMass(end, table, keyField, massField); endMass > 0)
            mass += endMass;
    }
    return mass;
}
