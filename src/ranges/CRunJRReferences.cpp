// JR part references: the prefix, element references in template form,
// accessory references by part kind and the catalogue form with the current
// in amperes and the neutral parameter.

#include "ranges/CRunJR.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"
#include "runs/CDevTypeRow.h"
#include "runs/CHousingRow.h"
#include "runs/CRangeTables.h"

using qlm::ref::At;
using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

// Builds JR references in two steps. BuildElementReference and GetPartReference first write a
// template, with a two-digit rating or the marks "?!" where housing sizes belong; NormalizeRating
// then turns it into the catalogue form, with four digits and the neutral parameter. FillRefPrefix
// supplies the characters common to the run. A ReferenceBasis carries the prefix and neutral
// values worked out once, so that many references can be built without reading the properties
// again.
constexpr std::size_t kPartLimit = 39;
constexpr std::wstring_view kNoNeutral = L"ZZZZZZZZZZZZZZZZ";
constexpr std::wstring_view kGroupMark = L" \nGroup";

// Wraps into 0 to 9 for negative values too: 12 gives "2" and -3 gives "7".
wchar_t Digit(int value) { return static_cast<wchar_t>(L'0' + ((value % 10) + 10) % 10); }

// The decimal number at the start of the view (0 when it starts otherwise).
int LeadingNumber(std::wstring_view text)
{
    long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            break;
        value = value * 10 + (c - L'0');
    }
    return static_cast<int>(value);
}

// Where the group suffix starts (the text's size without one). A reference
// holds many blanks but rarely a line break: the break is looked for first.
std::size_t FindGroupMark(std::wstring_view text)
{
    const std::wstring_view tail = kGroupMark.substr(1);
    // The search starts at 1 so that there is always a character before the match to test. The
    // result is the position of the blank, not of the line break.
    for (std::size_t at = text.find(tail, 1); at != std::wstring_view::npos; at = text.find(tail, at + 1))
        if (text[at - 1] == kGroupMark.front())
            return at - 1;
    return text.size();
}

// Steps a rating in amperes up to the next one. Values that are not listed, 6300 among them, come
// back unchanged.
int NextSize(int current, wchar_t variant)
{
    switch (current) {
    case 800: return 1000;
    case 1000: return variant == L'A' ? 1250 : 1350;
    case 1200:
    case 1250:
    case 1300:
    case 1350: return 1600;
    case 1600: return 2000;
    case 2000: return 2500;
    case 2500: return 3200;
    case 3200: return 4000;
    case 4000: return 5000;
    case 5000: return 6300;
    default: return current;
    }
}

} // namespace

int CRunJR::Rating() const { return RunNumber(L"Calibre"); }

int CRunJR::Conductors() const { return RunNumber(L"Neutral"); }

bool CRunJR::IsBig() const
{
    const int rating = Rating();
    // Rating 50 counts as big only when IsJra() holds; 63 does for each variant.
    return rating == 63 || (rating == 50 && IsJra());
}

// A missing property reads as 0, so callers cannot tell it from a property that holds 0.
int CRunJR::RunNumber(std::wstring_view name) const
{
    const std::wstring* value = GetProp(name);
    return value ? qlm::TextToInt(*value) : 0;
}

std::wstring CRunJR::RunText(std::wstring_view name) const
{
    const std::wstring* value = GetProp(name);
    return value ? *value : std::wstring();
}

void CRunJR::FillRefPrefix(std::wstring& reference) const
{
    CRun::FillRefPrefix(reference);
    using namespace std::string_view_literals;
    // Position 7 is overwritten even if the base prefix has filled it, so this must follow the
    // base call.
    if (const std::wstring* neutral = GetProp(L"Neutral"sv); neutral && !neutral->empty())
        Put(reference, 7, neutral->front());
}

// The values are those of the moment of the call; after a change of the run's properties a new
// basis is needed.
CRunJR::ReferenceBasis CRunJR::GetReferenceBasis() const
{
    ReferenceBasis basis;
    basis.prefix = qlm::ref::Blank();
    FillRefPrefix(basis.prefix);
    using namespace std::string_view_literals;
    if (const std::wstring* neutral = GetProp(L"Neutral"sv); neutral && !neutral->empty())
        basis.neutral = neutral->front();
    basis.neutralParam = NeutralParam();
    return basis;
}

void CRunJR::BuildElementReference(const CDev& element, std::wstring& reference) const
{
    BuildElementReference(element, reference, nullptr);
}

// A null basis, or a reference longer than its prefix, takes the slower way through FillRefPrefix.
void CRunJR::BuildElementReference(const CDev& element, std::wstring& reference, const ReferenceBasis* basis) const
{
    // Each blank takes what the prefix put over a blank in its place: the
    // same as filling the prefix in, for a reference no longer than it.
    if (basis && reference.size() <= basis->prefix.size()) {
        for (std::size_t i = 0; i < reference.size(); ++i)
            if (reference[i] == L' ')
                reference[i] = basis->prefix[i];
        // FillRefPrefix replaces position 7 whether or not it is blank. The loop above fills
        // blanks only, so the neutral has to be put in separately.
        if (basis->neutral)
            Put(reference, 7, *basis->neutral);
    } else {
        FillRefPrefix(reference);
    }
    // Bends end here with just the prefix filled in; no type row is looked up for them.
    if (CElementType::IsBend(element.m_nType))
        return;
    const int category = ElementTypeToCategory(element.m_nType);
    const int subtype = element.GetSubtype();
    const std::vector<CDevTypeRow>& rows = GetDevTypes();
    bool matched = false;
    // The rows are read from the back, so of several rows matching category and subtype the last
    // one wins. The subtype is compared with the last two digits of SubId: 203 matches 3.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->Id() != category || it->SubId() % 100 != subtype)
            continue;
        Overlay(reference, 0, it->m_strPartRef, true);
        matched = true;
        break;
    }
    if (!matched) {
        // An element without a row gets a head of Z characters in place of a part reference.
        Overlay(reference, 0, kNoNeutral);
        return;
    }
    if (element.m_nType != CDev::typeStart)
        return;
    // The form is bits 20 to 23 of the code, 0 to 15; Digit keeps just the last digit of the sums
    // below.
    const int form = static_cast<int>((element.m_nCode >> 20) & 0xF);
    if (subtype == 2 || subtype == 3 || subtype == 6) {
        // The digit is normally 1 + form, or 3 + form for subtype 3, so form 2 gives "3" or "5".
        // Two cases differ: form 1 without an ENTRAX value gives "1" instead of "2", and form 3 of
        // subtype 2 gives "7" instead of "4".
        wchar_t c = Digit(1 + form);
        const std::wstring* entrax = element.GetProp(L"ENTRAX");
        if (subtype == 3)
            c = Digit(3 + form);
        else if (form == 1 && (!entrax || entrax->empty()))
            c = L'1';
        if (subtype == 2 && form == 3)
            c = L'7';
        Put(reference, 8, c);
    } else if (subtype == 1) {
        // These are the marks that NormalizeRating replaces for variant B: the pair at 3 by the
        // housing height, the pair at 7 by a tenth of its width.
        Put(reference, 3, L'?');
        Put(reference, 7, L'?');
        Put(reference, 4, L'!');
        Put(reference, 8, L'!');
    }
}

// Gives "n=" and the value of the option named like the run's Neutral, with its blanks removed.
// The result is empty when there are no tables or no option fits; of equal names the last wins.
std::wstring CRunJR::NeutralParam() const
{
    const CRangeTables* tables = GetRangeTables();
    if (!tables)
        return {};
    const std::wstring* value = GetProp(L"Neutral");
    const std::wstring_view neutral = value ? std::wstring_view(*value) : std::wstring_view();
    const auto& options = tables->m_arrNeutrals;
    for (auto it = options.rbegin(); it != options.rend(); ++it) {
        if (qlm::TrimmedView(it->first) != neutral)
            continue;
        std::wstring param = L"n=";
        param.reserve(2 + it->second.size());
        for (const wchar_t c : it->second)
            if (c != L' ')
                param += c;
        return param;
    }
    return {};
}

int CRunJR::NormalizeRating(std::wstring& reference, int nextSize) const
{
    return NormalizeRating(reference, nextSize, nullptr);
}

// The result is built in a separate text, so a refused reference is left exactly as it was.
int CRunJR::NormalizeRating(std::wstring& reference, int nextSize, const ReferenceBasis* basis) const
{
    std::wstring result;
    if (NormalizeRating(reference, result, nextSize, basis) != 1)
        return 0;
    reference = std::move(result);
    return 1;
}

// The two texts must be different objects, because result is cleared while reference is still
// being read. When 0 is returned, result may be empty or half built.
int CRunJR::NormalizeRating(const std::wstring& reference, std::wstring& result, int nextSize,
                            const ReferenceBasis* basis) const
{
    const wchar_t variant = At(reference, 2);
    if (reference.size() <= 4 || (variant != L'A' && variant != L'B' && variant != L'C'))
        return 0;
    // The input is in template form, with two rating digits at 3 and 4: "JRA08ET31" reads 8 and
    // gives 800. A number above 99 is refused.
    int current = LeadingNumber(qlm::ref::Mid(reference, 3, 3)) * 100;
    if (current == 0 && variant == L'B')
        current = Rating() * 100;
    // This bound keeps the number within four digits, even after the step up or the 50 added
    // below.
    if (current > 9900 || current < 0)
        return 0;
    // The two-digit codes 12 and 13 stand for 1250 in variant A and 1350 in variant C. The 50 is
    // added only without a step up, since NextSize accepts 1200 and 1300 as they are.
    if (nextSize != 0)
        current = NextSize(current, variant);
    else if (qlm::ref::IsAt(reference, 2, L"A12") || qlm::ref::IsAt(reference, 2, L"C13"))
        current += 50;

    // The result is built in one text: the first three characters, the
    // number, and everything from index 5 on.
    result.clear();
    result.reserve(reference.size() + 16);
    result.append(reference, 0, 3);
    if (variant == L'B') {
        if (!qlm::ref::IsAt(reference, 3, L"?!"))
            return 0;
        // For rating 8 with a housing 100 wide and 130 high, "JRB?!EM?!" becomes "JRB0130EM10".
        // Two characters turn into four at the front, so the second mark moves from 7 to 9, which
        // is rest + 2.
        const CHousingRow housing = GetHousing(qlm::ref::ZeroPadded(current / 100, 2));
        result += qlm::ref::ZeroPadded(housing.m_nHeight, 4);
        const std::size_t rest = result.size();
        result.append(reference, 5);
        if (reference.size() > 8 && qlm::ref::IsAt(reference, 7, L"?!"))
            Overlay(result, rest + 2, qlm::ref::ZeroPadded(housing.m_nWidth / 10, 2).substr(0, 2));
    } else {
        // 0 to 9950 here: four digits, as ZeroPadded writes them.
        for (int unit = 1000; unit > 0; unit /= 10)
            result += static_cast<wchar_t>(L'0' + current / unit % 10);
        result.append(reference, 5);
        // Declared outside the expression so that the text outlives it when param refers to it.
        std::wstring own;
        const std::wstring& param = basis ? basis->neutralParam : (own = NeutralParam());
        if (!param.empty()) {
            // The parameter goes before the group suffix, and before the
            // character ahead of the first "=" when there is one.
            const std::size_t group = FindGroupMark(result);
            // Only text ahead of the group suffix is searched. Names before "=" are taken as one
            // letter long: " x=300" with n=X becomes " n=X,x=300".
            const std::size_t equals = std::wstring_view(result).substr(0, group).find(L'=');
            if (equals != std::wstring_view::npos && equals >= 1) {
                result.insert(equals - 1, param);
                result.insert(equals - 1 + param.size(), 1, L',');
            } else {
                result.insert(group, param);
            }
        }
    }
    return 1;
}

std::wstring CRunJR::GetPartReference(int kind)
{
    const CHousingRow housing = GetHousing(std::wstring());
    std::wstring buffer = CRun::GetPartReference(kind);
    if (!buffer.empty()) {
        // A reference from the base class takes precedence over the kinds below. If it cannot be
        // normalized it is returned as it came, without the cut to kPartLimit.
        std::wstring normal = buffer;
        if (NormalizeRating(normal, 0) == 1)
            buffer = normal.substr(0, kPartLimit);
        return buffer;
    }

    buffer = qlm::ref::Blank();
    FillRefPrefix(buffer);
    // Works on a copy, so buffer keeps the template when NormalizeRating refuses it, and that
    // template is then returned.
    auto normalized = [&](int nextSize) {
        std::wstring normal = buffer;
        if (NormalizeRating(normal, nextSize) == 1)
            buffer = normal.substr(0, kPartLimit);
        return buffer;
    };
    const int last = kind % 10;
    switch (kind) {
    case 10: Overlay(buffer, 5, L"YA"); return normalized(0);
    case 11: Overlay(buffer, 0, L"JRB?!EM?!  "); return normalized(0);
    case 12: Overlay(buffer, 5, L"YA"); return normalized(1);
    // Kinds 12, 13 and 14 ask for the next larger rating; for a "?!" template that means the
    // housing of the larger size.
    case 13: Overlay(buffer, 0, L"JRB?!FM?!  "); return normalized(1);
    case 14: Overlay(buffer, 0, L"JRB?!EM?!  "); return normalized(1);
    case 15: Overlay(buffer, 0, L"JRB0000RH1"); return buffer;
    case 16: Overlay(buffer, 0, L"JRB0000MF1"); return buffer;
    case 17: Overlay(buffer, 0, L"JRB0000DA1"); return buffer;
    case 80: Overlay(buffer, 0, L"JRB?!CF?!"); return normalized(0);
    default: break;
    }
    if ((kind >= 21 && kind <= 26) || (kind >= 31 && kind <= 36)) {
        Overlay(buffer, 0, L"JRB0010CR1");
        Put(buffer, 9, Digit(last));
        // The step grows with the housing: 1 below 190, 2 from 190 and 3 from 380. Kind 33 with a
        // height of 200 gives "JRB0020CR3SP".
        int step = 1;
        if (housing.m_nHeight >= 190)
            ++step;
        if (housing.m_nHeight >= 380)
            ++step;
        Put(buffer, 5, Digit(step));
        if (kind >= 31)
            Overlay(buffer, 10, L"SP");
        return buffer;
    }
    if (kind >= 41 && kind <= 47) {
        Overlay(buffer, 0, L"JRB0000YB112");
        // Kinds 41 to 45 give "0040" to "0080" at position 3, while 46 gives "0100" and 47 gives
        // "0120".
        if (last <= 5) {
            Put(buffer, 5, Digit(3 + last));
        } else {
            Put(buffer, 4, L'1');
            if (last == 7)
                Put(buffer, 5, L'2');
        }
        return buffer;
    }
    // Three-digit kinds are read digit by digit, each digit changing its own part of the template.
    // Kind 232 gives "JRB0100YC205T": 2 sets "205", 3 sets "0100" and 2 sets the "T".
    const int h = kind / 100;
    const int t = kind / 10 % 10;
    const int u = kind % 10;
    if (h >= 1 && h <= 3 && t >= 1 && t <= 4 && u >= 1 && u <= 3) {
        Overlay(buffer, 0, L"JRB0060YC110B");
        if (h > 1) {
            Put(buffer, 9, Digit(h));
            Put(buffer, 10, L'0');
            Put(buffer, 11, L'5');
        }
        if (t == 2)
            Put(buffer, 5, L'8');
        else if (t == 3)
            Overlay(buffer, 4, L"10");
        else if (t == 4)
            Overlay(buffer, 4, L"12");
        if (u == 2)
            Put(buffer, 12, L'T');
        else if (u == 3)
            Put(buffer, 12, L'S');
        return buffer;
    }
    // A kind that fits none of the groups has no reference.
    return {};
}
