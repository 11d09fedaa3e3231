/*
 * Writes the error and solution strings of a calculation remark. ComposeRemarkTexts switches on
 * the remark's code, fetches numbered language texts through RemarkText and fills their
 * placeholders, mostly through Filled. The element supplies the label, and its run the properties,
 * catalogue, option tables and display units; where one of these is null, the helpers fall back to
 * empty strings or metric lengths. The meaning of the two remark values depends on the code:
 * ratings, lengths, an option number or text numbers. Several codes set only the error and leave
 * the solution as they found it.
 */
#include "runs/RemarkTexts.h"

#include "ranges/CRangeModelTraits.h"
#include "services/CLanguageUi.h"
#include "document/CDesignApp.h"
#include "document/CDimension.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "runs/CCalcRemark.h"
#include "runs/CDev.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using OptionList = std::vector<std::pair<std::wstring, std::wstring>>;

// A missing run, a missing property and an empty one all read as "", so callers cannot tell them
// apart.
std::wstring RunProp(const CRun* run, std::wstring_view name)
{
    const std::wstring* value = run ? run->GetProp(name) : nullptr;
    return value ? *value : std::wstring();
}

// A tap-off unit shows its own reference; other types show the generic label their run gives for
// type and subtype.
std::wstring Label(const CDev* element)
{
    if (!element)
        return {};
    if (element->m_nType == CDev::typeTapOff)
        return element->m_strRef;
    return element->m_pRun ? element->m_pRun->GetDeviceLabel(element->m_nType, element->GetSubtype())
                           : std::wstring();
}

// The label of the option whose identifier reads as that number; "" when none.
std::wstring OptionLabel(const OptionList* options, int id)
{
    if (!options)
        return {};
    // When two keys read as the same number, the first one wins.
    for (const auto& [key, label] : *options)
        if (qlm::TextToInt(key) == id)
            return label;
    return {};
}

// The pointer leads into the run's own tables and is not a copy. Null is passed on, and
// OptionLabel turns it into "".
const OptionList* Neutrals(const CRun* run)
{
    const CRangeTables* tables = run ? run->GetRangeTables() : nullptr;
    return tables ? &tables->m_arrNeutrals : nullptr;
}

const OptionList* IpOptions(const CRun* run)
{
    const CRangeTables* tables = run ? run->GetRangeTables() : nullptr;
    return tables ? &tables->m_arrIpOptions : nullptr;
}

// The text from its "%1" on, or from the quote just before it.
void CutAtFirstArgument(std::wstring& text)
{
    // 'Element "%1" is missing' becomes '"%1" is missing'. This must happen before the arguments
    // are filled in, while "%1" can still be found.
    std::size_t at = text.find(L"%1");
    if (at == std::wstring::npos)
        return;
    // Keeps the opening quote, so that it still pairs with the one after the argument.
    if (at > 0 && (text[at - 1] == L'"' || text[at - 1] == L'\''))
        --at;
    text.erase(0, at);
}

// The two characters at index 5: "JT010ZP" gives "ZP". The size test keeps substr from throwing on
// a shorter text; a text of six characters gives one.
std::wstring PartCode(const std::wstring& text)
{
    return text.size() > 5 ? text.substr(5, 2) : std::wstring();
}

// The label of the parts codes 10 to 13 name: some part codes stand for a
// kind of part rather than the element.
std::wstring PartLabel(const CDev* element, const std::wstring& text)
{
    const std::wstring code = PartCode(text);
    // "ZP", "ZC", "ZL" and "CP" count under any prefix, the others only under their own. The third
    // group looks at one character, and its prefix test alone does not prove that index 5 exists.
    if (code == L"ZP" || code == L"ZC" || code == L"ZL" || code == L"CP" ||
        (qlm::StartsWith(text, L"JSA") && (code == L"DZ" || code == L"DM")) ||
        (qlm::StartsWith(text, L"JHF") && text.size() > 5 && (text[5] == L'M' || text[5] == L'N')))
        return RemarkText(30113);
    // The two digits at index 10 decide, so the text must have at least 12 characters; the values
    // 00 to 02 fall through to the element's label.
    if (code == L"ER" && qlm::StartsWith(text, L"JT0") && text.size() > 11 && qlm::TextToInt(text.substr(10, 2)) > 2)
        return RemarkText(30114);
    return Label(element);
}

// Arguments left out are passed as empty strings.
std::wstring Filled(int number, const std::wstring& a1, const std::wstring& a2 = {}, const std::wstring& a3 = {})
{
    std::wstring text = RemarkText(number);
    CLanguageUi::FormatMessageSSS(text, a1, a2, a3);
    return text;
}

// The text argument is a keyword. Three keywords add a qualifier, while "POL" and "IP" name the
// run's chosen option instead of the element and drop the words that lead up to the label.
void ComposeReferenceFailure(CCalcRemark& remark, const CDev* element, const std::wstring& text)
{
    const CRun* run = element ? element->m_pRun : nullptr;
    std::wstring label = Label(element);
    std::wstring error = RemarkText(31543);
    std::wstring qualifier;
    if (text == L"PLAT")
        qualifier = RemarkText(30115);
    else if (text == L"CHANT")
        qualifier = RemarkText(31541);
    else if (text == L"ZARBI")
        qualifier = RemarkText(31542);
    if (text == L"POL") {
        label = OptionLabel(Neutrals(run), qlm::TextToInt(RunProp(run, L"Neutral")));
        CutAtFirstArgument(error);
    } else if (text == L"IP") {
        label = OptionLabel(IpOptions(run), qlm::TextToInt(RunProp(run, L"IP")));
        CutAtFirstArgument(error);
    }
    // Upper case is applied before the stock note is added, so the translated note keeps its own
    // case. The traits are likewise looked up by the bare catalogue name.
    std::wstring catalog = qlm::ToUpper(run ? run->GetCatalog() : std::wstring());
    if (ModelTraitsOf(catalog).stockOption && !text.empty() && RunProp(run, L"STOCK") == L"1") {
        catalog += L" - " + RemarkText(30267);
        remark.m_strSolution = RemarkText(30268);
    }
    // Filling comes last, because the branches above may still change the label, the catalogue or
    // the error text itself.
    CLanguageUi::FormatMessageSSS(error, label, qualifier, catalog);
    remark.m_strError = std::move(error);
}

// Values 160 and 160 use text 31543 with "160 A"; 160 and 250 use 31560 with "160"; -160 and 250
// use 31559, also with "160".
void ComposeRating(CCalcRemark& remark, const CDev* element, const std::wstring& text)
{
    const bool current = remark.m_nValue2 == remark.m_nValue1;
    const int number = remark.m_nValue1 < 0 ? 31559 : current ? 31543 : 31560;
    // Widened first, because the absolute value of INT_MIN does not fit an int.
    std::wstring amount = qlm::FormatText(L"%lld", std::llabs(static_cast<long long>(remark.m_nValue1)));
    if (current)
        amount += L" A";
    // "EH" puts a fixed text in the label's place and is not shown itself as the second argument.
    const bool eh = text == L"EH";
    remark.m_strError = Filled(number, eh ? RemarkText(30067) : Label(element), eh ? std::wstring() : text, amount);
}

// The second value is the length the error reports, the first the length the solution proposes.
void ComposeTooShort(CCalcRemark& remark, const CDev* element, const std::wstring& text)
{
    remark.m_strError = Filled(31546, RemarkLength(element, remark.m_nValue2), PartCode(text), PartLabel(element, text));
    remark.m_strSolution = Filled(31547, RemarkLength(element, remark.m_nValue1));
}

void ComposeNearKit(CCalcRemark& remark, const CDev* element, const std::wstring& text)
{
    // Without a length there is nothing to detail, so the general error and solution stand alone.
    if (remark.m_nValue1 == 0) {
        remark.m_strError = RemarkText(31555);
        remark.m_strSolution = RemarkText(31556);
        return;
    }
    const std::wstring kit = element && element->m_pRun ? element->m_pRun->GetDeviceLabel(CDev::typeKit, 1)
                                                        : std::wstring();
    const std::wstring detail = Filled(31546, RemarkLength(element, remark.m_nValue1), text, kit);
    // A non-zero second value leaves only the detail and no solution; zero puts the general error
    // on a line above it.
    remark.m_strError = remark.m_nValue2 != 0 ? detail : RemarkText(31555) + L"\n" + detail;
    remark.m_strSolution = remark.m_nValue2 != 0 ? std::wstring() : RemarkText(31556);
}

} // namespace

std::wstring RemarkText(int number)
{
    CDesignApp* app = CDesignApp::Get();
    if (!app)
        return {};
    // Language texts are keyed by five digits, so 301 would be looked up as "00301".
    std::wstring text = app->GetLanguageText(qlm::FormatText(L"%05d", number));
    // The file spells a line break as a backslash and an n; code 7 relies on this conversion to
    // split its text.
    qlm::ReplaceAll(text, L"\\n", L"\n");
    return text;
}

std::wstring RemarkLength(const CDev* element, int length)
{
    const CPavinDoc* document = element && element->m_pRun ? element->m_pRun->GetDocument() : nullptr;
    if (document)
        return document->GetUnitSystem().Format(length);
    return CDimension::Metric().Format(length);
}

void ComposeRemarkTexts(CCalcRemark& remark, const CDev* element, const std::wstring& text)
{
    const CRun* run = element ? element->m_pRun : nullptr;
    switch (remark.m_nCode) {
    case 0:
        // A straight at a chain's end is an open end of the run; anything
        // else there is a run without straight length.
        if (element && element->m_nType == CDev::typeStraight) {
            remark.m_strError = RemarkText(31563);
            remark.m_strSolution = RemarkText(31564);
        } else {
            remark.m_strError = RemarkText(31561);
            remark.m_strSolution = RemarkText(31562);
        }
        break;
    case 1: ComposeReferenceFailure(remark, element, text); break;
    case 2: {
        std::wstring what = Label(element);
        // A start or special element of subtype 0 gets a fixed name in place of the run's label.
        if (element && element->GetSubtype() == 0 && element->m_nType == CDev::typeStart)
            what = RemarkText(30001);
        else if (element && element->GetSubtype() == 0 && element->m_nType == CDev::typeSpecial)
            what = RemarkText(30008);
        remark.m_strError = Filled(31544, what);
        remark.m_strSolution = RemarkText(31545);
        break;
    }
    case 3: ComposeRating(remark, element, text); break;
    case 4:
        // For this code the first value is the identifier of a neutral option, not a quantity.
        remark.m_strError = Filled(31543, Label(element), text, OptionLabel(Neutrals(run), remark.m_nValue1));
        break;
    case 5:
        if (!text.empty()) {
            remark.m_strError = Filled(31548, Label(element), text);
            // "EDF" gets the error but no proposal.
            remark.m_strSolution = text == L"EDF" ? std::wstring() : RemarkText(30182);
        } else {
            remark.m_strError = Filled(30166, Label(element));
            // The solution takes the first two characters of the catalogue; an empty name gives an
            // empty argument.
            remark.m_strSolution = Filled(30167, (run ? run->GetCatalog() : std::wstring()).substr(0, 2));
        }
        break;
    case 6: remark.m_strError = text; break;
    case 7: {
        // One language text holds both parts: what precedes the first line break is the error, the
        // rest the solution. Without a break it is all error.
        const std::wstring whole = RemarkText(30096);
        const std::size_t lineBreak = whole.find(L'\n');
        remark.m_strError = whole.substr(0, lineBreak);
        remark.m_strSolution = lineBreak == std::wstring::npos ? std::wstring() : whole.substr(lineBreak + 1);
        break;
    }
    case 8: remark.m_strError = Filled(31543, Label(element), text, RemarkText(30095)); break;
    case 10:
    case 11:
        remark.m_strError = Filled(31548, PartCode(text), PartLabel(element, text));
        remark.m_strSolution =
            Filled(31549, RemarkLength(element, remark.m_nValue1), RemarkLength(element, remark.m_nValue2));
        break;
    case 12:
    case 13: ComposeTooShort(remark, element, text); break;
    case 14:
        remark.m_strError = Filled(31553, RemarkLength(element, remark.m_nValue2));
        // Three cases: a positive value proposes that length, a negative one its opposite under
        // another text, and zero proposes nothing.
        if (remark.m_nValue1 > 0) {
            remark.m_strSolution = Filled(31554, RemarkLength(element, remark.m_nValue1));
        } else if (remark.m_nValue1 < 0) {
            // Negating INT_MIN would overflow, so it becomes INT_MAX. The stored value changes
            // too: after -250 it is 250, and composing the same remark again would take the
            // positive branch.
            remark.m_nValue1 = remark.m_nValue1 == INT_MIN ? INT_MAX : -remark.m_nValue1;
            remark.m_strSolution = Filled(30196, RemarkLength(element, remark.m_nValue1));
        }
        break;
    case 15: ComposeNearKit(remark, element, text); break;
    case 16:
        remark.m_strError = RemarkText(31557);
        remark.m_strSolution = RemarkText(31558);
        break;
    case CCalcRemark::kNotice:
        // Here the values are numbers of language texts. Zero means the text argument for the
        // error and nothing for the solution.
        remark.m_strError = remark.m_nValue1 != 0 ? RemarkText(remark.m_nValue1) : text;
        remark.m_strSolution = remark.m_nValue2 != 0 ? RemarkText(remark.m_nValue2) : std::wstring();
        break;
    // Unknown codes leave both strings untouched.
    default: break;
    }
}
