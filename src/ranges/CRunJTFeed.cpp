// What JT feed units need beyond their reference: the bar spacings (with
// the cover geometry), the breaker reference and the adapter codes.

#include "ranges/CRunJT.h"

#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "ranges/JTBreakerFamilies.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/RunSeams.h"

#include <algorithm>

namespace {

using Spacing = std::array<int, 4>;

// Reads the bar spacings, cover geometry, breaker reference and adapter codes of JT feed units
// from their code bits, properties and links. GetBarSpacing first reads the typed numbers, then
// lets one of two helpers fill in defaults and compute cover values, and in mode C hands those
// values to CoverGeometry. The same four-value array therefore holds spacings in one mode and
// cover sizes in the other. The adapter and breaker functions stand apart from this path and work
// from the run's catalogue and rating.
int ConnectionForm(const CDev& element) { return static_cast<int>((element.m_nCode >> 20) & 0xF); }
int SideValue(const CDev& element) { return static_cast<int>((element.m_nCode >> 26) & 3); }

bool FeedLinkedAt(const CDev& element, int port)
{
    return port >= 0 && port < CDev::kPorts && element.m_pNeighbour[static_cast<std::size_t>(port)] != nullptr;
}

// The numbers of an "ENTRAX" text, "/" between them, read into the four
// values. A 0 ends reading unless `zeroGoesOn`; it is stored but not
// counted. Returns the count read.
int ReadSpacings(const std::wstring& text, Spacing& out, bool zeroGoesOn)
{
    if (text.empty())
        return 0;
    int count = 0;
    std::size_t slot = 0;
    std::size_t from = 0;
    // Reading stops after four numbers or at the end of the text. "115/0/90" stores 115 and 0 and
    // returns 1; with zeroGoesOn it stores all three and returns 2, so the count is not the number
    // of slots filled.
    while (slot < out.size() && from <= text.size()) {
        // With no further slash, find gives npos and the minimum turns it into the text's end, so
        // the last number is read too.
        const std::size_t slash = std::min(text.find(L'/', from), text.size());
        const int value = qlm::TextToInt(std::wstring_view(text).substr(from, slash - from));
        out[slot++] = value;
        if (value == 0 && !zeroGoesOn)
            break;
        if (value != 0)
            ++count;
        if (slash >= text.size())
            break;
        from = slash + 1;
    }
    return count;
}

// The two cover values of the cover geometry.
struct CoverValues {
    int a = 0;
    int b = 0;
};

// A centre feed unit (subtype 6): the spacing marker of form 3 and the
// spread of the middle bars.
CoverValues SpreadCentreFeed(const CDev& element, int form, bool threeBar, bool wide, Spacing& out)
{
    CoverValues cover;
    if (form == 3) {
        const int port = element.GetEntryPort();
        const int orientation = element.GetOrientation();
        // The first slot holds a marker here, not a spacing. An unlinked entry port gives 1 and a
        // linked one 4, the other way round at orientation 64. Phase order 0 then turns 1 into 3
        // and any other value into 2.
        if (port != 2 && port != 3 && orientation != 32 && orientation != 128)
            out[0] = (!FeedLinkedAt(element, port)) != (orientation == 64) ? 1 : 4;
        cover = {745, 945};
        if (element.GetPhaseOrder(0) == 0)
            out[0] = out[0] == 1 ? 3 : 2;
    }
    // The second value is raised to at least 470 first, so the range 235 to out[1] - 235 for the
    // third cannot be empty. Values of 600 and 500 give 600 and 365; 300 and 0 give 470 and 235.
    if (wide || (out[2] == 0 && !threeBar)) {
        out[1] = std::max(out[1], 470);
        if (out[2] < 235)
            out[2] = 235;
        else if (out[2] > out[1] - 235)
            out[2] = out[1] - 235;
        // This must come after the limits above, which would otherwise lift the zero back to 235.
        if (threeBar)
            out[2] = 0;
    }
    return cover;
}

// The other feed units: defaults and copies of the spacings read (`n` of
// them), and the cover values when `withCover`.
CoverValues SpreadOtherFeed(int subtype, int form, int n, bool threeBar, bool withCover, Spacing& out)
{
    CoverValues cover;
    if (form == 1 || subtype == 5 || subtype == 7 || subtype == 20) {
        // Three gaps describe four bars, so the fourth slot stays empty. No typed number gives 115
        // for each gap, and a single one is copied to the other two.
        out[3] = 0;
        if (n == 0)
            out[0] = out[1] = out[2] = 115;
        else if (n == 1)
            out[1] = out[2] = out[0];
        if (threeBar)
            out[2] = 0;
        else if (out[2] == 0)
            out[2] = out[0];
        // The cover needs equal sides even with three bars, so the zeroed gap is restored from the
        // first. That does not reach the bar spacings, because mode C returns the cover geometry
        // instead of this array. Gaps of 115 give 57 + 100 + 115 = 272 on both sides.
        if (withCover) {
            if (threeBar)
                out[2] = out[0];
            cover = {out[1] / 2 + 100 + out[2], out[1] / 2 + 100 + out[0]};
        }
    }
    if (form == 2) {
        // Form 2 holds distances from the centre, not gaps. One typed gap of 100 becomes 150, 50,
        // 50, 150.
        if (n == 1) {
            const int v = out[0];
            out[1] = out[2] = v / 2;
            out[0] = out[3] = v + v / 2;
        }
        if (threeBar)
            out[3] = 0;
        else if (out[3] == 0)
            out[3] = out[2] + out[0] - out[1];
        if (withCover)
            cover = {std::max(out[2], out[3]) + 100, std::max(out[0], out[1]) + 100};
    }
    return cover;
}

// The cover geometry of the feed unit's "CAPOT" (cover kind, "/", extra
// length): the two cover values, the cover height and the extra length;
// zeros for a kind without geometry or without length. `g` is the rating
// the cover height reads.
Spacing CoverGeometry(const CDev& element, CoverValues values, int g, bool jta)
{
    const std::wstring* capot = element.GetProp(L"CAPOT");
    const std::wstring text = capot ? *capot : std::wstring();
    const int kind = qlm::TextToInt(text);
    const std::size_t slash = text.find(L'/');
    int extra = slash != std::wstring::npos && slash > 0 ? qlm::TextToInt(std::wstring_view(text).substr(slash + 1)) : 0;
    // These heights must agree with the cover table CoverBox uses, which places its boxes from
    // that table's height and the extra length computed here.
    int height = g < 16 ? 230 : g < 30 ? 350 : 510;
    if (g > 58 || (jta && g >= 50))
        height = 720;
    // Kinds 10 and 15 measure their length from other edges, so the cover height goes into it: at
    // height 230, a typed 400 becomes 630 for kind 10 and 280 for kind 15. A zero is left alone so
    // that it still yields no geometry.
    if (kind == 10)
        extra = extra > 0 ? extra + height : extra;
    else if (kind == 15)
        extra = extra > 0 ? extra + height - 350 : extra;
    else if (!((kind >= 11 && kind <= 14) || kind == 16 || kind == 17 || kind == 20))
        return Spacing{};
    if (extra == 0)
        return Spacing{};
    if (kind == 10 || kind == 15) {
        // Link state, orientation 64 and side value 1 each reverse the result, so two of them
        // together cancel out. Other kinds keep their order.
        bool swap = FeedLinkedAt(element, element.GetEntryPort()) != (element.GetOrientation() == 64);
        if (SideValue(element) == 1)
            swap = !swap;
        if (swap)
            return Spacing{values.b, values.a, height, extra};
    }
    return Spacing{values.a, values.b, height, extra};
}

} // namespace

// Mode C asks for the cover geometry and any other mode for the bar spacings. Elements other than
// start elements of the listed subtypes get four zeros.
std::array<int, 4> CRunJT::GetBarSpacing(const CDev& element, wchar_t mode) const
{
    Spacing out{};
    const bool threeBar = GetProp(L"Neutral") && *GetProp(L"Neutral") == L"3";
    const int subtype = element.GetSubtype();
    if (element.m_nType != CDev::typeStart ||
        !(subtype == 2 || subtype == 3 || subtype == 5 || subtype == 6 || subtype == 7 || subtype == 20))
        return out;

    std::wstring text;
    if (subtype == 20) {
        const std::wstring* kva = element.GetProp(L"KVA");
        const int k = kva ? qlm::TextToInt(*kva) : 0;
        // The single number passes through the same reader as a typed text, is counted as one, and
        // is then copied to all three gaps.
        text = (k != 0 && k <= 1000) || (k == 0 && Rating() <= 16) ? L"150" : L"170";
    } else if (const std::wstring* entrax = element.GetProp(L"ENTRAX")) {
        text = *entrax;
    }
    const int form = ConnectionForm(element);
    // For a three-bar centre feed of form 2 a zero may stand between real values, and stopping
    // there would lose those after it.
    const int n = ReadSpacings(text, out, subtype == 6 && form == 2 && threeBar);
    const bool wideCentre = (IsJta() && Rating() > 12) || (IsJtc() && Rating() > 16);
    const CoverValues cover = subtype == 6 ? SpreadCentreFeed(element, form, threeBar, wideCentre, out)
                                           : SpreadOtherFeed(subtype, form, n, threeBar, mode == L'C', out);
    if (mode != L'C')
        return out;
    // The 4 taken off moves JTC ratings into the right height step: 16 becomes 12 and gets 230, 32
    // becomes 28 and gets 350.
    return CoverGeometry(element, cover, Rating() - (IsJtc() ? 4 : 0), IsJta());
}

// A negative kind or side is read from the element's code. Kinds other than 1 and 3 have no
// breaker reference. The typed text is tried first and the run's rating is the fallback.
std::wstring CRunJT::GetBreakerRef(const CDev& element, bool readProperty, int kind, int side) const
{
    if (element.m_nType != CDev::typeStart || element.GetSubtype() != 4)
        return {};
    if (kind < 0)
        kind = static_cast<int>((element.m_nCode >> 24) & 3);
    if (kind != 1 && kind != 3)
        return {};
    std::wstring typed;
    if (readProperty)
        if (const std::wstring* disj = element.GetProp(L"DISJ"))
            typed = *disj;
    const int number = qlm::TextToInt(typed);
    int size = 0;
    // The typed number counts from 1, while the table counts from 0. A number past the table's end
    // goes on to the rating branch.
    if (number >= 1 && number <= static_cast<int>(kJTBreakerSizes.size())) {
        size = kJTBreakerSizes[static_cast<std::size_t>(number - 1)];
    } else if (number <= 0 && !typed.empty()) {
        if (typed.size() > 6) {
            // Long names keep their first four characters, plus the last two when those begin with
            // an underscore: "ABCDEFG_X" becomes "ABCD_X".
            std::wstring shortened = typed.substr(0, 4);
            if (typed[typed.size() - 2] == L'_')
                shortened += typed.substr(typed.size() - 2);
            return shortened;
        }
        return typed;
    } else {
        const int rating = Rating();
        if (side < 0)
            side = SideValue(element);
        // The JTA 50 and JTC 63 cases must come before the test for 40 and above, which would
        // catch them too.
        if (rating == 50 && IsJta())
            size = 25;
        else if (rating == 63 && IsJtc())
            size = 32;
        else if (rating == 13)
            size = 12;
        else if (rating >= 40)
            size = kind == 3 && side == 0 ? 32 : 40;
        else
            size = rating;
    }
    return JTBreakerText(1, size);
}

// On entry, inOut above 0 asks for a part index and anything else for the position of the chosen
// code. On return it holds that number, -1 if the catalogue and rating have no entry, or -2 if the
// port and orientation rule the adapter out. The text returned holds all codes of the entry, not
// just the chosen one.
std::wstring CRunJT::GetAdapterRef(const CDev& element, int& inOut) const
{
    const std::wstring_view table =
        element.GetSubtype() == 9
            ? std::wstring_view(L"JTA25JH28JH26-")
            : std::wstring_view(L"JTA10JH14-JTA12JH16-JTA16JH18-JTA25JH28JH26-JTA32JH36-JTA40JH46JH38-"
                                L"JTC16JG16-JTC32JG26-JTC40JG36-JTC50JG46JH56JH48-");
    const std::wstring key = GetCatalog() + qlm::FormatText(L"%02d", Rating());
    const std::size_t at = table.find(key);
    // The length test keeps a shorter catalogue name from matching the tail of some entry's key.
    if (GetCatalog().size() != 3 || at == std::wstring_view::npos) {
        inOut = -1;
        return {};
    }
    const std::size_t from = at + key.size();
    const std::wstring codes(table.substr(from, table.find(L'-', from) - from));
    const std::wstring* chosen = element.GetProp(L"JRACC");
    const std::size_t found = chosen && !chosen->empty() ? codes.find(*chosen) : std::wstring::npos;
    // Each code is four characters long, so dividing the place found by 4 gives its position. An
    // empty or unknown choice takes the first code.
    int c = found == std::wstring::npos ? 0 : static_cast<int>(found / 4);
    const int port = element.GetEntryPort();
    if (inOut > 0) {
        if (element.GetSubtype() == 9) {
            const bool mirrored = (element.m_nCode & 0x4000u) != 0;
            const int b = mirrored != !FeedLinkedAt(element, OppositePort(port)) ? 1 : 0;
            // Subtype 9 gives 3 to 6: two for the mirrored or linked state, and one for bit 13.
            c = 3 + 2 * b + static_cast<int>((element.m_nCode >> 13) & 1);
        } else {
            // The index is the third character of the code: "JH38" gives 3. When inOut came in as
            // 1, indexes 3 and 4 fold back to 1 and 2.
            const wchar_t digit = qlm::ref::At(codes, static_cast<std::size_t>(c) * 4 + 2);
            c = digit >= L'0' && digit <= L'9' ? digit - L'0' : 0;
            if (inOut == 1 && c > 2)
                c -= 2;
        }
    }
    const int orientation = element.GetOrientation();
    if (c >= 0 && port != 2 && port != 3 && orientation != 16 && orientation != 64)
        c = -2;
    inOut = c;
    return codes;
}

std::wstring BreakerRefJT(const CDev& element)
{
    // An element without a run, or on a run of another class, gives an empty text. The two -1
    // values make GetBreakerRef read kind and side from the element.
    const auto* run = dynamic_cast<const CRunJT*>(element.m_pRun);
    return run ? run->GetBreakerRef(element, true, -1, -1) : std::wstring();
}
