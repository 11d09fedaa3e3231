/*
 * Expands the property text of a tap-off unit into a fixed array of part references.
 * ExpandMtpfReferences takes the text from the element, ExpandMtpfText chooses between two parsers
 * by what the text contains, and both write through one CReferenceSink, which stops quietly when
 * the array is full. In a configured frame, PlateOf turns the keys of a position into a plate code
 * and suffix, and ExpandPosition joins these with the width and colour. GetConfigKey and
 * SetConfigKey share TokenStart, so reading and writing agree on where a token begins.
 */
#include "runs/MtpfConfigText.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "runs/CDev.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// A position whose colour reads as 0 gets this one. A plate in it carries no RAL suffix unless its
// other choices force one.
constexpr int kColourStandard = 9001;
// "JSD270PBX" has 9 characters, so with these 13 blanks the suffix starts at index 22.
constexpr std::wstring_view kSuffixGap = L"             "; // 13 blanks before a reference's suffix

// The integer at the start of a token, kept inside the int range.
int TextTokenInt(std::wstring_view token)
{
    const long value = qlm::ParseLongPrefix(token);
    // Where long is wider than int, a plain cast would wrap 4294967297 to 1; the clamp gives
    // INT_MAX instead.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Adds references one by one while there is room.
class CReferenceSink {
public:
    explicit CReferenceSink(CMtpfReferences& references) : m_refs(references) {}
    bool Full() const { return m_count == m_refs.size(); }
    // A zero or negative count adds nothing, so callers pass counts straight from the text.
    void Add(const std::wstring& reference, int times = 1)
    {
        // Testing for room on each pass bounds a huge quantity to the size of the array; the
        // surplus is dropped without a signal.
        for (int i = 0; i < times && !Full(); ++i)
            m_refs[m_count++] = reference;
    }

private:
    // The sink does not blank the array, so the caller must do that first and keep it alive.
    CMtpfReferences& m_refs;
    std::size_t m_count = 0;
};

// Cuts items off the front of the text. "/Refs=A=2|B||C=0" gives A, A, B: the empty item and the
// zero quantity are skipped.
void ExpandReferenceList(std::wstring_view text, CReferenceSink& sink)
{
    // The length of "/Refs=", which the caller must have found at the start; removing more than
    // the text holds is undefined.
    text.remove_prefix(6);
    if (!text.empty() && text.front() == L'|')
        text.remove_prefix(1);
    while (!text.empty() && !sink.Full()) {
        const std::size_t bar = text.find(L'|');
        const std::wstring_view item = text.substr(0, bar);
        // After the last item the text must become empty: npos + 1 wraps to 0, and the same item
        // would be read again.
        text = bar == std::wstring_view::npos ? std::wstring_view() : text.substr(bar + 1);
        const std::size_t equals = item.find(L'=');
        const std::wstring reference = qlm::Trim(item.substr(0, equals));
        const int quantity = equals == std::wstring_view::npos ? 1 : TextTokenInt(item.substr(equals + 1));
        if (!reference.empty() && quantity > 0)
            sink.Add(reference, quantity);
    }
}

// The plate of one position: its code and the suffix it takes when it is
// not one of its standard forms; chosen is true when the colour counts as
// chosen even at the standard colour.
struct CPlateCode {
    // An empty code means no plate; ExpandPosition then still adds the position's other parts.
    std::wstring code;
    std::wstring suffix;
    bool chosen = false;
};

// Width 270, two outputs and cut-out "6585" give "PS2X6585" at the standard colour. At another
// colour they give "PS" with the suffix "N=2,S=6585".
CPlateCode SocketPlate(std::wstring_view position, int width, bool standardColour)
{
    const std::wstring socket = GetConfigKey(L"SocketType", position);
    const std::wstring cutOut = GetConfigKey(L"SocketCutOut", position);
    int outputs = TextTokenInt(GetConfigKey(L"NbOutputs", position));
    if (outputs == 0)
        outputs = 2;
    CPlateCode plate;
    bool standard = false;
    if (socket == L"panel") {
        plate.code = L"PS";
        standard = (width == 270 && outputs == 2 && (cutOut == L"6585" || cutOut == L"90100")) ||
                   (width == 423 && outputs == 3 && cutOut == L"90100");
        plate.suffix = qlm::FormatText(L"N=%d,S=%s", outputs, cutOut);
    } else if (socket == L"wander") {
        plate.code = L"PG";
        const bool small = cutOut == L"25" || cutOut == L"32";
        // Cut-out 32 with three outputs is standard at width 423 but not at 270, where three
        // outputs need cut-out 25.
        standard = small && ((width == 270 && outputs == 2) || (width == 270 && outputs == 3 && cutOut == L"25") ||
                             (width == 423 && outputs == 3));
        plate.suffix = qlm::FormatText(L"N=%d,D=%s", outputs, cutOut);
    } else {
        return {};
    }
    if (standard && standardColour) {
        plate.code += qlm::FormatText(L"%dX", outputs) + cutOut;
        plate.suffix.clear();
    } else {
        // Makes ExpandPosition name the colour too, even when it is the standard one.
        plate.chosen = true;
    }
    return plate;
}

CPlateCode BreakerPlate(std::wstring_view position, int width, bool standardColour)
{
    const std::wstring breaker = GetConfigKey(L"BreakerType", position);
    CPlateCode plate;
    if (breaker == L"wqvr") {
        plate.code = L"PN" + GetConfigKey(L"NbPoles", position);
        // Here chosen stays false, so the colour is named only when it is not the standard one.
        return plate;
    }
    if (breaker != L"zarn7")
        return {};
    const std::wstring modules = GetConfigKey(L"NbModules", position);
    // Modules are compared as text, not as numbers. Width 270 with "12.5" gives "PM12" at the
    // standard colour, and "PM" with "M=12.5" otherwise.
    std::wstring standard;
    if (width == 270 && modules == L"8")
        standard = L"08";
    else if (width == 270 && modules == L"12.5")
        standard = L"12";
    else if (width == 423 && modules == L"21")
        standard = L"21";
    plate.code = L"PM";
    if (!standard.empty() && standardColour) {
        plate.code += standard;
    } else {
        plate.suffix = L"M=" + modules;
        plate.chosen = true;
    }
    return plate;
}

CPlateCode PlateOf(std::wstring_view position, int width, bool standardColour)
{
    const std::wstring type = GetConfigKey(L"PlateType", position);
    if (type == L"sockets")
        return SocketPlate(position, width, standardColour);
    if (type == L"breaker")
        return BreakerPlate(position, width, standardColour);
    if (type == L"blank")
        return {L"PB", {}, false};
    if (type == L"connectors")
        return {L"PC", {}, false};
    // A cut-out has no standard form, so its four dimensions and its colour are always written.
    if (type == L"cutout")
        return {L"PR",
                L"A=" + GetConfigKey(L"A", position) + L",B=" + GetConfigKey(L"B", position) + L",C=" +
                    GetConfigKey(L"C", position) + L",D=" + GetConfigKey(L"D", position),
                true};
    return {};
}

// A blank plate of width 270 in colour 7016 gives "JSD270PBX", the gap and "RAL=7016"; in colour
// 9001 it gives just "JSD270PB".
void ExpandPosition(std::wstring_view position, CReferenceSink& sink)
{
    const int width = TextTokenInt(GetConfigKey(L"FrameW", position));
    // The width is part of each reference below, so without it nothing can be named.
    if (width == 0)
        return;
    const std::wstring prefix = qlm::FormatText(L"JSD%03d", width);
    int colour = TextTokenInt(GetConfigKey(L"Color", position));
    if (colour == 0)
        colour = kColourStandard;
    CPlateCode plate = PlateOf(position, width, colour == kColourStandard);
    if (!plate.code.empty()) {
        std::wstring reference = prefix + plate.code;
        if (colour != kColourStandard || plate.chosen) {
            reference += L'X';
            if (!plate.suffix.empty())
                plate.suffix += L',';
            // The value is widened before its sign is dropped, because INT_MIN has no positive
            // counterpart in int.
            plate.suffix += L"RAL=" + qlm::FormatInt(std::llabs(static_cast<long long>(colour)));
        }
        if (!plate.suffix.empty())
            reference += std::wstring(kSuffixGap) + plate.suffix;
        sink.Add(reference);
    }
    const int railBars = TextTokenInt(GetConfigKey(L"RailBar", position));
    // The first bar adds no reference: a value of 3 gives two.
    if (railBars > 1)
        sink.Add(prefix + L"SB", railBars - 1);
    sink.Add(prefix + L"RS", TextTokenInt(GetConfigKey(L"Rail", position)));
    sink.Add(prefix + L"LA", TextTokenInt(GetConfigKey(L"LED", position)));
}

// Only text closed by a bar counts as a position, and an empty position ends the walk: "P1|P2|P3"
// expands P1 and P2, "P1||P2|" only P1.
void ExpandConfiguredFrame(std::wstring_view text, CReferenceSink& sink)
{
    for (std::size_t bar = text.find(L'|'); bar != std::wstring_view::npos && bar != 0 && !sink.Full();
         bar = text.find(L'|')) {
        ExpandPosition(text.substr(0, bar), sink);
        text.remove_prefix(bar + 1);
    }
}

// Where the token of "/key=" starts in text, or npos.
std::size_t TokenStart(std::wstring_view key, std::wstring_view text)
{
    // The slash and the equals sign keep one key from matching inside another: "Rail" does not
    // stop at "/RailBar=3".
    const std::wstring marker = L"/" + std::wstring(key) + L"=";
    const std::size_t at = text.find(marker);
    return at == std::wstring_view::npos ? at : at + marker.size();
}

} // namespace

std::wstring GetConfigKey(std::wstring_view key, std::wstring_view text)
{
    const std::size_t start = TokenStart(key, text);
    if (start == std::wstring_view::npos)
        return {};
    // Without a later slash the length is still larger than the rest, and substr cuts it to the
    // end. A "|" does not end a token, so pass one position at a time.
    return std::wstring(text.substr(start, text.find(L'/', start) - start));
}

std::wstring SetConfigKey(std::wstring_view key, std::wstring_view token, std::wstring_view text)
{
    std::wstring result(text);
    const std::size_t start = TokenStart(key, text);
    if (start == std::wstring_view::npos)
        return result + L"/" + std::wstring(key) + L"=" + std::wstring(token);
    const std::size_t end = text.find(L'/', start);
    const std::size_t length = end == std::wstring_view::npos ? text.size() - start : end - start;
    // The offsets were found in text but hold for its copy too. Setting A to 30 in "/A=1/B=2"
    // gives "/A=30/B=2".
    result.replace(start, length, token);
    return result;
}

void ExpandMtpfText(std::wstring_view text, CMtpfReferences& references)
{
    references.fill(std::wstring());
    CReferenceSink sink(references);
    // A reference list is recognised only at the very start, a configured frame by a "Config" key
    // anywhere.
    if (text.starts_with(L"/Refs="))
        ExpandReferenceList(text, sink);
    else if (text.find(L"/Config=") != std::wstring_view::npos)
        ExpandConfiguredFrame(text, sink);
}

void ExpandMtpfReferences(const CDev* element, CMtpfReferences& references)
{
    // Done here as well, because the early return below never reaches ExpandMtpfText and would
    // leave the caller's old entries.
    references.fill(std::wstring());
    if (!element || element->m_nType != CDev::typeTapOff)
        return;
    if (const std::wstring* text = element->GetProp(L"MTPF"))
        ExpandMtpfText(*text, references);
}
