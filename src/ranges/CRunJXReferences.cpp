// JX part references: the prefix (table prefix and neutral), the reference
// of an element, the support and joint kit, the dimensions of "OZSC"
// made-to-measure parts and the pricing expressions.

#include "ranges/CRunJX.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/TextNumber.h"

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

constexpr std::wstring_view kJxNoRow = L"ZZZZZZZZZZZZZZZZ";
constexpr std::wstring_view kSupport = L"OZSC630GS42FB01E";
constexpr std::wstring_view kJointKit = L"OZSC??0?S??JKE";

} // namespace

int CRunJX::RunNumber(std::wstring_view name) const
{
    const std::wstring* value = GetProp(name);
    return value ? qlm::TextToInt(*value) : 0;
}

void CRunJX::FillRefPrefix(std::wstring& reference) const
{
    CRun::FillRefPrefix(reference);
    if (reference.empty())
        return;
    // The prefix and the neutral are written over what the base run has filled in, so they must
    // come after it. An empty reference from the base stays empty.
    Overlay(reference, 0, m_strTablePrefix);
    // "Neutral" is none of the run's own fields: the list answers.
    if (const std::wstring* neutral = CObjWithProp::GetProp(L"Neutral"))
        Overlay(reference, 7, *neutral);
}

int CRunJX::ElementRating(const CDev& element) const
{
    return element.m_strCalibre.empty() ? RunNumber(L"Calibre") : qlm::TextToInt(element.m_strCalibre);
}

// Layers the reference: prefix first, then the type row's pattern, then the rating exception.
// Bends skip the row search and keep the bare prefix.
void CRunJX::ComposeElementReference(const CDev& element, std::wstring& reference) const
{
    FillRefPrefix(reference);
    const int type = element.m_nType;
    const int subtype = element.GetSubtype();
    if (!CElementType::IsBend(type)) {
        const int category = ElementTypeToCategory(type);
        const std::vector<CDevTypeRow>& rows = GetDevTypes();
        bool found = false;
        // The search runs from the back, so of several rows with the same category and subtype the
        // last one counts. Only the last two digits of SubId are compared: 101 and 201 both match
        // subtype 1.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (row->Id() == category && row->SubId() % 100 == subtype) {
                Overlay(reference, 0, row->m_strPartRef, true);
                found = true;
                break;
            }
        }
        if (!found)
            Overlay(reference, 0, kJxNoRow);
    }
    // This comes after the pattern, so that "40" at positions 3 and 4 is not overwritten by it.
    if (type == CDev::typeStart && subtype == 1 && ElementRating(element) == 25)
        Overlay(reference, 3, L"40");
}

int CRunJX::BuildElementReference(const CDev& element, std::wstring& reference) const
{
    ComposeElementReference(element, reference);
    return ElementRating(element);
}

// A part the base run knows is adapted here (kind 0) or suppressed (kind 1); the joint kit, kind
// 10, is built only when the base returns nothing.
std::wstring CRunJX::GetPartReference(int kind)
{
    std::wstring base = CRun::GetPartReference(kind);
    if (!base.empty()) {
        if (kind == 1)
            return {};
        if (kind == 0) {
            // A shorter base is widened to the 16 characters of the support text, which then
            // covers it; a longer one keeps its tail.
            if (base.size() < kSupport.size())
                base.resize(kSupport.size(), L' ');
            Overlay(base, 0, kSupport);
            if (RunNumber(L"SupportH") == 1)
                Put(base, 14, L'2');
        }
        return base;
    }
    if (kind != 10)
        return {};
    std::wstring a = qlm::ref::Blank();
    FillRefPrefix(a);
    int ip = RunNumber(L"IP");
    // With STOCK set to 1 the kit ignores the run's own neutral and IP and takes "5" and 42.
    if (RunNumber(L"STOCK") == 1) {
        Put(a, 7, L'5');
        ip = 42;
    }
    std::wstring kit = qlm::ref::Blank();
    Overlay(kit, 0, kJointKit);
    // The template's open places are filled one by one: with "63" at 3 and 4 of the prefix,
    // neutral "5" and IP 42 the kit becomes "OZSC630GS42JKE".
    Put(kit, 4, At(a, 3));
    Put(kit, 5, At(a, 4));
    Put(kit, 7, At(a, 7) == L'5' ? L'G' : L'E');
    const int digits = ip < 0 ? -ip : ip;
    // Exactly two digits are written: IP 5 gives "05", and a value of 100 or more keeps only its
    // last two.
    Put(kit, 9, static_cast<wchar_t>(L'0' + (digits / 10) % 10));
    Put(kit, 10, static_cast<wchar_t>(L'0' + digits % 10));
    return kit;
}

std::wstring CRunJX::GetMadeToMeasureParams(const std::wstring& reference)
{
    std::wstring r = reference;
    std::wstring own;
    // Splits "<part> a=300,b=300" at the last blank before the first "=". Without such a blank the
    // text stays whole and counts as having no parameters of its own.
    if (const std::size_t equals = r.find(L'='); equals != std::wstring::npos) {
        const std::size_t blank = r.rfind(L' ', equals);
        if (blank != std::wstring::npos) {
            // The text after the last blank before "=" starts with no blank.
            own = r.substr(blank + 1);
            r.erase(blank);
        }
    }
    std::wstring text;
    if (r.size() > 12 && IsAt(r, 0, L"OZSC")) {
        const std::wstring_view code = qlm::ref::Mid(r, 11, 2);
        // Characters 13 to 16 are the length, so "1250" there gives "l=1250"; the size test makes
        // sure all four are present.
        if (code == L"ST" && own.empty() && r.size() > 16)
            text = L"l=" + r.substr(13, 4);
        else if (code == L"EI" || code == L"EO")
            text = L"a=280,b=280";
        else if (code == L"TA" || code == L"TB")
            text = L"a=280,b=280,c=280";
    }
    // For an elbow code with own parameters "a=300" this gives "a=280,b=280,a=300": the defaults
    // come first.
    if (!text.empty() && !own.empty())
        text += L"," + own;
    return text;
}

std::optional<std::wstring> CRunJX::GetPriceFormula(const std::wstring& reference) const
{
    return CRun::GetPriceFormula(reference);
}

const std::wstring* CRunJX::GetRefFormula(const std::wstring& reference)
{
    std::optional<std::wstring> base = CRun::GetPriceFormula(reference);
    if (!base)
        return nullptr;
    // The text is kept in a member so that the returned pointer outlives the call; the next call
    // that finds a formula overwrites it.
    m_strRefFormula = *base;
    return &m_strRefFormula;
}
