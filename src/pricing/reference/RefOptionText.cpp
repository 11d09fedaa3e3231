/*
 * Finds the text of an option from its group, the product kind and the line's context. Groups 1
 * and 2 go to StraightText, which puts numbers into the messages and does its own shortening. The
 * other groups pick a message in GetRefOptionText and meet at its last line, where the long form
 * loses its bracketed or "+" part through Cut and the short form stays whole. A group or option
 * without a text gives an empty string.
 */
#include "pricing/reference/RefOptionText.h"

#include "services/CLanguageUi.h"

#include "platform/base/TextFormat.h"
#include "pricing/reference/RefProducts.h"

namespace {

// A text cut before its first "(" (or also "+") when that is not at its start.
std::wstring Cut(std::wstring text, bool plusToo)
{
    // Only the first match counts: "A + B (C)" becomes "A" with plusToo and "A + B" without, and a
    // text that starts with "(" is not cut.
    const std::size_t at = text.find_first_of(plusToo ? L"(+" : L"(");
    if (at != std::wstring::npos && at > 0)
        text.erase(at);
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

std::wstring StraightText(int kind, int group, int option, bool shortForm, const CRefOptionTextContext& c)
{
    auto msg = [&](unsigned id) { return c.text(id); };
    // Group 1 reads outlets from index 0 and group 2 from index 3, so option 1 of group 2 uses
    // entry 3. An index outside 0 to 5 leaves f at 0.
    const int e = group == 1 ? option - 1 : option + 2;
    const int f = e >= 0 && e < 6 ? c.outlets[static_cast<std::size_t>(e)] : 0;
    if (kind == kRefKindJDP) {
        // For JDP the entry is a length in centimetres, not a count: 250 shows as "2,50" with a
        // comma, 300 as "3".
        const int cm = f;
        const std::wstring metres = cm % 100 == 0 ? qlm::FormatText(L"%d", cm / 100)
                                                  : qlm::FormatText(L"%d%c%02d", cm / 100, c.separator, cm % 100);
        // The message names its length "%1", as the linear side's does.
        std::wstring text = msg(32202);
        CLanguageUi::FormatMessageS(text, metres);
        return text;
    }
    if (kind == kRefKindJBX)
        return msg(group == 1 ? 32277 : 32278);
    int digit = group == 1 ? 3 : 2;
    const bool jbaJbb = kind == kRefKindJBA || kind == kRefKindJBB;
    const bool sSeries = kind == kRefKindJSA || kind == kRefKindJsc || kind == kRefKindJsa || kind == kRefKindJSC;
    if (shortForm) {
        if (sSeries || (c.specialMode == 2 && jbaJbb)) {
            // The digit starts at 3 for group 1 and 2 for group 2; option 1 of group 1 raises it
            // to 5, option 2 of group 2 to 3. In special mode 2 each option of group 2 gets 3.
            if ((group == 1 && option == 1) || (group == 2 && option == 2) || (c.specialMode == 2 && group == 2))
                digit = group == 1 ? 5 : 3;
            return qlm::FormatText(msg(f <= 1 ? 32452 : 32019), digit, f);
        }
        return qlm::FormatText(msg(f <= 1 ? 32453 : 32045), f);
    }
    if (group == 1) {
        if (kind == kRefKindJBB && c.conductors >= 2 && f > 0) {
            // The count is split in two halves, rounded up: f = 3 gives n = 2 and the pair "2+1",
            // or "2+2" in special mode 2.
            const int n = (f + 1) / 2;
            const std::wstring pair = qlm::FormatText(L"%d+%d", n, c.specialMode == 2 ? n : n - 1);
            // The message's numbers become texts: the digit and the pair.
            std::wstring format = msg(32019);
            // The pair is text, not a number, so each "%d" must become "%s" to match the
            // arguments, and the digit is passed as text too. Searching on from at + 2 steps past
            // the specifier just changed.
            for (std::size_t at = format.find(L"%d"); at != std::wstring::npos; at = format.find(L"%d", at + 2))
                format[at + 1] = L's';
            return Cut(qlm::FormatText(format, qlm::FormatText(L"%d", digit), pair), false);
        }
        return Cut(qlm::FormatText(msg(f <= 1 ? 32452 : 32019), digit, f), false);
    }
    // Reached only by the long form of group 2, as the short form and group 1 have returned above.
    if (c.specialMode == 2 && jbaJbb && c.straightSel == 4)
        return {};
    return Cut(qlm::FormatText(msg(32082), digit), true);
}

} // namespace

std::wstring GetRefOptionText(int kind, int group, int option, int flags, bool shortForm,
                              const CRefOptionTextContext& c)
{
    // Every message is read through c.text, so without it the result is empty.
    if (!c.text)
        return {};
    auto msg = [&](unsigned id) { return c.text(id); };
    std::wstring text;
    bool neverCut = false;
    switch (group) {
    case 0:
        if (option == 1 || option == 2)
            text = msg(kind == kRefKindJDP ? (option == 1 ? 32199 : 32198) : (option == 1 ? 32042 : 32043));
        break;
    case 1:
    case 2:
        return StraightText(kind, group, option, shortForm, c);
    case 4:
        // Tested before the kind because this option exists for all kinds; RefGroupChoices offers
        // it as radio 1337 of mode 4.
        if (option == 36) {
            text = msg(kind == kRefKindJDP ? 32296 : 32401);
        } else if (kind == kRefKindJDP) {
            static constexpr unsigned kJdp[] = {32203, 32204, 32205, 32206};
            if (option >= 1 && option <= 4)
                text = msg(kJdp[option - 1]);
            // Keeps brackets and "+" in the JDP fixing texts in the long form as well.
            neverCut = true;
        } else if (kind == kRefKindJNA) {
            if (option == 1 || option == 2)
                text = msg(option == 1 ? 32034 : 32035);
        } else if (kind == kRefKindJBA || kind == kRefKindJBB || kind == kRefKindJBX) {
            if (option == 1)
                text = msg(32036);
            else if (option == 2)
                text = msg((flags & 1) != 0 ? 32429 : 32037);
            else if (option == 3)
                text = msg(32038);
            else if (option == 4)
                text = msg(32234);
        } else {
            // The remaining kinds share one message, whatever the option.
            text = msg(32033);
        }
        break;
    case 5:
        if (kind == kRefKindJDP) {
            neverCut = true;
            // For JDP the tens digit picks the leading text and the whole option the range: 32
            // gives message 32207, then " : 8...13 mm". Options 41 and 42 have no leading text and
            // show their range alone, and 11 shows only the leading text.
            const int tens = option / 10;
            if (tens == 1 || tens == 3)
                text = msg(32207);
            else if (tens == 2)
                text = msg(32208);
            std::wstring range;
            switch (option) {
            case 21: range = L"4...6 mm"; break;
            case 31: range = L"1...8 mm"; break;
            case 32: range = L"8...13 mm"; break;
            case 33: range = L"13...17 mm"; break;
            case 34: range = L"17...22 mm"; break;
            case 41: range = msg(32209); break;
            case 42: range = msg(32210); break;
            default: break;
            }
            if (!range.empty())
                text = text.empty() ? range : text + L" : " + range;
        } else if (option >= 1 && option <= 3) {
            static constexpr unsigned kOthers[] = {32022, 32040, 32017};
            text = msg(kOthers[option - 1]);
        }
        break;
    case 6:
        if (kind == kRefKindJBA || kind == kRefKindJBB) {
            // For JBA and JBB any option other than 1 and 2 falls to message 32014, so there is no
            // empty result here.
            text = msg(option == 1 ? 32181 : option == 2 ? 32016 : 32014);
        } else {
            switch (option) {
            case 0: text = msg(32229); break;
            case 1: text = msg(32013); break;
            case 2: text = msg(32014); break;
            case 30: text = msg(32173); break;
            case 31: text = msg(32430); break;
            case 32: text = msg(32431); break;
            // Unlisted options above 2, such as 3, share message 32230; negative ones give an
            // empty text.
            default: text = option > 2 ? msg(32230) : std::wstring(); break;
            }
        }
        break;
    case 8:
        if (option == 1 || option == 2)
            text = msg(option == 1 ? 32239 : 32240);
        break;
    default:
        break;
    }
    // Groups 1 and 2 do not get here, so their texts are not cut a second time.
    return shortForm || neverCut ? text : Cut(text, true);
}
