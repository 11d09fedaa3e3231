// JHF part references: the prefix with its neutral digit and earth and
// treatment codes, the reference of an element, the side parts by kind, the
// straight variants and the clean-up and pattern forms of a buffer.

#include "ranges/CRunJHF.h"

#include "services/TextUtilities.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"

#include <cmath>

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

constexpr std::wstring_view kNoRow = L"ZZZZZZZZZZZZZZZZ";
constexpr std::uint32_t kFeedVariantShift = 20;

// The feed variant a JHF feed unit carries in code bits 20-23 (1 to 6 as
// chosen on the variant page).
int FeedVariant(const CDev& element) { return static_cast<int>((element.m_nCode >> kFeedVariantShift) & 0xF); }

} // namespace

void CRunJHF::FillRefPrefix(std::wstring& reference) const
{
    CRun::FillRefPrefix(reference);
    double x = NeutralNumber();
    // The first rating digit as the catalogue reads it: its character
    // value less that of "0" (a blank gives a negative factor, so 0).
    x *= static_cast<int>(At(reference, 3)) - static_cast<int>(L'0');
    if (!(x > 0.0)) // negative, zero or not a number
        x = 0.0;
    // Any neutral section the catalogue names stays far below this; the
    // guard only keeps a damaged value from overflowing.
    const double whole = std::min(std::ceil(x), 1000.0);
    Put(reference, 7, static_cast<wchar_t>(L'0' + static_cast<int>(whole)));
    // Neither name is one of the run's own fields: the list answers.
    if (const std::wstring* ground = CObjWithProp::GetProp(L"Ground"))
        Overlay(reference, 13, *ground);
    if (const std::wstring* treatment = CObjWithProp::GetProp(L"Treatment"))
        Overlay(reference, 19, *treatment);
    if (reference.size() > 9 && reference.find_first_not_of(L' ', 9) != std::wstring::npos)
        reference[9] = L'A';
}

double CRunJHF::NeutralNumber() const
{
    const std::wstring* neutral = CObjWithProp::GetProp(L"Neutral");
    if (!neutral)
        return 0.0;
    if (!m_neutral || m_neutral->first != *neutral)
        m_neutral.emplace(*neutral, StrToDouble(*neutral));
    return m_neutral->second;
}

int CRunJHF::BuildElementReference(const CDev& element, std::wstring& reference) const
{
    FillRefPrefix(reference);
    const int type = element.m_nType;
    if (CElementType::IsBend(type))
        return type;
    const int subtype = element.GetSubtype();
    const int category = ElementTypeToCategory(type);
    const std::vector<CDevTypeRow>& rows = GetDevTypes();
    int result = 0;
    for (std::size_t i = rows.size(); i-- > 0;) {
        if (rows[i].Id() == category && rows[i].SubId() % 100 == subtype) {
            Overlay(reference, 0, rows[i].m_strPartRef, true);
            result = static_cast<int>(i) + 1;
            break;
        }
    }
    if (type == CDev::typeStart && (subtype == 3 || subtype == 5)) {
        static constexpr std::wstring_view kCodes[] = {L"AA", L"AB", L"AC", L"AD", L"AK", L"AL"};
        const int variant = FeedVariant(element);
        if (variant >= 1 && variant <= 6) {
            std::wstring_view code = kCodes[variant - 1];
            if (subtype == 5 && variant == 3)
                code = L"AD";
            else if (subtype == 5 && variant == 5)
                code = L"AL";
            Overlay(reference, 5, code);
        }
    }
    if (type == CDev::typeSpecial && subtype == 3) {
        const std::wstring* calibre = GetProp(L"Calibre");
        if (calibre && *calibre == L"14")
            Overlay(reference, 0, kNoRow);
        else if (calibre && *calibre == L"16")
            Overlay(reference, 3, L"16");
    }
    if (result == 0)
        Overlay(reference, 0, kNoRow);
    return result;
}

std::wstring CRunJHF::GetPartReference(int kind)
{
    std::wstring base = CRun::GetPartReference(kind);
    if (!base.empty())
        return base;
    std::wstring reference;
    if (kind == 11)
        reference = L"JH0 6CB";
    else if (kind == 12)
        reference = L"JH0 6CB311571";
    else if (kind == 13)
        return L"JH003RT1";
    else
        return {};
    reference.resize(qlm::ref::kLength, L' ');
    CRun::FillRefPrefix(reference);
    return reference;
}

std::wstring CRunJHF::GetRefVariant(const CDev& element, int variant) const
{
    if (element.GetVariant() == variant)
        return element.m_strRef;
    const int length = element.GetChainLength(-1, 0);
    const std::wstring& reference = element.m_strRef;
    if ((length != 5000 && length != 3000) || !(IsAt(reference, 5, L"EA") || IsAt(reference, 5, L"ED")))
        return {};
    if (variant != 0 && variant != 1)
        return {};
    std::wstring result = reference;
    result[6] = variant == 0 ? L'A' : L'D';
    return result;
}

void CRunJHF::CleanReference(std::wstring& reference)
{
    std::wstring packed;
    const std::size_t end = std::min<std::size_t>(reference.size(), 23);
    for (std::size_t i = 0; i < end; ++i)
        if (reference[i] != L'\0')
            packed.push_back(reference[i]);
    PadRight(packed, 45, L' ');
    reference = packed;
}

std::wstring CRunJHF::ToPattern(const std::wstring& buffer)
{
    // The buffer's 23rd position has no place in a 22-character pattern.
    std::wstring pattern(qlm::ref::kLength, L'?');
    const std::size_t end = std::min(buffer.size(), pattern.size());
    for (std::size_t i = 0; i < end; ++i)
        if (buffer[i] != L'\0')
            pattern[i] = buffer[i];
    return pattern;
}
