// JR made-to-measure parameters, pricing expressions, straight variants,
// the length of joined references and the unit masses of references.

#include "ranges/CRunJR.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/LinearWeights.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"
#include "runs/CHousingRow.h"
#include "runs/CSplitRow.h"
#include "runs/RunSeams.h"

#include <algorithm>
#include <initializer_list>

using qlm::ref::At;
using qlm::ref::Param;

namespace {

// Reads dimensions out of split rows and turns them into parameter text, lengths and masses.
// GetMadeToMeasureParams and GetRefMass both shorten a reference to the key of FindSplitRow and
// read the row's legs as low and high limits. GetRefMass first tries the joined form through
// JoinedRefLengthJR, then the article's own mass, and last a weight per metre times a length
// worked out from the legs and the given parameters. GetRefFormula and GetRefVariant stand apart
// from this path.
struct Leg {
    int low = -1;
    int high = -1;
    // A default leg of -1 and -1 is absent, yet it is no range either, so callers testing IsRange
    // treat a missing leg as fixed with an upper length of 0.
    bool Absent() const { return low <= 0; }
    bool Single() const { return low > 0 && low == high; }
    bool IsRange() const { return low != high; }
    int Upper() const { return std::max(high, 0); }
};

Leg ReadLeg(const CSplitRow& row, std::size_t i)
{
    Leg leg;
    CRun::ParseRange(row.m_strLeg[i], leg.low, leg.high);
    return leg;
}

bool IsOneOf(std::wstring_view code, std::initializer_list<std::wstring_view> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The flat bar width of a rating code (variant "A" counts two codes higher).
int FlatBarWidth(int code)
{
    // Each limit belongs to the lower step: code 13 gives 80 and code 14 gives 100.
    if (code <= 10)
        return 60;
    if (code <= 13)
        return 80;
    if (code <= 16)
        return 100;
    if (code <= 20)
        return 160;
    if (code <= 25)
        return 200;
    if (code <= 32)
        return 240;
    if (code <= 40)
        return 350;
    return code <= 50 ? 430 : 510;
}

// x, plus y and z when x is given.
int GivenLength(std::wstring_view params)
{
    // Without an x the result is 0 even if y or z is present, which callers read as no length
    // given.
    bool hasX = false;
    const int x = Param(params, L"x=", &hasX);
    return hasX ? x + Param(params, L"y=") + Param(params, L"z=") : 0;
}

// The reference up to its first blank.
std::wstring_view Proper(std::wstring_view reference) { return reference.substr(0, reference.find(L' ')); }

} // namespace

// Returns the parameter list for a reference whose legs are fixed, or an empty text when the
// reference does not qualify, a needed leg is a range or the element code has no rule here.
std::wstring CRunJR::GetMadeToMeasureParams(const std::wstring& reference)
{
    std::wstring proper = reference;
    std::wstring neutral;
    std::wstring others;
    if (const std::size_t equals = reference.find(L'='); equals != std::wstring::npos) {
        // The parameters start after the last blank before the first "=". When there is no such
        // blank the whole text is parameters, the proper part is empty and the size test below
        // ends the call.
        const std::size_t blank = reference.rfind(L' ', equals);
        proper = blank == std::wstring::npos ? std::wstring() : reference.substr(0, blank);
        std::wstring params = blank == std::wstring::npos ? reference : reference.substr(blank + 1);
        params.erase(0, params.find_first_not_of(L' ') == std::wstring::npos ? params.size()
                                                                             : params.find_first_not_of(L' '));
        // A leading "n=" is set apart because it has to come first in the result, ahead of the
        // computed values, while the other given parameters go last.
        if (qlm::StartsWith(params, L"n=")) {
            const std::size_t comma = params.find(L',');
            neutral = params.substr(0, comma);
            others = comma == std::wstring::npos ? std::wstring() : params.substr(comma + 1);
        } else {
            others = params;
        }
    }
    const wchar_t variant = At(proper, 2);
    if (proper.size() < 10 || !qlm::StartsWith(proper, L"JR") || (variant != L'A' && variant != L'C'))
        return {};
    // The key leaves out characters 5 and 6, the last two digits of the rating: "JRC1600ER39"
    // becomes "JRC16ER39". The element code then sits at 5 and 6 and its two digits at 7 and 8.
    std::wstring key = proper.substr(0, 5) + std::wstring(qlm::ref::Mid(proper, 7, 5)) + std::wstring(12, L' ');
    key.resize(qlm::ref::kLength, L' ');
    const CSplitRow row = FindSplitRow(key);
    const Leg one = ReadLeg(row, 0);
    const Leg two = ReadLeg(row, 1);
    std::wstring text;
    if (one.Single()) {
        const int h = one.low;
        if (two.Absent()) {
            const wchar_t kind = key[8];
            // For "JRC16ER39" with a first leg of 300 the text is z=300,p=100,q=100,u=70,v=100.
            // There is no r because key[7] is "3"; a "5" there would add both r and s.
            if (key[5] == L'E' && (key[6] == L'L' || key[6] == L'R') && (kind == L'1' || kind == L'9')) {
                const int o = kind == L'9' ? 100 : 115;
                text = qlm::FormatText(L"z=%d,p=%d,q=%d", h, o, o);
                if (key[7] != L'3')
                    text += qlm::FormatText(L",r=%d", o);
                if (key[7] == L'5')
                    text += qlm::FormatText(L",s=%d", o);
                text += qlm::FormatText(L",u=%d", kind == L'9' ? 70 : 150);
                // Code 12 gives 80 for variant C, but counts as 14 for variant A and gives 100.
                const int code = qlm::TextToInt(key.substr(3, 2)) + (variant == L'A' ? 2 : 0);
                text += qlm::FormatText(L",v=%d", FlatBarWidth(code));
            }
        } else if (two.Single()) {
            text = qlm::FormatText(L"x=%d,y=%d", h, two.low);
            const Leg three = ReadLeg(row, 2);
            // Two legs alone are enough just for codes starting with L or F; for the others a
            // missing third leg drops the whole text.
            if (three.Absent()) {
                if (key[5] != L'L' && key[5] != L'F')
                    text.clear();
            } else if (three.Single()) {
                text += qlm::FormatText(L",z=%d", three.low);
            } else {
                text.clear();
            }
        }
    }
    if (text.empty())
        return text;
    if (!neutral.empty())
        text = neutral + L"," + text;
    if (!others.empty())
        text += L"," + others;
    return text;
}

std::optional<std::wstring> CRunJR::GetPriceFormula(const std::wstring& reference) const
{
    return CRun::GetPriceFormula(reference);
}

// The pointer refers to a member buffer, so the next successful call overwrites the text; copy it
// if it must last longer. Null means there is no formula.
const std::wstring* CRunJR::GetRefFormula(const std::wstring& reference)
{
    const std::optional<std::wstring> formula = CRun::GetPriceFormula(reference);
    if (!formula)
        return nullptr;
    m_strPriceBuffer = *formula;
    return &m_strPriceBuffer;
}

std::wstring CRunJR::GetRefVariant(const CDev& element, int variant) const
{
    if (variant == element.GetVariant())
        return element.m_strRef;
    const std::wstring& reference = element.m_strRef;
    const bool joined = IsJoinedReference(reference) != 0;
    const int length = element.GetChainLength(-1, 0);
    // Besides the element's own variant, only variant 0 of an "ET" straight of 2000 or 4000 has a
    // reference. It differs in the digit after the code, which takes the first character of
    // Neutral.
    if ((length != 4000 && length != 2000) || !qlm::ref::IsAt(reference, joined ? 16 : 7, L"ET") || variant != 0)
        return {};
    std::wstring result = reference;
    const std::wstring neutral = RunText(L"Neutral");
    if (!neutral.empty())
        qlm::ref::Put(result, joined ? 8 : 9, neutral.front());
    return result;
}

// Returns -1 when the reference is not a joined JR one. A result of 0 is different: the reference
// is joined but gives no length, and GetRefMass still takes the joined path.
int JoinedRefLengthJR(std::wstring_view reference)
{
    if (!CRun::IsJoinedReference(reference) || At(reference, 1) != L'R')
        return -1;
    const std::size_t blank = reference.find(L' ');
    const std::wstring_view params = blank == std::wstring_view::npos ? std::wstring_view() : reference.substr(blank);
    long long length = GivenLength(params);
    const std::wstring_view code = qlm::ref::Mid(reference, 16, 2);
    // Elbow codes add their further parameters: x=300,y=200,p=100,q=100 makes 700, where another
    // code would make 500.
    if (code == L"ER" || code == L"EL")
        for (const wchar_t* key : {L"p=", L"q=", L"r=", L"s=", L"u="})
            length += Param(params, key);
    return static_cast<int>(std::clamp<long long>(length, 0, 2000000000));
}

// Returns -1 when no mass can be told. The article's own mass is the result for several kinds of
// element whose length cannot be used.
int CRunJR::GetRefMass(const std::wstring& reference, qlm::CDbfTable* table, CDbfField* keyField,
                       CDbfField* massField)
{
    if (m_nState == 0)
        return -1;
    const std::wstring_view proper = Proper(reference);
    const std::size_t blank = reference.find(L' ');
    const std::wstring params = blank == std::wstring::npos ? std::wstring() : reference.substr(blank);
    // Conductor digits are held between 3 and 5: "1" counts as 3, "7" as 5, and a character that
    // is no digit as 3.
    auto conductor = [](wchar_t digit) { return std::clamp(digit >= L'0' && digit <= L'9' ? digit - L'0' : 3, 3, 5); };
    auto perMetre = [&](wchar_t digit, bool second) {
        return GetWeightPerMetre(qlm::ref::Mid(reference, 0, 3), qlm::TextToInt(qlm::ref::Mid(reference, 3, 4)),
                                 conductor(digit) + (second ? 10 : 0));
    };

    if (const int joined = JoinedRefLengthJR(reference); joined >= 0) {
        int w = CRun::GetRefMass(reference.substr(0, 12), table, keyField, massField);
        if (w < 1)
            w = perMetre(At(reference, 8), At(reference, 7) == L'F');
        if (w < 1)
            return -1;
        // The weight is per metre and the length in millimetres; fractions are dropped, so 25 over
        // 1500 gives 37.
        return static_cast<int>(w * 0.001 * joined);
    }

    const int article = CRun::GetRefMass(std::wstring(proper), table, keyField, massField);
    if (article < 0)
        return -1;
    std::wstring code;
    // The code is taken from the first character after the digits, so both the short form with two
    // digits and the long one with four are read.
    const std::size_t letter = reference.find_first_not_of(L"0123456789", 3);
    if (letter != std::wstring::npos && letter >= 5 && letter <= 7)
        code = std::wstring(qlm::ref::Mid(reference, letter, 2));
    if (proper.size() < 10 || !qlm::StartsWith(proper, L"JR"))
        return article;

    std::wstring key = std::wstring(proper.substr(0, 5)) + std::wstring(proper.substr(7)) + std::wstring(17, L' ');
    key.resize(qlm::ref::kLength);
    const CSplitRow row = FindSplitRow(key);
    if (row.m_strPartRef.empty())
        return code == L"YA" ? article : -1;

    const Leg one = ReadLeg(row, 0);
    const Leg two = ReadLeg(row, 1);
    long long length = one.Upper() + two.Upper();
    bool fixed = !one.IsRange() && !two.IsRange();
    // Codes starting with C, T or Z have a third leg that counts towards the length and can also
    // make the element variable.
    if (key[5] == L'C' || key[5] == L'T' || key[5] == L'Z') {
        const Leg three = ReadLeg(row, 2);
        length += three.Upper();
        if (three.IsRange())
            fixed = false;
    }
    if (fixed) {
        if (IsOneOf(code, {L"DB", L"TP", L"TN", L"TO", L"RU", L"RT"}))
            return article;
    } else {
        // For variable elements the low limit of the sixth leg, when there is one, replaces the
        // sum of upper limits. Given parameters can then only shorten it: with 1000 so far,
        // x=300,y=200 gives 500, but a total of 1200 is ignored.
        if (const Leg six = ReadLeg(row, 5); six.low > 0)
            length = six.low;
        if (const int given = GivenLength(params); given > 0 && given < length)
            length = given;
    }
    if (length < 0)
        return article;
    const int w = perMetre(key[7], !code.empty() && code.front() == L'F');
    if (w == 0)
        return -1;

    if (code == L"ER" || code == L"EL") {
        // EL kinds are shifted by 10 to keep them apart from ER: digit 4 is 4 for ER and 14 for
        // EL. Anything but a digit gives -1 and ends in the default case.
        const int u = At(key, 8) >= L'0' && At(key, 8) <= L'9' ? key[8] - L'0' + (code == L"EL" ? 10 : 0) : -1;
        if (u == 9)
            return article;
        const CHousingRow housing = GetHousing(key.substr(3, 2));
        const int wide = housing.m_nWidth;
        const int high = housing.m_nHeight;
        if (wide == 0 || high == 0)
            return -1;
        auto p = [&](const wchar_t* name) { return static_cast<long long>(Param(params, name)); };
        const long long t = p(L"t=");
        const long long v = p(L"v=");
        const int n = conductor(key[7]);
        // The leg length is discarded here and rebuilt from the parameters. Kind 1 with p=115,
        // q=115, t=200, u=150, z=300 and no r or s makes 115 + 115 + 100 + 200 + 150 + 300 - 156 =
        // 824.
        length = p(L"p=") + p(L"q=") + p(L"r=") + p(L"s=") + 100;
        length += IsOneOf(std::to_wstring(u), {L"3", L"5", L"6", L"7", L"8", L"14", L"15"}) ? v : t;
        long long d = 0;
        long long e = 0;
        switch (u) {
        case 1:
        case 2: d = 156; break;
        case 3: d = t + (n == 5 ? 125 : 85); break;
        case 4: d = v + 95; e = 50; break;
        case 5: d = t + (n == 5 ? 140 : 100); e = 50; break;
        // With four conductors, t = 10 and a housing 100 by 130, d is 280 and e is 20 + 168 - 100
        // + 38 = 126.
        case 6: d = std::min<long long>(high + t + 140, 480); e = (n - 2) * t + 42 * n - wide + 38; break;
        case 7:
        case 8: d = std::min(high + 100, 370); break;
        case 11:
        case 12: e = 80; break;
        case 13:
        case 14:
        case 15: e = 50; break;
        default: break;
        }
        length += e + p(L"u=") + p(L"z=") - d;
    }
    // The deduction d can exceed the sum when parameters are missing; the article's own mass is
    // then used.
    if (length < 0)
        return article;
    // The product is formed in 64 bits before the division, so a long element cannot overflow it,
    // and the clamp makes the result fit an int.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(w) * length / 1000, 0, 2000000000));
}
